/*
 * Reads a whole regular file into memory under a size limit. The path is opened once, and the type
 * and size checks use that descriptor rather than the name, so swapping the file afterwards cannot
 * slip past them. The read loop then enforces the limit again on the bytes that really arrive. On
 * failure `out` is empty and `error` holds the reason.
 */
#include "engine/io/BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {
// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};
} // namespace

bool readBoundedFile(const std::string& path, const BoundedRead& limits, std::string& out,
                     std::string& error) {
    out.clear();
    // Non-blocking, so a named pipe without a writer cannot hold the open.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (!limits.followLinks)
        flags |= O_NOFOLLOW;
    Fd file{::open(path.c_str(), flags)};
    if (file.fd < 0) {
        error = errno == ELOOP ? path + " is a symbolic link"
                               : "cannot read " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > limits.largest) {
        error = path + " is " + std::to_string(static_cast<long long>(st.st_size)) +
                " bytes, more than the " + std::to_string(limits.largest) + " it may hold";
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // The size from fstat is only a first guess, so the loop runs until read returns 0. With a
    // limit of 100 and a 100-byte file, the buffer grows to 101 and one more byte is asked for: 0
    // means the end, while 1 makes `got` 101 and refuses the file.
    for (;;) {
        // One byte of room past the limit tells a file that grew while it was read.
        if (got == out.size())
            out.resize(std::min(got + 64 * 1024, limits.largest + 1));
        const ssize_t n = ::read(file.fd, &out[got], out.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = "cannot read " + path + " (" + std::strerror(errno) + ")";
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
        if (got > limits.largest) {
            error = path + " grew past the " + std::to_string(limits.largest) + " bytes it may hold";
            out.clear();
            return false;
        }
    }
    // The buffer may be longer than what was read, so the unused tail is cut off.
    out.resize(got);
    return true;
}

} // namespace eng
