#include "engine/io/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/io/DurableFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WriterThread.h"
#include "engine/runtime/Clock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>
#include <unistd.h>

namespace eng {

namespace {
UserDefault* s_userDefault = nullptr;

// Accepts only text that is a number to its end: "12" passes, while "12x" and the empty string
// fail. errno is cleared first because strtoll sets it on overflow but never resets it.
bool parseLong(const std::string& s, long long& out) {
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(begin, &end, 10);
    return end != begin && *end == '\0' && errno == 0;
}

bool parseDouble(const std::string& s, double& out) {
    const char* begin = s.c_str();
    char* end = nullptr;
    out = std::strtod(begin, &end);
    // Overflowing text such as "1e999" becomes infinity in strtod, so the finite check turns it
    // away along with "inf" and "nan".
    return end != begin && *end == '\0' && std::isfinite(out);
}

// A clock switched between real and simulated time may run backwards: that counts as due.
bool windowPassed(double lastWrite) {
    // Before any write the last time is -1e300, so the first flush is due immediately.
    const double elapsed = Clock::monotonicSeconds() - lastWrite;
    return elapsed >= UserDefault::kMinWriteInterval || elapsed < 0.0;
}

// As a stream with precision 17 writes it, without the stream: the volume is set on every shot.
std::string_view formatDouble(double v, char (&buf)[32]) {
    const int n = std::snprintf(buf, sizeof buf, "%.17g", v);
    return std::string_view(buf, n > 0 ? static_cast<size_t>(std::min(n, 31)) : 0);
}
} // namespace

UserDefault* UserDefault::getInstance() {
    if (!s_userDefault)
        s_userDefault = new UserDefault();
    return s_userDefault;
}

void UserDefault::destroyInstance() {
    if (s_userDefault && s_userDefault->m_pending)
        s_userDefault->write();
    // The writer finishes what it was handed before the store goes.
    delete s_userDefault;
    s_userDefault = nullptr;
}

UserDefault::UserDefault() {
    m_path = FileUtils::getInstance()->getWritablePath() + "UserDefault.xml";
    m_writer = std::make_unique<WriterThread>(
        [this](const std::string& text) { m_lastFailed = !writeFileDurably(m_path, text); });
    load();
}

UserDefault::~UserDefault() { m_writer.reset(); }

void UserDefault::load() {
    std::string data;
    const KeptFileRead read = readKeptFile(m_path, kLargestFile, data);
    if (read == KeptFileRead::Missing)
        return; // first start
    const char* damage = nullptr;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed;
    if (read != KeptFileRead::Ok) {
        damage = describe(read);
    } else {
        parsed = doc.load_buffer(data.data(), data.size());
        if (!parsed)
            damage = parsed.description();
        else if (!doc.child("settings"))
            damage = "no settings element";
    }
    pugi::xml_node root = doc.child("settings");
    if (damage) {
        // Kept for a look instead of being overwritten by the next flush, under a name of its own.
        std::string keptAs;
        const bool kept = keepDamaged(m_path, keptAs);
        if (kept && read == KeptFileRead::Ok)
            ::unlink(m_path.c_str()); // the copy keeps the bytes; the settings start afresh
        logWarning("engine", "settings file %s is damaged (%s); %s; starting with defaults", m_path.c_str(),
                   damage, kept ? ("kept as " + keptAs).c_str() : "no copy could be kept");
        return;
    }
    for (pugi::xml_node e = root.child("entry"); e; e = e.next_sibling("entry")) {
        const char* key = e.attribute("key").value();
        if (*key)
            m_values[key] = e.attribute("value").value();
    }
}

const std::string* UserDefault::find(const char* key) const {
    if (!key)
        return nullptr;
    auto it = m_values.find(std::string_view(key));
    return it == m_values.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    const std::string* v = find(key);
    if (!v)
        return defaultValue;
    // Only the exact words written by setBoolForKey count; a stored "1" gives the default.
    if (*v == "true")
        return true;
    if (*v == "false")
        return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    const std::string* v = find(key);
    long long n = 0;
    // The range is checked before narrowing, so a stored 3000000000 gives the default rather than
    // a wrapped number.
    if (!v || !parseLong(*v, n) || n < INT32_MIN || n > INT32_MAX)
        return defaultValue;
    return static_cast<int>(n);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) const {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) const {
    const std::string* v = find(key);
    double d = 0.0;
    if (!v || !parseDouble(*v, d))
        return defaultValue;
    return d;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}

// Setting a value to what it already is changes nothing, so it costs no write later.
void UserDefault::set(const char* key, std::string_view value) {
    if (!key || !*key)
        return;
    auto it = m_values.find(std::string_view(key));
    if (it != m_values.end()) {
        if (it->second == value)
            return;
        it->second.assign(value.data(), value.size());
    } else {
        m_values.emplace(key, std::string(value));
    }
    m_dirty = true;
}

void UserDefault::setBoolForKey(const char* key, bool value) { set(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value) { set(key, std::to_string(value)); }

// Goes through double, which holds every float exactly, so the value read back as a float is the
// same one.
void UserDefault::setFloatForKey(const char* key, float value) { setDoubleForKey(key, value); }

void UserDefault::setDoubleForKey(const char* key, double value) {
    char buf[32];
    set(key, formatDouble(value, buf));
}

bool UserDefault::flush() {
    // A write that failed on the writer thread leaves the values to be written again.
    if (m_lastFailed)
        m_dirty = true;
    if (!m_dirty && !m_pending)
        return true;
    if (!windowPassed(m_lastWrite)) {
        m_pending = true;
        return !m_lastFailed;
    }
    return write();
}

void UserDefault::writePendingIfDue() {
    UserDefault* ud = s_userDefault;
    if (ud && ud->m_pending && windowPassed(ud->m_lastWrite))
        ud->write();
}

bool UserDefault::flushNow() {
    UserDefault* ud = s_userDefault;
    if (!ud)
        return true;
    if (ud->m_lastFailed)
        ud->m_dirty = true;
    if (ud->m_dirty || ud->m_pending)
        ud->write();
    ud->m_writer->flush();
    return !ud->m_lastFailed;
}

bool UserDefault::write() {
    // A failed write is not retried every frame; the next flush (or exit) tries again.
    m_pending = false;
    m_lastWrite = Clock::monotonicSeconds();
    ++m_writes;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("settings");
    for (const auto& [key, value] : m_values) {
        pugi::xml_node e = root.append_child("entry");
        e.append_attribute("key") = key.c_str();
        e.append_attribute("value") = value.c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ");
    // Taken as written: a failure seen by the writer thread marks the values dirty again.
    m_dirty = false;
    m_writer->post(out.str());
    return !m_lastFailed;
}

} // namespace eng
