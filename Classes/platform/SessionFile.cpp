/*
 * Writes a play session as one JSON object per line and reads it back for replay. SessionWriter
 * puts a header first, then the frames, then an end line with the frame count, a state hash and a
 * checksum. Frames without input are gathered into runs, so a line may stand for many frames,
 * while a frame with input gets a line of its own. Call open, then frame for each frame, then
 * finish. readSessionText goes through the same lines in the same order, checks each value before
 * using it and stops at the first bad line. Both sides chain the same checksum over every line
 * before the end line.
 */
#include "platform/SessionFile.h"

#include <cerrno>
#include <unistd.h>

#include "data/JsonWriter.h"
#include "engine/base/Log.h"
#include "engine/io/BoundedFile.h"
#include "engine/runtime/Clock.h"

#include <cinttypes>
#include <cmath>

#include <rapidjson/document.h>

namespace {

using jsonw::Writer;

// Steps gathered into one "us" line before it is written out. The reader does not hold a line to
// this number, so it can change without making existing recordings unreadable.
constexpr size_t kMicrosPerLine = 100;
// Shared by both sides: the writer closes a run when it reaches this count and readBodyLine
// refuses a larger one. Lowering it would make recordings with longer runs unreadable.
constexpr int64_t kIntervalRunMax = 3600;
constexpr int64_t kLongestStepMicros = static_cast<int64_t>(eng::Clock::kLongestStep * 1e6);

// The finite test comes first, though the two comparisons would also turn away NaN and infinity.
// Zero is a valid step, and so is the longest step itself.
bool isStep(double seconds) {
    return std::isfinite(seconds) && seconds >= 0 && seconds <= eng::Clock::kLongestStep;
}
// The type is tested before the value because rapidjson's getters assert on a value of another
// type. A step written as 16667 passes, while 16667.0 parses as a double and is refused.
bool isStepMicros(const rapidjson::Value& v) {
    return v.IsInt64() && v.GetInt64() >= 0 && v.GetInt64() <= kLongestStepMicros;
}
// A number (outside texts) unlike any the writer makes: more than 20 significant digits (the largest
// seed has 20), more than 20 zeros before the first other digit, an exponent of more than two
// digits (a float's smallest is e-45), zero with an exponent, or more than 32 characters. Refused before the
// JSON reader sees it, whose full-precision parsing misbehaves on such.
bool hasOutlandishNumber(const std::string& line) {
    constexpr int kMostSignificantDigits = 20, kMostExponentDigits = 2, kLongestNumber = 32;
    bool inText = false, inNumber = false, inExponent = false;
    int significant = 0, mantissaDigits = 0, exponentDigits = 0, length = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Digits inside texts don't count, as a saved file may hold any. Skipping the character
        // after a backslash keeps an escaped quote from ending the text too early.
        if (inText) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
            continue;
        }
        const bool digit = c >= '0' && c <= '9';
        // A number starts at its first digit, so a minus sign before it is not part of the length:
        // -12.5 counts four characters. The counters restart here, which makes every limit apply
        // to one number and not to the line.
        if (digit && !inNumber) {
            inNumber = true;
            inExponent = false;
            significant = mantissaDigits = exponentDigits = length = 0;
        }
        // Reached outside a number or at the character that ends one. An "e" outside a number, as
        // in true, lands here and is not taken for an exponent, and a sign is part of the number
        // only once an exponent has begun.
        if (!inNumber ||
            !(digit || c == '.' || c == 'e' || c == 'E' || ((c == '+' || c == '-') && inExponent))) {
            inNumber = false;
            inText = c == '"';
            continue;
        }
        if (++length > kLongestNumber)
            return true;
        // No digit other than zero so far means zero with an exponent, as in 0e5, and a second "e"
        // in one number is refused as well.
        if (c == 'e' || c == 'E') {
            if (significant == 0 || inExponent)
                return true;
            inExponent = true;
        } else if (digit && inExponent) {
            if (++exponentDigits > kMostExponentDigits)
                return true;
        } else if (digit) {
            // Leading zeros count too: the writer puts an exponent on very small numbers.
            if (++mantissaDigits > kMostSignificantDigits && significant == 0)
                return true;
            // Zeros before the first other digit are not significant, those after it are: 0.00120
            // has three significant digits, 1, 2 and 0.
            if ((significant > 0 || c != '0') && ++significant > kMostSignificantDigits)
                return true;
        }
    }
    return false;
}

