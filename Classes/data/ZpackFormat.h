#pragma once
// The resource package layout shared by the reader and the builder. All integers little-endian.
// [128-byte header][file contents][entry table][name list]; the header says where the tables are.
#include <cstdint>
#include <string>

namespace zpack {

constexpr uint32_t kHeaderSize = 128;
constexpr uint32_t kEntrySize = 48;
constexpr uint32_t kMinChunkSize = 4096;
constexpr uint32_t kDefaultChunkSize = 64 * 1024;
constexpr uint32_t kFlagDeleted = 1u << 0;
constexpr uint32_t kFlagCompressed = 1u << 1;
constexpr uint32_t kMaxFiles = 1u << 18;
// deflate never expands better than about 1032:1; anything claiming more is not honest data.
constexpr uint64_t kMaxInflateRatio = 1032;
// A chunk is inflated whole into memory; larger chunk sizes are refused so one chunk stays small.
constexpr uint32_t kMaxChunkSize = 16u * 1024 * 1024;
// Our builder writes these four bytes at the start of the header's reserved area to say every
// entry's content hash is its own walk (see contentHash). Other packers leave the field as they
// like, so only a package carrying this mark has its contents checked against it.
constexpr char kContentHashMark[4] = {'C', 'H', '3', '1'};
constexpr uint32_t kContentHashMarkOffset = 56;

struct Header {
    char signature[4];   // "ZQFI"
    char version[4];     // "RINK"
    uint32_t headerSize; // 128
    uint32_t fileCount;
    uint64_t entryTableOffset;
    uint64_t nameListOffset;
    uint32_t entryTablePackedSize;
    uint32_t nameListPackedSize;
    uint32_t nameListUnpackedSize;
    uint32_t chunkSize;
    uint32_t flags;
    uint32_t entrySize; // 0 means 48
};

struct Entry {
    uint64_t offset;
    uint64_t nameHash;
    uint32_t packedSize;
    uint32_t unpackedSize;
    uint32_t flags;
    uint32_t chunkSize; // 0: the header's
    uint64_t contentHash;
    uint32_t availableSize;
    uint32_t reserved;
};

/// Case-folded, backslash-as-slash hash of a relative path: h = h * 131 + byte.
uint64_t nameHash(const std::string& path);
/// The same walk without folding, for the content hash the builder stores.
uint64_t contentHash(const uint8_t* data, size_t size);
/// Carries a content hash on over more bytes, for content read piece by piece.
uint64_t contentHashUpdate(uint64_t hash, const uint8_t* data, size_t size);

void writeHeader(const Header& header, uint8_t* out128);
void readHeader(const uint8_t* in128, Header& header);
/// Writes kContentHashMark into a header's reserved area / tells whether it is there.
void markContentHashes(uint8_t* out128);
bool contentHashesMarked(const uint8_t* in128);
void writeEntry(const Entry& entry, uint8_t* out48);
void readEntry(const uint8_t* in48, Entry& entry);

} // namespace zpack
