/*
 * Makes one package a resource source for the game. Installing a path closes the package in use,
 * opens the new one as the single instance and registers an adapter with eng::FileUtils. The
 * adapter strips an "assets/" prefix and passes each request to the instance, which reads through
 * zpack::Reader. It holds a plain pointer to the instance, so both must be dropped together, as
 * closeInstance does. The package path is kept apart from the instance and is read when the
 * instance is created, so it has to be set before that.
 */
#include "data/ZpackUtil.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

ZpackUtil* ZpackUtil::s_instance = nullptr;
std::shared_ptr<eng::FileSource> ZpackUtil::s_source;

namespace {

std::string g_packPath;
// Larger than any resource the game ships; an entry claiming more is damage, not data.
constexpr uint64_t kMaxResourceBytes = 256ull * 1024 * 1024;
// Every existence test and read would otherwise put a line in the log; on for tracing only
// (REEFSHOT_ZPACK_TRACE, handed in through setTrace).
bool g_trace = false;

// Paths reach the package relative to the resource root; Android-style "assets/" names too.
std::string packRelative(const std::string& path) {
    // Only one leading prefix in this exact case is dropped: "assets/ui/a.png" becomes "ui/a.png".
    static const std::string kAssets = "assets/";
    return path.compare(0, kAssets.size(), kAssets) == 0 ? path.substr(kAssets.size()) : path;
}

class PackageSource : public eng::FileSource {
public:
    explicit PackageSource(ZpackUtil* pack) : m_pack(pack) {}
    bool exists(const std::string& relativePath) const override {
        const std::string rel = packRelative(relativePath);
        if (g_trace)
            eng::logWithLevel(eng::LogLevel::Debug, "zpack",
                              "loaded And Use Zpack for strFilePath.c_str():%s", rel.c_str());
        return m_pack->hasFile(rel);
    }
    bool read(const std::string& relativePath, std::vector<uint8_t>& out) const override {
        const std::string rel = packRelative(relativePath);
        // A name the package does not have fails quietly here; one that is listed but cannot be
        // read back gets the warning below.
        if (!m_pack->hasFile(rel))
            return false;
        if (g_trace)
            eng::logWithLevel(eng::LogLevel::Debug, "zpack", "relativePath :%s", rel.c_str());
        if (m_pack->readFile(rel, out))
            return true;
        out.clear();
        eng::logWarning("data", "zpack: %s is damaged in the package; it gives no data from there",
                        rel.c_str());
        return false;
    }
    bool readHead(const std::string& relativePath, size_t maxBytes,
                  std::vector<uint8_t>& out) const override {
        const std::string rel = packRelative(relativePath);
        return m_pack->readHead(rel, maxBytes, out);
    }

private:
    ZpackUtil* m_pack;
};

} // namespace

ZpackUtil* ZpackUtil::getInstance() {
    // After a failed init the pointer is null again, so the next call tries to open the package
    // afresh.
    if (!s_instance) {
        s_instance = new ZpackUtil();
        if (!s_instance->init()) {
            eng::logError("data", "init ZpackUtil Fail!");
            delete s_instance;
            s_instance = nullptr;
        }
    }
    return s_instance;
}

void ZpackUtil::closeInstance() {
    // The source goes first: its pointer to the instance would dangle once the instance is
    // deleted.
    if (s_source) {
        eng::FileUtils::getInstance()->removeSource(s_source);
        s_source.reset();
    }
    delete s_instance;
    s_instance = nullptr;
}

void ZpackUtil::setTrace(bool on) { g_trace = on; }

std::string ZpackUtil::packPathBeside(const std::string& resourceRoot) {
    // "/data/game/res/" gives "/data/game/brinka_pack", and a bare "res" gives "./brinka_pack".
    std::string root = resourceRoot;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    const size_t slash = root.rfind('/');
    return (slash == std::string::npos ? std::string(".") : root.substr(0, slash)) + "/brinka_pack";
}

void ZpackUtil::setPackPath(const std::string& path) { g_packPath = path; }

std::string ZpackUtil::getPackPath() {
    // A path set by setPackPath wins and outlives closeInstance; otherwise the package is looked
    // for inside the resource root, not beside it.
    if (!g_packPath.empty())
        return g_packPath;
    std::string root = eng::FileUtils::getInstance()->getResourceRoot();
    if (!root.empty() && root.back() != '/')
        root += '/';
    return root + "brinka_pack";
}

bool ZpackUtil::installIfPresent(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Checked before the package in use is closed: a pipe or a device is no package, and would
    // leave the game with none.
    if (!S_ISREG(st.st_mode)) {
        eng::logError("data", "zpack: %s is not a regular file; the package in use stays", path.c_str());
        return false;
    }
    // The order matters: getInstance returns an existing instance as it is, so the old one must go
    // and the path be set before the new one is opened. If that open fails, no package is in use.
    closeInstance();
    setPackPath(path);
    ZpackUtil* pack = getInstance();
    if (!pack)
        return false;
    s_source = std::make_shared<PackageSource>(pack);
    eng::FileUtils::getInstance()->addSource(s_source, true);
    eng::logInfo("data", "zpack: using %s (%zu files)", path.c_str(), pack->m_pack->entries().size());
    return true;
}

ZpackUtil::~ZpackUtil() = default;

bool ZpackUtil::init() {
    m_packName = "brinka_pack";
    auto pack = std::make_unique<zpack::Reader>();
    const std::string path = getPackPath();
    // Opened in a local Reader and moved into m_pack only on success; a failure also drops a
    // Reader held before.
    if (!pack->open(path)) {
        eng::logError("data", "zpack open failed");
        eng::logError("data", "zpack: %s: %s", path.c_str(), pack->error().c_str());
        m_pack.reset();
        return false;
    }
    m_pack = std::move(pack);
    return true;
}

bool ZpackUtil::hasFile(const std::string& path) {
    if (!isPackedLoaded()) {
        init();
        return false;
    }
    return m_pack->hasFile(path);
}

unsigned char* ZpackUtil::getFileDataByFileName(const std::string& path, size_t& size, size_t& read) {
    size = 0;
    read = 0;
    // Read (and checked) first, so the buffer is sized by what was inflated, not by the entry's claim.
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes)) {
        eng::logWarning("data", "zpack open file failed");
        return nullptr;
    }
    // One byte more than the content for a closing zero that size does not count, so an empty file
    // still gives a non-null buffer. It comes from malloc, so the caller must release it with
    // free.
    auto* buffer = static_cast<unsigned char*>(std::malloc(bytes.size() + 1));
    if (!buffer) {
        eng::logWarning("data", "zpack open file failed");
        return nullptr;
    }
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    size = read = bytes.size();
    buffer[size] = 0;
    return buffer;
}

bool ZpackUtil::readFile(const std::string& path, std::vector<uint8_t>& out) const {
    return isPackedLoaded() && m_pack->readFile(path, out, kMaxResourceBytes);
}

bool ZpackUtil::readHead(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) const {
    out.clear();
    const int index = isPackedLoaded() ? m_pack->findEntry(path) : -1;
    std::unique_ptr<zpack::File> file = index >= 0 ? m_pack->openEntry(static_cast<size_t>(index)) : nullptr;
    if (!file)
        return false;
    // A file shorter than maxBytes is returned whole and still counts as success. Only the chunks
    // this range touches are unpacked, and the content hash is not compared, since it covers the
    // whole file.
    out.resize(std::min<size_t>(maxBytes, file->size()));
    out.resize(file->read(out.data(), out.size()));
    return !file->failed();
}
