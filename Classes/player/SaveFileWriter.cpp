#include "player/SaveFileWriter.h"

#include "engine/io/WritableFolder.h"
#include "engine/runtime/FrameStats.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SaveFileWriter {
namespace {

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Creates `path` only if nothing has that name yet, and fills it.
bool createFresh(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

} // namespace

bool writeAtomically(const std::string& path, const std::string& content) {
    const std::string tmp = eng::temporaryPathFor(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    eng::FrameStats::countWrite();
    bool ok = writeAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The folder is not flushed as well: that would make the newest save survive a power cut, at
    // twice the cost per save (measured), while without it a power cut can only bring back the
    // previous complete file, never a broken one.
    return true;
}

bool readWhole(const std::string& path, std::string& out) {
    bool tooLarge = false;
    return readWhole(path, out, static_cast<size_t>(-1), tooLarge);
}

bool readWhole(const std::string& path, std::string& out, size_t limit, bool& tooLarge) {
    out.clear();
    tooLarge = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        if (out.size() + static_cast<size_t>(n) > limit) {
            tooLarge = true;
            out.clear();
            ::close(fd);
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool linkOver(const std::string& path, const std::string& copy) {
    const std::string tmp = eng::temporaryPathFor(copy);
    ::unlink(tmp.c_str());
    if (::link(path.c_str(), tmp.c_str()) != 0)
        return false;
    const bool ok = ::rename(tmp.c_str(), copy.c_str()) == 0;
    // When both names already meant the same file, rename leaves the temporary name in place.
    ::unlink(tmp.c_str());
    return ok;
}

bool keepUnderNewName(const std::string& path, const std::string& bytes, const std::string& base,
                      std::string& keptAs) {
    for (int n = 1; n <= 1000; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        if (::link(path.c_str(), name.c_str()) == 0) {
            keptAs = name;
            return true;
        }
        if (errno == EEXIST)
            continue;
        // No hard links here: the file itself moves to the name, once the name is reserved, since
        // `bytes` may be only what fitted under the read limit. Gone away: the bytes are kept.
        if (createFresh(name, std::string())) {
            if (::rename(path.c_str(), name.c_str()) != 0) {
                ::unlink(name.c_str());
                if (!createFresh(name, bytes))
                    return false;
            }
            keptAs = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace SaveFileWriter
