/*
 * Keeps one random identifier per writable folder and returns the same one for the life of the
 * process. get() caches what loadOrCreate() returns; that function accepts the stored first line
 * if isValid() agrees, and otherwise makes and stores a new identifier. A failed write is only
 * logged, and the caller still gets the identifier.
 */
#include "platform/DeviceIdentity.h"

#include <cctype>
#include <cstdio>
#include <mutex>
#include <random>
#include <sstream>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/io/DurableFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WritableFolder.h"
#include "engine/io/WriterThread.h"

bool DeviceIdentity::isValid(const std::string& id) {
    if (id.size() != 32)
        return false;
    // Unsigned, because isxdigit is undefined for negative values. Capitals are refused, as %08x
    // below writes lower case only.
    for (unsigned char c : id)
        if (!std::isxdigit(c) || std::isupper(c))
            return false;
    return true;
}

std::string DeviceIdentity::loadOrCreate(const std::string& folder) {
    const std::string path = folder + kFileName;
    std::string text;
    const eng::KeptFileRead read = eng::readKeptFile(path, 4096, text);
    if (read == eng::KeptFileRead::Ok) {
        // Without a newline find() gives npos and the whole text is taken; a line ending in "\r"
        // has 33 characters and is refused.
        const std::string id = text.substr(0, text.find('\n'));
        if (isValid(id))
            return id;
    }
    if (read != eng::KeptFileRead::Missing) {
        std::string keptAs;
        const bool kept = eng::keepDamaged(path, keptAs);
        if (kept && read == eng::KeptFileRead::Ok)
            ::unlink(path.c_str());
        eng::logWarning("save", "device: \"%s\" holds no valid identifier (it %s); %s; a new one is made",
                        path.c_str(),
                        read == eng::KeptFileRead::Ok ? "holds something else" : eng::describe(read),
                        kept ? ("kept as " + keptAs).c_str() : "no copy could be kept");
    }
    std::random_device device;
    std::ostringstream id;
    for (int i = 0; i < 4; ++i) {
        // Eight digits and the terminator. Zero padding keeps the length fixed: 0x2a becomes
        // "0000002a", so four parts make 32.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id << part;
    }
    // Asked for first in play (analytics): the flush to disk happens on a writer thread, never in a frame.
    eng::WriterThread writer([&path](const std::string& text) {
        if (!eng::writeFileDurably(path, text))
            eng::logWarning("save",
                            "device: cannot store the identifier in \"%s\"; it lasts for this run only",
                            path.c_str());
    });
    writer.post(id.str() + "\n");
    // The writer's function refers to the local path, so the write must be over before this
    // returns.
    writer.flush();
    return id.str();
}

std::string DeviceIdentity::get() {
    static std::mutex mutex;
    static std::string id;
    std::lock_guard<std::mutex> lock(mutex);
    // Loading under the lock keeps two first callers from making different identifiers.
    if (id.empty())
        id = loadOrCreate(eng::FileUtils::getInstance()->getWritablePath());
    return id;
}
