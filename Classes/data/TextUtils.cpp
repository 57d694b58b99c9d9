#include "data/TextUtils.h"

#include "data/LanguageUtils.h"
#include "data/RoundRandom.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cstdlib>
#include <ctime>

TextUtils* TextUtils::instance_ = nullptr;

namespace {

// Like atoi, without its undefined behaviour on out-of-range text.
int32_t toInt(const std::string& piece) {
    return static_cast<int32_t>(std::strtol(piece.c_str(), nullptr, 10));
}

// The piece walk shared by split and getPlistRang: calls `emit` for each piece until it returns false.
template <class Emit> void walkPieces(const std::string& text, const std::string& separator, Emit emit) {
    if (separator.empty())
        return;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t found = text.find(separator, pos);
        if (found == std::string::npos) {
            emit(text.substr(pos));
            return;
        }
        if (!emit(text.substr(pos, found - pos)))
            return;
        pos = found + separator.size();
    }
}

} // namespace

TextUtils* TextUtils::getInstance() {
    if (!instance_) {
        instance_ = new TextUtils();
        // The one seeding rule: the launch seed when given, else the game clock.
        roundrandom::seed();
    }
    return instance_;
}

void TextUtils::destoryInstance() {
    delete instance_;
    instance_ = nullptr;
}

TextUtils::~TextUtils() {
    for (auto& entry : m_cache)
        delete entry.second;
}

std::string TextUtils::getLocalString(const std::string& file, const std::string& key, bool withLanguage) {
    std::string name = file;
    if (withLanguage)
        name += "." + LanguageUtils::getInstance()->getLocalLanguageStr();
    TextMap* map = find(m_cache, name);
    if (!map) {
        map = loadFile(name);
        if (!map) {
            // Tried again on the next lookup (the file may appear), but reported only once.
            if (m_reportedMissing.insert(name).second)
                eng::logWarning("data", "text file %s could not be read; its keys show as the file name",
                                name.c_str());
            return name;
        }
        m_cache[name] = map;
    }
    const auto it = map->find(key);
    return it != map->end() ? it->second : key;
}

TextUtils::TextMap* TextUtils::loadFile(const std::string& path) { return readStringFileToMap(path); }

TextUtils::TextMap* TextUtils::readStringFileToMap(const std::string& path) {
    const std::vector<uint8_t> bytes = eng::FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty())
        return nullptr;
    const std::string text(bytes.begin(), bytes.end());
    TextMap* map = readStringMapFromString(text);
    // A lone trailing quote means the last entry was cut short; keep what came before it.
    size_t quotes = 0;
    for (char c : text)
        quotes += c == '"';
    if (quotes % 4 != 0)
        eng::logWarning("data", "text file %s: the last entry is incomplete and was ignored", path.c_str());
    return map;
}

TextUtils::TextMap* TextUtils::readStringMapFromString(const std::string& text) {
    auto* map = new TextMap();
    // Quote k opens piece k+1: pieces 1, 5, 9, ... are keys and 3, 7, 11, ... their values. Only
    // pieces closed by a quote count, so a cut-off value never becomes a text.
    std::vector<size_t> quotes;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '"')
            quotes.push_back(i);
    for (size_t k = 0; k + 3 < quotes.size(); k += 4) {
        std::string key = text.substr(quotes[k] + 1, quotes[k + 1] - quotes[k] - 1);
        (*map)[std::move(key)] = text.substr(quotes[k + 2] + 1, quotes[k + 3] - quotes[k + 2] - 1);
    }
    return map;
}

TextUtils::TextMap* TextUtils::find(const TextCache& cache, const std::string& name) {
    const auto it = cache.find(name);
    return it != cache.end() ? it->second : nullptr;
}

std::vector<int32_t> TextUtils::split(const std::string& text, const std::string& separator) {
    std::vector<int32_t> out;
    walkPieces(text, separator, [&](const std::string& piece) {
        out.push_back(toInt(piece));
        return true;
    });
    return out;
}

void TextUtils::getPlistRang(const std::string& text, const std::string& separator, int32_t* out) {
    int stored = 0;
    walkPieces(text, separator, [&](const std::string& piece) {
        out[stored++] = toInt(piece);
        return stored < 2;
    });
}

int32_t TextUtils::Random(int32_t a, int32_t b) {
    if (a == b)
        return a;
    const int64_t lo = a < b ? a : b;
    const int64_t hi = a < b ? b : a;
    return static_cast<int32_t>(lo + lrand48() % (hi - lo + 1));
}
