#pragma once
// Records the running session (--record): wraps the platform's view to see the input it adds and
// the focus changes it reports, and notes every frame's time step. The header is written once the
// application has launched (the design size is known then); the files are read before it launches.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/runtime/View.h"
#include "platform/SessionFile.h"

class SessionRecorder {
public:
    /// Reads the writable folder's files and opens the file; false with `error` when it cannot.
    bool start(const std::string& path, const SessionHeader& header, std::string& error);
    /// The platform's view, seen through the recorder.
    std::unique_ptr<eng::View> wrap(std::unique_ptr<eng::View> inner);
    /// Writes the end line with the final state hash.
    /// False when the recording could not be written whole.
    bool finish(const std::string& stateHash);

    /// SIGTERM or SIGINT arrived: the loop ends at the next poll, and the session is closed properly.
    static bool stopRequested();

    // Called by the wrapped view and the frame hook.
    void noteInput(const SessionEvent& event);
    void noteFrame();
    void writeHeaderOnce();

    /// The files of `folder` (relative path and bytes) that make up the player's state.
    static std::vector<std::pair<std::string, std::string>> snapshot(const std::string& folder);

private:
    std::string m_path;
    SessionHeader m_header;
    SessionWriter m_writer;
    bool m_headerWritten = false;
    std::mutex m_mutex; // payment reports may come from another thread
    std::vector<SessionEvent> m_pending;
};
