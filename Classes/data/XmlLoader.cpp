/*
 * Loads XML into a pugixml document, from a file or from memory, and reads float attributes out of
 * it. The file route fetches the bytes and hands them to the memory route, so parsing and its
 * logging happen in one place. attributeFloat stands apart from loading: it tries a short decimal
 * parser first and leaves whatever that declines to pugixml.
 */
#include "data/XmlLoader.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cstdint>
#include <vector>

namespace {

// Makes up the result pugixml would give for an absent file, so callers have one status to test.
// An empty file ends here as well.
pugi::xml_parse_result missingFile(const std::string& path) {
    pugi::xml_parse_result missing;
    missing.status = pugi::status_file_not_found;
    eng::logWarning("data", "xml %s is missing or empty", path.c_str());
    return missing;
}

pugi::xml_parse_result logged(const pugi::xml_parse_result& result, const std::string& name) {
    if (result.status != pugi::status_ok)
        eng::logWarning("data", "xml %s could not be parsed: %s at offset %lld", name.c_str(),
                        result.description(), static_cast<long long>(result.offset));
    return result;
}

} // namespace

pugi::xml_parse_result loadXmlByFileName(pugi::xml_document& document, const std::string& path) {
    // Needed although loadXmlFromBuffer resets too: the early return below never gets there, and
    // the document would keep its old content.
    document.reset();
    const std::vector<uint8_t> bytes = eng::FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty())
        return missingFile(path);
    return loadXmlFromBuffer(document, bytes.data(), bytes.size(), path);
}

pugi::xml_parse_result loadXmlFromBuffer(pugi::xml_document& document, const void* data, size_t size,
                                         const std::string& nameForLog) {
    document.reset();
    // load_buffer parses a private copy, so the caller's bytes may be freed once this returns.
    return logged(document.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto), nameForLog);
}

namespace {

// Plain decimals ("-12", "250.75") with at most 15 significant digits and 22 decimals: the digits
// and the power of ten are both exact doubles, so one division is the correctly rounded value that
// strtod would give.
bool parseSimpleDecimal(const char* text, double& out) {
    static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = *text == '-';
    const char* p = text + negative;
    uint64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++digits > 15)
                return false;
            // "250.75" ends as mantissa 25075 with 2 decimals, and 25075 / 100 gives 250.75.
            // Leading zeros count as digits too.
            mantissa = mantissa * 10 + uint64_t(*p - '0');
            decimals += point;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Refuses text with anything left over ("12 ", "1e3") or without a digit ("", "-", "."), while
    // "5." and ".5" pass.
    if (*p != '\0' || digits == 0 || decimals > 22)
        return false;
    // Whole numbers (most points) need no division.
    const double value =
        decimals ? static_cast<double>(mantissa) / kPow10[decimals] : static_cast<double>(mantissa);
    // The sign is applied to the double, not the integer, so "-0" gives -0.0 as strtod does.
    out = negative ? -value : value;
    return true;
}

} // namespace

float attributeFloat(const pugi::xml_attribute& attribute) {
    // An absent attribute yields an empty string, which the parser declines, so as_float supplies
    // its default of 0.
    const char* text = attribute.value();
    double value = 0.0;
    if (parseSimpleDecimal(text, value))
        return static_cast<float>(value);
    // Anything else (spaces, "+", exponents, hex, junk, empty) the library's own way.
    return attribute.as_float();
}