// Applied to the doubles as parsed, before readEvent narrows them to float.
bool isTouchPoint(double v) { return std::isfinite(v) && std::fabs(v) <= sessionlimits::kFarthestTouch; }

// FNV-1a: each byte is xored in, then the hash is multiplied by the 64-bit FNV prime. Since the
// running value is passed in and returned, hashing line by line gives the same result as hashing
// all the lines at once.
uint64_t fnv(uint64_t h, const std::string& bytes) {
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// Always 16 lowercase digits, padded with zeros, so that readEndLine can compare checksums as
// text: 255 becomes 00000000000000ff. The buffer holds these and the closing zero byte.
std::string hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// An event is an array whose first item is a letter for its kind, for instance ["k",29,1] for a
// pressed key. readEvent checks the letter together with the exact number of items, so a change to
// either has to be made in both functions.
void writeEvent(Writer& w, const SessionEvent& e) {
    w.StartArray();
    switch (e.kind) {
    case SessionEvent::Kind::Touch:
        w.String("t");
        w.Int(e.phase);
        w.Int(e.id);
        // Shortest text that reads back as the same double, hence the same float.
        w.Double(static_cast<double>(e.x));
        w.Double(static_cast<double>(e.y));
        break;
    case SessionEvent::Kind::Key:
        w.String("k");
        w.Int(e.key);
        w.Int(e.pressed ? 1 : 0);
        break;
    case SessionEvent::Kind::Focus:
        w.String("f");
        w.Int(e.background ? 1 : 0);
        break;
    case SessionEvent::Kind::Store:
    case SessionEvent::Kind::Report:
        w.String(e.kind == SessionEvent::Kind::Store ? "s" : "b");
        w.String(e.text.data(), static_cast<rapidjson::SizeType>(e.text.size()));
        break;
    }
    w.EndArray();
}

void writeEvents(Writer& w, const char* name, const std::vector<SessionEvent>& events) {
    w.Key(name);
    w.StartArray();
    for (const SessionEvent& e : events)
        writeEvent(w, e);
    w.EndArray();
}

// Names to texts as one object; the texts may hold any bytes (a save file), so lengths are explicit.
template <class Pairs> void writeStrings(Writer& w, const char* name, const Pairs& pairs) {
    w.Key(name);
    w.StartObject();
    for (const auto& p : pairs) {
        w.Key(p.first.c_str(), static_cast<rapidjson::SizeType>(p.first.size()));
        w.String(p.second.data(), static_cast<rapidjson::SizeType>(p.second.size()));
    }
    w.EndObject();
}

// A known letter with the wrong number or type of items matches no branch and ends at the last
// return, like an unknown letter. On false the event may be partly filled, as with a touch whose
// phase is outside 0 to 3, so the caller must drop it.
bool readEvent(const rapidjson::Value& v, SessionEvent& e) {
    if (!v.IsArray() || v.Empty() || !v[0].IsString())
        return false;
    const std::string kind = v[0].GetString();
    auto isInt = [&](rapidjson::SizeType i) { return v.Size() > i && v[i].IsInt(); };
    if (kind == "t" && v.Size() == 5 && isInt(1) && isInt(2) && v[3].IsNumber() && v[4].IsNumber()) {
        if (!isTouchPoint(v[3].GetDouble()) || !isTouchPoint(v[4].GetDouble()))
            return false;
        e.kind = SessionEvent::Kind::Touch;
        e.phase = v[1].GetInt();
        e.id = v[2].GetInt();
        e.x = static_cast<float>(v[3].GetDouble());
        e.y = static_cast<float>(v[4].GetDouble());
        return e.phase >= 0 && e.phase <= 3;
    }
    if (kind == "k" && v.Size() == 3 && isInt(1) && isInt(2)) {
        e.kind = SessionEvent::Kind::Key;
        e.key = v[1].GetInt();
        e.pressed = v[2].GetInt() != 0;
        return true;
    }
    if ((kind == "s" || kind == "b") && v.Size() == 2 && v[1].IsString()) {
        e.kind = kind == "s" ? SessionEvent::Kind::Store : SessionEvent::Kind::Report;
        e.text.assign(v[1].GetString(), v[1].GetStringLength());
        return true;
    }
    if (kind == "f" && v.Size() == 2 && isInt(1)) {
        e.kind = SessionEvent::Kind::Focus;
        e.background = v[1].GetInt() != 0;
        return true;
    }
    return false;
}

// Appends to `out`. When an event is bad, those before it stay there, and the caller gives up on
// the whole recording.
bool readEvents(const rapidjson::Value& v, std::vector<SessionEvent>& out) {
    if (!v.IsArray())
        return false;
    for (const auto& item : v.GetArray()) {
        SessionEvent e;
        if (!readEvent(item, e))
            return false;
        out.push_back(e);
    }
    return true;
}

// HasMember comes before the lookup because rapidjson asserts on a missing name. The bounds also
// keep the later casts to int and float within range.
bool readSize(const rapidjson::Value& doc, const char* name, double& w, double& h) {
    if (!doc.HasMember(name) || !doc[name].IsArray() || doc[name].Size() != 2 || !doc[name][0].IsNumber() ||
        !doc[name][1].IsNumber())
        return false;
    w = doc[name][0].GetDouble();
    h = doc[name][1].GetDouble();
    return w >= 1 && h >= 1 && w <= 16384 && h <= 16384; // false for NaN too
}

bool readHeader(const rapidjson::Document& doc, SessionHeader& h, std::string& error) {
    if (!doc.IsObject() || !doc.HasMember("reefshot_session") || !doc["reefshot_session"].IsInt()) {
        error = "not a reefshot session recording";
        return false;
    }
    h.version = doc["reefshot_session"].GetInt();
    // Tested before the other fields, so that a recording of another format is reported as such
    // and not as one with a damaged header.
    if (h.version != SessionHeader::kVersion) {
        error = "recording format " + std::to_string(h.version) + " is not the one this game reads (" +
                std::to_string(SessionHeader::kVersion) + ")";
        return false;
    }
    double ww = 0, wh = 0, dw = 0, dh = 0;
    // The order within each group matters: presence, then type, then value, with && stopping at
    // the first failure. That way no getter is called on a missing field or on one of the wrong
    // type.
    const bool ok =
        doc.HasMember("seed") && doc["seed"].IsUint64() && readSize(doc, "window", ww, wh) &&
        readSize(doc, "design", dw, dh) && doc.HasMember("start_ms") && doc["start_ms"].IsInt64() &&
        doc["start_ms"].GetInt64() >= 0 && doc["start_ms"].GetInt64() <= sessionlimits::kLatestStartMillis &&
        doc.HasMember("interval") && doc["interval"].IsNumber() && doc["interval"].GetDouble() > 0 &&
        doc["interval"].GetDouble() <= sessionlimits::kLongestInterval && doc.HasMember("autoplay") &&
        doc["autoplay"].IsBool() && doc.HasMember("test_store") && doc["test_store"].IsString() &&
        doc.HasMember("env") && doc["env"].IsObject() && doc.HasMember("files") && doc["files"].IsObject();
    if (!ok) {
        error = "the header lacks a field, has one of the wrong kind or one out of bounds";
        return false;
    }
    h.seed = doc["seed"].GetUint64();
    // The cast drops any fraction, so a window width of 1280.7 would be taken as 1280. The design
    // size keeps its fraction.
    h.windowWidth = static_cast<int>(ww);
    h.windowHeight = static_cast<int>(wh);
    h.designWidth = static_cast<float>(dw);
    h.designHeight = static_cast<float>(dh);
    h.startMillis = doc["start_ms"].GetInt64();
    h.interval = doc["interval"].GetDouble();
    h.autoplay = doc["autoplay"].GetBool();
    h.testStore = doc["test_store"].GetString();
    for (const auto& m : doc["env"].GetObject()) {
        if (!m.value.IsString()) {
            error = "the header's environment holds a value that is not text";
            return false;
        }
        h.env.emplace_back(std::string(m.name.GetString(), m.name.GetStringLength()),
                           std::string(m.value.GetString(), m.value.GetStringLength()));
    }
    for (const auto& m : doc["files"].GetObject()) {
        const std::string name(m.name.GetString(), m.name.GetStringLength());
        // Files go back under the replay's own folder only.
        if (!m.value.IsString() || name.empty() || name[0] == '/' || name.find("..") != std::string::npos) {
            error = "the header names a file that cannot be restored: \"" + name + "\"";
            return false;
        }
        h.files.emplace_back(name, std::string(m.value.GetString(), m.value.GetStringLength()));
    }
    return true;
}

} // namespace

