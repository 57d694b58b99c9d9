/*
 * Opens a package from disk or memory, checks its header and tables, and hands out its files
 * unpacked. Opening runs in a fixed order: header, entries, names, then a hash index over the
 * entries; a failure closes the reader and keeps a message. A path is then hashed to find its
 * entry, openEntry checks that entry's bounds and chunk table, and the resulting File unpacks
 * chunks as reads reach them. The stream is shared, so a File goes on working after its Reader is
 * closed. Whole-file reads also compare the content hash when the package carries the mark.
 */
#include "data/ZpackReader.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace zpack {
namespace {

// Owns the descriptor and closes it when the last File or Reader sharing the stream lets go. pread
// takes its own offset and moves no file position, so several Files can read through one stream
// without disturbing each other.
class FileStream : public Stream {
public:
    explicit FileStream(int fd, uint64_t size) : m_fd(fd), m_size(size) {}
    ~FileStream() override { ::close(m_fd); }
    uint64_t size() const override { return m_size; }
    bool readAt(uint64_t offset, void* out, size_t length) const override {
        // Comparing with what is left avoids offset + length, which could wrap. With 100 bytes,
        // offset 90 and length 20, 20 exceeds the 10 left and the read is refused.
        if (offset > m_size || length > m_size - offset)
            return false;
        auto* dst = static_cast<uint8_t*>(out);
        while (length > 0) {
            const ssize_t got = ::pread(m_fd, dst, length, static_cast<off_t>(offset));
            // pread may return less than asked, hence the loop; 0 means the file has become
            // shorter than the size taken at open.
            if (got <= 0)
                return false;
            dst += got;
            offset += static_cast<uint64_t>(got);
            length -= static_cast<size_t>(got);
        }
        return true;
    }

private:
    int m_fd;
    uint64_t m_size;
};

class MemoryStream : public Stream {
public:
    explicit MemoryStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    uint64_t size() const override { return m_bytes.size(); }
    bool readAt(uint64_t offset, void* out, size_t length) const override {
        if (offset > m_bytes.size() || length > m_bytes.size() - offset)
            return false;
        if (length)
            std::memcpy(out, m_bytes.data() + offset, length);
        return true;
    }

private:
    std::vector<uint8_t> m_bytes;
};

// The slot a hash starts probing from, in a table of `size` (a power of two) slots.
size_t startSlot(uint64_t hash, size_t size) { return static_cast<uint32_t>(hash) & (size - 1); }

bool claimsTooMuch(uint64_t unpacked, uint64_t packed) { return unpacked > packed * kMaxInflateRatio; }

} // namespace

bool inflateExact(const uint8_t* in, size_t inLength, uint8_t* out, size_t outLength) {
    if (inLength > UINT_MAX || outLength > UINT_MAX)
        return false;
    uint8_t spare = 0;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(inLength);
    // inflate rejects a null output pointer, which an empty vector may supply, so an empty result
    // points at a spare byte while avail_out stays 0.
    z.next_out = outLength ? out : &spare;
    z.avail_out = static_cast<uInt>(outLength ? outLength : 0);
    int ret = inflate(&z, Z_FINISH);
    // With Z_FINISH and the whole output given at once, a stream that holds more than outLength
    // does not reach Z_STREAM_END, and one that holds less ends with a smaller total_out.
    const bool ok = ret == Z_STREAM_END && z.total_out == outLength;
    inflateEnd(&z);
    return ok;
}

// ---- File

File::File(std::shared_ptr<const Stream> stream, const Entry& entry, uint32_t chunkSize,
           std::vector<uint32_t> chunkOffsets, bool hashChecked)
    : m_stream(std::move(stream)), m_entry(entry), m_chunkSize(chunkSize),
      m_chunkOffsets(std::move(chunkOffsets)), m_hashChecked(hashChecked) {
    const size_t chunks = m_chunkOffsets.empty() ? 1 : m_chunkOffsets.size();
    m_chunks.resize(chunks);
    m_chunkReady.assign(chunks, false);
}

