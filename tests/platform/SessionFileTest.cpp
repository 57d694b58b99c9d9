// The session recording: what is written reads back the same, and a file that was cut short,
// edited or never was a recording is refused with a reason, never replayed half-way.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/SessionFile.h"
#include "platform/SessionRecorder.h"

namespace {

// Binary mode keeps zero bytes and line ends as they are. A file that cannot be opened gives an
// empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the old contents. The stream closes on return, so the bytes are written out before a
// test reads the file.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// One line of JSON with acceptable values throughout. The bounds cases change a single field of it
// through withHeaderField, so a refusal can be laid to that field.
constexpr const char* kHeader =
    "{\"reefshot_session\":1,\"seed\":7,\"window\":[1136,640],\"design\":[1136,640],"
    "\"start_ms\":1798186337374,\"interval\":0.016666666666666666,\"autoplay\":false,"
    "\"test_store\":\"ask\",\"env\":{},\"files\":{}}";

// A recording made by hand with a true checksum, so only the values in it can be at fault.
std::string handMade(const std::string& header, const std::vector<std::string>& body, int64_t frames) {
    // The start value and the multiplier below have to match the reader's; otherwise the cases
    // that should be read would be refused. Unsigned arithmetic wraps at 64 bits, which the sum
    // relies on.
    uint64_t sum = 1469598103934665603ull;
    std::string text;
    // The lambda joins header and body into one vector, and the range-for keeps that temporary
    // alive until the loop ends.
    for (const std::string& line : [&] {
             std::vector<std::string> all{header};
             all.insert(all.end(), body.begin(), body.end());
             return all;
         }()) {
        text += line + "\n";
        // The newline is part of the sum. Bytes are taken as unsigned, since a negative char would
        // be sign-extended and disturb the upper bits of the sum.
        for (unsigned char c : line + "\n")
            sum = (sum ^ c) * 1099511628211ull;
    }
    // Sixteen hex digits, padded with zeros, and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum));
    // The end line is not covered by its own sum. The frame count is the caller's claim and has to
    // agree with the body: a body of {"n":5} goes with 5.
    return text + "{\"end\":" + std::to_string(frames) + ",\"hash\":\"0\",\"trailing\":[],\"sum\":\"" + hex +
           "\"}\n";
}

// Returns a copy of kHeader with one value replaced by raw JSON text. The field must be present in
// the header, as a failed find is not checked.
std::string withHeaderField(const std::string& field, const std::string& value) {
    std::string h = kHeader;
    // Steps over the name, its two quotes and the colon to the value's first character: "seed": is
    // 4 + 3 = 7 characters long.
    const size_t at = h.find("\"" + field + "\":") + field.size() + 3;
    // An object ends after its first closing brace, which suits the empty ones in kHeader. For an
    // array the search starts at the closing bracket, so the comma inside [1136,640] is not taken
    // for the end. A plain value such as 7 ends at the next comma or brace.
    const size_t end =
        h[at] == '{' ? h.find('}', at) + 1 : h.find_first_of(",}", h[at] == '[' ? h.find(']', at) : at);
    return h.replace(at, end - at, value);
}

// Every touch made here belongs to finger 1.
SessionEvent touch(int phase, float x, float y) {
    SessionEvent e;
    e.kind = SessionEvent::Kind::Touch;
    e.phase = phase;
    e.id = 1;
    e.x = x;
    e.y = y;
    return e;
}

// Gives each test a new temporary directory, with m_path as the recording inside it, so no test
// sees another's files.
class SessionFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, not a pointer to a literal: mkdtemp replaces the X characters in
        // place.
        char tmpl[] = "/tmp/reefshot_session_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_path = m_dir + "/s.rec";
    }
    // Also clears the subfolders, pipes and links that tests create. For a link, rm removes the
    // link itself and leaves its target alone.
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    // A session with every kind of line: plain frames, measured steps, input, an odd step.
    void writeSample() {
        SessionHeader h;
        // The largest 64-bit unsigned value: a detour through a double or a signed integer would
        // change it.
        h.seed = 18446744073709551615ull;
        h.windowWidth = 1024;
        h.windowHeight = 768;
        h.designWidth = 960;
        h.designHeight = 720;
        h.startMillis = 1798186337374;
        h.autoplay = false;
        h.testStore = "ask";
        // The second file holds a zero byte, a quote, a backslash and a newline. Its length of 6
        // is given because the string would otherwise end at the zero byte.
        h.files = {{"msg/msg.json", "{\"coins\":10000}\n"},
                   {"UserDefault.xml", std::string("a\0b\"\\\n", 6)}};
        SessionWriter w;
        std::string error;
        ASSERT_TRUE(w.open(m_path, h, error)) << error;
        // Default frames last the header's interval. They are written as runs, 3600 and then 1400,
        // which the edit cases below depend on.
        for (int i = 0; i < 5000; ++i)
            w.frame(SessionFrame());
        SessionFrame measured;
        measured.step = SessionFrame::Step::Micros;
        // Frames 5000 to 5003. The sequence includes a step of zero and one of a quarter second,
        // far from the usual interval.
        for (int64_t us : {16712, 16650, 0, 250000}) {
            measured.micros = us;
            w.frame(measured);
        }
        SessionFrame input;
        // Coordinates that need many digits or an exponent, so rounding in the text would show
        // when they are read back.
        input.events = {touch(0, 420.123456f, 1e-7f), touch(1, 0.1f, 639.99994f)};
        SessionEvent key;
        key.kind = SessionEvent::Kind::Key;
        key.key = 6;
        key.pressed = true;
        input.events.push_back(key);
        SessionEvent answer;
        answer.kind = SessionEvent::Kind::Store;
        // The quotes and spaces have to survive the JSON escaping.
        answer.text = "approve mall_order1773144017984 \"x\"";
        input.events.push_back(answer);
        w.frame(input);
        SessionFrame odd;
        odd.step = SessionFrame::Step::Exact;
        // This sum is not exactly 0.3 and is no whole number of microseconds, so it survives only
        // if the full double is kept.
        odd.exact = 0.1 + 0.2;
        SessionEvent away;
        away.kind = SessionEvent::Kind::Focus;
        away.background = true;
        odd.events = {away};
        w.frame(odd);
        w.frame(SessionFrame());
        SessionEvent back = away;
        back.background = false;
        // The return to the foreground comes after the last frame, so it belongs to no frame and
        // is handed to finish as a trailing event.
        w.finish({back}, "93c69cd93165f045");
    }

    std::string m_dir, m_path;
};

} // namespace