// The frame's step in seconds. A frame of the Interval kind carries no number and takes the
// header's interval; one of 16667 microseconds gives 0.016667.
double Session::stepOf(const SessionFrame& frame) const {
    switch (frame.step) {
    case SessionFrame::Step::Interval:
        return header.interval;
    case SessionFrame::Step::Micros:
        return static_cast<double>(frame.micros) * 1e-6;
    case SessionFrame::Step::Exact:
        return frame.exact;
    }
    return header.interval;
}

// Closes a recording that finish never closed. Such a file has no end line, and the reader reports
// it as cut short. finish clears the pointer, so the file is not closed twice.
SessionWriter::~SessionWriter() {
    if (m_file)
        std::fclose(m_file);
}

bool SessionWriter::open(const std::string& path, const SessionHeader& h, std::string& error) {
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        error = "cannot write " + path;
        return false;
    }
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    jsonw::field(w, "reefshot_session", h.version);
    jsonw::field(w, "seed", h.seed);
    w.Key("window");
    w.StartArray();
    w.Int(h.windowWidth);
    w.Int(h.windowHeight);
    w.EndArray();
    w.Key("design");
    w.StartArray();
    w.Double(h.designWidth);
    w.Double(h.designHeight);
    w.EndArray();
    jsonw::field(w, "start_ms", h.startMillis);
    jsonw::field(w, "interval", h.interval);
    jsonw::field(w, "autoplay", h.autoplay);
    jsonw::field(w, "test_store", h.testStore.c_str());
    writeStrings(w, "env", h.env);
    writeStrings(w, "files", h.files);
    w.EndObject();
    // The header goes through line() like the frames do, so the checksum covers it and a changed
    // seed or saved file is noticed.
    line(buffer.GetString());
    return true;
}

