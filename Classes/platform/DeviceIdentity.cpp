/*
 * Supplies a 32-digit identifier by reading it from a file, or by drawing 128 random bits and
 * storing them when the file gives no valid one. get() caches the result under a mutex, so the
 * file is consulted once per process and the value stays the same even if it could not be stored.
 */
#include "platform/DeviceIdentity.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WritableFolder.h"

bool DeviceIdentity::isValid(const std::string& id) {
    if (id.size() != 32)
        return false;
    // Unsigned, because the cctype functions are undefined for negative values. Upper-case digits
    // are refused, as "%08x" writes lower case.
    for (unsigned char c : id)
        if (!std::isxdigit(c) || std::isupper(c))
            return false;
    return true;
}

std::string DeviceIdentity::loadOrCreate(const std::string& folder) {
    const std::string path = folder + kFileName;
    {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id) && isValid(id))
            return id;
        // A missing or empty file fails the stream and passes without this warning.
        if (in)
            eng::logWarning("save", "device: \"%s\" holds no valid identifier; a new one is made",
                            path.c_str());
    }
    std::random_device device;
    std::ostringstream id;
    for (int i = 0; i < 4; ++i) {
        // Eight digits and the terminator. Zero padding keeps the length fixed: 0x2a gives
        // "0000002a", and four parts make 32 digits.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id << part;
    }
    // Written beside and renamed, so a crash never leaves half an identifier.
    const std::string temp = eng::temporaryPathFor(path);
    bool stored = false;
    if (FILE* f = std::fopen(temp.c_str(), "wb")) {
        std::fprintf(f, "%s\n", id.str().c_str());
        // Buffered data may fail to reach the disk as late as fclose(), so its result is checked
        // before the rename replaces the old file.
        stored = std::fclose(f) == 0 && std::rename(temp.c_str(), path.c_str()) == 0;
        if (!stored)
            std::remove(temp.c_str());
    }
    if (!stored)
        eng::logWarning("save", "device: cannot store the identifier in \"%s\"; it lasts for this run only",
                        path.c_str());
    return id.str();
}

std::string DeviceIdentity::get() {
    static std::mutex mutex;
    static std::string id;
    std::lock_guard<std::mutex> lock(mutex);
    if (id.empty())
        id = loadOrCreate(eng::FileUtils::getInstance()->getWritablePath());
    return id;
}
