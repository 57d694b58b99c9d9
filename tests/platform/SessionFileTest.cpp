// The session recording: what is written reads back the same, and a file that was cut short,
// edited or never was a recording is refused with a reason, never replayed half-way.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/SessionFile.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is closed on return, so the bytes are written out before a reader opens the path.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

SessionEvent touch(int phase, float x, float y) {
    SessionEvent e;
    e.kind = SessionEvent::Kind::Touch;
    e.phase = phase;
    e.id = 1;
    e.x = x;
    e.y = y;
    return e;
}

class SessionFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/reefshot_session_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_path = m_dir + "/s.rec";
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    // A session with every kind of line: plain frames, measured steps, input, an odd step.
    void writeSample() {
        SessionHeader h;
        // The largest unsigned 64-bit value; a reader that went through a double or a signed
        // integer would not give it back.
        h.seed = 18446744073709551615ull;
        h.windowWidth = 1024;
        h.windowHeight = 768;
        h.designWidth = 960;
        h.designHeight = 720;
        h.startMillis = 1798186337374;
        h.autoplay = false;
        h.testStore = "ask";
        // The explicit length 6 keeps the bytes behind the NUL: a, NUL, b, a quote, a backslash
        // and a newline. Without it the string would end after the a.
        h.files = {{"msg/msg.json", "{\"coins\":10000}\n"},
                   {"UserDefault.xml", std::string("a\0b\"\\\n", 6)}};
        SessionWriter w;
        std::string error;
        ASSERT_TRUE(w.open(m_path, h, error)) << error;
        // A long run of default frames, there to show that equal frames are grouped and still come
        // back one by one.
        for (int i = 0; i < 5000; ++i)
            w.frame(SessionFrame());
        SessionFrame measured;
        measured.step = SessionFrame::Step::Micros;
        // Includes a step of 0 and one of a quarter second beside two ordinary ones, so neither
        // may be dropped or clamped.
        for (int64_t us : {16712, 16650, 0, 250000}) {
            measured.micros = us;
            w.frame(measured);
        }
        SessionFrame input;
        // Coordinates that need many digits or an exponent, so rounding in the text would show up
        // as a different float.
        input.events = {touch(0, 420.123456f, 1e-7f), touch(1, 0.1f, 639.99994f)};
        SessionEvent key;
        key.kind = SessionEvent::Kind::Key;
        key.key = 6;
        key.pressed = true;
        input.events.push_back(key);
        SessionEvent answer;
        answer.kind = SessionEvent::Kind::Store;
        answer.text = "approve mall_order1773144017984 \"x\"";
        input.events.push_back(answer);
        w.frame(input);
        SessionFrame odd;
        odd.step = SessionFrame::Step::Exact;
        // In doubles this sum is not equal to 0.3, so the value only survives if it is written
        // with full precision.
        odd.exact = 0.1 + 0.2;
        SessionEvent away;
        away.kind = SessionEvent::Kind::Focus;
        away.background = true;
        odd.events = {away};
        w.frame(odd);
        w.frame(SessionFrame());
        SessionEvent back = away;
        back.background = false;
        // The last event belongs to no frame, so it is handed over at the end and comes back in
        // the session's trailing list.
        w.finish({back}, "93c69cd93165f045");
    }

    std::string m_dir, m_path;
};

} // namespace

