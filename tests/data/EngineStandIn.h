/*
 * Supplies just enough logging and file reading for the data code to run without the engine
 * sources. Log calls are formatted into one line and passed to a replaceable sink, or to stderr
 * when there is none. File reads ask the registered sources in order and then fall back to the
 * disk under the resource root. Each half is compiled only when the matching engine source is
 * absent. The sink and the FileUtils instance live in function-local statics, so every file that
 * includes this header shares them.
 */
#pragma once
// A minimal log and file layer for the data tests, fuzz targets and benchmarks, used only while the
// engine's own is not in the tree (weak, so the engine's definitions win once they are linked).
#if !__has_include("engine/io/FileUtils.cpp") || !__has_include("engine/base/Log.cpp")
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>

// Weak linkage also lets several source files include these non-inline definitions without
// duplicate symbol errors.
#define STANDIN_WEAK __attribute__((weak))
#endif

#if !__has_include("engine/base/Log.cpp")
namespace eng {
namespace standin {
inline LogSink& sink()
{
    static LogSink s;
    return s;
}
inline void emit(LogLevel level, const char* format, va_list args)
{
    // A longer message is cut to 2047 characters; vsnprintf still ends it with a zero.
    char line[2048];
    std::vsnprintf(line, sizeof line, format, args);
    // A sink receives every level, Debug included, and must filter for itself. Debug lines are
    // dropped only on the stderr route.
    if (sink())
        sink()(level, line);
    else if (level != LogLevel::Debug)
        std::fprintf(stderr, "%s\n", line);
}
} // namespace standin
STANDIN_WEAK void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    standin::emit(LogLevel::Info, format, args);
    va_end(args);
}
STANDIN_WEAK void logWithLevel(LogLevel level, const char*, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    standin::emit(level, format, args);
    va_end(args);
}
STANDIN_WEAK void setLogSink(LogSink s)
{
    // Storing an empty function removes the sink and sends output back to stderr.
    standin::sink() = std::move(s);
}
} // namespace eng
#endif

#if !__has_include("engine/io/FileUtils.cpp")
namespace eng {
struct FileUtils::Impl {
    std::string root = "Resources";
    std::vector<std::string> searchPaths;
    std::vector<std::shared_ptr<FileSource>> sources;
    std::string writable;
};
namespace standin {
// Returning a reference to the pointer lets getInstance() fill it and destroyInstance() reset it.
inline FileUtils*& instance()
{
    static FileUtils* p = nullptr;
    return p;
}
} // namespace standin
STANDIN_WEAK FileUtils::FileUtils() : m_impl(new Impl) {}
STANDIN_WEAK FileUtils* FileUtils::getInstance()
{
    if (!standin::instance())
        standin::instance() = new FileUtils();
    return standin::instance();
}
STANDIN_WEAK void FileUtils::destroyInstance()
{
    // The root and the sources go with the instance, so the next getInstance() starts again with
    // "Resources" and no sources.
    delete standin::instance();
    standin::instance() = nullptr;
}
STANDIN_WEAK void FileUtils::setResourceRoot(const std::string& dir) { m_impl->root = dir; }
STANDIN_WEAK const std::string& FileUtils::getResourceRoot() const { return m_impl->root; }
STANDIN_WEAK void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { m_impl->searchPaths = paths; }
STANDIN_WEAK const std::vector<std::string>& FileUtils::getSearchPaths() const { return m_impl->searchPaths; }
STANDIN_WEAK void FileUtils::addSource(std::shared_ptr<FileSource> source, bool front)
{
    auto& s = m_impl->sources;
    // Sources are asked in list order, so one inserted at the front hides files of the same name
    // in the others.
    s.insert(front ? s.begin() : s.end(), std::move(source));
}
STANDIN_WEAK void FileUtils::removeSource(const std::shared_ptr<FileSource>& source)
{
    auto& s = m_impl->sources;
    s.erase(std::remove(s.begin(), s.end(), source), s.end());
}
STANDIN_WEAK std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const
{
    std::vector<uint8_t> out;
    for (const auto& source : m_impl->sources)
        if (source->read(name, out))
            return out;
    // A name starting with "/" is taken as it is; with root "/tmp/r", "configs/a.txt" becomes
    // "/tmp/r/configs/a.txt".
    const std::string path = !name.empty() && name[0] == '/' ? name : m_impl->root + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        // ftell gives -1 on failure, which is treated as size zero. The second resize trims the
        // buffer to the bytes really read. A file that cannot be opened gives an empty result,
        // just like an empty file.
        out.resize(size > 0 ? static_cast<size_t>(size) : 0);
        out.resize(std::fread(out.data(), 1, out.size(), f));
        std::fclose(f);
    }
    return out;
}
STANDIN_WEAK std::string FileUtils::getStringFromFile(const std::string& name) const
{
    const std::vector<uint8_t> bytes = getDataFromFile(name);
    return std::string(bytes.begin(), bytes.end());
}
STANDIN_WEAK bool FileUtils::isFileExist(const std::string& name) const
{
    for (const auto& source : m_impl->sources)
        if (source->exists(name))
            return true;
    return static_cast<bool>(std::ifstream(m_impl->root + "/" + name));
}
} // namespace eng
#endif
