/*
 * Pins how text is cut, converted and looked up. TextUtils::split and getPlistRang turn separated
 * text into numbers, StringUtil::split keeps the pieces as strings, and readStringMapFromString
 * turns quoted pairs into the map that getLocalString searches. The lookup tests write files first
 * and then ask the TextUtils singleton, which keeps loaded files until destoryInstance.
 * LanguageUtils is shared state too, because its language picks the file suffix.
 */
#include "data/TextUtils.h"
#include "DataFixture.h"
#include "data/LanguageUtils.h"
#include "data/StringUtil.h"

#include <set>

namespace {

struct IntSplitCase {
    const char* text;
    std::vector<int32_t> expected;
};

TEST(TextUtilsSplit, PiecesConvertLikeAtoiAndTrailingSeparatorAddsNothing) {
    // An empty piece between or before separators counts as 0, so "1||2" gives 1, 0, 2, but
    // nothing is added after the last separator. As with atoi, reading stops at the first
    // character that is no digit: "12abc" gives 12 and "x" gives 0.
    const IntSplitCase cases[] = {
        {"", {}},
        {"3|5|", {3, 5}},
        {"|5", {0, 5}},
        {"1||2", {1, 0, 2}},
        {"1|2|", {1, 2}},
        {"7", {7}},
        {"12abc|x|-4", {12, 0, -4}},
        {"|", {0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextUtils::split(c.text, "|"), c.expected) << "text \"" << c.text << "\"";
    // An empty separator gives no pieces at all, not the whole text as one.
    EXPECT_TRUE(TextUtils::split("1|2", "").empty());
}

struct PairCase {
    const char* text;
    int32_t first, second;
};

TEST(TextUtilsPair, OnlyPresentPiecesOverwrite) {
    // -1 marks a slot that was not written. "_4" has an empty first piece, which is present and
    // reads 0, while "5_" has no second piece and leaves -1. Pieces after the second are ignored,
    // so "2__8" gives 2 and 0.
    const PairCase cases[] = {
        {"3_9", 3, 9},   {"7", 7, -1},  {"", -1, -1},   {"_4", 0, 4},
        {"1_2_3", 1, 2}, {"5_", 5, -1}, {"2__8", 2, 0},
    };
    for (const auto& c : cases) {
        int32_t out[2] = {-1, -1};
        TextUtils::getPlistRang(c.text, "_", out);
        EXPECT_EQ(out[0], c.first) << "text \"" << c.text << "\"";
        EXPECT_EQ(out[1], c.second) << "text \"" << c.text << "\"";
    }
}

TEST(StringUtilSplit, EveryPieceCountsEmptyOnesIncluded) {
    // Unlike TextUtils::split, a trailing separator yields a last empty piece and empty text
    // yields one empty piece.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"", {""}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<std::string> out;
        StringUtil::split(text, ",", out);
        EXPECT_EQ(out, expected) << "text \"" << text << "\"";
    }
    // The pieces are appended, so a caller that reuses a vector must clear it first.
    std::vector<std::string> out{"kept"};
    StringUtil::split("1|2|", "|", out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "1", "2", ""}));
}

TEST(TextUtilsRandom, InclusiveInEitherOrder) {
    // A fixed seed makes the draws the same on each run. With 400 draws over four values, missing
    // one would be next to impossible.
    srand48(42);
    std::set<int32_t> seen;
    for (int i = 0; i < 400; ++i) {
        const int32_t v = TextUtils::Random(5, 2);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
        seen.insert(v);
    }
    // 2, 3, 4 and 5 must all turn up, so both ends are included even with the larger one given
    // first.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(TextUtils::Random(4, 4), 4);
    // The full 32-bit range must not overflow the span.
    const int32_t wide = TextUtils::Random(INT32_MIN, INT32_MAX);
    (void)wide;
}

