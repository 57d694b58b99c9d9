/*
 * Tests the zpack package format, from single header bytes up to the file layer that serves game
 * resources from it. Many tests pack a tree held in memory with zpack::Writer, open the bytes with
 * zpack::Reader and compare; the damage tests change bytes in between, either directly or through
 * rewriteTables, which stores edited entry and name tables. ZpackInstalled writes a package to
 * disk and installs it through ZpackUtil, so that packed and plain files compete for the same
 * names. The last test compares the build's own package with the resource tree.
 */
#include "DataFixture.h"
#include "data/ZpackReader.h"
#include "data/ZpackUtil.h"
#include "data/ZpackWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <sys/stat.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Tree = std::map<std::string, Bytes>;
// Chunk size of the test packages and also the smallest the reader accepts. Names such as
// raw/12288.bin are derived from it in fixtureTree() but spelled out in the tests, so changing the
// value breaks those lookups.
constexpr uint32_t kChunk = 4096;

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The C++ standard fixes the output of mt19937 for a given seed, so the bytes are the same on
// every run and platform. Deflate cannot shrink such noise, which makes the writer store it as it
// is.
Bytes randomBytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<uint8_t>(gen());
    return out;
}

Bytes repeating(size_t n) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>("reef shot "[i % 10]);
    return out;
}

// Sizes around the chunk edges, compressible and not, and one file mixing both kinds of chunk.
Tree fixtureTree() {
    Tree tree;
    tree["empty.txt"] = {};
    tree["one.txt"] = text("x");
    tree["configs/datas/FishModel.txt"] = text(R"([{"id": 1001, "name": "clown"}])");
    tree["image/game/noise.bin"] = randomBytes(10000, 1);
    // 4095, 4096, 4097, 12288 and 12305 bytes: just under, at and just over one chunk, then three
    // whole chunks without and with a short fourth. The size goes into the file name and also
    // seeds the noise.
    const size_t sizes[] = {kChunk - 1, kChunk, kChunk + 1, 3 * kChunk, 3 * kChunk + 17};
    for (size_t n : sizes) {
        tree["text/" + std::to_string(n) + ".txt"] = repeating(n);
        tree["raw/" + std::to_string(n) + ".bin"] = randomBytes(n, static_cast<uint32_t>(n));
    }
    Bytes mixed = repeating(2 * kChunk);
    const Bytes noise = randomBytes(2 * kChunk, 9);
    // Inserting the noise after the first 4096 bytes gives four chunks, 16384 bytes in all: text,
    // noise, noise, text. The file thus has deflated chunks at its ends and stored ones in the
    // middle.
    mixed.insert(mixed.begin() + kChunk, noise.begin(), noise.end());
    tree["sound/mixed.ogg"] = mixed;
    return tree;
}

Bytes buildPackage(const Tree& tree, uint32_t chunk = kChunk) {
    zpack::Writer writer(chunk);
    // The map hands over its names in sorted order and the entries keep that order, so tests can
    // count on entries[0] being a.txt.
    for (const auto& [name, bytes] : tree)
        EXPECT_TRUE(writer.add(name, bytes)) << writer.error();
    return writer.build();
}

// Unpacks the tables, lets `edit` change them, and stores them again uncompressed at the end.
Bytes rewriteTables(Bytes package,
                    const std::function<void(std::vector<zpack::Entry>&, std::vector<std::string>&)>& edit) {
    // Works on copies of the tables and only appends to the package, so the offsets of the file
    // contents stay right and the old tables remain as unused bytes. Content hashes travel along
    // inside the entries.
    zpack::Reader reader;
    EXPECT_TRUE(reader.openMemory(package)) << reader.error();
    std::vector<zpack::Entry> entries = reader.entries();
    std::vector<std::string> names = reader.names();
    edit(entries, names);
    zpack::Header h = reader.header();
    // The count follows the entries alone. An edit that adds or removes just a name therefore
    // gives a package whose two tables disagree, which the damage tests use.
    h.fileCount = static_cast<uint32_t>(entries.size());
    h.entryTableOffset = package.size();
    h.entryTablePackedSize = static_cast<uint32_t>(entries.size() * zpack::kEntrySize);
    package.resize(package.size() + h.entryTablePackedSize);
    for (size_t i = 0; i < entries.size(); ++i)
        zpack::writeEntry(entries[i], package.data() + h.entryTableOffset + i * zpack::kEntrySize);
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i)
        joined += (i ? "\n" : "") + names[i];
    h.nameListOffset = package.size();
    // Equal packed and unpacked sizes describe a list that is not deflated. Each character takes
    // two bytes, the letter and then a zero, which is UTF-16 little-endian for ASCII names:
    // "a.txt" becomes 10 bytes.
    h.nameListPackedSize = h.nameListUnpackedSize = static_cast<uint32_t>(joined.size() * 2);
    for (unsigned char c : joined) {
        package.push_back(c);
        package.push_back(0);
    }
    zpack::writeHeader(h, package.data());
    // writeHeader() clears the reserved bytes behind its fields, where the hash mark lives, so the
    // mark has to be set after it. Otherwise the reader would stop checking content hashes in
    // every rewritten package.
    if (reader.contentHashesChecked())
        zpack::markContentHashes(package.data());
    return package;
}

