#pragma once
// A dynamically typed value, as read from property lists: null, bool, int, double, string,
// array or dictionary. Conversions never fail: a value of another kind yields the default.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Boolean, Integer, Double, String, Vector, Map };

    Value() = default;
    explicit Value(bool v) : m_type(Type::Boolean), m_int(v ? 1 : 0) {}
    explicit Value(int v) : m_type(Type::Integer), m_int(v) {}
    explicit Value(int64_t v) : m_type(Type::Integer), m_int(v) {}
    explicit Value(double v) : m_type(Type::Double), m_double(v) {}
    explicit Value(std::string v) : m_type(Type::String), m_string(std::move(v)) {}
    explicit Value(const char* v) : m_type(Type::String), m_string(v) {}
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);

    Type getType() const { return m_type; }

    /// Numbers and numeric strings convert; "true"/"false" convert to bool.
    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    /// Empty containers for a value of another kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

private:
    Type m_type = Type::Null;
    int64_t m_int = 0;
    double m_double = 0.0;
    std::string m_string;
    std::shared_ptr<ValueVector> m_vector;
    std::shared_ptr<ValueMap> m_map;
};

} // namespace eng