size_t File::pieceSize() const {
    constexpr size_t kPiece = 64 * 1024;
    if (!(m_entry.flags & kFlagCompressed))
        return kPiece;
    // Steps of this length from position 0 line up with the chunks, so read() can unpack straight
    // into the caller's buffer. The minimum of 1 keeps an empty file from giving a step of 0.
    return m_chunkOffsets.empty() ? std::max<size_t>(m_entry.unpackedSize, 1) : m_chunkSize;
}

bool File::seek(uint64_t position) {
    if (position > m_entry.unpackedSize)
        return false;
    m_position = position;
    return true;
}

uint32_t File::chunkLength(size_t index) const {
    if (m_chunkOffsets.empty())
        return m_entry.unpackedSize;
    // 150000 bytes in chunks of 65536 give lengths 65536, 65536 and 18928. The index must lie
    // inside the table, or the subtraction below would wrap.
    const uint64_t start = uint64_t(index) * m_chunkSize;
    return static_cast<uint32_t>(std::min<uint64_t>(m_chunkSize, m_entry.unpackedSize - start));
}

// Unpacks chunk `index` (the whole file when it has one) into `out`, which holds chunkLength bytes.
bool File::readChunk(size_t index, uint8_t* out) {
    const uint32_t expected = chunkLength(index);
    uint64_t begin = 0;
    uint64_t end = m_entry.packedSize;
    // Table offsets count from the start of the entry, and the last chunk runs to packedSize.
    // openEntry has made sure they rise strictly and stay below packedSize, so end is greater than
    // begin.
    if (!m_chunkOffsets.empty()) {
        begin = m_chunkOffsets[index];
        if (index + 1 < m_chunkOffsets.size())
            end = m_chunkOffsets[index + 1];
    }
    const uint64_t length = end - begin;
    if (claimsTooMuch(expected, length))
        return false;
    // A chunk as long as its contents was stored as it is (never in a one-chunk file).
    if (!m_chunkOffsets.empty() && length == expected)
        return m_stream->readAt(m_entry.offset + begin, out, expected);
    std::vector<uint8_t> packed(length);
    if (!m_stream->readAt(m_entry.offset + begin, packed.data(), packed.size()))
        return false;
    return inflateExact(packed.data(), packed.size(), out, expected);
}

// Keeps unpacked chunks for the life of the File, which makes small or repeated reads cheap but
// holds their memory. m_chunks keeps its size after construction, so the pointer stays valid; null
// means the chunk could not be read.
const std::vector<uint8_t>* File::cachedChunk(size_t index) {
    if (!m_chunkReady[index]) {
        std::vector<uint8_t> data(chunkLength(index));
        if (!readChunk(index, data.data()))
            return nullptr;
        m_chunks[index] = std::move(data);
        m_chunkReady[index] = true;
    }
    return &m_chunks[index];
}

size_t File::read(void* out, size_t length) {
    if (m_failed || m_position >= m_entry.unpackedSize)
        return 0;
    // Cut to the end of the file, so a stored entry cannot read on into the bytes that follow it.
    length = static_cast<size_t>(std::min<uint64_t>(length, m_entry.unpackedSize - m_position));
    auto* dst = static_cast<uint8_t*>(out);

    if (!(m_entry.flags & kFlagCompressed)) {
        if (!m_stream->readAt(m_entry.offset + m_position, dst, length)) {
            m_failed = true;
            return 0;
        }
        m_position += length;
        return length;
    }

    const uint64_t chunk = m_chunkOffsets.empty() ? m_entry.unpackedSize : m_chunkSize;
    size_t done = 0;
    while (done < length) {
        // Position 70000 with chunks of 65536 gives index 1 and 4464 bytes within it; a read that
        // crosses a chunk's end goes round the loop again.
        const size_t index = static_cast<size_t>(m_position / chunk);
        const uint64_t within = m_position - uint64_t(index) * chunk;
        const uint32_t chunkBytes = chunkLength(index);
        const size_t take = static_cast<size_t>(std::min<uint64_t>(length - done, chunkBytes - within));
        if (within == 0 && take == chunkBytes && !m_chunkReady[index]) {
            // A whole chunk wanted and not yet unpacked: inflate straight into the caller's buffer.
            if (!readChunk(index, dst + done)) {
                m_failed = true;
                break;
            }
        } else {
            const std::vector<uint8_t>* data = cachedChunk(index);
            if (!data) {
                m_failed = true;
                break;
            }
            std::memcpy(dst + done, data->data() + within, take);
        }
        done += take;
        m_position += take;
    }
    return done;
}

