#pragma once
// Read-only access to a resource package. Opening validates the header and both tables; every
// later read stays inside the package and allocates no more than its contents could inflate to.
#include "data/ZpackFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zpack {

/// Random-access bytes of a package (a file on disk or a buffer).
class Stream {
public:
    virtual ~Stream() = default;
    virtual uint64_t size() const = 0;
    /// False unless all `length` bytes at `offset` were read.
    virtual bool readAt(uint64_t offset, void* out, size_t length) const = 0;
};

/// One open file of the package. Compressed files inflate lazily, chunk by chunk.
class File {
public:
    File(std::shared_ptr<const Stream> stream, const Entry& entry, uint32_t chunkSize,
         std::vector<uint32_t> chunkOffsets, bool hashChecked = false);
    uint32_t size() const { return m_entry.unpackedSize; }
    /// Copies up to `length` bytes from the current position; fewer at the end or when the content
    /// is damaged (then failed() is true).
    size_t read(void* out, size_t length);
    bool seek(uint64_t position);
    uint64_t tell() const { return m_position; }
    /// A read length that unpacks each chunk once without keeping it (the chunk size, or a
    /// bounded piece for uncompressed and one-chunk files).
    size_t pieceSize() const;
    /// The content hash the package stores for this file; meaningful only when hashChecked().
    uint64_t storedHash() const { return m_entry.contentHash; }
    /// Whether the package says its content hashes are ours to check (others' are only carried).
    bool hashChecked() const { return m_hashChecked; }
    /// Stored deflated (its size is then only a claim until inflated).
    bool compressed() const { return (m_entry.flags & kFlagCompressed) != 0; }
    bool failed() const { return m_failed; }

private:
    bool readChunk(size_t index, uint8_t* out);
    const std::vector<uint8_t>* cachedChunk(size_t index);
    uint32_t chunkLength(size_t index) const;

    std::shared_ptr<const Stream> m_stream;
    Entry m_entry;
    uint32_t m_chunkSize;
    std::vector<uint32_t> m_chunkOffsets; // empty unless compressed in several chunks
    std::vector<std::vector<uint8_t>> m_chunks;
    std::vector<bool> m_chunkReady;
    uint64_t m_position = 0;
    bool m_hashChecked = false;
    bool m_failed = false;
};

class Reader {
public:
    bool open(const std::string& path);
    bool openMemory(std::vector<uint8_t> bytes);
    void close();
    bool isOpen() const { return m_stream != nullptr; }
    /// Why the last open failed.
    const std::string& error() const { return m_error; }

    /// Index of the live entry for `path` (case-insensitive, '\' as '/'), or -1.
    int findEntry(const std::string& path) const;
    bool hasFile(const std::string& path) const { return findEntry(path) >= 0; }
    /// Null when out of range, deleted or damaged (bad chunk table, content past the end, ...).
    std::unique_ptr<File> openEntry(size_t index) const;
    /// The whole file; false when it cannot be opened, does not read back in full, its bytes do not
    /// match the content hash stored for them (in a package marked as checked), or it is larger
    /// than `maxBytes`. The output grows as
    /// the content is inflated, never to the size the entry merely claims.
    bool readFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes = UINT32_MAX) const;
    bool readEntryFile(size_t index, std::vector<uint8_t>& out, uint64_t maxBytes = UINT32_MAX) const;

    /// The stored bytes of a live entry as they lie in the package; false when outside it.
    bool readPacked(size_t index, std::vector<uint8_t>& out) const;

    const std::vector<Entry>& entries() const { return m_entries; }
    const std::vector<std::string>& names() const { return m_names; }
    const Header& header() const { return m_header; }
    /// Whether the package says its content hashes are ours (then every read checks them).
    bool contentHashesChecked() const { return m_hashMarked; }

private:
    bool load(std::shared_ptr<const Stream> stream);
    bool readCheckedHeader(uint64_t length);
    bool readEntries();
    bool readNames();
    bool indexNames();
    bool fail(const std::string& why);
    bool readTable(uint64_t offset, uint32_t packed, uint64_t unpacked, std::vector<uint8_t>& out,
                   const char* what);

    std::shared_ptr<const Stream> m_stream;
    Header m_header{};
    bool m_hashMarked = false;
    std::vector<Entry> m_entries;
    std::vector<std::string> m_names;
    std::vector<int32_t> m_slots;
    std::string m_error;
};

/// Inflates one zlib stream into exactly `outLength` bytes; false on any error or size mismatch.
bool inflateExact(const uint8_t* in, size_t inLength, uint8_t* out, size_t outLength);

} // namespace zpack
