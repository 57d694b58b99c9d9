/*
 * Reads the length of a character from the top bits of its first byte and gathers six more bits
 * from each byte that follows; encoding splits the code point the same way, choosing the length by
 * its size.
 */
#pragma once
// UTF-8 to code points and back; a malformed byte becomes U+FFFD instead of stopping the text.
#include <string>

namespace eng {

/// The code point starting at byte `i`, and `i` moved past it (one byte for a malformed one).
inline char32_t nextCodePoint(const std::string& s, size_t& i) {
    // `i` must be below s.size(), as the loop in decodeUtf8() ensures.
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) {
        cp = c;
        extra = 0;
    } else if ((c >> 5) == 6) {
        cp = c & 0x1f;
        extra = 1;
    } else if ((c >> 4) == 14) {
        cp = c & 0x0f;
        extra = 2;
    } else if ((c >> 3) == 30) {
        cp = c & 0x07;
        extra = 3;
    } else {
        // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a character.
        ++i;
        return 0xFFFD;
    }
    // C3 A9 starts with cp = 3 and becomes (3 << 6) | 0x29 = 0xE9. If a following byte is absent
    // or wrong, only the lead byte is skipped, so C3 41 gives U+FFFD and then "A".
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    }
    i += extra + 1;
    return cp;
}

inline std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size())
        out.push_back(nextCodePoint(s, i));
    return out;
}

inline std::string encodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            // U+20AC becomes E2 82 AC: the top 4 bits, then 6 and 6.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }
    return out;
}

} // namespace eng
