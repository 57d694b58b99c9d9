#pragma once
// Writes a file so that readers see either the old content or the new one, never a mix: the bytes
// go to a temporary file in the same folder, are flushed to disk, and the temporary replaces the
// old file with one rename. A crash mid-write leaves the old file intact.
#include <string>

namespace SaveFileWriter {

/// False (old file untouched) when any step fails.
bool writeAtomically(const std::string& path, const std::string& content);

/// The whole file, or false when it cannot be opened. A file over `limit` bytes is not read:
/// false with `tooLarge` set.
bool readWhole(const std::string& path, std::string& out);
bool readWhole(const std::string& path, std::string& out, size_t limit, bool& tooLarge);

bool exists(const std::string& path);

/// Makes `copy` name the file `path` names now (replacing what `copy` named) in one step; no bytes
/// are copied. False when the folder cannot hold a second name for a file.
bool linkOver(const std::string& path, const std::string& copy);

/// Gives the file at `path` a further name `base`, `base`.2, `base`.3, ..., the first that is free,
/// so an earlier copy is never overwritten. Where the folder cannot link (the browser's) the file is
/// moved to that name instead, whole, so `path` is gone afterwards; `bytes` are written there only
/// when it cannot be moved either. The name used goes to `keptAs`; false when nothing could be kept.
bool keepUnderNewName(const std::string& path, const std::string& bytes, const std::string& base,
                      std::string& keptAs);

} // namespace SaveFileWriter
