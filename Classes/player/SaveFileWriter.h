#pragma once
// The save's file helpers. Writing and keeping a damaged file go through the engine's durable file
// code, as every kept file does: old or new content after a crash or a power cut, never a mix.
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

/// Puts what has the name `path` aside as `path`.damaged, .damaged.2, ... (the first free name,
/// never an earlier copy); the name used goes to `keptAs`; false when nothing could be kept.
bool keepUnderNewName(const std::string& path, std::string& keptAs);

} // namespace SaveFileWriter
