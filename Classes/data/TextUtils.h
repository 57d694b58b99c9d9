#pragma once
// Shown texts by key from "configs/lab.property"-style files, plus the splitting and random helpers
// the data tables rely on.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class TextUtils {
public:
    using TextMap = std::map<std::string, std::string>;
    using TextCache = std::map<std::string, TextMap*>;

    /// Seeds lrand48 when it creates the instance (the launch seed, else the time).
    static TextUtils* getInstance();
    static void destoryInstance();
    virtual ~TextUtils();

    /// The text for `key` in `file` (with ".en_US"/".zh_CN" appended when `withLanguage`); the key
    /// itself when the file lacks it, the file name tried when the file cannot be read.
    std::string getLocalString(const std::string& file, const std::string& key, bool withLanguage);

    /// A new map (the caller owns it), or null when nothing could be read.
    TextMap* loadFile(const std::string& path);
    TextMap* readStringFileToMap(const std::string& path);
    /// Keys and values alternate between double quotes: "key" = "value"; anything outside is ignored.
    static TextMap* readStringMapFromString(const std::string& text);
    static TextMap* find(const TextCache& cache, const std::string& name);

    /// "1|2|" on "|" gives 1, 2; "|5" gives 0, 5; "" gives nothing. Pieces convert like atoi.
    static std::vector<int32_t> split(const std::string& text, const std::string& separator);
    /// The first two pieces of `text` into out[0] and out[1]; missing pieces leave their slot alone.
    static void getPlistRang(const std::string& text, const std::string& separator, int32_t* out);
    /// Uniform in [min(a,b), max(a,b)].
    static int32_t Random(int32_t a, int32_t b);

private:
    TextUtils() = default;

    static TextUtils* instance_;
    TextCache m_cache;
    std::set<std::string> m_reportedMissing;
};
