#pragma once
// Writes a file so that readers see either the old content or the new one, never a mix: the bytes
// go to a temporary file in the same folder, are flushed to disk, and the temporary replaces the
// old file with one rename. A crash mid-write leaves the old file intact.
#include <string>

namespace SaveFileWriter {

/// False (old file untouched) when any step fails.
bool writeAtomically(const std::string& path, const std::string& content);

/// The whole file, or false when it cannot be opened.
bool readWhole(const std::string& path, std::string& out);

bool exists(const std::string& path);

} // namespace SaveFileWriter
