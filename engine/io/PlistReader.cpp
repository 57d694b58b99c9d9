/*
 * Turns an XML property list into a tree of Values by recursive descent. The text is parsed by
 * pugixml, the root dictionary is located, and dictionaries and values then call each other down
 * the tree, passing a depth and an error string along. The first error unwinds the whole descent,
 * and only the outermost reader logs it, with the name of the list. Compact point and rect strings
 * are handled apart from the XML, by a small number scanner.
 */
#include "engine/io/PlistReader.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace eng {

namespace {
// Depth guard: a hostile file of nested arrays must not exhaust the stack.
constexpr int kMaxDepth = 64;

// Declared ahead because dictionaries and values call each other.
bool parseValue(const pugi::xml_node& node, Value& out, int depth, std::string& error);

// Expects strict pairs of a key element followed by one value element, with `haveKey` telling
// which of the two is due. On failure `out` may already hold earlier pairs, so callers must
// discard it. An empty dictionary is valid.
bool parseDict(const pugi::xml_node& node, ValueMap& out, int depth, std::string& error) {
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Comments and text between elements are skipped, so they cannot upset the pairing.
        if (child.type() != pugi::node_element)
            continue;
        if (std::strcmp(child.name(), "key") == 0) {
            if (haveKey) {
                error = "key \"" + key + "\" has no value";
                return false;
            }
            key = child.text().get();
            haveKey = true;
            continue;
        }
        if (!haveKey) {
            error = std::string("<") + child.name() + "> without a key";
            return false;
        }
        Value v;
        if (!parseValue(child, v, depth + 1, error))
            return false;
        // Assignment rather than insertion: when a key appears twice, the later value wins.
        out[key] = std::move(v);
        haveKey = false;
    }
    // Catches a key that is the last element, which the check inside the loop cannot see.
    if (haveKey) {
        error = "key \"" + key + "\" has no value";
        return false;
    }
    return true;
}

bool parseValue(const pugi::xml_node& node, Value& out, int depth, std::string& error) {
    // The root dictionary is depth 0 and its values are depth 1, so a value at depth 64 is read
    // and one at 65 fails the whole list. Both dictionaries and arrays add one per level.
    if (depth > kMaxDepth) {
        error = "nested too deeply";
        return false;
    }
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        if (!parseDict(node, map, depth, error))
            return false;
        out = Value(std::move(map));
    } else if (std::strcmp(name, "array") == 0) {
        ValueVector vec;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            Value v;
            if (!parseValue(child, v, depth + 1, error))
                return false;
            vec.push_back(std::move(v));
        }
        out = Value(std::move(vec));
    } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
               std::strcmp(name, "data") == 0) {
        // The text is kept as written: dates are not interpreted and data is not decoded from its
        // base64 form.
        out = Value(std::string(node.text().get()));
    } else if (std::strcmp(name, "integer") == 0) {
        const char* text = node.text().get();
        char* end = nullptr;
        const long long v = std::strtoll(text, &end, 10);
        // strtoll leaves `end` at the start when it finds no digits, which catches empty and
        // non-numeric text. Only the leading number is needed, so "12 " reads as 12.
        if (end == text) {
            error = std::string("integer \"") + text + "\" is not a number";
            return false;
        }
        out = Value(static_cast<int64_t>(v));
    } else if (std::strcmp(name, "real") == 0) {
        const char* text = node.text().get();
        char* end = nullptr;
        const double v = std::strtod(text, &end);
        if (end == text) {
            error = std::string("real \"") + text + "\" is not a number";
            return false;
        }
        out = Value(v);
    } else if (std::strcmp(name, "true") == 0) {
        out = Value(true);
    } else if (std::strcmp(name, "false") == 0) {
        out = Value(false);
    } else {
        error = std::string("unknown element <") + name + ">";
        return false;
    }
    return true;
}

// Splits "{a,b}" (or nested braces) into the numbers it contains, in order.
bool numbersIn(const std::string& text, float* out, int count) {
    // Braces, commas and blanks are only separators; nesting is not checked. "{{1,2},{3,4}}" with
    // a count of 4 gives 1, 2, 3, 4 and leaves "}}" for the closing loop.
    int found = 0;
    const char* p = text.c_str();
    while (*p && found < count) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // No progress means the text here is not a number; returning also keeps the loop from
        // spinning on the same character.
        if (end == p)
            return false;
        out[found++] = v;
        p = end;
    }
    while (*p == '}' || *p == ' ')
        ++p;
    // Demands the exact count and nothing left over. With a count of 2, "{1}" fails for want of a
    // number, and "{1,2,3}" fails because ",3}" remains.
    return found == count && *p == '\0';
}
} // namespace

// An empty map can mean a missing file, a malformed one or an empty dictionary; only the log tells
// them apart.
ValueMap PlistReader::readFile(const std::string& name) {
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(name)) {
        logWarning("engine", "property list %s not found", name.c_str());
        return ValueMap();
    }
    const std::vector<uint8_t> data = fu->getDataFromFile(name);
    return readBuffer(reinterpret_cast<const char*>(data.data()), data.size(), name);
}

ValueMap PlistReader::readBuffer(const char* data, size_t size, const std::string& nameForLog) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(data, size);
    if (!parsed) {
        logWarning("engine", "property list %s is malformed: %s at offset %ld", nameForLog.c_str(),
                   parsed.description(), static_cast<long>(parsed.offset));
        return ValueMap();
    }
    pugi::xml_node plist = doc.child("plist");
    // The plist wrapper is optional: a bare dict at the top of the document is accepted as well.
    pugi::xml_node root = plist ? plist.child("dict") : doc.child("dict");
    if (!root) {
        logWarning("engine", "property list %s is malformed: no root dictionary", nameForLog.c_str());
        return ValueMap();
    }
    ValueMap out;
    std::string error;
    if (!parseDict(root, out, 0, error)) {
        logWarning("engine", "property list %s is malformed: %s", nameForLog.c_str(), error.c_str());
        // Returns a fresh map instead of `out`, which may be half filled, so callers get the whole
        // list or nothing.
        return ValueMap();
    }
    return out;
}

// Writes `x` and `y` only on success, so defaults the caller put there survive bad text. Sizes use
// the same two-number form.
bool PlistReader::parsePoint(const std::string& text, float& x, float& y) {
    float v[2];
    if (!numbersIn(text, v, 2))
        return false;
    x = v[0];
    y = v[1];
    return true;
}

// Takes four numbers in the order x, y, width, height, and like parsePoint leaves the outputs
// alone on failure.
bool PlistReader::parseRect(const std::string& text, float& x, float& y, float& w, float& h) {
    float v[4];
    if (!numbersIn(text, v, 4))
        return false;
    x = v[0];
    y = v[1];
    w = v[2];
    h = v[3];
    return true;
}

} // namespace eng