// The newline is part of the hashed bytes, as it is in readSessionText. A short write is only
// remembered here; it makes finish return false later.
void SessionWriter::line(const std::string& text) {
    if (!m_file)
        return;
    const std::string bytes = text + "\n";
    m_sum = fnv(m_sum, bytes);
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        m_failed = true;
}

// At most one of the two runs holds frames, because frame() extends a run only while the other is
// empty. The order of the two blocks therefore cannot reorder frames. Typical lines are {"n":3}
// and {"us":[16667,16702]}.
void SessionWriter::flushRuns() {
    if (m_intervalRun > 0) {
        line("{\"n\":" + std::to_string(m_intervalRun) + "}");
        m_intervalRun = 0;
    }
    if (!m_microsRun.empty()) {
        std::string text = "{\"us\":[";
        for (size_t i = 0; i < m_microsRun.size(); ++i)
            text += (i ? "," : "") + std::to_string(m_microsRun[i]);
        line(text + "]}");
        m_microsRun.clear();
    }
}

void SessionWriter::frame(const SessionFrame& f) {
    if (!m_file || m_full)
        return;
    if (m_frames >= sessionlimits::kMostFrames) {
        // A longer file could not be read back; what was written stays, ending as cut short.
        m_full = true;
        flushRuns();
        std::fflush(m_file);
        eng::logWarning("record",
                        "record: the session is longer than a recording holds (%lld frames); "
                        "the rest is not recorded",
                        static_cast<long long>(m_frames));
        return;
    }
    // Counts frames still waiting in a run as well; finish writes them out before it puts this
    // number in the end line.
    ++m_frames;
    if (f.events.empty() && f.step == SessionFrame::Step::Interval && m_microsRun.empty()) {
        if (++m_intervalRun >= kIntervalRunMax)
            flushRuns();
        return;
    }
    if (f.events.empty() && f.step == SessionFrame::Step::Micros && m_intervalRun == 0) {
        m_microsRun.push_back(f.micros);
        if (m_microsRun.size() >= kMicrosPerLine)
            flushRuns();
        return;
    }
    // The frame doesn't fit the open run, which must go out first to keep the frames in order.
    // After three interval frames, a frame of 20000 microseconds writes {"n":3} and then starts a
    // run of its own below.
    flushRuns();
    if (f.events.empty() && f.step == SessionFrame::Step::Interval) {
        m_intervalRun = 1;
        return;
    }
    if (f.events.empty() && f.step == SessionFrame::Step::Micros) {
        m_microsRun.push_back(f.micros);
        return;
    }
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    if (f.step == SessionFrame::Step::Micros)
        jsonw::field(w, "us", f.micros);
    else if (f.step == SessionFrame::Step::Exact)
        jsonw::field(w, "x", f.exact);
    // Written even when there are no events, as for a frame with an exact step and no input: the
    // reader knows this kind of line by its "e". With the interval step neither "us" nor "x" is
    // written.
    writeEvents(w, "e", f.events);
    w.EndObject();
    line(buffer.GetString());
    // Input frames are the ones worth keeping should the program die.
    std::fflush(m_file);
}

