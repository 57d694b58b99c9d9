/*
 * Converts the package header and its entry records between structs and fixed little-endian byte
 * layouts, and computes the hashes that identify names and contents. Integers go through byte
 * shifts rather than struct copies, so neither the machine's byte order nor struct padding reaches
 * the package. Each write function and its read partner must keep the same offsets. Both hashes
 * start at 0 and share one multiply-by-131 walk; only the name hash folds its bytes first.
 */
#include "data/ZpackFormat.h"

#include <cstring>

namespace zpack {
namespace {

uint32_t get32(const uint8_t* p) {
    // Each byte is widened before its shift; a plain uint8_t becomes an int, where a high byte
    // moved up by 24 could overflow.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t get64(const uint8_t* p) { return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32; }
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void put64(uint8_t* p, uint64_t v) {
    put32(p, uint32_t(v));
    put32(p + 4, uint32_t(v >> 32));
}

} // namespace

// Folding touches ASCII letters only, so other bytes hash as they are. Both A\b and a/B give 97 *
// 131^2 + 47 * 131 + 98 = 1670872.
uint64_t nameHash(const std::string& path) {
    uint64_t hash = 0;
    for (unsigned char c : path) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        hash = hash * 131 + c;
    }
    return hash;
}

uint64_t contentHash(const uint8_t* data, size_t size) { return contentHashUpdate(0, data, size); }

uint64_t contentHashUpdate(uint64_t hash, const uint8_t* data, size_t size) {
    // Eight bytes a step with the powers of 131 written out: the same sum (modulo 2^64) as one
    // byte at a time, without each multiply waiting on the one before.
    constexpr uint64_t k1 = 131, k2 = k1 * k1, k3 = k2 * k1, k4 = k3 * k1, k5 = k4 * k1, k6 = k5 * k1,
                       k7 = k6 * k1, k8 = k7 * k1;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const uint8_t* p = data + i;
        hash = hash * k8 + (p[0] * k7 + p[1] * k6 + p[2] * k5 + p[3] * k4) +
               (p[4] * k3 + p[5] * k2 + p[6] * k1 + p[7]);
    }
    // The last 0 to 7 bytes go one at a time, so content may be split at any point and still hash
    // the same as in one call.
    for (; i < size; ++i)
        hash = hash * 131 + data[i];
    return hash;
}

void writeHeader(const Header& h, uint8_t* out) {
    // Clears bytes 56 to 127 as well, so markContentHashes must run after this or its mark is
    // wiped.
    std::memset(out, 0, kHeaderSize);
    std::memcpy(out, h.signature, 4);
    std::memcpy(out + 4, h.version, 4);
    put32(out + 8, h.headerSize);
    put32(out + 12, h.fileCount);
    put64(out + 16, h.entryTableOffset);
    put64(out + 24, h.nameListOffset);
    put32(out + 32, h.entryTablePackedSize);
    put32(out + 36, h.nameListPackedSize);
    put32(out + 40, h.nameListUnpackedSize);
    put32(out + 44, h.chunkSize);
    put32(out + 48, h.flags);
    put32(out + 52, h.entrySize);
}

void markContentHashes(uint8_t* out) { std::memcpy(out + kContentHashMarkOffset, kContentHashMark, 4); }

bool contentHashesMarked(const uint8_t* in) {
    return std::memcmp(in + kContentHashMarkOffset, kContentHashMark, 4) == 0;
}

void readHeader(const uint8_t* in, Header& h) {
    std::memcpy(h.signature, in, 4);
    std::memcpy(h.version, in + 4, 4);
    h.headerSize = get32(in + 8);
    h.fileCount = get32(in + 12);
    h.entryTableOffset = get64(in + 16);
    h.nameListOffset = get64(in + 24);
    h.entryTablePackedSize = get32(in + 32);
    h.nameListPackedSize = get32(in + 36);
    h.nameListUnpackedSize = get32(in + 40);
    h.chunkSize = get32(in + 44);
    h.flags = get32(in + 48);
    h.entrySize = get32(in + 52);
}

void writeEntry(const Entry& e, uint8_t* out) {
    put64(out, e.offset);
    put64(out + 8, e.nameHash);
    put32(out + 16, e.packedSize);
    put32(out + 20, e.unpackedSize);
    put32(out + 24, e.flags);
    put32(out + 28, e.chunkSize);
    put64(out + 32, e.contentHash);
    put32(out + 40, e.availableSize);
    put32(out + 44, e.reserved);
}

void readEntry(const uint8_t* in, Entry& e) {
    e.offset = get64(in);
    e.nameHash = get64(in + 8);
    e.packedSize = get32(in + 16);
    e.unpackedSize = get32(in + 20);
    e.flags = get32(in + 24);
    e.chunkSize = get32(in + 28);
    e.contentHash = get64(in + 32);
    e.availableSize = get32(in + 40);
    e.reserved = get32(in + 44);
}

} // namespace zpack