TEST(TextUtilsFormat, KeysAndValuesAlternateBetweenQuotes) {
    // The caller owns the returned map, hence the unique_ptr. Only text between quotes matters, so
    // spaces around = and a missing ; do no harm. A repeated key keeps its last value, and a value
    // without a closing quote is dropped with its key.
    std::unique_ptr<TextUtils::TextMap> map(TextUtils::readStringMapFromString(
        "// header text before the first quote\n\"coin\" = \"Coins\";\n\"Confirm\"   =\"OK\" ;\n"
        "\"coin\" = \"Gold\";\n\"spaced\" = \"  two words  \";\n\"empty\" = \"\";\n\"dangling\" = \"cut"));
    EXPECT_EQ(map->at("coin"), "Gold");
    EXPECT_EQ(map->at("Confirm"), "OK");
    EXPECT_EQ(map->at("spaced"), "  two words  ");
    EXPECT_EQ(map->at("empty"), "");
    EXPECT_EQ(map->count("dangling"), 0u);
    EXPECT_EQ(map->size(), 4u);

    // The key "b" has no value after it, so it is left out.
    std::unique_ptr<TextUtils::TextMap> odd(TextUtils::readStringMapFromString("\"a\" = \"1\";\n\"b\""));
    EXPECT_EQ(odd->size(), 1u);
    // Empty text gives an empty map, not a null pointer.
    std::unique_ptr<TextUtils::TextMap> none(TextUtils::readStringMapFromString(""));
    EXPECT_TRUE(none->empty());
}

class TextLookup : public DataFixture {
protected:
    void TearDown() override {
        // Drops the cached files, since the tests here reuse the name configs/lab.property with
        // other contents.
        TextUtils::destoryInstance();
        DataFixture::TearDown();
    }
};

TEST_F(TextLookup, MissingKeyGivesKeyAndMissingFileGivesFileName) {
    write("configs/lab.property", "\"coin\" = \"Coins\";\n\"Confirm\" = \"OK\";\n");
    TextUtils* texts = TextUtils::getInstance();
    EXPECT_EQ(texts->getLocalString("configs/lab.property", "coin", false), "Coins");
    EXPECT_EQ(texts->getLocalString("configs/lab.property", "Confirm", false), "OK");
    EXPECT_EQ(texts->getLocalString("configs/lab.property", "nope", false), "nope");
    EXPECT_EQ(texts->getLocalString("configs/none.property", "coin", false), "configs/none.property");
    EXPECT_TRUE(logged("configs/none.property"));

    // With true as the last argument the language is added to the file name. There is no zh_CN
    // file, so the full name with its suffix comes back.
    LanguageUtils::getInstance()->setLocalLanguage(1);
    EXPECT_EQ(texts->getLocalString("configs/lab.property", "coin", true), "configs/lab.property.zh_CN");
    LanguageUtils::getInstance()->setLocalLanguage(0);
    write("configs/lab.property.en_US", "\"coin\" = \"Coins (en)\";");
    EXPECT_EQ(texts->getLocalString("configs/lab.property", "coin", true), "Coins (en)");
}

TEST_F(TextLookup, LoadedFileIsCachedAndFailedFileIsTriedAgain) {
    TextUtils* texts = TextUtils::getInstance();
    // A failed load must not be remembered: the file written next is found by the same call. Once
    // loaded, the file is not read again, so "Changed" stays unseen.
    EXPECT_EQ(texts->getLocalString("configs/lab.property", "coin", false), "configs/lab.property");
    write("configs/lab.property", "\"coin\" = \"Coins\";");
    EXPECT_EQ(texts->getLocalString("configs/lab.property", "coin", false), "Coins");
    write("configs/lab.property", "\"coin\" = \"Changed\";");
    EXPECT_EQ(texts->getLocalString("configs/lab.property", "coin", false), "Coins");
}

TEST_F(TextLookup, CutOffLastEntryIsLoggedWithTheFileName) {
    write("configs/lab.property", "\"coin\" = \"Coins\";\n\"get\" = \"Ge");
    TextUtils* texts = TextUtils::getInstance();
    // The cut-off entry is dropped whole, so the lookup falls back to the key instead of showing
    // "Ge". Entries before it stay usable.
    EXPECT_EQ(texts->getLocalString("configs/lab.property", "get", false), "get");
    EXPECT_EQ(texts->getLocalString("configs/lab.property", "coin", false), "Coins");
    EXPECT_TRUE(logged("configs/lab.property"));
}

TEST(LanguageUtilsTest, OnlyEnglishIsEnglish) {
    LanguageUtils* lang = LanguageUtils::getInstance();
    // The language belongs to a singleton that other tests use, so it is put back at the end. Code
    // 5 stands for an unknown one and falls to zh_CN like 1.
    const int saved = lang->getLocalLanguage();
    const std::pair<int, const char*> cases[] = {{0, "en_US"}, {1, "zh_CN"}, {5, "zh_CN"}};
    for (const auto& [code, text] : cases) {
        lang->setLocalLanguage(code);
        EXPECT_EQ(lang->getLocalLanguageStr(), text);
    }
    lang->setLocalLanguage(saved);
}

} // namespace
