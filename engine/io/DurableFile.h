#pragma once
// The one way a file the game keeps (save, its backup, settings, order book, device identity) is
// written, read back and put aside when damaged. A write survives a crash or a power cut: the
// file holds the old bytes or the new ones, never a mix, and a rename is on disk before it returns.
#include <cstddef>
#include <functional>
#include <string>

namespace eng {

/// Replaces `path` with `bytes`: a temporary name of its own in the same folder, write, fsync,
/// rename over, fsync of the folder. False when any step fails, the old file left whole; the
/// failure is logged once per file until a write of that file succeeds again (which is logged too).
/// `why` (optional) gets the failed step and its errno text. Any thread.
bool writeFileDurably(const std::string& path, const std::string& bytes, std::string* why = nullptr);

/// True while the last write of `path` failed (the old file, if any, is what is on disk).
bool lastWriteFailed(const std::string& path);

/// Flushes the folder holding `path` so a rename or a new name in it survives a power cut.
bool syncFolderOf(const std::string& path);

enum class KeptFileRead {
    Ok,
    Missing,    ///< nothing at all has that name
    NotRegular, ///< a folder, a pipe, a device, a link (dangling or not)
    TooLarge,   ///< over the caller's limit: not read into memory
    Unreadable, ///< there, but it cannot be opened or read
};
/// Reads a kept file whole, never through a link, never blocking on a pipe, never past `limit`.
KeptFileRead readKeptFile(const std::string& path, std::size_t limit, std::string& out);
/// A line for the log: "is a folder", "is larger than ...", ...
const char* describe(KeptFileRead result);

/// Puts whatever has the name `path` aside as `path`.damaged, then .damaged.2, .damaged.3, ... the
/// first free name, so an earlier copy is never overwritten. A regular file keeps its name too (a
/// second link) when the folder allows; anything else (folder, pipe, link) is moved. False, with
/// nothing changed, when no copy could be made; the name used goes to `keptAs`.
bool keepDamaged(const std::string& path, std::string& keptAs);

/// Tests only: called before each step of every durable write with the step's name ("open",
/// "write", "fsync", "rename", "folder") and the target; a non-zero errno fails that step.
using WriteFault = std::function<int(const char* step, const std::string& path)>;
void setWriteFaultForTesting(WriteFault fault);

} // namespace eng