// ---- Reader

bool Reader::fail(const std::string& why) {
    // close() clears everything but m_error, so the message is set after it.
    close();
    m_error = why;
    return false;
}

void Reader::close() {
    m_stream.reset();
    m_entries.clear();
    m_names.clear();
    m_slots.clear();
    m_header = Header{};
    m_hashMarked = false;
}

bool Reader::open(const std::string& path) {
    close();
    // Non-blocking: a named pipe put in the package's place must not hold the open for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return fail("cannot open " + path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(path + " is not a regular file");
    }
    // The stream takes over fd from here and closes it, also when load fails.
    return load(std::make_shared<FileStream>(fd, static_cast<uint64_t>(st.st_size)));
}

bool Reader::openMemory(std::vector<uint8_t> bytes) {
    close();
    return load(std::make_shared<MemoryStream>(std::move(bytes)));
}

bool Reader::readTable(uint64_t offset, uint32_t packed, uint64_t unpacked, std::vector<uint8_t>& out,
                       const char* what) {
    if (packed == unpacked) {
        out.resize(packed);
        if (!m_stream->readAt(offset, out.data(), packed))
            return fail(std::string("cannot read the ") + what);
        return true;
    }
    // Tested before the output is sized, so a false claim cannot ask for more than 1032 times the
    // packed bytes.
    if (claimsTooMuch(unpacked, packed))
        return fail(std::string("the ") + what + " claims more than its packed bytes can hold");
    std::vector<uint8_t> raw(packed);
    if (!m_stream->readAt(offset, raw.data(), packed))
        return fail(std::string("cannot read the ") + what);
    out.resize(static_cast<size_t>(unpacked));
    if (!inflateExact(raw.data(), raw.size(), out.data(), out.size()))
        return fail(std::string("the ") + what + " does not inflate to its stated size");
    return true;
}

bool Reader::load(std::shared_ptr<const Stream> stream) {
    m_stream = std::move(stream);
    m_error.clear();
    const uint64_t length = m_stream->size();
    if (length < kHeaderSize)
        return fail("shorter than its header");
    // Each step relies on those before it: names are counted against the header and the index
    // points into m_entries. The first failure stops the chain, having gone through fail().
    return readCheckedHeader(length) && readEntries() && readNames() && indexNames();
}

// The header, with every table it points at inside the package.
bool Reader::readCheckedHeader(uint64_t length) {
    uint8_t raw[kHeaderSize];
    if (!m_stream->readAt(0, raw, kHeaderSize))
        return fail("cannot read the header");
    Header& h = m_header;
    readHeader(raw, h);
    m_hashMarked = contentHashesMarked(raw);
    if (std::memcmp(h.signature, "ZQFI", 4) != 0)
        return fail("bad signature");
    if (h.headerSize != kHeaderSize)
        return fail("bad header size");
    const uint32_t entrySize = h.entrySize == 0 ? kEntrySize : h.entrySize;
    if (entrySize < kEntrySize)
        return fail("entry size below 48");
    if (h.chunkSize < kMinChunkSize)
        return fail("default chunk size below 4096");
    if (h.fileCount > kMaxFiles)
        return fail("too many files");
    if (h.entryTableOffset < kHeaderSize || h.entryTableOffset > length ||
        h.entryTablePackedSize > length - h.entryTableOffset)
        return fail("entry table outside the package");
    // The sum cannot wrap, since the test above has shown that the entry table ends within the
    // package. The name list may start right at that end but not before it.
    if (h.nameListOffset < h.entryTableOffset + h.entryTablePackedSize || h.nameListOffset > length ||
        h.nameListPackedSize > length - h.nameListOffset)
        return fail("name list outside the package");
    return true;
}

