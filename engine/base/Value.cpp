/*
 * Converts a value to the type the caller asks for by switching on its stored kind. Strings are
 * parsed anew on each call, and kinds with no conversion give zero, false or an empty result.
 * Arrays and dictionaries sit behind shared pointers, so copies of a Value share them until a
 * mutable accessor detaches its own.
 */
#include "engine/base/Value.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {
// Gives the const accessors something to return by reference when the value is of another kind.
const ValueVector& emptyVector() {
    static const ValueVector v;
    return v;
}
const ValueMap& emptyMap() {
    static const ValueMap m;
    return m;
}

// Trailing text is ignored, so "12px" gives 12; text with no leading number gives 0.
double parseNumber(const std::string& s) {
    const char* begin = s.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    return end == begin ? 0.0 : v;
}
} // namespace

Value::Value(ValueVector v) : m_type(Type::Vector), m_vector(std::make_shared<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : m_type(Type::Map), m_map(std::make_shared<ValueMap>(std::move(v))) {}

bool Value::asBool() const {
    switch (m_type) {
    case Type::Boolean:
    case Type::Integer:
        return m_int != 0;
    case Type::Double:
        return m_double != 0.0;
    case Type::String:
        return m_string == "true" || m_string == "YES" || parseNumber(m_string) != 0.0;
    default:
        return false;
    }
}

int64_t Value::asInt64() const {
    switch (m_type) {
    case Type::Boolean:
    case Type::Integer:
        return m_int;
    case Type::Double:
        return std::isfinite(m_double) ? static_cast<int64_t>(m_double) : 0;
    case Type::String: {
        if (m_string == "true")
            return 1;
        const char* begin = m_string.c_str();
        char* end = nullptr;
        const long long v = std::strtoll(begin, &end, 10);
        // Plain integers stay with strtoll, as a double loses digits above 2^53. A '.', 'e' or 'E'
        // after the digits means the number goes on, so "1.5e3" is parsed again as a double and
        // gives 1500, not 1.
        if (end != begin && (*end == '\0' || (*end != '.' && *end != 'e' && *end != 'E')))
            return v;
        const double d = parseNumber(m_string);
        return std::isfinite(d) ? static_cast<int64_t>(d) : 0;
    }
    default:
        return 0;
    }
}

int Value::asInt() const { return static_cast<int>(asInt64()); }

double Value::asDouble() const {
    switch (m_type) {
    case Type::Boolean:
    case Type::Integer:
        return static_cast<double>(m_int);
    case Type::Double:
        return m_double;
    case Type::String:
        return m_string == "true" ? 1.0 : parseNumber(m_string);
    default:
        return 0.0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::string Value::asString() const {
    switch (m_type) {
    case Type::Boolean:
        return m_int ? "true" : "false";
    case Type::Integer:
        return std::to_string(m_int);
    case Type::Double: {
        std::ostringstream out;
        // Seventeen significant digits are enough to read the same double back; 0.1 prints as
        // 0.10000000000000001.
        out.precision(17);
        out << m_double;
        return out.str();
    }
    case Type::String:
        return m_string;
    default:
        return std::string();
    }
}

const ValueVector& Value::asValueVector() const { return m_type == Type::Vector ? *m_vector : emptyVector(); }
const ValueMap& Value::asValueMap() const { return m_type == Type::Map ? *m_map : emptyMap(); }

// Copy on write: a container shared with another Value is duplicated first, so edits stay out of
// that one. Do not keep the reference across a copy of this Value, as the copy would share what is
// written through it.
ValueVector& Value::asValueVector() {
    // Turning a value of another kind into an empty container lets callers fill it in place.
    if (m_type != Type::Vector)
        *this = Value(ValueVector());
    else if (m_vector.use_count() > 1)
        m_vector = std::make_shared<ValueVector>(*m_vector);
    return *m_vector;
}

ValueMap& Value::asValueMap() {
    if (m_type != Type::Map)
        *this = Value(ValueMap());
    else if (m_map.use_count() > 1)
        m_map = std::make_shared<ValueMap>(*m_map);
    return *m_map;
}

} // namespace eng
