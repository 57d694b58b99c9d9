#include "engine/io/DurableFile.h"

#include "engine/base/Log.h"
#include "engine/runtime/FrameStats.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

std::mutex& stateMutex() {
    static auto* m = new std::mutex;
    return *m;
}
// Files whose last write failed: the failure is said once, and so is the recovery.
std::set<std::string>& failing() {
    static auto* s = new std::set<std::string>;
    return *s;
}
WriteFault& fault() {
    static auto* f = new WriteFault;
    return *f;
}

// errno set by the test hook for this step, 0 to carry on.
int injected(const char* step, const std::string& path) {
    WriteFault hook;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        hook = fault();
    }
    return hook ? hook(step, path) : 0;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Unique within the process as well as across processes: two writers of one file never share it.
std::string uniqueTemporary(const std::string& path) {
    static std::atomic<unsigned long> counter{0};
    return path + "." + std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(++counter) +
           ".tmp";
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void noteOutcome(const std::string& path, bool ok, const std::string& why) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto& set = failing();
    if (ok) {
        if (set.erase(path))
            logInfo("engine", "%s is written again", path.c_str());
    } else if (set.insert(path).second) {
        logError("engine", "cannot write %s (%s); the file on disk is left as it was", path.c_str(),
                 why.c_str());
    }
}

// rename() that never replaces an existing name, where the file system can say so.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

bool syncFolderOf(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeFileDurably(const std::string& path, const std::string& bytes, std::string* why) {
    const std::string tmp = uniqueTemporary(path);
    const char* failedStep = nullptr;
    int error = 0;
    // Runs one step unless an earlier one failed (or the test hook fails it first).
    auto run = [&](const char* name, auto&& action) {
        if (failedStep)
            return false;
        const int injectedError = injected(name, path);
        if (injectedError == 0 && action())
            return true;
        failedStep = name;
        error = injectedError ? injectedError : errno;
        return false;
    };
    FrameStats::countWrite();
    int fd = -1;
    run("open", [&] {
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        return fd >= 0;
    });
    run("write", [&] { return writeAll(fd, bytes.data(), bytes.size()); });
    run("fsync", [&] { return ::fsync(fd) == 0; });
    if (fd >= 0) {
        const bool closed = ::close(fd) == 0;
        run("close", [&] { return closed; });
    }
    const bool renamed = run("rename", [&] { return ::rename(tmp.c_str(), path.c_str()) == 0; });
    if (!renamed && fd >= 0)
        ::unlink(tmp.c_str());
    // Without this a power cut can undo the rename and bring back the file before it.
    run("folder", [&] { return syncFolderOf(path); });
    const bool ok = failedStep == nullptr;
    const std::string reason = ok ? std::string() : std::string(failedStep) + ": " + std::strerror(error);
    noteOutcome(path, ok, reason);
    if (why)
        *why = reason;
    errno = error;
    return ok;
}

bool lastWriteFailed(const std::string& path) {
    std::lock_guard<std::mutex> lock(stateMutex());
    return failing().count(path) > 0;
}

KeptFileRead readKeptFile(const std::string& path, std::size_t limit, std::string& out) {
    out.clear();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? KeptFileRead::Missing : KeptFileRead::Unreadable;
    if (!S_ISREG(st.st_mode))
        return KeptFileRead::NotRegular;
    if (static_cast<unsigned long long>(st.st_size) > limit)
        return KeptFileRead::TooLarge;
    // O_NONBLOCK: a pipe put there between the look and the open must not hold the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ELOOP ? KeptFileRead::NotRegular : KeptFileRead::Unreadable;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return KeptFileRead::NotRegular;
    }
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            out.clear();
            return KeptFileRead::Unreadable;
        }
        if (n == 0)
            break;
        // The file may grow after the look: the limit holds for what is read, too.
        if (out.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            out.clear();
            return KeptFileRead::TooLarge;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return KeptFileRead::Ok;
}

const char* describe(KeptFileRead result) {
    switch (result) {
    case KeptFileRead::Ok:
        return "was read";
    case KeptFileRead::Missing:
        return "is missing";
    case KeptFileRead::NotRegular:
        return "is not a regular file (a folder, a pipe, a device or a link)";
    case KeptFileRead::TooLarge:
        return "is larger than any such file";
    case KeptFileRead::Unreadable:
        return "cannot be read";
    }
    return "?";
}

bool keepDamaged(const std::string& path, std::string& keptAs) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    const bool regular = S_ISREG(st.st_mode);
    // Numbered on past any count a player could reach; each name is taken only if free.
    for (long n = 1; n <= 1000000; ++n) {
        const std::string name = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
        struct stat taken {};
        if (::lstat(name.c_str(), &taken) == 0)
            continue;
        if (regular && ::link(path.c_str(), name.c_str()) == 0) {
            syncFolderOf(path);
            keptAs = name;
            return true;
        }
        if (errno == EEXIST)
            continue;
        // No second link possible (or not a regular file): the thing itself moves aside.
        if (renameNoReplace(path, name)) {
            syncFolderOf(path);
            keptAs = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

void setWriteFaultForTesting(WriteFault f) {
    std::lock_guard<std::mutex> lock(stateMutex());
    fault() = std::move(f);
}

} // namespace eng
