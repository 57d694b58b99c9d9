/*
 * Declares a writer that gathers the XML in memory and hands it over as one string from finish, so
 * saving it is up to the caller.
 */
#pragma once
// Streams an XML property list; the caller opens and closes dicts and arrays in order.
#include <sstream>
#include <string>
#include <vector>

namespace artgen {

class PlistWriter {
public:
    PlistWriter();
    void beginDict();
    void endDict();
    void beginArray();
    void endArray();
    void key(const std::string& k);
    void string(const std::string& v);
    void integer(long long v);
    void real(double v);
    void boolean(bool v);
    // Convenience pairs for dictionaries.
    void entry(const std::string& k, const std::string& v) {
        key(k);
        string(v);
    }
    // v must not be null, because it is converted to a std::string.
    void entry(const std::string& k, const char* v) {
        key(k);
        string(v);
    }
    void entryInt(const std::string& k, long long v) {
        key(k);
        integer(v);
    }
    void entryReal(const std::string& k, double v) {
        key(k);
        real(v);
    }
    void entryBool(const std::string& k, bool v) {
        key(k);
        boolean(v);
    }
    std::string finish();

    // These need no writer; pass their results to string or entry. point and rect return plain
    // text, not XML elements.
    static std::string point(double x, double y);
    static std::string rect(double x, double y, double w, double h);
    static std::string escape(const std::string& s);
    static std::string number(double v);

private:
    void indent();
    std::ostringstream m_out;
    // Number of containers now open. It affects only the indentation and is not checked for
    // balance.
    int m_depth = 0;
};

} // namespace artgen