bool Reader::readEntries() {
    const Header& h = m_header;
    const uint32_t entrySize = h.entrySize == 0 ? kEntrySize : h.entrySize;
    std::vector<uint8_t> table;
    const uint64_t tableSize = uint64_t(h.fileCount) * entrySize;
    if (!readTable(h.entryTableOffset, h.entryTablePackedSize, tableSize, table, "entry table"))
        return false;
    m_entries.resize(h.fileCount);
    // Records are stepped by the package's own entry size, so one larger than 48 is accepted and
    // its extra bytes are skipped.
    for (uint32_t i = 0; i < h.fileCount; ++i)
        readEntry(table.data() + uint64_t(i) * entrySize, m_entries[i]);
    return true;
}

bool Reader::readNames() {
    const Header& h = m_header;
    if (h.fileCount > 0 && h.nameListUnpackedSize == 0)
        return fail("no names for its files");
    if (h.nameListUnpackedSize % 2 != 0)
        return fail("name list is not UTF-16");
    std::vector<uint8_t> utf16;
    if (!readTable(h.nameListOffset, h.nameListPackedSize, h.nameListUnpackedSize, utf16, "name list"))
        return false;
    // Names are kept as the low byte of each UTF-16 unit, one per line.
    std::string current;
    for (size_t i = 0; i < utf16.size(); i += 2) {
        const char c = static_cast<char>(utf16[i]);
        if (c == '\n') {
            if (!current.empty() && current.back() == '\r')
                current.pop_back();
            // A blank line counts as a name too; dropping it would shift the later names to the
            // wrong entries.
            m_names.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        m_names.push_back(std::move(current));
    // Names and entries are paired by index alone, so the counts must agree.
    if (m_names.size() != h.fileCount)
        return fail("name list does not match the file count");
    return true;
}

// An open-addressed table from name hash to entry, so lookups need no string compare.
bool Reader::indexNames() {
    const Header& h = m_header;
    size_t slots = 256;
    // 100 files need 400 slots and get 512; a power of two lets startSlot and the wrap use a mask.
    while (slots < uint64_t(h.fileCount) * 4)
        slots *= 2;
    m_slots.assign(slots, -1);
    for (uint32_t i = 0; i < h.fileCount; ++i) {
        const Entry& e = m_entries[i];
        // The stored hash is indexed as it stands and not recomputed from the name list, so a
        // lookup succeeds only if the packer hashed names as nameHash does.
        size_t s = startSlot(e.nameHash, slots);
        while (m_slots[s] >= 0) {
            const Entry& other = m_entries[static_cast<size_t>(m_slots[s])];
            // A deleted entry and its live replacement may share a name; two live ones may not.
            if (other.nameHash == e.nameHash && !(other.flags & kFlagDeleted) && !(e.flags & kFlagDeleted))
                return fail("duplicate file name " + m_names[i]);
            // Linear probing that wraps from the last slot to the first; findEntry must step the
            // same way or it would miss entries.
            s = (s + 1) & (slots - 1);
        }
        m_slots[s] = static_cast<int32_t>(i);
    }
    return true;
}

int Reader::findEntry(const std::string& path) const {
    if (m_slots.empty())
        return -1;
    const uint64_t hash = nameHash(path);
    const size_t slots = m_slots.size();
    size_t s = startSlot(hash, slots);
    // The table is at most a quarter full, so an empty slot always ends the walk.
    for (size_t probes = 0; probes < slots && m_slots[s] >= 0; ++probes) {
        const Entry& e = m_entries[static_cast<size_t>(m_slots[s])];
        // A deleted entry keeps its slot and is stepped over, so a live one placed after it is
        // still found.
        if (e.nameHash == hash && !(e.flags & kFlagDeleted))
            return m_slots[s];
        s = (s + 1) & (slots - 1);
    }
    return -1;
}

std::unique_ptr<File> Reader::openEntry(size_t index) const {
    if (!m_stream || index >= m_entries.size())
        return nullptr;
    const Entry& e = m_entries[index];
    if (e.flags & kFlagDeleted)
        return nullptr;
    const uint64_t length = m_stream->size();
    if (e.offset < kHeaderSize || e.offset > length || e.packedSize > length - e.offset)
        return nullptr;
    // Content that is not all present cannot be read.
    if (e.availableSize < e.packedSize)
        return nullptr;
    if (!(e.flags & kFlagCompressed)) {
        if (e.packedSize != e.unpackedSize)
            return nullptr;
        return std::make_unique<File>(m_stream, e, 0, std::vector<uint32_t>(), m_hashMarked);
    }
    if (claimsTooMuch(e.unpackedSize, e.packedSize))
        return nullptr;
    // Cannot be 0: an entry's 0 takes the header's size, which was checked to be at least 4096.
    // The division below relies on it.
    const uint32_t chunk = e.chunkSize ? e.chunkSize : m_header.chunkSize;
    if (chunk > kMaxChunkSize)
        return nullptr;
    // Content that fits one chunk has no offset table; its packed bytes are a single zlib stream.
    if (e.unpackedSize <= chunk)
        return std::make_unique<File>(m_stream, e, chunk, std::vector<uint32_t>(), m_hashMarked);

    // Rounded up: 150000 bytes in chunks of 65536 make 3 chunks and a 12-byte table. The table
    // sits at the start of the packed bytes and must leave room for data after it.
    const uint64_t count = (uint64_t(e.unpackedSize) + chunk - 1) / chunk;
    const uint64_t tableBytes = count * 4;
    if (tableBytes > e.availableSize || tableBytes >= e.packedSize)
        return nullptr;
    std::vector<uint8_t> raw(static_cast<size_t>(tableBytes));
    if (!m_stream->readAt(e.offset, raw.data(), raw.size()))
        return nullptr;
    std::vector<uint32_t> offsets(static_cast<size_t>(count));
    for (size_t i = 0; i < offsets.size(); ++i) {
        const uint8_t* p = raw.data() + i * 4;
        offsets[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        // Strictly rising offsets below packedSize give each chunk at least one byte and keep the
        // subtraction in readChunk from wrapping.
        if (offsets[i] >= e.packedSize || (i > 0 && offsets[i] <= offsets[i - 1]))
            return nullptr;
    }
    if (offsets[0] != tableBytes)
        return nullptr;
    return std::make_unique<File>(m_stream, e, chunk, std::move(offsets), m_hashMarked);
}

// Gives the bytes still packed, chunk table included, without the checks on sizes and chunks that
// openEntry makes.
bool Reader::readPacked(size_t index, std::vector<uint8_t>& out) const {
    if (!m_stream || index >= m_entries.size())
        return false;
    const Entry& e = m_entries[index];
    const uint64_t length = m_stream->size();
    if ((e.flags & kFlagDeleted) || e.offset > length || e.packedSize > length - e.offset)
        return false;
    out.resize(e.packedSize);
    return m_stream->readAt(e.offset, out.data(), out.size());
}

bool Reader::readFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes) const {
    const int index = findEntry(path);
    return index >= 0 && readEntryFile(static_cast<size_t>(index), out, maxBytes);
}

bool Reader::readEntryFile(size_t index, std::vector<uint8_t>& out, uint64_t maxBytes) const {
    out.clear();
    std::unique_ptr<File> file = openEntry(index);
    if (!file || file->size() > maxBytes)
        return false;
    // Piece by piece: an entry claiming far more than its stream holds fails at the first bad
    // piece, having grown only as far as the honest bytes went.
    const size_t piece = file->pieceSize();
    // A stored entry's size is checked against the package's own, so its room is taken at once
    // (growing piece by piece would copy it over and over).
    if (!file->compressed())
        out.reserve(static_cast<size_t>(file->size()));
    uint64_t hash = 0;
    while (out.size() < file->size()) {
        const size_t at = out.size();
        const size_t want = static_cast<size_t>(std::min<uint64_t>(piece, file->size() - at));
        out.resize(at + want);
        const size_t got = file->read(out.data() + at, want);
        hash = contentHashUpdate(hash, out.data() + at, got);
        // A partial result is thrown away, so a false return from here leaves the output empty.
        if (got != want || file->failed()) {
            out.clear();
            return false;
        }
    }
    // The pieces were hashed in order from 0, which equals contentHash over the whole file.
    if (file->hashChecked() && hash != file->storedHash()) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace zpack
