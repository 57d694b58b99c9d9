#pragma once
// The game's resource package, "brinka_pack". Once installed, every resource read asks it first
// and falls back to the plain files when it lacks the path.
#include "data/ZpackReader.h"

#include <memory>
#include <string>

namespace eng {
class FileSource;
}

class ZpackUtil {
public:
    /// Opens the package on the first call; null (and a log line) when there is none or it is invalid.
    static ZpackUtil* getInstance();
    static void closeInstance();
    /// Where init() looks; the default is "brinka_pack" in the resource root.
    static void setPackPath(const std::string& path);
    static std::string getPackPath();
    /// Opens the package at `path` if a file is there and puts it in front of the plain files.
    /// False (loose files only) when there is no package or it is damaged; false with the package in
    /// use kept when `path` is not a regular file (a pipe, a device, a folder).
    static bool installIfPresent(const std::string& path);
    /// Where the build puts the package: "brinka_pack" beside the resource folder
    /// (build/Resources -> build/brinka_pack). The desktop start-up installs it from there.
    static std::string packPathBeside(const std::string& resourceRoot);
    /// Logs every existence test and read the package answers (also REEFSHOT_ZPACK_TRACE=1).
    static void setTrace(bool on);

    virtual ~ZpackUtil();

    bool init();
    /// A live entry for the relative path; with no package open it retries opening and says false.
    bool hasFile(const std::string& path);
    /// The file's bytes plus a terminating 0 (free() them), or null with size 0. `read` tells how
    /// many bytes really came out; less than `size` means the content is damaged.
    unsigned char* getFileDataByFileName(const std::string& path, size_t& size, size_t& read);
    /// The whole file; false when absent or damaged.
    bool readFile(const std::string& path, std::vector<uint8_t>& out) const;
    /// The first `maxBytes` of the file, inflating only the chunks they lie in. Not checked against
    /// the content hash (that needs the whole file): for headers, whose file is read whole later.
    bool readHead(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) const;
    const std::string& getPackName() const { return m_packName; }
    bool isPackedLoaded() const { return m_pack && m_pack->isOpen(); }

private:
    ZpackUtil() = default;

    std::string m_packName;
    std::unique_ptr<zpack::Reader> m_pack;

    static ZpackUtil* s_instance;
    static std::shared_ptr<eng::FileSource> s_source;
};
