#pragma once
// Saves, pending orders and session recordings are compact rapidjson text. field() writes a key and
// its value in one call; each C++ type keeps its own writer call, so the files stay byte for byte
// what they were.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>

namespace jsonw {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

inline void field(Writer& w, const char* key, int v) {
    w.Key(key);
    w.Int(v);
}
inline void field(Writer& w, const char* key, int64_t v) {
    w.Key(key);
    w.Int64(v);
}
inline void field(Writer& w, const char* key, uint64_t v) {
    w.Key(key);
    w.Uint64(v);
}
inline void field(Writer& w, const char* key, double v) {
    w.Key(key);
    w.Double(v);
}
inline void field(Writer& w, const char* key, bool v) {
    w.Key(key);
    w.Bool(v);
}
/// Up to the first NUL, as a C string.
inline void field(Writer& w, const char* key, const char* v) {
    w.Key(key);
    w.String(v);
}
/// Every byte of the string, NULs included.
inline void field(Writer& w, const char* key, const std::string& v) {
    w.Key(key);
    w.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
}

} // namespace jsonw