// Writes the low byte first, as the format does: 64 becomes 40 00 00 00 in hex. A 64-bit field
// takes two calls, the low half at its offset and the high half four bytes on.
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

std::unique_ptr<zpack::File> openByName(const zpack::Reader& reader, const std::string& name) {
    const int index = reader.findEntry(name);
    return index < 0 ? nullptr : reader.openEntry(static_cast<size_t>(index));
}

// Looks for the exact spelling, unlike the reader's own search, which ignores case. The index fits
// both tables, as names[i] belongs to entries[i]. A name that is not there gives names.size(), so
// callers pass names they know to exist.
size_t entryIndex(const zpack::Reader& reader, const std::string& name) {
    const auto& names = reader.names();
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST(ZpackRoundTrip, EveryFileOfAGeneratedTreeReadsBackByteForByte) {
    const Tree tree = fixtureTree();
    zpack::Reader reader;
    ASSERT_TRUE(reader.openMemory(buildPackage(tree))) << reader.error();
    ASSERT_EQ(reader.entries().size(), tree.size());
    for (const auto& [name, bytes] : tree) {
        Bytes out;
        ASSERT_TRUE(reader.readFile(name, out)) << name;
        EXPECT_EQ(out, bytes) << name;
    }
    // The builder chose per file: noise stays stored, text is deflated.
    const auto& entries = reader.entries();
    // One shrinking chunk is enough to mark a whole file as compressed: the mixed file carries the
    // flag although half of it is noise.
    EXPECT_FALSE(entries[entryIndex(reader, "raw/12288.bin")].flags & zpack::kFlagCompressed);
    EXPECT_TRUE(entries[entryIndex(reader, "text/12288.txt")].flags & zpack::kFlagCompressed);
    EXPECT_TRUE(entries[entryIndex(reader, "sound/mixed.ogg")].flags & zpack::kFlagCompressed);
}

TEST(ZpackRoundTrip, PartialReadsAcrossChunksMatchTheSlices) {
    const Tree tree = fixtureTree();
    zpack::Reader reader;
    ASSERT_TRUE(reader.openMemory(buildPackage(tree)));
    std::mt19937 gen(5);
    for (const char* name : {"sound/mixed.ogg", "text/12305.txt", "text/4096.txt", "raw/4097.bin"}) {
        const Bytes& original = tree.at(name);
        std::unique_ptr<zpack::File> file = openByName(reader, name);
        ASSERT_TRUE(file) << name;
        for (int i = 0; i < 40; ++i) {
            // from may equal the file size, where a read gives 0 bytes. want goes up to 8194,
            // enough to touch four chunks: from 4095 on it takes one byte of the first, two whole
            // chunks and one byte of the fourth.
            const size_t from = gen() % (original.size() + 1);
            const size_t want = gen() % (2 * kChunk + 3);
            ASSERT_TRUE(file->seek(from));
            Bytes got(want);
            got.resize(file->read(got.data(), want));
            const size_t expectLen = std::min(want, original.size() - from);
            ASSERT_EQ(got.size(), expectLen) << name;
            EXPECT_TRUE(std::equal(got.begin(), got.end(), original.begin() + static_cast<long>(from)))
                << name;
        }
        // Seeking to the very end is allowed, one byte further is refused. The refusal does not
        // count as a read error, so failed() stays false.
        EXPECT_FALSE(file->seek(original.size() + 1));
        EXPECT_FALSE(file->failed());
    }
}

TEST(ZpackRoundTrip, FileOfExactlyOneChunkIsOneStreamWithoutChunkTable) {
    const Bytes contents = repeating(kChunk);
    const Bytes package = buildPackage({{"exact.txt", contents}});
    zpack::Reader reader;
    ASSERT_TRUE(reader.openMemory(package));
    const zpack::Entry& e = reader.entries()[0];
    ASSERT_TRUE(e.flags & zpack::kFlagCompressed);
    Bytes inflated(kChunk);
    // Inflating straight from the entry's offset proves that the stream begins there; with a chunk
    // table in front this would fail. Files longer than one chunk do start with such a table.
    ASSERT_TRUE(
        zpack::inflateExact(package.data() + e.offset, e.packedSize, inflated.data(), inflated.size()));
    EXPECT_EQ(inflated, contents);
    Bytes out;
    ASSERT_TRUE(reader.readFile("exact.txt", out));
    EXPECT_EQ(out, contents);
}

TEST(ZpackRoundTrip, RebuildTakesOverUnchangedFilesOnly) {
    Tree tree = fixtureTree();
    const Bytes first = buildPackage(tree);
    zpack::Reader previous;
    ASSERT_TRUE(previous.openMemory(first));
    // Flips one bit and keeps the length, so the change shows only in the content. This file must
    // be packed anew and all others taken over, hence the expected count of size minus 1.
    tree["text/4097.txt"][100] ^= 1;
    zpack::Writer writer(kChunk);
    size_t reused = 0;
    for (const auto& [name, bytes] : tree) {
        if (writer.addUnchanged(previous, name, bytes))
            ++reused;
        else
            ASSERT_TRUE(writer.add(name, bytes));
    }
    EXPECT_EQ(reused, tree.size() - 1);
    zpack::Reader reader;
    ASSERT_TRUE(reader.openMemory(writer.build()));
    for (const auto& [name, bytes] : tree) {
        Bytes out;
        ASSERT_TRUE(reader.readFile(name, out)) << name;
        EXPECT_EQ(out, bytes) << name;
    }
    // Another chunk size means the old packing cannot be kept.
    zpack::Writer other(2 * kChunk);
    EXPECT_FALSE(other.addUnchanged(previous, "text/12288.txt", tree.at("text/12288.txt")));
}

// The reader and the builder both go through the same field codecs, so a slipped offset would still
// round-trip: the byte offsets that packages on disk rely on are pinned here.
TEST(ZpackLayout, HeaderAndEntryFieldsSitAtTheirOffsets) {
    struct Field {
        size_t at, width;
        uint64_t value;
    };
    // Puts a field together from its highest byte down, which decodes little-endian: the bytes 65
    // 00 00 00 give 0x65, or 101. It uses none of the codecs under test, so a mistake in them
    // cannot cancel out here.
    auto expectFields = [](const Bytes& raw, std::initializer_list<Field> fields, const char* what) {
        for (const Field& f : fields) {
            uint64_t v = 0;
            for (size_t i = f.width; i-- > 0;)
                v = v << 8 | raw[f.at + i];
            EXPECT_EQ(v, f.value) << what << " @" << f.at;
        }
    };

    // Each field holds a value of its own, so two swapped fields show up. The 64-bit offsets
    // exceed 32 bits, 0x1000000103 having 0x10 in its fifth byte, so a codec that drops the upper
    // half fails.
    const zpack::Header h{{'Z', 'Q', 'F', 'I'},
                          {'R', 'I', 'N', 'K'},
                          101,
                          102,
                          0x1000000103,
                          0x1000000104,
                          105,
                          106,
                          107,
                          108,
                          109,
                          110};
    // Filled with 0xAA so that bytes writeHeader() leaves alone would show: the fields end at 56,
    // and the 72 bytes from there to 128 have to come out as zero.
    Bytes raw(zpack::kHeaderSize, 0xAA);
    zpack::writeHeader(h, raw.data());
    EXPECT_EQ(std::string(raw.begin(), raw.begin() + 8), "ZQFIRINK");
    expectFields(raw,
                 {{8, 4, 101},
                  {12, 4, 102},
                  {16, 8, 0x1000000103},
                  {24, 8, 0x1000000104},
                  {32, 4, 105},
                  {36, 4, 106},
                  {40, 4, 107},
                  {44, 4, 108},
                  {48, 4, 109},
                  {52, 4, 110}},
                 "header");
    EXPECT_EQ(std::count(raw.begin() + 56, raw.end(), 0), 128 - 56) << "the rest of the header is zero";
    zpack::Header headerBack{};
    zpack::readHeader(raw.data(), headerBack);
    EXPECT_EQ(std::memcmp(&headerBack, &h, sizeof h), 0);

    const zpack::Entry e{0x2000000201, 0x2000000202, 203, 204, 205, 206, 0x2000000207, 208, 209};
    Bytes entry(zpack::kEntrySize);
    zpack::writeEntry(e, entry.data());
    expectFields(entry,
                 {{0, 8, 0x2000000201},
                  {8, 8, 0x2000000202},
                  {16, 4, 203},
                  {20, 4, 204},
                  {24, 4, 205},
                  {28, 4, 206},
                  {32, 8, 0x2000000207},
                  {40, 4, 208},
                  {44, 4, 209}},
                 "entry");
    zpack::Entry entryBack{};
    zpack::readEntry(entry.data(), entryBack);
    EXPECT_EQ(std::memcmp(&entryBack, &e, sizeof e), 0);
}

// Packages built by any earlier builder must still check: the content hash stays h = h * 131 + byte
// whatever the length, and carried on piece by piece it gives the same as in one go.
TEST(ZpackLayout, ContentHashIsTheByteByByteWalk) {
    std::mt19937 random(131);
    Bytes data(77);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(random());
    // Trying every length from 0 to 77 gives a hash that takes several bytes a step many different
    // remainders to handle. The second check cuts at a third, for 77 into 25 and 52 bytes, and
    // carries the first result on. The arithmetic wraps modulo 2^64.
    for (size_t n = 0; n <= data.size(); ++n) {
        uint64_t walk = 0;
        for (size_t i = 0; i < n; ++i)
            walk = walk * 131 + data[i];
        ASSERT_EQ(zpack::contentHash(data.data(), n), walk) << n << " bytes";
        const size_t cut = n / 3;
        EXPECT_EQ(zpack::contentHashUpdate(zpack::contentHash(data.data(), cut), data.data() + cut, n - cut),
                  walk);
    }
}

TEST(ZpackLookup, IgnoresCaseAndSlashDirection) {
    zpack::Reader reader;
    ASSERT_TRUE(reader.openMemory(buildPackage(fixtureTree())));
    for (const char* path : {"configs/datas/FishModel.txt", "CONFIGS/DATAS/FISHMODEL.TXT",
                             "configs\\datas\\fishmodel.txt", "Configs\\Datas/FishModel.TXT"})
        EXPECT_TRUE(reader.hasFile(path)) << path;
    for (const char* path :
         {"configs/datas/FishModel.txt ", "configs//datas/FishModel.txt", "FishModel.txt", ""})
        EXPECT_FALSE(reader.hasFile(path)) << path;

    zpack::Writer writer;
    ASSERT_TRUE(writer.add("a/B.txt", {}));
    EXPECT_FALSE(writer.add("A\\b.TXT", {}));
}

TEST(ZpackLookup, DeletedEntryIsInvisibleAndMayShareItsNameWithALiveOne) {
    Tree tree = {{"a.txt", text("old")}, {"b.txt", text("bee")}};
    Bytes package = rewriteTables(buildPackage(tree), [](auto& entries, auto& names) {
        // entries[0] is a.txt. The copy of b's entry keeps its offset, sizes and content hash and
        // gets the name hash of a.txt, so the live a.txt reads "bee". The name is added as well
        // because both tables must have the same length.
        entries[0].flags |= zpack::kFlagDeleted;
        // A live replacement under the same name, pointing at b's bytes.
        entries.push_back(entries[1]);
        entries.back().nameHash = zpack::nameHash("a.txt");
        names.push_back("a.txt");
    });
    zpack::Reader reader;
    ASSERT_TRUE(reader.openMemory(package)) << reader.error();
    Bytes out;
    ASSERT_TRUE(reader.readFile("A.TXT", out));
    EXPECT_EQ(out, text("bee"));

    Bytes onlyDeleted = rewriteTables(buildPackage(tree),
                                      [](auto& entries, auto&) { entries[0].flags |= zpack::kFlagDeleted; });
    ASSERT_TRUE(reader.openMemory(onlyDeleted));
    EXPECT_FALSE(reader.hasFile("a.txt"));
    EXPECT_EQ(reader.openEntry(0), nullptr);
    EXPECT_TRUE(reader.hasFile("b.txt"));
}

TEST(ZpackDamage, BadHeadersAndTablesRejectThePackage) {
    const Bytes good = buildPackage(fixtureTree());
    using Edit = std::function<void(Bytes&)>;
    // The offsets are those pinned in the layout test. Two cases stand on either side of the file
    // limit: 262145 is over it, while 262144 is within it and fails because the table does not
    // hold that many entries.
    const std::pair<const char*, Edit> cases[] = {
        {"shorter than a header", [](Bytes& b) { b.resize(127); }},
        {"empty", [](Bytes& b) { b.clear(); }},
        {"signature", [](Bytes& b) { b[0] = 'X'; }},
        {"header size", [](Bytes& b) { put32(b, 8, 64); }},
        {"entry table before the header end",
         [](Bytes& b) {
             put32(b, 16, 100);
             put32(b, 20, 0);
         }},
        {"entry table past the end", [](Bytes& b) { put32(b, 32, uint32_t(b.size())); }},
        {"entry table offset huge", [](Bytes& b) { put32(b, 20, 0xFFFFFFFF); }},
        {"name list before the entry table end",
         [](Bytes& b) {
             put32(b, 24, 128);
             put32(b, 28, 0);
         }},
        {"name list past the end", [](Bytes& b) { put32(b, 36, uint32_t(b.size())); }},
        {"truncated tables", [](Bytes& b) { b.resize(b.size() - 10); }},
        {"chunk size below 4096", [](Bytes& b) { put32(b, 44, 1024); }},
        {"entry size below 48", [](Bytes& b) { put32(b, 52, 40); }},
        {"too many files", [](Bytes& b) { put32(b, 12, (1u << 18) + 1); }},
        {"file count above the table", [](Bytes& b) { put32(b, 12, 1u << 18); }},
        {"name list size odd", [](Bytes& b) { put32(b, 40, 7); }},
        {"name list claims gigabytes", [](Bytes& b) { put32(b, 40, 0xFFFFFFF0); }},
        {"empty name list",
         [](Bytes& b) {
             put32(b, 40, 0);
             put32(b, 36, 0);
         }},
        {"zlib error in the entry table",
         [&](Bytes& b) {
             uint64_t at = 0;
             std::memcpy(&at, b.data() + 16, 8);
             // Bytes 5 and 9 lie behind the two-byte zlib header, so the stream starts well and
             // fails only while it is being inflated.
             b[at + 5] ^= 0xFF;
             b[at + 9] ^= 0xFF;
         }},
    };
    for (const auto& [what, edit] : cases) {
        Bytes damaged = good;
        edit(damaged);
        zpack::Reader reader;
        // After a failed open the reader has to act as closed: error() holds a reason and a lookup
        // simply answers no.
        EXPECT_FALSE(reader.openMemory(damaged)) << what;
        EXPECT_FALSE(reader.isOpen()) << what;
        EXPECT_FALSE(reader.error().empty()) << what;
        EXPECT_FALSE(reader.hasFile("one.txt")) << what;
    }

    const Tree tree = {{"a.txt", text("a")}, {"b.txt", text("b")}};
    // These packages have matching offsets and sizes, since rewriteTables writes them; what is
    // wrong is how the tables fit together. Equal name hashes are refused among live entries,
    // while a deleted entry may share one, as tested above.
    const std::pair<const char*, std::function<void(std::vector<zpack::Entry>&, std::vector<std::string>&)>>
        tables[] = {
            {"one name short", [](auto&, auto& names) { names.pop_back(); }},
            {"one name too many", [](auto&, auto& names) { names.push_back("c.txt"); }},
            {"two live entries with one name",
             [](auto& entries, auto&) { entries[1].nameHash = entries[0].nameHash; }},
        };
    for (const auto& [what, edit] : tables) {
        zpack::Reader reader;
        EXPECT_FALSE(reader.openMemory(rewriteTables(buildPackage(tree), edit))) << what;
    }
}

TEST(ZpackDamage, DamagedEntriesYieldNoDataAndNeverReadOutside) {
    const Tree tree = fixtureTree();
    const Bytes good = buildPackage(tree);
    const std::string chunked = "sound/mixed.ogg";
    const std::string single = "text/4095.txt";
    const std::string stored = "raw/4097.bin";

    using EditEntry = std::function<void(zpack::Entry&)>;
    // The cases cover all three kinds of storage: stored as it is, deflated as one stream and
    // deflated in chunks. In the packed size case availableSize is raised along with packedSize,
    // so the two still agree and the end of the package is what has to stop it.
    const std::tuple<const char*, std::string, EditEntry> cases[] = {
        {"content past the end", stored, [](zpack::Entry& e) { e.offset = 1u << 30; }},
        {"content inside the header", stored, [](zpack::Entry& e) { e.offset = 4; }},
        {"packed size past the end", stored,
         [](zpack::Entry& e) { e.packedSize = e.availableSize = 0xFFFFFF00; }},
        {"stored sizes disagree", stored, [](zpack::Entry& e) { e.unpackedSize += 1; }},
        {"content not all present", stored, [](zpack::Entry& e) { e.availableSize = e.packedSize - 1; }},
        {"one chunk claims gigabytes", single,
         [](zpack::Entry& e) {
             // Raising both keeps the file within one chunk, so it still counts as a single
             // stream, now claiming almost 4 GiB from a few packed bytes.
             e.unpackedSize = 0xFFFFFFFF;
             e.chunkSize = 0xFFFFFFFF;
         }},
        {"chunked file claims gigabytes", chunked, [](zpack::Entry& e) { e.unpackedSize = 0xFFFFFFFF; }},
        {"chunk table outside the available bytes", chunked, [](zpack::Entry& e) { e.chunkSize = 4; }},
    };
    // In the last case, chunks of 4 bytes would split the 16384-byte file into 4096 pieces with an
    // offset table of 16384 bytes, more than its whole packed size. Such damage is found when the
    // entry is opened: the package itself opens, the name is found, and one.txt still reads.
    for (const auto& [what, name, edit] : cases) {
        // Structured bindings are captured through references of their own: clang 14 (the wasm32
        // compiler) has no C++20 capture of them.
        const auto& editEntry = edit;
        const auto& entryName = name;
        Bytes damaged = rewriteTables(good, [&](auto& entries, auto& names) {
            editEntry(entries[size_t(std::find(names.begin(), names.end(), entryName) - names.begin())]);
        });
        zpack::Reader reader;
        ASSERT_TRUE(reader.openMemory(damaged)) << what << ": " << reader.error();
        EXPECT_TRUE(reader.hasFile(name)) << what;
        EXPECT_EQ(openByName(reader, name), nullptr) << what;
        Bytes out;
        EXPECT_FALSE(reader.readFile(name, out)) << what;
        Bytes other;
        EXPECT_TRUE(reader.readFile("one.txt", other)) << what;
    }

    // Chunk offset tables: the first must be the table's own size, then strictly rising, all inside.
    zpack::Reader probe;
    ASSERT_TRUE(probe.openMemory(good));
    const zpack::Entry mixed = probe.entries()[entryIndex(probe, chunked)];
    const size_t table = mixed.offset;
    // 16384 / 4096 = 4 chunks, so the table is four 32-bit offsets counted from the start of the
    // entry, and the first must be 16. The cases write 17 there, 0 in the third place, and the
    // packed size in the last, where no bytes would be left for the chunk.
    const uint32_t count = mixed.unpackedSize / kChunk;
    const std::pair<const char*, std::function<void(Bytes&)>> tableCases[] = {
        {"first offset not the table size", [&](Bytes& b) { put32(b, table, count * 4 + 1); }},
        {"offsets not rising", [&](Bytes& b) { put32(b, table + 8, 0); }},
        {"offset at the packed size", [&](Bytes& b) { put32(b, table + 4 * (count - 1), mixed.packedSize); }},
    };
    for (const auto& [what, edit] : tableCases) {
        Bytes damaged = good;
        edit(damaged);
        zpack::Reader reader;
        ASSERT_TRUE(reader.openMemory(damaged)) << what;
        EXPECT_EQ(openByName(reader, chunked), nullptr) << what;
    }

    // A broken deflate stream in one chunk spoils only reads that touch it.
    Bytes corrupt = good;
    uint32_t chunk0 = 0;
    std::memcpy(&chunk0, good.data() + table, 4);
    // chunk0 is counted from the start of the table. Going two bytes further leaves the zlib
    // header whole and spoils the data behind it.
    corrupt[table + chunk0 + 2] ^= 0x55;
    corrupt[table + chunk0 + 3] ^= 0x55;
    zpack::Reader reader;
    ASSERT_TRUE(reader.openMemory(corrupt));
    std::unique_ptr<zpack::File> file = openByName(reader, chunked);
    ASSERT_TRUE(file);
    // Chunk 1 still reads although the content as a whole no longer fits its hash: the hash covers
    // the complete file and is checked by readFile(), not by reads of a part.
    ASSERT_TRUE(file->seek(kChunk));
    Bytes second(kChunk);
    EXPECT_EQ(file->read(second.data(), second.size()), kChunk);
    EXPECT_TRUE(std::equal(second.begin(), second.end(), tree.at(chunked).begin() + kChunk));
    ASSERT_TRUE(file->seek(0));
    Bytes first(kChunk);
    // A read that meets the broken chunk returns less than was asked. The end of the file gives a
    // short count too, and failed() is what tells the two apart.
    EXPECT_LT(file->read(first.data(), first.size()), kChunk);
    EXPECT_TRUE(file->failed());
    Bytes whole;
    EXPECT_FALSE(reader.readFile(chunked, whole));
}

// Bit flips that leave every stream inflatable still change the bytes: the stored content hash
// catches them, in files stored as they are, deflated whole and deflated in chunks.
TEST(ZpackContentHash, AFlippedBitInAnyKindOfContentFailsTheRead) {
    const Tree tree = fixtureTree();
    const Bytes good = buildPackage(tree);
    zpack::Reader probe;
    ASSERT_TRUE(probe.openMemory(good));
    for (const std::string name : {"raw/4097.bin", "text/4095.txt", "sound/mixed.ogg"}) {
        const zpack::Entry& e = probe.entries()[entryIndex(probe, name)];
        // A stored file, or the stored (noise) middle chunk of the mixed file: no deflate check applies.
        const size_t at = name == "sound/mixed.ogg" ? e.offset + e.packedSize - 3 * kChunk / 2
                                                    : e.offset + e.packedSize / 2;
        Bytes damaged = good;
        damaged[at] ^= 0x10;
        zpack::Reader reader;
        ASSERT_TRUE(reader.openMemory(damaged));
        Bytes out;
        EXPECT_FALSE(reader.readFile(name, out)) << name;
        EXPECT_TRUE(out.empty()) << name;
        EXPECT_TRUE(reader.readFile("one.txt", out)) << name << ": other files still read";
    }
}

// Another packer's hash field means nothing to us: without our mark in the reserved header bytes
// the field is carried and every kind of content reads whatever it holds.
TEST(ZpackContentHash, AnUnmarkedPackageReadsWhateverItsHashFieldsHold) {
    const Tree tree = fixtureTree();
    const uint64_t fields[] = {0, 1, 0xFFFFFFFFFFFFFFFFull};
    for (uint64_t field : fields) {
        Bytes package = rewriteTables(buildPackage(tree), [&](auto& entries, auto&) {
            for (zpack::Entry& e : entries)
                e.contentHash = field;
        });
        // rewriteTables sets the mark again because the package it was given had it, so the mark
        // can be wiped only afterwards.
        std::fill(package.begin() + zpack::kContentHashMarkOffset, package.begin() + zpack::kHeaderSize, 0);
        zpack::Reader reader;
        ASSERT_TRUE(reader.openMemory(package)) << reader.error();
        EXPECT_FALSE(reader.contentHashesChecked());
        for (const auto& [name, bytes] : tree) {
            Bytes out;
            EXPECT_TRUE(reader.readFile(name, out)) << name << " with hash field " << field;
            EXPECT_EQ(out, bytes) << name;
        }
    }
    // The same package with the mark: the bogus fields are now checked and refused.
    Bytes marked = rewriteTables(buildPackage(tree), [](auto& entries, auto&) {
        for (zpack::Entry& e : entries)
            e.contentHash = 0;
    });
    zpack::Reader reader;
    ASSERT_TRUE(reader.openMemory(marked));
    EXPECT_TRUE(reader.contentHashesChecked()) << "every package we build is checked";
    Bytes out;
    // one.txt holds "x", whose hash is 0 * 131 + 120 = 120, so a field of 0 refuses it.
    EXPECT_FALSE(reader.readFile("one.txt", out));
    EXPECT_TRUE(reader.readFile("empty.txt", out)) << "the walk over no bytes is 0";
}

// The game caps what one resource read may hold; the check comes before any of it is inflated.
TEST(ZpackContentHash, AReadLargerThanTheCallerAllowsIsRefused) {
    Tree tree;
    // 262144 bytes of repeating text pack to far less than the 65536 allowed below, so the limit
    // has to be compared with the unpacked size.
    tree["big.bin"] = repeating(64 * kChunk);
    Bytes package = buildPackage(tree);
    zpack::Reader probe;
    ASSERT_TRUE(probe.openMemory(package));
    Bytes out;
    EXPECT_FALSE(probe.readFile("big.bin", out, 16 * kChunk)) << "larger than the caller allows";
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(probe.readFile("big.bin", out));
    EXPECT_EQ(out, tree["big.bin"]);
}

TEST(ZpackNames, OnlyNamesThatStayInsideTheirFolderCanBeStored) {
    // add() has to agree with storableName() on each name. A newline is refused because it
    // separates the names in the package's list, and a backslash is refused although lookups take
    // it for a slash.
    const std::pair<const char*, bool> cases[] = {
        {"configs/datas/FishModel.txt", true},
        {"a", true},
        {"../etc/hostname", false},
        {"configs/../../x", false},
        {"/etc/passwd", false},
        {"configs\\x.txt", false},
        {"./a", false},
        {"a//b", false},
        {"a/", false},
        {"", false},
        {"a\nb", false},
    };
    for (const auto& [name, ok] : cases) {
        EXPECT_EQ(zpack::Writer::storableName(name), ok) << name;
        zpack::Writer writer;
        EXPECT_EQ(writer.add(name, text("x")), ok) << name;
    }
}

class ZpackTree : public DataFixture {};

TEST_F(ZpackTree, PackingAFolderSkipsSymbolicLinksAndNamesThem) {
    write("configs/a.txt", "a");
    write("outside.txt", "secret");
    // link.txt points at a file that is already listed under its own name, and following loop
    // would list the configs folder a second time. Both results are compared in order, so the
    // order listTree() returns counts too.
    std::filesystem::create_symlink(m_root + "/outside.txt", m_root + "/configs/link.txt");
    std::filesystem::create_directory_symlink(m_root + "/configs", m_root + "/loop");
    std::vector<std::string> links;
    const std::vector<std::string> files = zpack::Writer::listTree(m_root, &links);
    EXPECT_EQ(files, (std::vector<std::string>{"configs/a.txt", "outside.txt"}));
    EXPECT_EQ(links, (std::vector<std::string>{"configs/link.txt", "loop"}));
}

class ZpackInstalled : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        write("configs/datas/FishModel.txt", "loose fish");
        write("configs/loose-only.txt", "loose only");
        write("configs/deleted.txt", "loose deleted");
        Tree tree = {{"configs/datas/FishModel.txt", text("packed fish")},
                     {"configs/deleted.txt", text("packed deleted")},
                     {"empty.txt", {}},
                     {"configs/broken.txt", repeating(3 * kChunk)},
                     {"configs/flipped.txt", text("packed flipped")}};
        Bytes package = rewriteTables(buildPackage(tree), [](auto& entries, auto& names) {
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == "configs/deleted.txt")
                    entries[i].flags |= zpack::kFlagDeleted;
                // 12289 bytes need four chunks where the table has three offsets, so this entry
                // cannot be opened while the package as a whole still installs.
                if (names[i] == "configs/broken.txt")
                    entries[i].unpackedSize += 1; // now one chunk more than its table holds
            }
        });
        // One flipped byte in a file stored as it is: only its content hash can tell.
        {
            zpack::Reader reader;
            ASSERT_TRUE(reader.openMemory(package));
            package[reader.entries()[entryIndex(reader, "configs/flipped.txt")].offset] ^= 0x01;
        }
        write("configs/flipped.txt", "loose flipped");
        // The package lies beside the root, not in it, so the base TearDown does not delete it.
        // The path runs through the root folder and back out, and therefore resolves only while
        // that folder exists.
        m_packPath = m_root + "/../" + std::filesystem::path(m_root).filename().string() + ".pack";
        std::ofstream(m_packPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(package.data()),
                   static_cast<std::streamsize>(package.size()));
        write("configs/broken.txt", "loose broken");
    }
    // The installed package is shared by the whole process, so it is closed and its path cleared
    // for later tests. The package file has to go before the base class deletes the root, because
    // its path leads through it.
    void TearDown() override {
        ZpackUtil::closeInstance();
        ZpackUtil::setPackPath("");
        std::filesystem::remove(m_packPath);
        DataFixture::TearDown();
    }
    std::string m_packPath;
};

