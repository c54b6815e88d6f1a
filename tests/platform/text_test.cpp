/*
 * Tests the platform text helpers: printf-style and fixed-width formatting, bounded copying,
 * lenient number scanning from free text and fixed columns, string comparison and trimming, and
 * Windows-1252 conversion. Most checks run tables of inputs against expected outputs and stream
 * the input text on failure, so a failing row names itself. The locale test changes the
 * process-wide LC_NUMERIC and puts it back before asserting anything.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

namespace {

TEST(Formatting, PrintfFormsAndFixedFields) {
    // "%02d" and "%03d" zero-pad 3 and 7 to "03" and "007", while "%5f" prints six decimals, so
    // "2.500000" runs past its width of 5.
    EXPECT_EQ(platform::format("%s%i  %02d:%03d|%5f", "COM", 12, 3, 7, 2.5), "COM12  03:007|2.500000");
    EXPECT_EQ(platform::format("%s", ""), "");
    // A 300-character result must come back whole, padding included.
    EXPECT_EQ(platform::format("%300s", "x").size(), 300u);

    struct Case {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {2.5, 4, 2, "2.50"},          {-3.14159, 8, 3, "  -3.142"},
        {1234.5678, 7, 2, "1234.57"}, {123456.7, 3, 0, "123457"},  // a longer result widens the field
        {0.996, 0, 2, "1.00"},        {-0.4, 3, 0, " -0"},
    };
    // Rounding can carry into the integer part (0.996 at two decimals gives "1.00"), and a
    // negative value rounded to zero keeps its sign (" -0").
    for (const Case& k : cases)
        EXPECT_EQ(platform::formatFixed(k.value, k.width, k.decimals), k.text) << k.text;

    // padRight fills with spaces up to the width but never cuts a longer string.
    EXPECT_EQ(platform::padRight("Rpm", 6), "Rpm   ");
    EXPECT_EQ(platform::padRight("Longer", 3), "Longer");
}

// Records and configuration files must not pick up a desktop locale's decimal comma.
TEST(Formatting, NumbersIgnoreTheDesktopLocale) {
    // The locale name is copied at once because the pointer setlocale returns may be overwritten
    // by the next setlocale call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "it_IT.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    const std::string text = platform::format("%.2f", 2.5);
    double value = 0;
    const bool scanned = platform::scanDouble("12.75", value);
    // The results are captured first so the original locale is back before any expectation is
    // checked.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "2.50");
    EXPECT_TRUE(scanned);
    EXPECT_EQ(value, 12.75);
}

TEST(Formatting, CopyBoundedNeverWritesPastTheBuffer) {
    char buf[8];
    // Prefilling with 'x' shows which bytes were written: with size 4 only "abc" and the
    // terminator land, and bytes 4 to 7 stay 'x'.
    std::memset(buf, 'x', sizeof buf);
    platform::copyBounded(buf, 4, "abcdef");
    EXPECT_EQ(std::string(buf, sizeof buf), std::string("abc\0xxxx", 8));
    platform::copyBounded(buf, 8, "ab");
    EXPECT_STREQ(buf, "ab");
}

TEST(Scanning, NumbersFromTextAndFixedColumns) {
    struct IntCase {
        const char* text;
        bool ok;
        int value;
    } ints[] = {
        {"  12abc", true, 12}, {"-7", true, -7},           {"+5", true, 5},
        {"\t3", true, 3},      {"abc", false, 99},         {"", false, 99},
        {"   ", false, 99},    {"-", false, 99},           {"+-5", false, 99},
        {"- 5", false, 99},    {"99999999999", false, 99},
    };
    for (const IntCase& k : ints) {
        // out starts at 99 so each failing row also proves the output is left alone; leading
        // blanks and trailing text are accepted, but a sign must be followed directly by a digit,
        // and "99999999999" fails because it does not fit an int.
        int out = 99;
        EXPECT_EQ(platform::scanInt(k.text, out), k.ok) << k.text;
        EXPECT_EQ(out, k.value) << k.text;
    }

    struct DoubleCase {
        const char* text;
        bool ok;
        double value;
    } doubles[] = {
        {" -6.47x", true, -6.47}, {"1e3", true, 1000}, {"+.5", true, 0.5}, {"45.123456 9.1", true, 45.123456},
        {"abc", false, 99},       {"", false, 99},     {"-", false, 99},
    };
    for (const DoubleCase& k : doubles) {
        double out = 99;
        EXPECT_EQ(platform::scanDouble(k.text, out), k.ok) << k.text;
        EXPECT_EQ(out, k.value) << k.text;
    }

    // The record is 20 characters, so start 14 with length 10 gives the 6 blanks at columns 14 to
    // 19.
    const std::string_view record = "Speed  12 Rpm       ";
    EXPECT_EQ(platform::fieldAt(record, 0, 5), "Speed");
    EXPECT_EQ(platform::fieldAt(record, 14, 10), "      ");  // clipped to the record
    EXPECT_EQ(platform::fieldAt(record, 40, 5), "");
    EXPECT_EQ(platform::fieldAt(record, -1, 5), "");
    EXPECT_EQ(platform::fieldAt("COM12", 3, 5), "12");

    int value = 0;
    // Columns 5 to 8 hold "  12"; later failures at blank or out-of-range columns leave value at
    // 12.
    EXPECT_TRUE(platform::scanIntField(record, 5, 4, value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(platform::scanIntField(record, 13, 4, value));  // blanks only
    EXPECT_FALSE(platform::scanIntField(record, 50, 4, value));
    EXPECT_EQ(value, 12);
    double d = 0;
    // Columns 1 to 6 of "x  2.50y" are "  2.50".
    EXPECT_TRUE(platform::scanDoubleField("x  2.50y", 1, 6, d));
    EXPECT_EQ(d, 2.5);
}

// A third argument of true compares case-sensitively; trailing spaces always count.
TEST(Strings, CompareCountsLengthsAndFoldsAsciiCaseOnRequest) {
    EXPECT_EQ(platform::compareStrings("Rpm", "Rpm", true), 0);
    EXPECT_NE(platform::compareStrings("Rpm", "Rpm  ", true), 0);
    EXPECT_NE(platform::compareStrings("Rpm  ", "Rpm", false), 0);
    EXPECT_EQ(platform::compareStrings("", "", true), 0);
    EXPECT_EQ(platform::compareStrings("TEST", "test", false), 0);
    EXPECT_NE(platform::compareStrings("TEST", "test", true), 0);
    // With folding, "a" sorts before "B" even though raw 'a' is the larger byte.
    EXPECT_LT(platform::compareStrings("a", "B", false), 0);
    EXPECT_NE(platform::compareStrings("\xE0", "\xC0", false), 0);  // case folding is ASCII only
    EXPECT_TRUE(platform::equalsNoCase("Speed", "SPEED"));
    EXPECT_FALSE(platform::equalsNoCase("Speed", "Speed "));

    EXPECT_EQ(platform::toUpperAscii("run1.tdf\xE0"), "RUN1.TDF\xE0");
    EXPECT_EQ(platform::trimLeft(" \t x y \r\n"), "x y \r\n");
    EXPECT_EQ(platform::trimRight(" \t x y \r\n"), " \t x y");
    EXPECT_EQ(platform::trimRight("   "), "");
}

TEST(FileText, Windows1252FieldsConvertAtTheirBoundary) {
    struct Case {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"NICOLÒ", "NICOL\xD2"},
        {"€ 5", "\x80 5"},
        {"Œuvre‰", "\x8Cuvre\x89"},
        {"\xC2\x81", "\x81"},  // a byte without a character keeps its code point
        {"", ""},
    };
    // Each row must round-trip both ways; byte 0x81 has no character and maps to U+0081.
    for (const Case& k : cases) {
        std::string bytes = "untouched";
        EXPECT_TRUE(platform::toWindows1252(k.utf8, bytes)) << k.utf8;
        EXPECT_EQ(bytes, k.bytes) << k.utf8;
        EXPECT_EQ(platform::fromWindows1252(k.bytes), k.utf8) << k.utf8;
    }
    std::string bytes = "untouched";
    // A character with no Windows-1252 byte makes the call fail and leave the output string
    // unchanged.
    EXPECT_FALSE(platform::toWindows1252("ok ✓", bytes));
    EXPECT_EQ(bytes, "untouched") << "nothing stands in for a character the field cannot hold";
    EXPECT_EQ(platform::firstCharacterOutside1252("Nicolò ✓ 𝄞"), "✓");
    EXPECT_EQ(platform::firstCharacterOutside1252("Nicolò €"), "");
    EXPECT_TRUE(platform::toWindows1252("Mugello\xE8", bytes)) << "a stray byte is taken as it stands";
    EXPECT_EQ(bytes, "Mugello\xE8");

    // Counts characters, not bytes: Ò and € each take several bytes but count once, giving 7.
    EXPECT_EQ(platform::characterCount("NICOLÒ€"), 7u);
    EXPECT_EQ(platform::firstCharacters("ÀÉÌÒÙx", 5), "ÀÉÌÒÙ");
    EXPECT_EQ(platform::firstCharacters("ab", 5), "ab");
}

}  // namespace
