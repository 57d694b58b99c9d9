// The first title frame a player sees, against what it cannot be faster than, in one run.
//
// BM_FirstTitleFrameDrawn starts the game as its own process (the dynamic loader included),
// headless, with the software renderer putting the frame into pixels (--rasterise), and stops after
// that frame; each run gets a fresh writable folder. BM_Floor does in this process only the work that
// frame needs: it reads and decodes the same pictures with libpng and libjpeg, parses the same
// property lists with pugixml and reads the header bytes of the sheets the title registers without
// showing. (No JSON is read before the first title frame: the tables wait for the loading scene.)
// REEFSHOT_GAME_BEFORE adds the same measure of another build's program (BM_FirstTitleFrameDrawnBefore).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string kBuild = REEFSHOT_BINARY_DIR;
const std::string kResources = kBuild + "/Resources/";

// What a start reads before its first title frame: the pictures it decodes, the property lists it
// parses, and the sheets it only sizes (measured with the game's read and decode counters).
const char* const kDecoded[] = {"ditu002.jpg",    "diQiuYun.png", "diQiu.png",  "logo_2.png",
                                "frames/ui2.png", "begin_01.png", "bt_more.png"};
const char* const kParsed[] = {"frames/ui2.plist", "frames/EnergyBullet.plist", "particles/bubble.plist"};
const char* const kSized[] = {"frames/EnergyBullet.png", "particles/bubble.png"};
constexpr int kFishSheets[] = {1000, 1012}; // fish_1000 .. fish_1012: plist parsed, picture sized

// The game's search paths: its own folders first, then the resource root.
std::string resolve(const std::string& name) {
    for (const char* prefix : {"image/", "image/game/", ""})
        if (std::filesystem::exists(kResources + prefix + name))
            return kResources + prefix + name;
    return kResources + name;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> readHead(const std::string& path, size_t n) {
    std::vector<uint8_t> out(n);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {};
    out.resize(std::fread(out.data(), 1, n, f));
    std::fclose(f);
    return out;
}

bool decodePng(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
}

bool decodeJpeg(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& rgba) {
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error); // our own files: a failure ends the benchmark
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t stride = static_cast<size_t>(info.output_width) * 4;
    rgba.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgba.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

double runGameOnce(const std::string& program) {
    char folder[] = "/tmp/reefshot-startup-XXXXXX";
    if (!mkdtemp(folder))
        return -1.0;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(program.c_str(), program.c_str(), "--headless", "--frames", "1", "--seed", "1", "--rasterise",
              "--writable", folder, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    std::filesystem::remove_all(folder);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return std::chrono::duration<double>(end - start).count();
}

void firstTitleFrameDrawn(benchmark::State& state, const std::string& program) {
    runGameOnce(program); // a warm file cache, as for the floor
    for (auto _ : state) {
        const double seconds = runGameOnce(program);
        if (seconds < 0) {
            state.SkipWithError(("the game did not start: " + program).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_Floor(benchmark::State& state) {
    std::vector<uint8_t> rgba;
    size_t work = 0;
    for (auto _ : state) {
        for (const char* name : kDecoded) {
            const std::vector<uint8_t> bytes = readFile(resolve(name));
            const bool jpeg = std::strstr(name, ".jpg") != nullptr;
            if (!(jpeg ? decodeJpeg(bytes, rgba) : decodePng(bytes, rgba))) {
                state.SkipWithError((std::string("cannot decode ") + name).c_str());
                return;
            }
            work += rgba.size();
        }
        std::vector<std::string> plists(std::begin(kParsed), std::end(kParsed));
        std::vector<std::string> sized(std::begin(kSized), std::end(kSized));
        for (int fish = kFishSheets[0]; fish <= kFishSheets[1]; ++fish) {
            plists.push_back("animation/fish_" + std::to_string(fish) + ".plist");
            sized.push_back("animation/fish_" + std::to_string(fish) + ".png");
        }
        for (const std::string& name : plists) {
            const std::vector<uint8_t> bytes = readFile(resolve(name));
            pugi::xml_document doc;
            work += doc.load_buffer(bytes.data(), bytes.size()) ? 1 : 0;
        }
        for (const std::string& name : sized)
            work += readHead(resolve(name), 64).size();
    }
    benchmark::DoNotOptimize(work);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_FirstTitleFrameDrawn", firstTitleFrameDrawn, kBuild + "/reefshot")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(3.0);
    // An older build beside this one, in the same run (its program must know --rasterise).
    if (const char* before = std::getenv("REEFSHOT_GAME_BEFORE"); before && *before)
        benchmark::RegisterBenchmark("BM_FirstTitleFrameDrawnBefore", firstTitleFrameDrawn,
                                     std::string(before))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
