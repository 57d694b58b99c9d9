#pragma once
// Reading a whole file that may be hostile: a named pipe or a device would block or never end, and a
// huge file would be read into memory before anyone looked at its size.
#include <cstddef>
#include <string>

namespace eng {

struct BoundedRead {
    size_t largest = 64u << 20; ///< more bytes than this and the file is refused
    bool followLinks = true;    ///< false: a symbolic link at the path itself is refused
};

/// The bytes of `path` when it is a regular file of at most `limits.largest` bytes (checked on the
/// opened file, and again while reading, so a file that grows meanwhile is refused too). False with
/// `error` saying why; opening never blocks.
bool readBoundedFile(const std::string& path, const BoundedRead& limits, std::string& out,
                     std::string& error);

} // namespace eng
