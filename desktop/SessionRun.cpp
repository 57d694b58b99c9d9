/*
 * Replays a recorded session or records a new one, through file-wide state that three calls share.
 * sessionPrepare comes first: it keeps the options pointer that sessionView reads and, for a
 * replay, loads the session and overwrites the launch options with its header. sessionView then
 * sets the clock mode and picks the view to run through, registering atExit for both modes. That
 * hook takes the final state hash and leaves its verdict in flags, which sessionFinish turns into
 * the exit status, so sessionFinish must run after the hooks.
 */
#include "SessionRun.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "Game/RoundReport.h"
#include "Game/RoundStats.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "platform/SessionFile.h"
#include "platform/SessionRecorder.h"
#include "platform/SessionReplayer.h"
#include "ui/LaunchOptions.h"
#include "ui/TestStoreLayer.h"

namespace {

Session g_session;          // the replayed one
SessionRecorder g_recorder; // the recorded one
bool g_replaying = false;
bool g_recording = false;
bool g_recordFailed = false;
std::string g_recordPath;
// Starts true, so only a comparison made in atExit can turn a replay's exit status to 1.
bool g_matched = true;
const LaunchOptions* g_options = nullptr; // main's, from sessionPrepare on

// These words go into the recording's header, and sessionPrepare maps them back, so a new mode
// needs a change in both places.
const char* modeName(TestStoreMode mode) {
    switch (mode) {
    case TestStoreMode::Approve:
        return "approve";
    case TestStoreMode::Decline:
        return "decline";
    case TestStoreMode::Ask:
        break;
    }
    return "ask";
}

// mkdir makes one level at a time, so each prefix is made in turn: "/tmp/a" gives "/tmp", then
// "/tmp/a". Starting at 1 keeps the leading slash from yielding an empty name. EEXIST is accepted
// because upper levels usually exist already.
bool makeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

bool isEmptyFolder(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    // A folder that does not exist counts as empty, since restoreFiles makes it while writing; one
    // that cannot be opened for another reason counts as not empty.
    if (!dir)
        return errno == ENOENT;
    bool empty = true;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            empty = false;
    }
    closedir(dir);
    return empty;
}

// The recorded player record and settings, into a folder that holds nothing else: a replay must
// never overwrite a real player's files, and a file left over would change what it plays.
bool restoreFiles(const std::string& folder, std::string& error) {
    if (!isEmptyFolder(folder)) {
        error = "a replay needs an empty writable folder, and " + folder + " is not";
        return false;
    }
    for (const auto& f : g_session.header.files) {
        const std::string path = folder + "/" + f.first;
        // The slash joined in above means rfind finds one; what lies before the last slash is the
        // folder to make, so recorded names may contain subfolders.
        const size_t slash = path.rfind('/');
        std::ofstream out;
        if (makeDirs(path.substr(0, slash)))
            out.open(path, std::ios::binary);
        if (!out || !out.write(f.second.data(), static_cast<std::streamsize>(f.second.size()))) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

// The same hash text serves both modes: a recording passes it to the recorder's finish, a replay
// compares it with the stored one. A hook returns no status, hence the flags.
void atExit() {
    RoundReport::printSummary();
    const std::string hash = StateHash::hex(RoundReport::stateHash());
    if (g_recording && !g_recorder.finish(hash)) {
        std::fprintf(stderr, "reefshot: the recording %s could not be written whole\n", g_recordPath.c_str());
        g_recordFailed = true;
    }
    if (g_replaying) {
        g_matched = hash == g_session.stateHash;
        if (g_matched)
            eng::logInfo("replay", "replay: the session ends in the recorded state");
        else
            std::fprintf(stderr, "reefshot: the replay ended in state %s, the recording in %s\n",
                         hash.c_str(), g_session.stateHash.c_str());
    }
}

} // namespace

int sessionPrepare(LaunchOptions& options) {
    g_options = &options;
    if (!options.record.empty())
        options.seedGiven = true; // the seed main drew from the time goes into the file
    // main goes on only when the status is negative, so 0 would end the program as a success.
    if (options.replay.empty())
        return -1;
    std::string error;
    if (!readSession(options.replay, g_session, error)) {
        std::fprintf(stderr, "reefshot: cannot replay %s: %s\n", options.replay.c_str(), error.c_str());
        return 2;
    }
    const SessionHeader& h = g_session.header;
    options.headless = true;
    options.seed = h.seed;
    options.seedGiven = true;
    options.width = h.windowWidth;
    options.height = h.windowHeight;
    options.autoplay = h.autoplay;
    options.seconds = 0.0; // the recording says when it ends
    // With seconds and frames both zero, main's installStopCondition adds no hook that could cut
    // the replay short.
    options.frames = 0;
    if (options.writable.empty()) {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array;
        // afterwards it holds the real path.
        char tmpl[] = "/tmp/reefshot-replay-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::fprintf(stderr, "reefshot: cannot make a folder for the replay under /tmp\n");
            return 2;
        }
        options.writable = tmpl;
        eng::logInfo("replay", "replay: writable folder %s", tmpl);
    }
    // main sets the writable path only after this function returns, so the recorded files are in
    // place before the game looks there.
    if (!restoreFiles(options.writable, error)) {
        std::fprintf(stderr, "reefshot: cannot replay %s: %s\n", options.replay.c_str(), error.c_str());
        return 2;
    }
    // The steering switches (debug scripts, layer previews, the robot's extras, the language): a
    // replay runs with the recorded ones and none of its own.
    replaceSteering(options, h.env);
    // Any word other than these two falls back to Ask.
    TestStoreLayer::setMode(h.testStore == "approve"   ? TestStoreMode::Approve
                            : h.testStore == "decline" ? TestStoreMode::Decline
                                                       : TestStoreMode::Ask);
    g_replaying = true;
    return -1;
}

