#pragma once
// Every resource read goes through here. A name is looked up in each source in order (the resource
// package, when installed, answers first), and within the plain folder under each search path, then
// under the resource root itself. The writable directory holds saves and settings.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A place resources can come from (the plain resource folder, a package file, ...).
class FileSource {
public:
    virtual ~FileSource() = default;
    /// `relativePath` uses '/' and is relative to the resource root (e.g. "image/game/bg.png").
    virtual bool exists(const std::string& relativePath) const = 0;
    /// Reads the whole file; false (and `out` untouched or cleared) when absent or unreadable.
    virtual bool read(const std::string& relativePath, std::vector<uint8_t>& out) const = 0;
    /// The first `maxBytes` (fewer when the file is shorter). Sources that can read a part alone
    /// override it; by default the whole file is read and cut.
    virtual bool readHead(const std::string& relativePath, size_t maxBytes, std::vector<uint8_t>& out) const;
};

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    /// The folder of the plain resources (default: "Resources" beside the executable).
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const;

    /// Prefixes tried in order before the bare name (e.g. {"image", "image/game"}).
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const;

    /// Adds a source in front of the others (front) or behind them; the plain folder is always last.
    void addSource(std::shared_ptr<FileSource> source, bool front = true);
    void removeSource(const std::shared_ptr<FileSource>& source);

    /// The relative path under which `name` is found (search paths applied), or "" when nowhere.
    std::string resolve(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    /// Whole file contents; empty when missing (an empty file also gives empty: use isFileExist to tell).
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;
    /// The first `maxBytes` of a file (an image's header), from the source that would answer a
    /// whole read; empty when missing.
    std::vector<uint8_t> getHeadOfFile(const std::string& name, size_t maxBytes) const;

    /// Reads made so far by the whole process (any thread): every getDataFromFile with a name.
    static long filesReadSoFar();
    /// Changes whenever a name may resolve to other bytes (root, search paths or sources changed, a
    /// new instance): caches of parsed files compare it to know they are still good.
    static unsigned long generation();

    /// Where saves and settings go; created when set. Ends with '/'.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;

    /// Plain-disk helpers for the writable directory (absolute or writable-relative paths); a write
    /// is the durable one of DurableFile.h.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& absolutePath) const;
    bool createDirectory(const std::string& absolutePath) const;

private:
    FileUtils();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace eng
