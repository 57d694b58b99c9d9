/*
 * Turns files into one package image held in memory. A file enters through add(), which hashes and
 * packs its contents, or through addUnchanged(), which lifts the packed bytes out of an earlier
 * package and hands them to addPacked(). All of these pass checkName() first and then append to
 * m_files and m_hashes, two lists that must stay in step. build() changes neither list: it lays
 * out header, contents, entry table and name list, with offsets settled as the bytes are appended.
 */
#include "data/ZpackWriter.h"

#include "data/ZpackReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace zpack {
namespace {

// Deflated bytes, or empty when deflating saves less than a sixteenth: images and sounds are
// compressed already, and inflating them on every load to save a few bytes is not worth it.
std::vector<uint8_t> deflateSmaller(const uint8_t* data, size_t size) {
    // compressBound gives the worst case, so the buffer cannot be too short. compress2 then
    // overwrites bound with the length really used.
    uLongf bound = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> out(bound);
    // For 1600 bytes the limit is 1500: a result of 1501 is thrown away. Empty input also ends
    // here, as a zlib stream is never empty.
    if (compress2(out.data(), &bound, data, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK ||
        bound > size - size / 16)
        return {};
    out.resize(bound);
    return out;
}

// Lowest byte first whatever the machine: 0x00010203 becomes 03 02 01 00.
void append32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

} // namespace

// The lower limit also keeps pack() from dividing by zero.
Writer::Writer(uint32_t chunkSize) : m_chunkSize(std::max(chunkSize, kMinChunkSize)) {}

// Returns the bytes to store and sets flags to match them: kFlagCompressed for a single stream or
// a chunk table, 0 for the contents unchanged.
std::vector<uint8_t> Writer::pack(const std::vector<uint8_t>& contents, uint32_t& flags) const {
    flags = 0;
    if (contents.empty())
        return {};
    // A file that fits in one chunk becomes a single stream with no offset table in front.
    if (contents.size() <= m_chunkSize) {
        std::vector<uint8_t> packed = deflateSmaller(contents.data(), contents.size());
        if (packed.empty())
            return contents;
        flags = kFlagCompressed;
        return packed;
    }
    // Rounded up so the last, shorter chunk counts: 150000 bytes in chunks of 65536 make 3 chunks,
    // the last of 18928 bytes, behind a table of 12 bytes.
    const size_t count = (contents.size() + m_chunkSize - 1) / m_chunkSize;
    std::vector<uint8_t> table;
    std::vector<uint8_t> body;
    // Offsets count from the start of the packed content, table included, so the first chunk
    // starts right behind the table.
    uint32_t offset = static_cast<uint32_t>(count * 4);
    for (size_t i = 0; i < count; ++i) {
        const size_t begin = i * m_chunkSize;
        const size_t length = std::min<size_t>(m_chunkSize, contents.size() - begin);
        append32(table, offset);
        // A chunk that does not shrink is stored as it is: its packed length equals its size.
        std::vector<uint8_t> packed = deflateSmaller(contents.data() + begin, length);
        if (packed.empty())
            body.insert(body.end(), contents.begin() + begin, contents.begin() + begin + length);
        else
            body.insert(body.end(), packed.begin(), packed.end());
        offset = static_cast<uint32_t>(count * 4 + body.size());
    }
    // The table counts towards the size. If the total saves less than a sixteenth, the chunks are
    // dropped and the file is stored whole, with flags still 0.
    const size_t packed = table.size() + body.size();
    if (packed > contents.size() - contents.size() / 16)
        return contents;
    flags = kFlagCompressed;
    table.insert(table.end(), body.begin(), body.end());
    return table;
}

// Run before anything is appended, so a refused file leaves the lists as they were. The reason
// goes to m_error, which a later success does not clear.
bool Writer::checkName(const std::string& relativePath, uint64_t hash, size_t size) {
    if (!storableName(relativePath)) {
        m_error = "cannot store the name \"" + relativePath + "\"";
        return false;
    }
    if (size > 0xFFFFFFFFu) {
        m_error = relativePath + " is larger than a package file can be";
        return false;
    }
    // Position i in m_hashes belongs to m_files[i], which is how the clashing name is found. Equal
    // hashes are refused even if the names differ, since the hash is what identifies a file here.
    const auto it = std::find(m_hashes.begin(), m_hashes.end(), hash);
    if (it != m_hashes.end()) {
        m_error = relativePath + " cannot be told apart from " + m_files[size_t(it - m_hashes.begin())].name +
                  " (names match regardless of case and slash direction)";
        return false;
    }
    if (m_files.size() >= kMaxFiles) {
        m_error = "too many files";
        return false;
    }
    return true;
}

// Line breaks are refused because build() joins the names with '\n'.
bool Writer::storableName(const std::string& name) {
    // A name is written back under a folder on extraction: it must stay inside it on every system.
    if (name.empty() || name[0] == '/' || name.find_first_of("\\\n\r") != std::string::npos)
        return false;
    size_t begin = 0;
    // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the end of the
    // name, and finds an empty part.
    while (begin <= name.size()) {
        size_t end = name.find('/', begin);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(begin, end - begin);
        if (part.empty() || part == "." || part == "..")
            return false;
        begin = end + 1;
    }
    return true;
}

// The content hash is taken over the unpacked bytes, so it does not depend on how pack() stores
// them. The entry's chunkSize stays 0, meaning the package's own.
bool Writer::add(const std::string& relativePath, const std::vector<uint8_t>& contents) {
    const uint64_t hash = nameHash(relativePath);
    if (!checkName(relativePath, hash, contents.size()))
        return false;
    Packed file;
    file.name = relativePath;
    file.entry = Entry{};
    file.entry.nameHash = hash;
    file.entry.unpackedSize = static_cast<uint32_t>(contents.size());
    file.entry.contentHash = contentHash(contents.data(), contents.size());
    file.content = pack(contents, file.entry.flags);
    file.entry.packedSize = static_cast<uint32_t>(file.content.size());
    file.entry.availableSize = file.entry.packedSize;
    m_files.push_back(std::move(file));
    m_hashes.push_back(hash);
    return true;
}

// The flags, unpacked size and content hash are taken from entry as given and not checked against
// the bytes; the caller must pass a matching pair.
bool Writer::addPacked(const std::string& relativePath, const Entry& entry, std::vector<uint8_t> packed) {
    const uint64_t hash = nameHash(relativePath);
    if (!checkName(relativePath, hash, entry.unpackedSize))
        return false;
    Packed file;
    file.name = relativePath;
    file.entry = entry;
    file.entry.nameHash = hash;
    // The old offset means nothing in the new package; build() sets the real one.
    file.entry.offset = 0;
    file.entry.packedSize = file.entry.availableSize = static_cast<uint32_t>(packed.size());
    file.content = std::move(packed);
    m_files.push_back(std::move(file));
    m_hashes.push_back(hash);
    return true;
}

bool Writer::addUnchanged(const Reader& previous, const std::string& relativePath,
                          const std::vector<uint8_t>& contents) {
    const int index = previous.isOpen() ? previous.findEntry(relativePath) : -1;
    // The lookup may match a name that differs in case, so the exact spelling is compared too;
    // otherwise a renamed file would keep its old name.
    if (index < 0 || previous.names()[size_t(index)] != relativePath)
        return false;
    const Entry& entry = previous.entries()[size_t(index)];
    const uint32_t chunk = entry.chunkSize ? entry.chunkSize : previous.header().chunkSize;
    std::vector<uint8_t> old;
    std::vector<uint8_t> packed;
    // Cheap comparisons come first; only then is the old file unpacked and compared byte for byte.
    if (entry.unpackedSize != contents.size() || chunk != m_chunkSize ||
        !previous.readFile(relativePath, old) || old != contents ||
        !previous.readPacked(size_t(index), packed))
        return false;
    Entry copy = entry;
    // The chunk size was just found equal to this writer's, so 0, the header's value, says the
    // same.
    copy.chunkSize = 0;
    return addPacked(relativePath, copy, std::move(packed));
}

std::vector<uint8_t> Writer::build() const {
    // Room for the header, which is filled in last because it holds offsets known only then.
    std::vector<uint8_t> out(kHeaderSize, 0);
    std::vector<uint8_t> table(m_files.size() * kEntrySize);
    std::string names;
    for (size_t i = 0; i < m_files.size(); ++i) {
        Entry entry = m_files[i].entry;
        entry.offset = out.size();
        out.insert(out.end(), m_files[i].content.begin(), m_files[i].content.end());
        writeEntry(entry, table.data() + i * kEntrySize);
        // A separator goes between names, not after the last. Name i and table entry i describe
        // the same file.
        if (i)
            names += '\n';
        names += m_files[i].name;
    }
    // Names are stored as UTF-16LE with each byte its own unit, so any byte string reads back as it was.
    std::vector<uint8_t> utf16;
    utf16.reserve(names.size() * 2);
    for (unsigned char c : names) {
        // "ab" becomes 61 00 62 00.
        utf16.push_back(c);
        utf16.push_back(0);
    }

    Header h{};
    std::memcpy(h.signature, "ZQFI", 4);
    std::memcpy(h.version, "RINK", 4);
    h.headerSize = kHeaderSize;
    h.fileCount = static_cast<uint32_t>(m_files.size());
    h.chunkSize = m_chunkSize;
    h.entrySize = kEntrySize;

    std::vector<uint8_t> packedTable = deflateSmaller(table.data(), table.size());
    const std::vector<uint8_t>& tableOut = packedTable.empty() ? table : packedTable;
    h.entryTableOffset = out.size();
    h.entryTablePackedSize = static_cast<uint32_t>(tableOut.size());
    out.insert(out.end(), tableOut.begin(), tableOut.end());

    std::vector<uint8_t> packedNames = deflateSmaller(utf16.data(), utf16.size());
    const std::vector<uint8_t>& namesOut = packedNames.empty() ? utf16 : packedNames;
    h.nameListOffset = out.size();
    h.nameListPackedSize = static_cast<uint32_t>(namesOut.size());
    h.nameListUnpackedSize = static_cast<uint32_t>(utf16.size());
    out.insert(out.end(), namesOut.begin(), namesOut.end());

    writeHeader(h, out.data());
    markContentHashes(out.data());
    return out;
}

// A folder that cannot be opened gives an empty list, not an exception. Sorting makes the result
// independent of the order in which the file system lists its entries.
std::vector<std::string> Writer::listTree(const std::string& dir, std::vector<std::string>* links) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    // Links are never followed: one could name a file outside the tree (its resolved path would
    // then become the stored name).
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().lexically_relative(dir).generic_string();
        // Tested before is_regular_file, which looks through a link at its target. The iterator's
        // default options do not enter linked folders either.
        if (it->is_symlink(ec)) {
            if (links)
                links->push_back(name);
            continue;
        }
        if (it->is_regular_file(ec))
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    if (links)
        std::sort(links->begin(), links->end());
    return out;
}

} // namespace zpack
