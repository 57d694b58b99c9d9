#pragma once
// Test helpers: a temporary folder removed afterwards, and a capture of the engine's log lines.
#include "engine/base/Log.h"
#include "engine/io/WriterThread.h"
#include "player/PlayerInfoManager.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace simtest {

/// Kept files are written on threads of their own: one still on its way would land in (or block the
/// removal of) a folder a test is about to remove, or in the next test's log.
inline void waitForSaves() {
    if (PlayerInfoManager::s_UserInfoManager)
        PlayerInfoManager::s_UserInfoManager->flushSave();
    // The settings and the order book have writers of their own.
    eng::WriterThread::flushAll();
}

class ScratchDir {
public:
    ScratchDir() {
        char tmpl[] = "/tmp/reefshot_sim_XXXXXX";
        if (!mkdtemp(tmpl))
            throw std::runtime_error("no temporary folder");
        m_path = tmpl;
    }
    ~ScratchDir() {
        waitForSaves();
        const std::string cmd = "rm -rf '" + m_path + "'";
        if (std::system(cmd.c_str()) != 0)
            std::abort();
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    /// Without a trailing '/'.
    const std::string& path() const { return m_path; }
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(m_path + "/" + relative) << text;
    }

private:
    std::string m_path;
};

class LogCapture {
public:
    LogCapture() {
        eng::setLogSink([this](eng::LogLevel, const std::string& line) { m_lines.push_back(line); });
    }
    ~LogCapture() { eng::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool logged(const std::string& needle) const {
        for (const auto& l : m_lines)
            if (l.find(needle) != std::string::npos)
                return true;
        return false;
    }
    int count(const std::string& needle) const {
        int n = 0;
        for (const auto& l : m_lines)
            if (l.find(needle) != std::string::npos)
                ++n;
        return n;
    }
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

} // namespace simtest