TEST_F(SessionFileTest, ReadsBackEveryFrameStepAndEventExactly) {
    writeSample();
    Session s;
    std::string error;
    ASSERT_TRUE(readSession(m_path, s, error)) << error;
    EXPECT_EQ(s.header.seed, 18446744073709551615ull);
    EXPECT_EQ(s.header.windowWidth, 1024);
    EXPECT_EQ(s.header.designHeight, 720.f);
    EXPECT_EQ(s.header.startMillis, 1798186337374);
    // The sample never sets the interval, so this is the header's default after a round trip.
    EXPECT_EQ(s.header.interval, 1.0 / 60.0);
    EXPECT_EQ(s.header.testStore, "ask");
    ASSERT_EQ(s.header.files.size(), 2u);
    EXPECT_EQ(s.header.files[1].second, std::string("a\0b\"\\\n", 6));
    // 5000 plain frames, 4 measured ones, then input, odd and one more plain frame. The measured
    // steps therefore sit at 5000 to 5003, the input at 5004 and the odd step at 5005.
    ASSERT_EQ(s.frames.size(), 5000u + 4 + 3);
    EXPECT_EQ(s.stepOf(s.frames[4999]), 1.0 / 60.0);
    // EXPECT_EQ compares doubles exactly, so the step has to match this product to the last bit,
    // not merely come close.
    EXPECT_EQ(s.stepOf(s.frames[5000]), 16712 * 1e-6);
    EXPECT_EQ(s.stepOf(s.frames[5002]), 0.0);
    const SessionFrame& input = s.frames[5004];
    ASSERT_EQ(input.events.size(), 4u);
    EXPECT_EQ(input.events[0].x, 420.123456f);
    EXPECT_EQ(input.events[0].y, 1e-7f);
    EXPECT_EQ(input.events[1].y, 639.99994f);
    EXPECT_EQ(input.events[1].phase, 1);
    EXPECT_EQ(input.events[2].kind, SessionEvent::Kind::Key);
    EXPECT_TRUE(input.events[2].pressed);
    EXPECT_EQ(input.events[3].kind, SessionEvent::Kind::Store);
    EXPECT_EQ(input.events[3].text, "approve mall_order1773144017984 \"x\"");
    EXPECT_EQ(s.stepOf(s.frames[5005]), 0.1 + 0.2);
    EXPECT_TRUE(s.frames[5005].events[0].background);
    ASSERT_EQ(s.trailing.size(), 1u);
    EXPECT_FALSE(s.trailing[0].background);
    EXPECT_EQ(s.stateHash, "93c69cd93165f045");
    EXPECT_LT(readAll(m_path).size(), 800u) << "quiet frames are grouped";
}

TEST_F(SessionFileTest, RefusesFilesCutShortEditedOrForeign) {
    // Each case turns the bytes of a good recording into bad ones and names a piece of the reason
    // expected. Changes that ignore their argument supply a wholly different file.
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> change;
        const char* reason;
    };
    // The search starts before the final newline and so finds the one that ends the previous line:
    // "a\nb\n" has size 4, the search from 2 finds index 1, and "a\n" remains.
    auto withoutLastLine = [](const std::string& t) { return t.substr(0, t.rfind('\n', t.size() - 2) + 1); };
    const Case cases[] = {
        {"no end line", withoutLastLine, "cut short"},
        {"cut inside a line", [](const std::string& t) { return t.substr(0, t.size() - 7); }, "cut short"},
        {"a step edited",
         [](const std::string& t) {
             std::string e = t;
             // The edited number keeps its length and is still a valid step, so only a check over
             // the content can notice it. If the text were not found, replace would throw, so a
             // case cannot run on unedited bytes unnoticed.
             e.replace(e.find("16650"), 5, "16651");
             return e;
         },
         "changed"},
        {"a frame dropped",
         [](const std::string& t) {
             std::string e = t;
             e.replace(e.find("\"n\":1400"), 8, "\"n\":1399");
             return e;
         },
         "changed"},
        {"the player record edited",
         [](const std::string& t) {
             std::string e = t;
             // Hits the coins inside the embedded msg.json, showing that the stored files are
             // covered by the check as well as the frames.
             e.replace(e.find("10000"), 5, "99999");
             return e;
         },
         "changed"},
        {"another JSON file", [](const std::string&) { return std::string("{\"coins\":5}\n"); },
         "not a reefshot"},
        {"not JSON", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n"); }, "not a reefshot"},
        {"empty", [](const std::string&) { return std::string(); }, "empty"},
        {"a newer format",
         [](const std::string& t) {
             std::string e = t;
             // The other bytes stay as they were, yet the reason must be the format number and not
             // a general complaint about changed content.
             e.replace(e.find("\"reefshot_session\":1"), 20, "\"reefshot_session\":2");
             return e;
         },
         "format 2"},
        {"text after the end", [](const std::string& t) { return t + "{\"n\":1}\n"; }, "after the end"},
        {"a garbled line",
         [](const std::string& t) {
             std::string e = t;
             // Leaves a line that opens two objects and closes one, so the error has to point at
             // that line.
             e.insert(e.find("{\"us\":["), "{\"n\":");
             return e;
         },
         "line 4: not a JSON"},
    };
    writeSample();
    const std::string good = readAll(m_path);
    for (const Case& c : cases) {
        writeAll(m_path, c.change(good));
        // A new session and error text per case, so nothing read or reported earlier can satisfy
        // the checks.
        Session s;
        std::string error;
        EXPECT_FALSE(readSession(m_path, s, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    Session s;
    std::string error;
    EXPECT_FALSE(readSession(m_dir + "/missing.rec", s, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}
