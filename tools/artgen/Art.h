#pragma once
// The generator's output: loose image files, sprite frames grouped into sheets, and text files,
// all under one resource root. Safe to call from several threads.
#include "Draw.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace artgen {

struct Frame {
    std::string name;
    Surface image;
};

class Art {
public:
    explicit Art(std::string root);

    // A frame for the sheet "<sheet>.plist" / "<sheet>.png" (sheet is a path without extension).
    void addFrame(const std::string& sheet, const std::string& name, const Surface& image);
    // A loose PNG or JPEG at a path relative to the root (".jpg" picks JPEG).
    void addFile(const std::string& path, const Surface& image);
    void addText(const std::string& path, const std::string& text);

    // A file or frame drawn so far, by its name (files by their path); null if there is none.
    Surface find(const std::string& name);

    // Packs and writes every sheet, then the contact sheet; returns false if anything failed.
    bool finish();
    const std::string& root() const { return m_root; }
    bool failed() const { return m_failed; }
    // Where extra pictures for reviewing the art go; empty when not asked for.
    const std::string& reviewDir() const { return m_reviewDir; }
    void setReviewDir(const std::string& dir) { m_reviewDir = dir; }

private:
    bool ensureDir(const std::string& path);
    void writeContactSheet();
    void writeSheet(const std::string& sheet, const std::vector<Frame>& frames);

    std::string m_root;
    std::string m_reviewDir;
    std::mutex m_mutex;
    std::map<std::string, std::vector<Frame>> m_sheets;
    std::map<std::string, Surface> m_files;
    bool m_failed = false;
};

} // namespace artgen
