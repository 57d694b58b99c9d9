// The resource package against the plain files it replaces, and its chunked inflation against zlib.
#include "data/ZpackReader.h"
#include "data/ZpackUtil.h"
#include "data/ZpackWriter.h"
#include "engine/io/FileUtils.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Strings together random picks from a few snippets until n is reached, then cuts to exactly n
// bytes, possibly in the middle of a snippet. The constant repetition makes the result deflate
// well, as sheets and tables do. The modulus below must equal the number of snippets.
Bytes textLike(size_t n, std::mt19937& gen) {
    static const char* words[] = {"<key>frame</key>", "<string>{{2,4},{64,32}}</string>",
                                  "\"id\": 1001,",    "<Point x=\"1200\" y=\"800\"/>",
                                  "fish_0003_01.png", "\n  ",
                                  "<true/>"};
    Bytes out;
    while (out.size() < n) {
        const char* w = words[gen() % 7];
        out.insert(out.end(), w, w + std::char_traits<char>::length(w));
    }
    out.resize(n);
    return out;
}

// Takes the low byte of each random draw. Deflate finds nothing to shorten in such data, so it
// behaves like an already compressed image or sound.
Bytes noise(size_t n, std::mt19937& gen) {
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<uint8_t>(gen());
    return out;
}

// A resource tree shaped like the game's: the build's own when it has one, else generated images
// (already compressed, so stored), sheets and tables (deflated) and sounds.
struct Tree {
    std::string root;
    // The package is written beside the root folder rather than inside it, so listing the tree
    // does not pick it up.
    std::string pack;
    std::vector<std::string> names;

