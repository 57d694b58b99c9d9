#pragma once
// The dictionary reader: XML property lists (dict, array, string, integer, real, true, false, date
// and data read as strings) into Values. A file that is missing or malformed gives an empty map and
// one log line naming it.
#include "engine/base/Value.h"

#include <string>

namespace eng {

class PlistReader {
public:
    /// Reads through FileUtils (so the resource package answers first).
    static ValueMap readFile(const std::string& name);
    static ValueMap readBuffer(const char* data, size_t size, const std::string& nameForLog);
    /// Parses the engine's point, size and rect notation: "{x,y}", "{w,h}", "{{x,y},{w,h}}".
    static bool parsePoint(const std::string& text, float& x, float& y);
    static bool parseRect(const std::string& text, float& x, float& y, float& w, float& h);
};

} // namespace eng
