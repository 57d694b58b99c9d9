/*
 * Builds property list XML as text in one stream, from the header written by the constructor to
 * the closing tag added by finish. Values are written in call order with no check of the
 * structure, so a key must come right before its value and containers must be closed in reverse
 * order. The static helpers format numbers, points and rectangles as text for string values.
 */
#include "PlistWriter.h"

#include <cmath>
#include <cstdio>

namespace artgen {

PlistWriter::PlistWriter() {
    m_out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
          << "<plist version=\"1.0\">\n";
}

void PlistWriter::indent() {
    for (int i = 0; i < m_depth; ++i)
        m_out << "    ";
}

void PlistWriter::beginDict() {
    indent();
    m_out << "<dict>\n";
    ++m_depth;
}
void PlistWriter::endDict() {
    // The depth drops before indenting, so the closing tag lines up with its opening tag.
    --m_depth;
    indent();
    m_out << "</dict>\n";
}
void PlistWriter::beginArray() {
    indent();
    m_out << "<array>\n";
    ++m_depth;
}
void PlistWriter::endArray() {
    --m_depth;
    indent();
    m_out << "</array>\n";
}
void PlistWriter::key(const std::string& k) {
    indent();
    m_out << "<key>" << escape(k) << "</key>\n";
}
void PlistWriter::string(const std::string& v) {
    indent();
    m_out << "<string>" << escape(v) << "</string>\n";
}
void PlistWriter::integer(long long v) {
    indent();
    m_out << "<integer>" << v << "</integer>\n";
}
void PlistWriter::real(double v) {
    indent();
    m_out << "<real>" << number(v) << "</real>\n";
}
void PlistWriter::boolean(bool v) {
    indent();
    m_out << (v ? "<true/>\n" : "<false/>\n");
}

// Closes only the plist element, so dicts and arrays must be closed already. Call it once, as each
// call appends the closing tag.
std::string PlistWriter::finish() {
    m_out << "</plist>\n";
    return m_out.str();
}

std::string PlistWriter::number(double v) {
    // Short, locale-free and stable: integers print without a fraction.
    if (std::fabs(v - std::round(v)) < 1e-9)
        return std::to_string((long long)std::llround(v));
    // Four decimals, then trailing zeros go: 2.5 becomes 2.5000 and ends as 2.5.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A tiny negative such as -0.00001 prints as -0.0000 and is stripped to -0.
    if (s == "-0")
        s = "0";
    return s;
}

std::string PlistWriter::point(double x, double y) { return "{" + number(x) + "," + number(y) + "}"; }

// Nests two points: (0, 0, 32, 16) gives {{0,0},{32,16}}.
std::string PlistWriter::rect(double x, double y, double w, double h) {
    return "{" + point(x, y) + "," + point(w, h) + "}";
}

// Covers element text, the one place it is used; quotes pass unchanged, so the result doesn't suit
// attribute values.
std::string PlistWriter::escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace artgen
