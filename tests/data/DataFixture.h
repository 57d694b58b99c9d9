#pragma once
// A throw-away resource root for the data tests: files written under a fresh temp folder, the file
// layer pointed at it, and the log captured so tests can check which file a complaint names.
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/reefshot-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_oldRoot = eng::FileUtils::getInstance()->getResourceRoot();
        eng::FileUtils::getInstance()->setResourceRoot(m_root);
        eng::setLogSink([this](eng::LogLevel level, const std::string& line) {
            if (level != eng::LogLevel::Debug)
                m_log.push_back(line);
        });
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::FileUtils::getInstance()->setResourceRoot(m_oldRoot);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    void write(const std::string& relative, const std::string& contents) const {
        const std::filesystem::path path = std::filesystem::path(m_root) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }
    void remove(const std::string& relative) const {
        std::filesystem::remove(std::filesystem::path(m_root) / relative);
    }

    /// True when some log line mentions `text`.
    bool logged(const std::string& text) const {
        for (const std::string& line : m_log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::string m_root;
    std::string m_oldRoot;
    std::vector<std::string> m_log;
};
