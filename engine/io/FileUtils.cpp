/*
 * Finds and reads files by name through a list of sources, and writes files under one writable
 * folder. A relative name becomes one candidate per search path plus the name itself, and each
 * candidate is offered to the added sources before the plain folder. Absolute names skip that
 * lookup and go straight to the disk. The settings live in one shared instance, while the read and
 * generation counters sit outside it and keep counting after destroyInstance(). Writes go through
 * writeFileDurably().
 */
#include "engine/io/FileUtils.h"
#include "engine/runtime/FrameStats.h"

#include "engine/base/Log.h"
#include "engine/io/DurableFile.h"
#include "engine/io/WritableFolder.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {
bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// Adds a slash only where one is lacking: "a" and "a/" both give "a/b". An empty `dir` leaves the
// name relative instead of turning it into "/b".
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// No resource is near this; a larger file (or a 3 GB one planted) is not read into memory.
constexpr long long kLargestFile = 1ll << 30;

// The type is checked by path before the stream is opened, because opening a pipe could already
// block. `out` is empty after a failed read of the contents.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    // A folder's or a device's "size" is no size, and a pipe would hold the read for ever.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestFile) {
        // A missing file fails silently, since callers may merely be trying names; one that is
        // there but refused is logged. The second stat tells the two apart.
        if (::stat(path.c_str(), &st) == 0)
            logError("engine", "%s is not read: %s", path.c_str(),
                     S_ISREG(st.st_mode) ? "it is larger than any game file" : "it is not a regular file");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    // tellg() gives -1 when the seek failed, which must not reach the cast to size_t below.
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        return false;
    }
    return true;
}

bool readFileHead(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f)
        return false;
    out.resize(maxBytes);
    // Shrinks the buffer to what fread delivered, so a file shorter than `maxBytes` succeeds with
    // just its own bytes.
    out.resize(std::fread(out.data(), 1, maxBytes, f.get()));
    return !std::ferror(f.get());
}

// Names from content files must not climb out of the resource root.
bool isSafeRelative(const std::string& path) {
    if (path.empty() || isAbsolute(path))
        return false;
    // Walks the parts between slashes and refuses one that is exactly "..". So "a/../b" fails,
    // while "a..b" and "a/..b" pass, as their dots belong to a longer name.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

std::string executableDir() {
    char buf[4096];
    // readlink writes no terminating zero, hence the byte held back here and the zero stored
    // below.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    std::string path(buf);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

/// The plain resource folder on disk.
class FolderSource : public FileSource {
public:
    std::string root;
    bool exists(const std::string& relativePath) const override {
        return isSafeRelative(relativePath) && isRegularFile(joinPath(root, relativePath));
    }
    bool read(const std::string& relativePath, std::vector<uint8_t>& out) const override {
        if (!isSafeRelative(relativePath))
            return false;
        return readWholeFile(joinPath(root, relativePath), out);
    }
    bool readHead(const std::string& relativePath, size_t maxBytes,
                  std::vector<uint8_t>& out) const override {
        if (!isSafeRelative(relativePath))
            return false;
        return readFileHead(joinPath(root, relativePath), maxBytes, out);
    }
};

FileUtils* s_instance = nullptr;
// Both counters are atomic, so they can be read without a lock; relaxed order is enough because no
// other data is published through them.
std::atomic<long> s_filesRead{0};
std::atomic<unsigned long> s_generation{1};
// Called whenever the answer to a lookup may change: a new instance, another root, other search
// paths, a source added or removed. A caller that remembers a lookup can compare generation() to
// learn that it may be stale. Files written or deleted on disk do not move it.
void touchGeneration() { s_generation.fetch_add(1, std::memory_order_relaxed); }
} // namespace

struct FileUtils::Impl {
    std::shared_ptr<FolderSource> folder = std::make_shared<FolderSource>();
    std::vector<std::shared_ptr<FileSource>> sources; ///< in front of the folder
    std::vector<std::string> searchPaths;
    std::string writablePath;

    // Search paths come first, in their given order, and the bare name last. With paths "hd" and
    // "sd", "a.png" gives "hd/a.png", "sd/a.png", "a.png".
    std::vector<std::string> candidates(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& p : searchPaths)
            out.push_back(joinPath(p, name));
        out.push_back(name);
        return out;
    }
    /// Visits the sources in lookup order (package first, the plain folder last) until `visit` says stop.
    template <class Visit> void forEachSource(Visit&& visit) const {
        for (const auto& s : sources)
            if (visit(*s))
                return;
        visit(*folder);
    }
    /// Reads `name` through the first source that holds one of its candidates, `read` filling `out`
    /// from it. A source that holds the name but cannot read it (a damaged package entry) hands the
    /// read on to the sources behind it, so the plain file still answers.
    template <class Read>
    void readThrough(const std::string& name, std::vector<uint8_t>& out, Read&& read) const {
        // Candidates form the outer loop and sources the inner one, so an earlier search path wins
        // even if just the plain folder has it and a package holds the bare name.
        for (const std::string& candidate : candidates(name)) {
            bool found = false;
            forEachSource([&](const FileSource& src) {
                if (!src.exists(candidate))
                    return false;
                found = true;
                if (read(src, candidate, out))
                    return true;
                // Drops what a failed read left behind, so bytes of a damaged entry never mix with
                // those of the next source.
                out.clear();
                return false;
            });
            // Once some source held this candidate the search ends, even if every read of it
            // failed: `out` then stays empty rather than being filled from a later search path.
            if (found)
                return;
        }
    }
    /// The first source that holds the name (the one that answers reads).
    const FileSource* owner(const std::string& relative) const {
        const FileSource* hit = nullptr;
        forEachSource([&](const FileSource& s) {
            if (s.exists(relative))
                hit = &s;
            return hit != nullptr;
        });
        return hit;
    }
};

