#pragma once
// Builds resource packages: each file stored as it is, or deflated (in chunks when larger than one)
// when that makes it smaller.
#include "data/ZpackFormat.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zpack {

class Reader;

class Writer {
public:
    explicit Writer(uint32_t chunkSize = kDefaultChunkSize);

    /// Adds a file under its relative path ('/' separated). False (and error()) for a name the
    /// package cannot tell apart from one already added, or one it cannot store.
    bool add(const std::string& relativePath, const std::vector<uint8_t>& contents);
    /// Adds a file already packed for this chunk size (taken over from an earlier package unchanged).
    bool addPacked(const std::string& relativePath, const Entry& entry, std::vector<uint8_t> packed);
    /// Takes the file over from `previous` when it holds exactly these bytes under this name and
    /// chunk size (deflating is the slow part of a build); false, adding nothing, otherwise.
    bool addUnchanged(const Reader& previous, const std::string& relativePath,
                      const std::vector<uint8_t>& contents);
    /// The whole package in memory.
    std::vector<uint8_t> build() const;

    size_t fileCount() const { return m_files.size(); }
    const std::string& error() const { return m_error; }

    /// Every regular file under `dir`, as sorted relative paths. Symbolic links are skipped (and
    /// listed in `links` when given), never followed.
    static std::vector<std::string> listTree(const std::string& dir,
                                             std::vector<std::string>* links = nullptr);
    /// Whether a name can be stored: relative, '/'-separated, no "." or ".." part, no backslash.
    static bool storableName(const std::string& name);

private:
    struct Packed {
        std::string name;
        Entry entry;
        std::vector<uint8_t> content;
    };
    bool checkName(const std::string& relativePath, uint64_t hash, size_t size);
    std::vector<uint8_t> pack(const std::vector<uint8_t>& contents, uint32_t& flags) const;

    uint32_t m_chunkSize;
    std::vector<Packed> m_files;
    std::vector<uint64_t> m_hashes;
    std::string m_error;
};

} // namespace zpack