bool SessionWriter::finish(const std::vector<SessionEvent>& trailing, const std::string& stateHash) {
    if (!m_file)
        return false;
    if (m_full) {
        // The frame bound cut the session short: the file holds no end and replays as cut.
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    // Must come before the checksum is taken, since the lines written here are part of it.
    flushRuns();
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    jsonw::field(w, "end", m_frames);
    jsonw::field(w, "hash", stateHash.c_str());
    writeEvents(w, "trailing", trailing);
    jsonw::field(w, "sum", hex(m_sum).c_str());
    w.EndObject();
    // Not sent through line(): the sum stands inside this line and covers only the lines before
    // it.
    const std::string text = std::string(buffer.GetString()) + "\n";
    bool ok = !m_failed && std::fwrite(text.data(), 1, text.size(), m_file) == text.size();
    // Streamed as it went; made durable once, here. A device or pipe that cannot fsync is fine.
    ok = std::fflush(m_file) == 0 && ok;
    if (ok && ::fsync(fileno(m_file)) != 0 && errno != EINVAL && errno != EROFS)
        ok = false;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    return ok;
}

namespace {

// Fails with what is wrong with line `lineNo`.
bool badLine(int lineNo, const std::string& what, std::string& error) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
}

// The end line: its frame count and checksum must match what came before it.
bool readEndLine(const rapidjson::Document& doc, uint64_t sum, int lineNo, Session& out, std::string& error) {
    if (!doc["end"].IsInt64() || !doc.HasMember("hash") || !doc["hash"].IsString() || !doc.HasMember("sum") ||
        !doc["sum"].IsString() || !doc.HasMember("trailing") || !readEvents(doc["trailing"], out.trailing))
        return badLine(lineNo, "a damaged end line", error);
    // Compared before the frame count, so that an altered file is reported as altered and not as
    // miscounted. `sum` covers every line up to this one.
    if (hex(sum) != doc["sum"].GetString()) {
        error = "the recording was changed after it was written (its checksum does not match)";
        return false;
    }
    if (doc["end"].GetInt64() != static_cast<int64_t>(out.frames.size()))
        return badLine(lineNo,
                       "the end line counts " + std::to_string(doc["end"].GetInt64()) +
                           " frames, the file holds " + std::to_string(out.frames.size()),
                       error);
    out.stateHash = doc["hash"].GetString();
    return true;
}

// A frame with input, and its own step when it had one.
bool readInputFrame(const rapidjson::Document& doc, int lineNo, Session& out, std::string& error) {
    SessionFrame f;
    if (!readEvents(doc["e"], f.events))
        return badLine(lineNo, "a damaged input event", error);
    if (doc.HasMember("us")) {
        if (!isStepMicros(doc["us"]))
            return badLine(lineNo, "a damaged time step", error);
        f.step = SessionFrame::Step::Micros;
        f.micros = doc["us"].GetInt64();
    } else if (doc.HasMember("x")) {
        if (!doc["x"].IsNumber() || !isStep(doc["x"].GetDouble()))
            return badLine(lineNo, "a damaged time step", error);
        f.step = SessionFrame::Step::Exact;
        f.exact = doc["x"].GetDouble();
    }
    out.frames.push_back(std::move(f));
    return true;
}

// A run of frames without input, each with its own step in microseconds.
bool readStepRun(const rapidjson::Document& doc, int lineNo, Session& out, std::string& error) {
    if (!doc["us"].IsArray() || doc["us"].Empty())
        return badLine(lineNo, "damaged time steps", error);
    for (const auto& v : doc["us"].GetArray()) {
        // Checked for each step, before the frame is added, so one long line cannot carry the list
        // past the limit.
        if (static_cast<int64_t>(out.frames.size()) >= sessionlimits::kMostFrames)
            return badLine(lineNo, "more frames than a recording holds", error);
        if (!isStepMicros(v))
            return badLine(lineNo, "a damaged time step", error);
        SessionFrame f;
        f.step = SessionFrame::Step::Micros;
        f.micros = v.GetInt64();
        out.frames.push_back(std::move(f));
    }
    return true;
}

// Any line after the header; sets `ended` on the end line.
bool readBodyLine(const rapidjson::Document& doc, uint64_t sum, int lineNo, Session& out, bool& ended,
                  std::string& error) {
    if (doc.HasMember("end")) {
        ended = true;
        return readEndLine(doc, sum, lineNo, out, error);
    }
    if (doc.HasMember("n")) {
        if (!doc["n"].IsInt64() || doc["n"].GetInt64() <= 0 || doc["n"].GetInt64() > kIntervalRunMax)
            return badLine(lineNo, "a damaged frame count", error);
        if (static_cast<int64_t>(out.frames.size()) + doc["n"].GetInt64() > sessionlimits::kMostFrames)
            return badLine(lineNo, "more frames than a recording holds", error);
        // The new frames are default ones, so this relies on a default SessionFrame having the
        // interval step and no events. The limit is checked before the list grows, and the bound
        // on "n" keeps that sum from overflowing.
        out.frames.resize(out.frames.size() + static_cast<size_t>(doc["n"].GetInt64()));
        return true;
    }
    // "e" has to be tested before "us": a frame with input may hold both, and readStepRun would
    // refuse its single number.
    if (doc.HasMember("e"))
        return readInputFrame(doc, lineNo, out, error);
    if (doc.HasMember("us"))
        return readStepRun(doc, lineNo, out, error);
    return badLine(lineNo, "a line of no known kind", error);
}

} // namespace