TEST_F(SessionFileTest, ReadsBackEveryFrameStepAndEventExactly) {
    writeSample();
    Session s;
    std::string error;
    ASSERT_TRUE(readSession(m_path, s, error)) << error;
    EXPECT_EQ(s.header.seed, 18446744073709551615ull);
    EXPECT_EQ(s.header.windowWidth, 1024);
    EXPECT_EQ(s.header.designHeight, 720.f);
    EXPECT_EQ(s.header.startMillis, 1798186337374);
    // writeSample never sets the interval, so this is the header's default after a round trip.
    EXPECT_EQ(s.header.interval, 1.0 / 60.0);
    EXPECT_EQ(s.header.testStore, "ask");
    ASSERT_EQ(s.header.files.size(), 2u);
    EXPECT_EQ(s.header.files[1].second, std::string("a\0b\"\\\n", 6));
    // The three after the measured steps are the input frame, the odd step and one last quiet
    // frame.
    ASSERT_EQ(s.frames.size(), 5000u + 4 + 3);
    EXPECT_EQ(s.stepOf(s.frames[4999]), 1.0 / 60.0);
    // Compared without tolerance, as are the other steps: a replay has to advance by the very same
    // doubles.
    EXPECT_EQ(s.stepOf(s.frames[5000]), 16712 * 1e-6);
    // A measured step of zero stays zero and is not taken for an absent step.
    EXPECT_EQ(s.stepOf(s.frames[5002]), 0.0);
    const SessionFrame& input = s.frames[5004];
    ASSERT_EQ(input.events.size(), 4u);
    EXPECT_EQ(input.events[0].x, 420.123456f);
    EXPECT_EQ(input.events[0].y, 1e-7f);
    EXPECT_EQ(input.events[1].y, 639.99994f);
    EXPECT_EQ(input.events[1].phase, 1);
    EXPECT_EQ(input.events[2].kind, SessionEvent::Kind::Key);
    EXPECT_TRUE(input.events[2].pressed);
    EXPECT_EQ(input.events[3].kind, SessionEvent::Kind::Store);
    EXPECT_EQ(input.events[3].text, "approve mall_order1773144017984 \"x\"");
    EXPECT_EQ(s.stepOf(s.frames[5005]), 0.1 + 0.2);
    EXPECT_TRUE(s.frames[5005].events[0].background);
    ASSERT_EQ(s.trailing.size(), 1u);
    EXPECT_FALSE(s.trailing[0].background);
    EXPECT_EQ(s.stateHash, "93c69cd93165f045");
    // 5007 frames fit only because quiet ones share a line; at one line each they would take many
    // times this.
    EXPECT_LT(readAll(m_path).size(), 800u) << "quiet frames are grouped";
}