FileUtils* FileUtils::getInstance() {
    if (!s_instance)
        s_instance = new FileUtils();
    return s_instance;
}

// The next getInstance() builds a fresh object with the default root, so search paths, added
// sources and the writable folder have to be set again.
void FileUtils::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

long FileUtils::filesReadSoFar() { return s_filesRead.load(std::memory_order_relaxed); }
unsigned long FileUtils::generation() { return s_generation.load(std::memory_order_relaxed); }

FileUtils::FileUtils() : m_impl(std::make_unique<Impl>()) {
    touchGeneration();
    m_impl->folder->root = executableDir() + "/Resources";
}

void FileUtils::setResourceRoot(const std::string& dir) {
    m_impl->folder->root = dir;
    touchGeneration();
}
const std::string& FileUtils::getResourceRoot() const { return m_impl->folder->root; }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    touchGeneration();
    m_impl->searchPaths.clear();
    for (std::string p : paths) {
        // Trailing slashes are stripped, so "hd//" is kept as "hd". An entry that is empty or only
        // slashes vanishes; the bare name is tried anyway.
        while (!p.empty() && p.back() == '/')
            p.pop_back();
        if (!p.empty())
            m_impl->searchPaths.push_back(p);
    }
}
const std::vector<std::string>& FileUtils::getSearchPaths() const { return m_impl->searchPaths; }

// Added sources are asked in list order, all before the plain folder; `front` puts this one ahead
// of those already there. A null source is ignored.
void FileUtils::addSource(std::shared_ptr<FileSource> source, bool front) {
    if (!source)
        return;
    touchGeneration();
    auto& s = m_impl->sources;
    if (front)
        s.insert(s.begin(), std::move(source));
    else
        s.push_back(std::move(source));
}

void FileUtils::removeSource(const std::shared_ptr<FileSource>& source) {
    touchGeneration();
    auto& s = m_impl->sources;
    // Matches by pointer, so the caller must pass the same object it added. One entry goes per
    // call: a source added twice needs two removals.
    for (auto it = s.begin(); it != s.end(); ++it)
        if (*it == source) {
            s.erase(it);
            return;
        }
}

// For a relative name the result is the candidate that matched, search path included, not a path
// on disk, because the owner may be a package. An absolute name comes back unchanged. Empty means
// not found.
std::string FileUtils::resolve(const std::string& name) const {
    if (name.empty())
        return std::string();
    if (isAbsolute(name))
        return isRegularFile(name) ? name : std::string();
    for (const std::string& candidate : m_impl->candidates(name))
        if (m_impl->owner(candidate))
            return candidate;
    return std::string();
}

