/*
 * Moves a picture from file or encoded bytes to CPU pixels, and from there to the renderer's copy.
 * A waiting texture is a name with m_fileWaits set, bytes in m_encoded, or a job in m_background.
 * Decoding takes the bytes with takeEncoded(), runs decodeImage() and stores the result through
 * finishDecode(). The const methods change this mutable state without a lock, so one thread has to
 * own a texture; worker threads touch only job objects.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace eng {

Texture2D* Texture2D::createWithImageData(const std::vector<uint8_t>& bytes, const std::string& nameForLog) {
    DecodedImage image;
    if (!decodeImage(bytes.data(), bytes.size(), image)) {
        logWarning("render", "Texture2D: cannot decode image \"%s\"", nameForLog.c_str());
        return nullptr;
    }
    // init() refuses an empty size, so a 1x1 placeholder is made first and its fields are then
    // overwritten.
    Texture2D* texture = createAutoreleased<Texture2D>(nullptr, 1, 1);
    if (!texture)
        return nullptr;
    // The decoded buffer becomes the texture's own: no copy.
    texture->m_pixels = std::move(image.rgba);
    texture->m_opaque = image.opaque;
    texture->m_width = image.width;
    texture->m_height = image.height;
    texture->setName(nameForLog);
    return texture;
}

Texture2D* Texture2D::createDeferred(std::vector<uint8_t>&& bytes, const std::string& nameForLog) {
    int w = 0, h = 0;
    if (!readImageSize(bytes.data(), bytes.size(), w, h)) {
        logWarning("render", "Texture2D: cannot decode image \"%s\"", nameForLog.c_str());
        return nullptr;
    }
    Texture2D* texture = createAutoreleased<Texture2D>(nullptr, 1, 1);
    if (!texture)
        return nullptr;
    texture->m_pixels = PixelBuffer();
    // Bytes left in m_encoded are what marks the texture as waiting; the caller's vector is given
    // up only after the header was readable.
    texture->m_encoded = std::move(bytes);
    texture->m_width = w;
    texture->m_height = h;
    texture->setName(nameForLog);
    return texture;
}

// Stays quiet on failure, because TextureCache then tries createDeferred() with the whole file,
// and that one logs.
Texture2D* Texture2D::createDeferredFromFile(const std::vector<uint8_t>& head, const std::string& file) {
    int w = 0, h = 0;
    if (!readImageSize(head.data(), head.size(), w, h))
        return nullptr;
    Texture2D* texture = createAutoreleased<Texture2D>(nullptr, 1, 1);
    if (!texture)
        return nullptr;
    texture->m_pixels = PixelBuffer();
    texture->m_fileWaits = true;
    texture->m_width = w;
    texture->m_height = h;
    // takeEncoded() later reads the file under this name, so the name must not change while
    // m_fileWaits is set.
    texture->setName(file);
    return texture;
}

Texture2D* Texture2D::createWithPixels(const uint8_t* rgba, int width, int height) {
    return createAutoreleased<Texture2D>(rgba, width, height);
}

bool Texture2D::init(const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    updatePixels(rgba, width, height);
    return true;
}

// Hands the bytes over once: the swap leaves m_encoded empty, so a second call returns false. The
// single zero byte put in for an unreadable file keeps it from looking like a texture with nothing
// waiting, which would leave m_pixels empty.
bool Texture2D::takeEncoded(std::vector<uint8_t>& bytes) const {
    if (m_fileWaits) {
        m_fileWaits = false;
        m_encoded = FileUtils::getInstance()->getDataFromFile(m_name);
        if (m_encoded.empty())
            m_encoded.push_back(0); // unreadable now: fails below, logged, transparent
    }
    if (m_encoded.empty())
        return false;
    bytes.clear();
    bytes.swap(m_encoded);
    return true;
}

// The size from the header has already been given out, so a decoded picture of another size counts
// as a failure. The pixels then become zeros at the promised size: 100x50 gives 20000 bytes.
bool Texture2D::finishDecode(bool decoded, DecodedImage& image) const {
    if (decoded && image.width == m_width && image.height == m_height) {
        m_pixels = std::move(image.rgba);
        m_opaque = image.opaque;
        return true;
    }
    logWarning("render", "Texture2D: cannot decode image \"%s\"", m_name.c_str());
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
    return false;
}

struct Texture2D::BackgroundDecode {
    std::vector<uint8_t> bytes;
    DecodedImage image;
    bool decoded = false;
    std::thread thread;
};

// Destroying a joinable std::thread ends the program, so the join comes first. It also keeps the
// job alive until its worker has finished writing to it.
void Texture2D::BackgroundDecodeEnd::operator()(BackgroundDecode* job) const {
    if (job->thread.joinable())
        job->thread.join();
    delete job;
}

void Texture2D::decodeInBackground() const {
    if (m_background)
        return;
    std::unique_ptr<BackgroundDecode, BackgroundDecodeEnd> job(new BackgroundDecode());
    if (!takeEncoded(job->bytes))
        return;
    // The worker gets the plain pointer: the job stays at the same heap address when its
    // unique_ptr moves into m_background.
    BackgroundDecode* work = job.get();
#if !defined(__EMSCRIPTEN__)
    try {
        work->thread = std::thread(
            [work] { work->decoded = decodeImage(work->bytes.data(), work->bytes.size(), work->image); });
    } catch (const std::system_error&) {
        // No thread to be had: decoded here and now instead.
    }
#endif
    // Reached without a thread on Emscripten or after a failed start. The result still goes into
    // the job, so finishBackground() collects it the same way in both cases.
    if (!work->thread.joinable())
        work->decoded = decodeImage(work->bytes.data(), work->bytes.size(), work->image);
    m_background = std::move(job);
}

bool Texture2D::finishBackground(bool& decoded) const {
    if (!m_background)
        return false;
    // Taking the job out first clears m_background; its deleter then finds the thread already
    // joined and only frees the memory.
    auto job = std::move(m_background);
    if (job->thread.joinable())
        job->thread.join();
    decoded = finishDecode(job->decoded, job->image);
    return true;
}

// A running background job is preferred, since its bytes have already left m_encoded. True is also
// the answer when nothing waits, including after an earlier failure that left transparent pixels.
bool Texture2D::decode() const {
    if (bool decoded = false; finishBackground(decoded))
        return decoded;
    std::vector<uint8_t> bytes;
    if (!takeEncoded(bytes))
        return true;
    DecodedImage image;
    const bool decoded = decodeImage(bytes.data(), bytes.size(), image);
    return finishDecode(decoded, image);
}

namespace {
// The cores this process may run on (a program pinned to two gets two helpers' worth, not fifteen).
size_t usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<size_t>(std::max(1, CPU_COUNT(&set)));
#endif
    // hardware_concurrency() may return 0 when the count is unknown; at least 1 is needed because
    // decodeAll() subtracts one.
    return std::max(1u, std::thread::hardware_concurrency());
}
} // namespace

void Texture2D::decodeAll(const Texture2D* const* textures, size_t count) {
    struct Job {
        const Texture2D* texture;
        std::vector<uint8_t> bytes;
        DecodedImage image;
        bool decoded = false;
    };
    std::vector<Job> jobs;
    // The files are read here, in turn: the file sources are not shared between threads.
    for (size_t i = 0; i < count; ++i) {
        Job job{textures[i], {}, {}, false};
        // takeEncoded() empties the texture's bytes, so a texture listed twice gets one job. Those
        // with a background job are left for finishBackground() below.
        if (textures[i] && !textures[i]->m_background && textures[i]->takeEncoded(job.bytes))
            jobs.push_back(std::move(job));
    }
    // The biggest first, so no thread is left with a big picture at the end.
    std::sort(jobs.begin(), jobs.end(),
              [](const Job& a, const Job& b) { return a.bytes.size() > b.bytes.size(); });
    // Each fetch_add hands out an index once, so no two threads work on the same job. The jobs
    // vector must not grow or move from here until the joins.
    std::atomic<size_t> next{0};
    auto work = [&jobs, &next] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
            jobs[i].decoded = decodeImage(jobs[i].bytes.data(), jobs[i].bytes.size(), jobs[i].image);
    };
    std::vector<std::thread> helpers;
#if !defined(__EMSCRIPTEN__)
    const size_t cores = usableCores();
    // The calling thread decodes too, so it is left out of the count: 10 jobs on 8 cores give
    // min(9, 7, 3) = 3 helpers, and a single job gives none.
    const size_t wanted = std::min({jobs.empty() ? 0 : jobs.size() - 1, cores - 1, kMaxDecodeHelpers});
    try {
        for (size_t i = 0; i < wanted; ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to be had: this one decodes what the others would have.
    }
#endif
    work();
    // Those already decoding in the background finish on their own threads meanwhile.
    for (size_t i = 0; i < count; ++i)
        if (bool decoded = false; textures[i])
            textures[i]->finishBackground(decoded);
    // The helpers must be done before finishDecode() moves their images out; textures are changed
    // on the calling thread alone.
    for (std::thread& t : helpers)
        t.join();
    for (Job& job : jobs)
        job.texture->finishDecode(job.decoded, job.image);
}

const PixelBuffer& Texture2D::getPixels() const {
    decode();
    return m_pixels;
}

// `rgba` must hold width * height * 4 bytes; null gives clear pixels. The size is not checked
// here, only in init().
void Texture2D::updatePixels(const uint8_t* rgba, int width, int height) {
    m_background.reset(); // a decoding still running is waited for and dropped
    m_fileWaits = false;
    m_opaque = false;
    m_encoded.clear();
    m_encoded.shrink_to_fit();
    m_width = width;
    m_height = height;
    const size_t n = static_cast<size_t>(width) * height * 4;
    if (rgba)
        m_pixels.assign(rgba, rgba + n);
    else
        m_pixels.assign(n, 0);
    m_backendData.reset();
    // Id 0 makes the comparison in getBackendData() fail, so the next use uploads again; this
    // relies on no renderer having id 0.
    m_backendId = 0;
    m_uploadFailed = false;
}

// One backend copy is kept, so another renderer's id replaces it. The id is stored even when the
// upload fails, so a failure is logged once and not retried for that renderer until updatePixels()
// resets it.
TextureData* Texture2D::getBackendData(Renderer& renderer) const {
    if (m_backendId != renderer.getId()) {
        decode();
        m_backendData = renderer.createTexture(m_pixels.data(), m_width, m_height);
        m_backendId = renderer.getId();
        m_uploadFailed = !m_backendData;
        if (m_uploadFailed)
            logWarning("render", "Texture2D: upload of \"%s\" (%dx%d) failed", m_name.c_str(), m_width,
                       m_height);
    }
    return m_backendData.get();
}

} // namespace eng
