/*
 * Picks the folder for saves and settings, makes relative folders absolute, names and clears
 * temporary files, and locks a folder against other processes. The default comes from environment
 * variables, with a private temporary folder as the last resort. Clearing relies on the caller
 * having locked the folder first, because it goes by name ending alone and cannot tell another
 * process's unfinished file from a leftover. The set of folders already locked is shared by all
 * threads and guarded by a mutex.
 */
#include "engine/io/WritableFolder.h"

#include "engine/base/Log.h"
#include "engine/base/ProgramName.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// A lone "/" is kept, since removing it would turn the root into an empty path.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A shared /tmp lets anyone create our folder's name first, as a link or a folder of theirs; only
// a real folder owned by us and closed to others is used.
bool isPrivateFolder(const std::string& path) {
    struct stat st {};
    // lstat judges a link as a link instead of following it. The mask covers every group and other
    // bit: 0700 & 077 is 0 and passes, 0750 & 077 is 050 and fails.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

std::string privateTempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = withoutTrailingSlash(tmp && *tmp ? tmp : "/tmp");
    const std::string name = base + "/" + programName() + "-" + std::to_string(::getuid());
    // An existing name is not trusted yet: it may be ours from an earlier run or someone else's,
    // so both outcomes go through the same check.
    if (::mkdir(name.c_str(), 0700) == 0 || errno == EEXIST) {
        if (isPrivateFolder(name))
            return name;
        logWarning("engine",
                   "%s is not a private folder of this user (a link or someone else's); not using it",
                   name.c_str());
    }
    // mkdtemp replaces the six X's in place and creates the folder with mode 0700, so the name
    // differs from one run to the next.
    std::string pattern = name + "-XXXXXX";
    if (::mkdtemp(pattern.data()))
        return pattern;
    logError("engine", "cannot create a private folder under %s (%s)", base.c_str(), std::strerror(errno));
    return name;
}

} // namespace

std::string absoluteFolder(const std::string& dir) {
    if (dir.empty() || dir[0] == '/')
        return dir;
    std::string cwd(4096, '\0');
    if (!::getcwd(cwd.data(), cwd.size())) {
        logWarning("engine", "cannot tell the current folder (%s); %s stays relative", std::strerror(errno),
                   dir.c_str());
        return dir;
    }
    // getcwd ends its text with a NUL inside the 4096-byte buffer; without this cut the padding
    // would stay in the joined path.
    cwd.resize(std::strlen(cwd.c_str()));
    std::string rest = dir;
    // With /home/u as current folder, "././saves" becomes /home/u/saves, and "." becomes
    // "/home/u/" with its slash. A ".." is left as it is.
    while (rest.compare(0, 2, "./") == 0)
        rest.erase(0, 2);
    if (rest == ".")
        rest.clear();
    return cwd == "/" ? "/" + rest : cwd + "/" + rest;
}

std::string defaultWritableFolder() {
    // The XDG rules: a relative XDG_DATA_HOME is invalid and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        if (xdg[0] == '/')
            return withoutTrailingSlash(xdg) + "/" + programName();
        logWarning("engine", "XDG_DATA_HOME \"%s\" is not an absolute path; it is ignored", xdg);
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return absoluteFolder(withoutTrailingSlash(home)) + "/.local/share/" + programName();
    const std::string folder = privateTempFolder();
    logWarning("engine", "neither XDG_DATA_HOME nor HOME is set: saves and settings go to %s",
               folder.c_str());
    return folder;
}

// For process 42, "/s/a.xml" gives "/s/a.xml.42.tmp". It stays in the target's folder, so the
// rename does not cross file systems.
std::string temporaryPathFor(const std::string& target) {
    return target + "." + std::to_string(static_cast<long>(::getpid())) + ".tmp";
}

int removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    // This descriptor belongs to the directory stream, and closedir releases it.
    const int fd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!endsWith(name, ".tmp"))
            continue;
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // A link is removed itself, never what it points to; folders and special files stay.
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            continue;
        if (::unlinkat(fd, name.c_str(), 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    if (removed > 0)
        logInfo("engine", "removed %d temporary file(s) left in %s by an earlier run", removed,
                folder.c_str());
    return removed;
}

bool lockFolderForProcess(const std::string& folder, std::string& error, bool* inUse) {
    if (inUse)
        *inUse = false;
    static std::mutex mutex;
    static std::set<std::string> held;
    const std::string key = withoutTrailingSlash(folder);
    std::lock_guard<std::mutex> guard(mutex);
    // A second flock through a new descriptor would conflict with our own first one, so a repeated
    // request is answered from the set.
    if (held.count(key))
        return true;
    // The lock goes on the folder itself, so there is no lock file to leave behind or plant.
    const int fd = ::open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because the stat below may overwrite errno.
        const int why = errno;
        struct stat st {};
        // A file where the folder should be (or on its way) is its own fault, not another copy's.
        if (why == ENOTDIR || (::stat(key.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)))
            error = key + " is not a folder: a file has that name or stands on its path";
        else
            error = std::string("cannot open the folder ") + key + " (" + std::strerror(why) + ")";
        return false;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (inUse)
            *inUse = errno == EWOULDBLOCK;
        // Built before the descriptor is closed, since close may change errno.
        error = errno == EWOULDBLOCK ? "another " + programName() + " is already using the folder " + key
                                     : "cannot lock the folder " + key + " (" + std::strerror(errno) + ")";
        ::close(fd);
        return false;
    }
    held.insert(key); // the descriptor stays open: the lock lasts until the process ends
    return true;
}

} // namespace eng