bool FileUtils::isFileExist(const std::string& name) const { return !resolve(name).empty(); }

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<uint8_t> data;
    if (name.empty())
        return data;
    // Counts requests, not successes: a name that turns out to be missing is counted too.
    s_filesRead.fetch_add(1, std::memory_order_relaxed);
    if (isAbsolute(name)) {
        readWholeFile(name, data);
        return data;
    }
    m_impl->readThrough(name, data,
                        [](const FileSource& src, const std::string& candidate, std::vector<uint8_t>& out) {
                            if (src.read(candidate, out))
                                return true;
                            // Logged even though a source further back may still answer, so a
                            // damaged entry does not go unnoticed.
                            logError("engine", "cannot read %s", candidate.c_str());
                            return false;
                        });
    return data;
}

// Fallback for sources without a cheaper way: it reads the entire entry and cuts it. FolderSource
// overrides it to read just the first bytes.
bool FileSource::readHead(const std::string& relativePath, size_t maxBytes, std::vector<uint8_t>& out) const {
    if (!read(relativePath, out))
        return false;
    if (out.size() > maxBytes)
        out.resize(maxBytes);
    return true;
}

std::vector<uint8_t> FileUtils::getHeadOfFile(const std::string& name, size_t maxBytes) const {
    std::vector<uint8_t> data;
    if (name.empty())
        return data;
    s_filesRead.fetch_add(1, std::memory_order_relaxed);
    if (isAbsolute(name)) {
        readFileHead(name, maxBytes, data);
        return data;
    }
    // The same order as a whole read, so the head comes from the bytes a later read would give.
    m_impl->readThrough(
        name, data,
        [maxBytes](const FileSource& src, const std::string& candidate, std::vector<uint8_t>& out) {
            return src.readHead(candidate, maxBytes, out);
        });
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    const std::vector<uint8_t> data = getDataFromFile(name);
    // Built from the byte range, so zero bytes inside the file are kept. A file that cannot be
    // read gives the same empty string as an empty one.
    return std::string(data.begin(), data.end());
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Pinned once: a relative folder would be joined with itself by every writer that prefixes it.
    std::string path = absoluteFolder(dir);
    // An empty result leaves the earlier folder in force.
    if (path.empty())
        return;
    // The closing slash is relied on by writeDataToFile(), which appends the relative name
    // directly.
    if (path.back() != '/')
        path += '/';
    // Stored before the folder is created, so getWritablePath() reports this path even when
    // creation fails.
    m_impl->writablePath = path;
    if (!createDirectory(path))
        logError("engine",
                 "cannot create the writable directory %s (%s): settings and saves will not be kept",
                 path.c_str(), std::strerror(errno));
}

std::string FileUtils::getWritablePath() const {
    // The default folder is chosen, and created, on the first request when none was set. The cast
    // lets this const getter store it, so later calls return the same path.
    if (m_impl->writablePath.empty())
        const_cast<FileUtils*>(this)->setWritablePath(defaultWritableFolder());
    return m_impl->writablePath;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    // A relative path lands under the writable folder, never under the resource root; an absolute
    // one is used as given.
    const std::string target = isAbsolute(path) ? path : getWritablePath() + path;
    return writeFileDurably(target, std::string(data.begin(), data.end()));
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty())
        return false;
    std::string partial;
    size_t pos = 0;
    // Creates each level in turn, since mkdir makes just one. For "/a/b/" the prefixes are ""
    // (skipped), "/a", "/a/b" and finally "/a/b/", which by then exists.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        partial = path.substr(0, next);
        if (!partial.empty()) {
            struct stat st {};
            if (::stat(partial.c_str(), &st) != 0) {
                // EEXIST is no failure: something else may have created the folder between the
                // stat and this call. New folders are open to their owner alone.
                if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
                    return false;
            } else if (!S_ISDIR(st.st_mode)) {
                // stat succeeded here and set no errno, so it is set by hand for
                // setWritablePath(), which prints it as the reason.
                errno = ENOTDIR;
                return false;
            }
        }
        pos = next + 1;
    }
    return true;
}

} // namespace eng