TEST_F(ZpackInstalled, PackageAnswersFirstAndPlainFilesBackItUp) {
    ASSERT_TRUE(ZpackUtil::installIfPresent(m_packPath));
    eng::FileUtils* files = eng::FileUtils::getInstance();
    EXPECT_EQ(files->getStringFromFile("configs/datas/FishModel.txt"), "packed fish");
    EXPECT_EQ(files->getStringFromFile("assets/configs/datas/FishModel.txt"), "packed fish");
    EXPECT_EQ(files->getStringFromFile("configs/loose-only.txt"), "loose only");
    EXPECT_EQ(files->getStringFromFile("configs/deleted.txt"), "loose deleted");
    // A damaged entry gives nothing from the package; the file layer then asks the plain files.
    EXPECT_EQ(files->getStringFromFile("configs/broken.txt"), "loose broken");
    EXPECT_TRUE(logged("configs/broken.txt"));
    EXPECT_EQ(files->getStringFromFile("configs/flipped.txt"), "loose flipped");
    EXPECT_TRUE(files->isFileExist("empty.txt"));

    ZpackUtil* pack = ZpackUtil::getInstance();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->getPackName(), "brinka_pack");
    EXPECT_TRUE(pack->isPackedLoaded());
    // Both start at 99 so that the zeros checked below can only come from the call.
    size_t size = 99, read = 99;
    // The caller owns the buffer and releases it with std::free. A zero byte follows the content,
    // even for an empty file, which is why a string can be built from the bare pointer further
    // down.
    unsigned char* empty = pack->getFileDataByFileName("empty.txt", size, read);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(empty[0], 0);
    std::free(empty);
    unsigned char* fish = pack->getFileDataByFileName("CONFIGS/datas/fishmodel.txt", size, read);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(fish)), "packed fish");
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(read, 11u);
    std::free(fish);
    EXPECT_EQ(pack->getFileDataByFileName("configs/deleted.txt", size, read), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(logged("zpack open file failed"));
    std::vector<uint8_t> bytes{1};
    EXPECT_TRUE(pack->readFile("empty.txt", bytes));
    EXPECT_TRUE(bytes.empty());
    ASSERT_TRUE(pack->readFile("CONFIGS/datas/fishmodel.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "packed fish");
    EXPECT_FALSE(pack->readFile("configs/deleted.txt", bytes));

    ZpackUtil::closeInstance();
    EXPECT_EQ(files->getStringFromFile("configs/datas/FishModel.txt"), "loose fish");
}

// An image's header is read from the first bytes alone, from the source a whole read would use:
// the package first, the plain file behind a damaged entry, never more than the file holds.
TEST_F(ZpackInstalled, HeadsComeFromTheSourceThatAnswersWholeReads) {
    ASSERT_TRUE(ZpackUtil::installIfPresent(m_packPath));
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // Asking for more than there is gives the whole file, as with 100 bytes from an 11-byte one.
    // An empty file and a missing one both give an empty result, so the head alone does not tell
    // them apart.
    auto head = [&](const char* name, size_t n) {
        const std::vector<uint8_t> bytes = files->getHeadOfFile(name, n);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(head("configs/datas/FishModel.txt", 6), "packed");
    EXPECT_EQ(head("configs/datas/FishModel.txt", 100), "packed fish");
    EXPECT_EQ(head("configs/loose-only.txt", 5), "loose");
    EXPECT_EQ(head("configs/broken.txt", 100), "loose broken");
    EXPECT_EQ(head("configs/deleted.txt", 5), "loose");
    EXPECT_EQ(head("empty.txt", 10), "");
    EXPECT_EQ(head("configs/none.txt", 10), "");
}

TEST_F(ZpackInstalled, NoPackageOrADamagedOneLeavesThePlainFiles) {
    EXPECT_FALSE(ZpackUtil::installIfPresent(m_root + "/no-such-pack"));
    // The signature is right but the rest of the header is missing, so the package is refused and
    // the plain files go on answering.
    std::ofstream(m_packPath, std::ios::binary | std::ios::trunc) << "ZQFI but nothing more";
    m_log.clear();
    EXPECT_FALSE(ZpackUtil::installIfPresent(m_packPath));
    EXPECT_TRUE(logged("init ZpackUtil Fail!"));
    EXPECT_TRUE(logged("zpack open failed"));
    EXPECT_EQ(eng::FileUtils::getInstance()->getStringFromFile("configs/datas/FishModel.txt"), "loose fish");
}

// Something at the path that is no file must not cost the package in use, nor block the open.
TEST_F(ZpackInstalled, APipeOrAFolderInThePackagesPlaceKeepsThePackageInUse) {
    ASSERT_TRUE(ZpackUtil::installIfPresent(m_packPath));
    const std::string pipe = m_root + "/pipe_pack", folder = m_root + "/folder_pack";
    // Opening a pipe for reading normally waits until someone opens it for writing, and /dev/zero
    // never ends, so the kind of file has to be settled before any content is read.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    for (const std::string& path : {pipe, folder, std::string("/dev/zero")}) {
        // Cleared for each path: the message looked for is the same every time, and one from an
        // earlier path would satisfy the check.
        m_log.clear();
        EXPECT_FALSE(ZpackUtil::installIfPresent(path)) << path;
        EXPECT_TRUE(logged("not a regular file")) << path;
        EXPECT_EQ(eng::FileUtils::getInstance()->getStringFromFile("configs/datas/FishModel.txt"),
                  "packed fish")
            << path;
    }
    zpack::Reader reader;
    EXPECT_FALSE(reader.open(pipe)) << "the reader itself refuses a pipe without blocking";
    EXPECT_NE(reader.error().find("not a regular file"), std::string::npos) << reader.error();
}

// The build packs its whole resource tree; every file must come back exactly as it is on disk.
TEST(ZpackBuildTree, BuiltPackageHoldsEveryResourceTheGameReadsByteForByte) {
    const std::string resources = std::string(REEFSHOT_BINARY_DIR) + "/Resources";
    const std::string packPath = std::string(REEFSHOT_BINARY_DIR) + "/brinka_pack";
    if (!std::filesystem::is_directory(resources) || !std::filesystem::exists(packPath))
        GTEST_SKIP() << "no resource tree or package in this build";
    zpack::Reader reader;
    ASSERT_TRUE(reader.open(packPath)) << reader.error();
    std::vector<std::string> names = zpack::Writer::listTree(resources);
    // The contact sheet is there for people to look at; the game never reads it, so it is not packed.
    const auto sheet = std::find(names.begin(), names.end(), "contact_sheet.png");
    if (sheet != names.end()) {
        names.erase(sheet);
        Bytes none;
        EXPECT_FALSE(reader.readFile("contact_sheet.png", none));
    }
    // Equal counts, together with every name reading back below, mean that the package holds
    // nothing beyond the tree.
    EXPECT_EQ(reader.entries().size(), names.size());
    for (const std::string& name : names) {
        std::ifstream in(resources + "/" + name, std::ios::binary);
        // The extra parentheses around the first iterator keep the compiler from taking this line
        // for a function declaration.
        const Bytes loose((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Bytes packed;
        ASSERT_TRUE(reader.readFile(name, packed)) << name;
        EXPECT_EQ(packed, loose) << name;
    }
}

} // namespace