TEST_F(SessionFileTest, RefusesFilesCutShortEditedOrForeign) {
    // Each case turns a good recording into a bad one and names a part of the message that must
    // explain the refusal.
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> change;
        const char* reason;
    };
    // The search starts at size - 2 to pass over the final newline, so it finds the one before the
    // last line. The + 1 keeps that newline in the result.
    auto withoutLastLine = [](const std::string& t) { return t.substr(0, t.rfind('\n', t.size() - 2) + 1); };
    const Case cases[] = {
        {"no end line", withoutLastLine, "cut short"},
        {"cut inside a line", [](const std::string& t) { return t.substr(0, t.size() - 7); }, "cut short"},
        {"a step edited",
         [](const std::string& t) {
             // Same length and still a plausible step, so the line parses and only the checksum
             // can tell.
             std::string e = t;
             e.replace(e.find("16650"), 5, "16651");
             return e;
         },
         "changed"},
        {"a frame dropped",
         [](const std::string& t) {
             // The 5000 quiet frames are runs of 3600 and 1400, so this shortens the second run by
             // one frame. The refusal must say the file was changed, not that it was cut short.
             std::string e = t;
             e.replace(e.find("\"n\":1400"), 8, "\"n\":1399");
             return e;
         },
         "changed"},
        {"the player record edited",
         [](const std::string& t) {
             // The first match is the coins value in the msg.json kept in the header, so the
             // checksum has to cover the header as well.
             std::string e = t;
             e.replace(e.find("10000"), 5, "99999");
             return e;
         },
         "changed"},
        {"another JSON file", [](const std::string&) { return std::string("{\"coins\":5}\n"); },
         "not a reefshot"},
        {"not JSON", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n"); }, "not a reefshot"},
        {"empty", [](const std::string&) { return std::string(); }, "empty"},
        {"a newer format",
         [](const std::string& t) {
             // This edit breaks the checksum too, yet the expected reason is the format: the
             // version has to be judged first, so that a newer recording is not called a changed
             // one.
             std::string e = t;
             e.replace(e.find("\"reefshot_session\":1"), 20, "\"reefshot_session\":2");
             return e;
         },
         "format 2"},
        {"text after the end", [](const std::string& t) { return t + "{\"n\":1}\n"; }, "after the end"},
        {"a garbled line",
         [](const std::string& t) {
             // Opens a brace that nothing closes. The line is the fourth, after the header and the
             // two runs of quiet frames, and the message has to name it although the checksum is
             // wrong as well.
             std::string e = t;
             e.insert(e.find("{\"us\":["), "{\"n\":");
             return e;
         },
         "line 4: not a JSON"},
    };
    writeSample();
    // Kept in memory, so each case starts from the intact text and the edits do not pile up.
    const std::string good = readAll(m_path);
    for (const Case& c : cases) {
        writeAll(m_path, c.change(good));
        Session s;
        std::string error;
        EXPECT_FALSE(readSession(m_path, s, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    Session s;
    std::string error;
    EXPECT_FALSE(readSession(m_dir + "/missing.rec", s, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

// Every number a recording holds is bounded: out of bounds, the file is refused whole with a reason
// instead of hanging the replay (endless steps), aborting it (touches at 1e308) or taking the stack.
TEST_F(SessionFileTest, RefusesNumbersOutOfBoundsAndDeepNesting) {
    // Properly balanced, so nothing but the depth is at fault. A parser that recurses once per
    // level would use up its stack here.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The largest accepted step, 3600 seconds, and touches at plus and minus one million. The case
    // adds a measured 3600000000, the same limit in microseconds, and a zero, which makes three
    // frames.
    const std::string edge = "{\"x\":3600,\"e\":[[\"t\",0,1,1000000,-1000000]]}";
    const std::string tinyStep = "{\"x\":0." + std::string(60, '0') + "1,\"e\":[]}";
    // A long run of digits inside a string is text, not a number, and must not be refused as one.
    const std::string digitsKept = "{\"msg/msg.json\":\"" + std::string(60, '9') + "\"}";
    const char* header = "out of bounds";
    const char* step = "line 2: a damaged time step";
    const char* event = "line 2: a damaged input event";
    // Given for how a number is written rather than for its range. 1e9 and 1e30 pass that test and
    // then fail on their bounds, while 1e308 already fails here; likewise a 20-digit integer is
    // weighed by value and one of 21 digits is not.
    const char* digits = "a number unlike any";
    const struct {
        const char* name;
        std::string header;
        std::vector<std::string> body;
        // Goes into the end line and agrees with the body, so a wrong count is never the cause of
        // a refusal.
        int64_t frames;
        const char* reason; // nullptr: read
    } cases[] = {
        {"steps and touches at their bounds", kHeader, {edge, "{\"us\":[3600000000,0]}"}, 3, nullptr},
        {"the longest interval", withHeaderField("interval", "1"), {"{\"n\":5}"}, 5, nullptr},
        {"an interval of 1e9", withHeaderField("interval", "1e9"), {"{\"n\":5}"}, 5, header},
        {"an interval of 1e308", withHeaderField("interval", "1e308"), {"{\"n\":5}"}, 5, digits},
        {"an interval of 0", withHeaderField("interval", "0"), {"{\"n\":5}"}, 5, header},
        {"a start before 1970", withHeaderField("start_ms", "-1"), {}, 0, header},
        {"a start after 9999", withHeaderField("start_ms", "9223372036854775807"), {}, 0, header},
        {"a window of 1e308", withHeaderField("window", "[1e308,640]"), {}, 0, digits},
        {"a design of 0.5", withHeaderField("design", "[0.5,640]"), {}, 0, header},
        {"a step of 1e9", kHeader, {"{\"x\":1e9,\"e\":[]}"}, 1, step},
        {"a step of 1e308", kHeader, {"{\"x\":1e308,\"e\":[]}"}, 1, digits},
        {"a step of 3601 s", kHeader, {"{\"x\":3601,\"e\":[]}"}, 1, step},
        {"a step of 1e19 us", kHeader, {"{\"us\":[0,10000000000000000000]}"}, 2, step},
        {"a step of 2^63-1 us", kHeader, {"{\"us\":9223372036854775807,\"e\":[]}"}, 1, step},
        {"a touch at 1e30", kHeader, {"{\"e\":[[\"t\",0,1,1e30,-1e30]]}"}, 1, event},
        {"a step of 1e30", kHeader, {"{\"x\":1e30,\"e\":[]}"}, 1, step},
        {"a touch at 1e308", kHeader, {"{\"e\":[[\"t\",0,1,1e308,1e308]]}"}, 1, digits},
        {"a touch at -1e308", kHeader, {"{\"e\":[[\"t\",0,1,5,-1e308]]}"}, 1, digits},
        {"a touch just too far", kHeader, {"{\"e\":[[\"t\",0,1,1000000.1,0]]}"}, 1, event},
        {"200,000 nested arrays as an event", kHeader, {"{\"e\":[" + deep + "]}"}, 1, event},
        {"200,000 nested arrays as a line", kHeader, {deep}, 0, "line 2: not a JSON object"},
        // Numbers the writer never makes, which the JSON reader's full-precision parsing misreads.
        {"the largest seed", withHeaderField("seed", "18446744073709551615"), {}, 0, nullptr},
        {"a seed of 21 digits", withHeaderField("seed", "184467440737095516155"), {}, 0, digits},
        {"a step of 21 digits", kHeader, {"{\"x\":0.184467440737095516155,\"e\":[]}"}, 1, digits},
        {"a step after 60 zeros", kHeader, {tinyStep}, 1, digits},
        {"a step of 0e47", kHeader, {"{\"x\":0e47,\"e\":[]}"}, 1, digits},
        {"a step of 1e-7", kHeader, {"{\"x\":1e-7,\"e\":[]}"}, 1, nullptr},
        {"a step of 0.(23 zeros)", kHeader, {"{\"x\":0.00000000000000000000000,\"e\":[]}"}, 1, digits},
        {"a step of 0.0000012345678901234567",
         kHeader,
         {"{\"x\":0.0000012345678901234567,\"e\":[]}"},
         1,
         nullptr},
        {"a step of 1e-0300", kHeader, {"{\"x\":1e-0300,\"e\":[]}"}, 1, digits},
        {"a step of 0.01e-(20 digits)", kHeader, {"{\"x\":0.01e-16397105843297379225,\"e\":[]}"}, 1, digits},
        {"a step of e-324", kHeader, {"{\"x\":4.9406564584124654e-324,\"e\":[]}"}, 1, digits},
        {"a touch at the smallest float",
         kHeader,
         {"{\"e\":[[\"t\",0,1,1.401298464324817e-45,0]]}"},
         1,
         nullptr},
        {"60 digits inside a kept file", withHeaderField("files", digitsKept), {}, 0, nullptr},
    };
    for (const auto& c : cases) {
        // The checksum is true in every case, so no file can be turned away as changed before its
        // numbers are looked at.
        writeAll(m_path, handMade(c.header, c.body, c.frames));
        Session s;
        std::string error;
        const bool read = readSession(m_path, s, error);
        if (!c.reason) {
            EXPECT_TRUE(read) << c.name << ": " << error;
            continue;
        }
        EXPECT_FALSE(read) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// A few bytes must not stand for more frames than memory holds: 330 KB once made 108 million.
TEST_F(SessionFileTest, RefusesMoreFramesThanARecordingHolds) {
    // The division has to leave no remainder: "one frame more" expects runs * 3600 + 1 to be
    // refused, which holds only if the limit is a multiple of 3600.
    const int64_t runs = sessionlimits::kMostFrames / 3600;
    // Ten characters stand for 3600 frames, which is why the length of the text does not limit the
    // frame count.
    std::vector<std::string> body(static_cast<size_t>(runs), "{\"n\":3600}");
    // One step here and 4000 from the loop make the 4001 that the last case declares. They cross
    // the limit inside a single line, so checking runs alone would not be enough.
    std::string steps = "{\"us\":[0";
    for (int i = 0; i < 4000; ++i)
        steps += ",0";
    const struct {
        const char* name;
        std::vector<std::string> extra;
        int64_t frames;
        const char* reason;
    } cases[] = {
        {"exactly the most", {}, runs * 3600, nullptr},
        {"one run more", {"{\"n\":3600}"}, (runs + 1) * 3600, "more frames than a recording holds"},
        {"one frame more", {"{\"e\":[]}"}, runs * 3600 + 1, "more frames than a recording holds"},
        {"steps past the most", {steps + "]}"}, runs * 3600 + 4001, "more frames than a recording holds"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = body;
        lines.insert(lines.end(), c.extra.begin(), c.extra.end());
        // The declared count is right each time, which leaves the limit as the only ground for
        // refusal. The text is read straight from memory, without a file.
        const std::string text = handMade(kHeader, lines, c.frames);
        Session s;
        std::string error;
        const bool read = readSessionText(text, s, error);
        EXPECT_EQ(read, c.reason == nullptr) << c.name << ": " << error;
        if (c.reason)
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// Only a regular file of a recording's size is read, and opening one never waits on a writer.
TEST_F(SessionFileTest, RefusesPipesDevicesFoldersAndHugeFilesBeforeReading) {
    const std::string pipe = m_dir + "/pipe.rec", huge = m_dir + "/huge.rec";
    // Nobody opens this pipe for writing, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    { std::ofstream(huge, std::ios::binary) << handMade(kHeader, {}, 0); }
    // The stream above is closed by its braces before the file is stretched. The file still begins
    // with a complete recording, and the added part is a hole that takes up hardly any disk space.
    // The LL matters, as 8 << 30 does not fit in an int.
    ASSERT_EQ(truncate(huge.c_str(), 8LL << 30), 0) << "a sparse 8 GB file";
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {pipe, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {m_dir, "not a regular file"},
        {huge, "more than"},
    };
    for (const auto& c : cases) {
        Session s;
        std::string error;
        EXPECT_FALSE(readSession(c.path, s, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
}

// The snapshot is the player's state only: regular files lying in the folder. A link (to a file or
// a folder outside) would be copied into the recording and written back as a real file on replay.
TEST_F(SessionFileTest, SnapshotTakesOnlyRegularFilesInsideTheFolderNeverThroughALink) {
    const std::string folder = m_dir + "/w", outside = m_dir + "/outside";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder + "/msg").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
    writeAll(folder + "/msg/msg.json", "{\"coins\":5}");
    writeAll(folder + "/UserDefault.xml", "<x/>");
    writeAll(outside + "/secret.txt", "not the player's");
    // Three links follow: to a file outside from within a subfolder, to a whole folder outside,
    // and to a system file. Each would bring in foreign contents if it were followed.
    ASSERT_EQ(symlink((outside + "/secret.txt").c_str(), (folder + "/msg/msg.json.bak").c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), (folder + "/linked").c_str()), 0);
    ASSERT_EQ(symlink("/etc/passwd", (folder + "/passwd").c_str()), 0);
    // Opening this to read would wait for a writer that never comes, so it has to be passed over
    // by its type.
    ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
    const auto files = SessionRecorder::snapshot(folder);
    std::vector<std::string> names;
    for (const auto& f : files)
        names.push_back(f.first);
    // Names are relative to the folder, with subfolders included. The order is checked too: the
    // capital U sorts before the small m.
    EXPECT_EQ(names, (std::vector<std::string>{"UserDefault.xml", "msg/msg.json"}));
    // Looks at the contents as well, so the outside text would be noticed under whatever name it
    // was stored.
    for (const auto& f : files)
        EXPECT_EQ(f.second.find("not the player's"), std::string::npos) << f.first;
}
