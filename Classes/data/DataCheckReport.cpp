/*
 * Turns the findings of the data check into log lines and a running count. problem() logs a
 * warning; refuse() logs an error and also keeps the file to blame. The clamp() overloads share
 * one template, which reports through problem() when it has to move a value.
 */
#include "data/DataCheckReport.h"

#include "engine/base/Log.h"

#include <cstdint>
#include <cstdio>

namespace {

// File "a", an empty record, field "speed" and what "missing" give "data check: a: speed:
// missing".
std::string line(const std::string& file, const std::string& record, const std::string& field,
                 const std::string& what) {
    std::string out = "data check: " + file;
    for (const std::string* part : {&record, &field, &what})
        if (!part->empty())
            out += ": " + *part;
    return out;
}

// Nine significant digits tell any two floats apart; longer integers are rounded, so 1234567890
// prints as 1.23456789e+09.
std::string number(double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

template <class T>
bool clampAny(DataCheckReport& report, const std::string& file, const std::string& record,
              const std::string& field, T& value, T lo, T hi) {
    // NaN fails this test and the value > hi below, which is how it ends up at lo. With limits 0
    // to 1, 1.5 becomes 1.
    if (value >= lo && value <= hi)
        return false;
    const T was = value;
    value = value > hi ? hi : lo;
    report.problem(file, record, field,
                   number(static_cast<double>(was)) + " is outside " + number(static_cast<double>(lo)) +
                       " to " + number(static_cast<double>(hi)) + ", clamped to " +
                       number(static_cast<double>(value)));
    return true;
}

} // namespace

void DataCheckReport::problem(const std::string& file, const std::string& record, const std::string& field,
                              const std::string& what) {
    ++m_problems;
    eng::logWarning("data", "%s", line(file, record, field, what).c_str());
}

void DataCheckReport::refuse(const std::string& file, const std::string& record, const std::string& field,
                             const std::string& what) {
    ++m_problems;
    eng::logError("data", "%s (the round cannot start)", line(file, record, field, what).c_str());
    // refused() tests this string for being non-empty, so a missing file name is stored as "?".
    // Later refusals are still logged and counted.
    if (m_refusedFile.empty())
        m_refusedFile = file.empty() ? "?" : file;
}

bool DataCheckReport::clamp(const std::string& file, const std::string& record, const std::string& field,
                            float& value, float lo, float hi) {
    return clampAny(*this, file, record, field, value, lo, hi);
}

bool DataCheckReport::clamp(const std::string& file, const std::string& record, const std::string& field,
                            double& value, double lo, double hi) {
    return clampAny(*this, file, record, field, value, lo, hi);
}

bool DataCheckReport::clamp(const std::string& file, const std::string& record, const std::string& field,
                            int32_t& value, int32_t lo, int32_t hi) {
    return clampAny(*this, file, record, field, value, lo, hi);
}

bool DataCheckReport::clamp(const std::string& file, const std::string& record, const std::string& field,
                            int64_t& value, int64_t lo, int64_t hi) {
    return clampAny(*this, file, record, field, value, lo, hi);
}