std::unique_ptr<eng::View> sessionView(std::unique_ptr<eng::View> view, int& status) {
    const LaunchOptions& options = *g_options;
    // Tested before the record option, so a replay is never recorded. The view passed in is
    // dropped and the replay's own takes its place.
    if (g_replaying) {
        eng::Clock::useSimulated(g_session.header.startMillis);
        addExitHook(atExit);
        return createReplayView(g_session);
    }
    if (options.record.empty())
        return view;
    SessionHeader h;
    h.seed = options.seed;
    const eng::Size frame = view->getFrameSize();
    h.windowWidth = static_cast<int>(frame.width);
    h.windowHeight = static_cast<int>(frame.height);
    // A window's frames keep real time, but the game reads it only in whole recorded steps.
    if (!view->isHeadless())
        eng::Clock::usePaced(eng::Clock::nowMillis());
    // Read after the switch to the paced clock, so the header holds the start as that clock tells
    // it; a replay starts its simulated clock from this value.
    h.startMillis = eng::Clock::nowMillis();
    h.interval = eng::Director::getInstance()->getAnimationInterval();
    h.autoplay = options.autoplay;
    h.testStore = modeName(TestStoreLayer::mode());
    h.env = options.steering;
    // Taken before the game runs, so a replay starts from the same files as this session.
    h.files = SessionRecorder::snapshot(eng::FileUtils::getInstance()->getWritablePath());
    std::string error;
    if (!g_recorder.start(options.record, h, error)) {
        std::fprintf(stderr, "reefshot: cannot record: %s\n", error.c_str());
        // A null view with a nonzero status lets main leave with that status without printing a
        // second message.
        status = 2;
        return nullptr;
    }
    // Set only once start has succeeded, so atExit never tries to finish a recording that did not
    // begin.
    g_recording = true;
    g_recordPath = options.record;
    addExitHook(atExit);
    return g_recorder.wrap(std::move(view));
}

// An earlier failure keeps its number: status 3 stays 3 even if the replay also ended in another
// state, while 0 becomes 1.
int sessionFinish(int status) {
    if (g_replaying && !g_matched && status == 0)
        return 1;
    if (g_recordFailed && status == 0)
        return 1;
    return status;
}