    Tree() {
        const std::string real = std::string(REEFSHOT_BINARY_DIR) + "/Resources";
        // More than 100 files counts as a real resource tree; with fewer, one is generated.
        if (zpack::Writer::listTree(real).size() > 100) {
            root = real;
        } else {
            root = (fs::temp_directory_path() / "reefshot-bench-tree").string();
            // A fixed seed gives the same sizes and contents on every run.
            std::mt19937 gen(3);
            auto put = [&](const std::string& name, const Bytes& b) {
                const fs::path p = fs::path(root) / name;
                fs::create_directories(p.parent_path());
                std::ofstream(p, std::ios::binary)
                    .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
            };
            // 150 images of 2,000 to 121,999 bytes, then 150 sheets of 1,000 to 30,999 and 40
            // sounds of 20,000 to 319,999: 340 files.
            for (int i = 0; i < 150; ++i)
                put("image/game/img" + std::to_string(i) + ".png", noise(2000 + gen() % 120000, gen));
            for (int i = 0; i < 150; ++i)
                put("animation/sheet" + std::to_string(i) + ".plist", textLike(1000 + gen() % 30000, gen));
            for (int i = 0; i < 40; ++i)
                put("sound/s" + std::to_string(i) + ".ogg", noise(20000 + gen() % 300000, gen));
        }
        // Read back from the disk in both cases, so the package and the loose-file loops work from
        // one list of names.
        names = zpack::Writer::listTree(root);
        pack = root + ".bench_pack";
        zpack::Writer writer;
        for (const std::string& name : names) {
            std::ifstream in(root + "/" + name, std::ios::binary);
            writer.add(name, Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        const Bytes bytes = writer.build();
        std::ofstream(pack, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

// Built on first use and shared by the benchmarks after that. They call it before their timed
// loops, so generating and packing are not measured.
Tree& tree() {
    static Tree t;
    return t;
}

void BM_ReadEveryFileFromThePackage(benchmark::State& state) {
    Tree& t = tree();
    zpack::Reader reader;
    // Opened once outside the loop; the timing covers the reads alone.
    if (!reader.open(t.pack)) {
        state.SkipWithError("package does not open");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& name : t.names) {
            // A new buffer for each file, so allocation is paid here just as in the loose-file
            // loop.
            Bytes out;
            reader.readFile(name, out);
            bytes += out.size();
            benchmark::DoNotOptimize(out.data());
        }
    }
    // The library expects the total over all iterations, which is why bytes is never reset between
    // passes.
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["files"] = static_cast<double>(t.names.size());
}
BENCHMARK(BM_ReadEveryFileFromThePackage)->Unit(benchmark::kMillisecond);

// The floor: each loose file opened, sized, read whole and closed, as the plain file layer does.
void BM_ReadEveryLooseFile(benchmark::State& state) {
    Tree& t = tree();
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& name : t.names) {
            const std::string path = t.root + "/" + name;
            FILE* f = std::fopen(path.c_str(), "rb");
            if (!f)
                continue;
            std::fseek(f, 0, SEEK_END);
            Bytes out(static_cast<size_t>(std::ftell(f)));
            std::fseek(f, 0, SEEK_SET);
            // Trimmed to what was really read, so a short read does not count as full size.
            out.resize(std::fread(out.data(), 1, out.size(), f));
            std::fclose(f);
            bytes += out.size();
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadEveryLooseFile)->Unit(benchmark::kMillisecond);

// The same two through the game's file layer, with its search paths, as every resource read goes.
void readAllThroughFileUtils(benchmark::State& state, bool withPackage) {
    Tree& t = tree();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(t.root);
    files->setSearchPaths({"image", "image/game"});
    if (withPackage && !ZpackUtil::installIfPresent(t.pack)) {
        state.SkipWithError("package does not install");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& name : t.names) {
            const std::vector<uint8_t> out = files->getDataFromFile(name);
            bytes += out.size();
            benchmark::DoNotOptimize(out.data());
        }
    }
    // The installed package and the search paths outlive this function. Without this cleanup the
    // loose-file run that follows would still have the package in place.
    ZpackUtil::closeInstance();
    files->setSearchPaths({});
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_FileLayerWithPackage(benchmark::State& state) { readAllThroughFileUtils(state, true); }
BENCHMARK(BM_FileLayerWithPackage)->Unit(benchmark::kMillisecond);

void BM_FileLayerLooseFiles(benchmark::State& state) { readAllThroughFileUtils(state, false); }
BENCHMARK(BM_FileLayerLooseFiles)->Unit(benchmark::kMillisecond);

// One 16 MiB text (16 << 20 is 16,777,216 bytes) and a package holding just that file, both in
// memory so the disk plays no part.
struct BigFile {
    Bytes package;
    Bytes original;
    BigFile() {
        std::mt19937 gen(8);
        original = textLike(16u << 20, gen);
        zpack::Writer writer;
        writer.add("big.plist", original);
        package = writer.build();
    }
};

BigFile& bigFile() {
    static BigFile b;
    return b;
}

void BM_ReadLargeCompressedFile(benchmark::State& state) {
    BigFile& big = bigFile();
    zpack::Reader reader;
    reader.openMemory(big.package);
    for (auto _ : state) {
        Bytes out;
        // The size is compared as well, so a partial result cannot pass as a fast read.
        if (!reader.readFile("big.plist", out) || out.size() != big.original.size())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.original.size()));
}
BENCHMARK(BM_ReadLargeCompressedFile)->Unit(benchmark::kMillisecond);

// The floor: zlib inflating the same chunks, already in memory, straight into one buffer.
void BM_InflateTheSameChunksDirectly(benchmark::State& state) {
    BigFile& big = bigFile();
    zpack::Reader reader;
    reader.openMemory(big.package);
    // BigFile adds a single file, so the first entry is that one. Its content opens with a table
    // of 32-bit offsets, one per chunk, counted from the start of the content.
    const zpack::Entry e = reader.entries()[0];
    const uint32_t chunk = reader.header().chunkSize;
    // Rounds up so a partial last chunk counts: 100,000 bytes in chunks of 65,536 would give 2.
    const size_t count = (e.unpackedSize + chunk - 1) / chunk;
    const uint8_t* content = big.package.data() + e.offset;
    std::vector<uint32_t> offsets(count);
    // Copied out rather than read through a cast pointer, as the content need not be aligned for
    // 32-bit values.
    std::memcpy(offsets.data(), content, count * 4);
    for (auto _ : state) {
        Bytes out(e.unpackedSize);
        for (size_t i = 0; i < count; ++i) {
            // A chunk ends where the next begins, and the last one ends with the packed data.
            const uint32_t end = i + 1 < count ? offsets[i + 1] : e.packedSize;
            // uncompress takes the room available here and overwrites it with the size produced,
            // so it is set anew for each chunk. The last chunk gets only the remainder: 34,464
            // bytes in the example above.
            uLongf outLen = std::min<size_t>(chunk, e.unpackedSize - i * chunk);
            uncompress(out.data() + i * chunk, &outLen, content + offsets[i], end - offsets[i]);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.original.size()));
}
BENCHMARK(BM_InflateTheSameChunksDirectly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
