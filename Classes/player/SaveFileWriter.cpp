/*
 * Reads, checks and re-links files through plain POSIX calls, and hands durable writing and
 * setting aside to the engine. No state is kept between calls, so each outcome is the return value
 * plus the out parameters.
 */
#include "player/SaveFileWriter.h"

#include "engine/io/DurableFile.h"
#include "engine/io/WritableFolder.h"
#include "engine/runtime/FrameStats.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SaveFileWriter {

bool writeAtomically(const std::string& path, const std::string& content) {
    return eng::writeFileDurably(path, content);
}

bool readWhole(const std::string& path, std::string& out) {
    bool tooLarge = false;
    // The largest size_t stands for no limit.
    return readWhole(path, out, static_cast<size_t>(-1), tooLarge);
}

bool readWhole(const std::string& path, std::string& out, size_t limit, bool& tooLarge) {
    // Cleared first, so a file that cannot be opened never leaves the caller's old text behind.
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
        // Tested before the append, so out never outgrows limit: with 5000, a chunk of 4096 fits,
        // then 1000 more would make 5096 and is refused. Exactly limit bytes pass.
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
    // link refuses a name already in use, while rename replaces it, hence the detour through a
    // temporary name.
    if (::link(path.c_str(), tmp.c_str()) != 0)
        return false;
    const bool ok = ::rename(tmp.c_str(), copy.c_str()) == 0;
    // When both names already meant the same file, rename leaves the temporary name in place.
    ::unlink(tmp.c_str());
    // Every rename is on disk before the next step: the backup is never behind the save it backs.
    if (ok)
        eng::syncFolderOf(copy);
    return ok;
}

bool keepUnderNewName(const std::string& path, std::string& keptAs) { return eng::keepDamaged(path, keptAs); }

} // namespace SaveFileWriter