bool readSession(const std::string& path, Session& out, std::string& error) {
    eng::BoundedRead limits;
    limits.largest = sessionlimits::kLargestFile;
    std::string text;
    if (!eng::readBoundedFile(path, limits, text, error))
        return false;
    return readSessionText(text, out, error);
}

// On failure `out` keeps what was read up to the bad line, so frames of a recording that was cut
// short are still there, though the result is false.
bool readSessionText(const std::string& text, Session& out, std::string& error) {
    out = Session();
    // Has to equal the value the writer's m_sum starts from, or no checksum would match.
    uint64_t sum = 1469598103934665603ull;
    size_t pos = 0;
    int lineNo = 0;
    bool ended = false;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        // The writer ends every line with a newline, so text without one is a line whose writing
        // was interrupted.
        if (nl == std::string::npos) {
            error = "the recording is cut short (its last line is incomplete)";
            return false;
        }
        const std::string lineText = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (ended)
            return badLine(lineNo, "text after the end line", error);
        if (hasOutlandishNumber(lineText))
            return badLine(lineNo, "a number unlike any a recording holds", error);
        rapidjson::Document doc;
        // Full precision: steps and touch points must read back to the very bits written. Iterative:
        // deep nesting must not take the stack.
        doc.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag>(lineText.c_str(),
                                                                                       lineText.size());
        if (doc.HasParseError() || !doc.IsObject()) {
            if (lineNo == 1) {
                error = "not a reefshot session recording";
                return false;
            }
            return badLine(lineNo, "not a JSON object", error);
        }
        if (lineNo == 1) {
            if (!readHeader(doc, out.header, error))
                return false;
        } else if (!readBodyLine(doc, sum, lineNo, out, ended, error)) {
            return false;
        }
        if (static_cast<int64_t>(out.frames.size()) > sessionlimits::kMostFrames)
            return badLine(lineNo, "more frames than a recording holds", error);
        // Added only after the line was handled, so the end line is compared with the sum of the
        // lines before it and is never part of it. The newline is put back because the split
        // removed it.
        if (!ended)
            sum = fnv(sum, lineText + "\n");
    }
    if (lineNo == 0) {
        error = "the file is empty";
        return false;
    }
    if (!ended) {
        error = "the recording is cut short (it has no end line)";
        return false;
    }
    return true;
}
