/*
 * Checks the circuit database's record layout and its text form. buildGpsRecord turns one
 * GpsCircuitRecord into a fixed 134-byte record, and parseGpsRecord reads it back. kGpsRecords
 * such records make the database image, which gpsImageText writes as one signed byte code per
 * CRLF-ended line and parseGpsImageText reads back, refusing damaged text. The last test writes
 * and reopens the file itself through writeGpsDatabase, openGpsDatabase and readGpsDatabase on
 * temporary drives.
 */
#include "core/gps_database.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "support/drives.h"

namespace {

using core::GpsCircuitRecord;

// Splits text on CRLF into lines without their terminators; every text split here ends each of its
// lines with CRLF, as gpsImageText writes it.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// Builds a whole database image: the given records first, then default records up to kGpsRecords,
// so the image always holds kGpsRecords records.
std::string image(const std::vector<GpsCircuitRecord>& records) {
    std::string out;
    for (int i = 0; i < core::kGpsRecords; ++i)
        out += core::buildGpsRecord(i < static_cast<int>(records.size()) ? records[i] : GpsCircuitRecord{});
    return out;
}

TEST(GpsDatabaseFile, TheTestRecordIsStoredAsSignedCodesOneALine) {
    GpsCircuitRecord r;
    r.name = "Test";
    const auto l = lines(core::gpsImageText(image({r})));
    // 100 records of 134 bytes, one line per byte.
    ASSERT_EQ(l.size(), 13400u);
    // "Test" as character codes; the name is then padded with spaces, code 32, up to its 25
    // places.
    EXPECT_EQ((std::vector<std::string>(l.begin(), l.begin() + 4)), (std::vector<std::string>{"84", "101", "115", "116"}));
    for (int k = 4; k < 25; ++k) EXPECT_EQ(l[k], "32") << k;
    // Byte 122 of each record is the code 0 after the headings: 25 name bytes, 8 numbers of 11 and
    // 3 headings of 3 come to 122.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(l[134 * i + 122], "0") << "record " << i;
}

TEST(GpsDatabaseFile, AnUntouchedTableGivesBlankNamesZerosAndFillers) {
    const std::string empty = core::buildGpsRecord({});
    // An empty record: a blank 25-byte name, eight numbers written as 0.000000 padded to 11
    // places, three headings of 0 padded to 3, the code 0 and 11 blank fillers, 134 bytes in all.
    const std::string expected = std::string(25, ' ') + [] {
        std::string s;
        for (int k = 0; k < 8; ++k) s += "0.000000   ";
        return s + "0  0  0  ";
    }() + std::string(1, '\0') + std::string(11, ' ');
    EXPECT_EQ(empty, expected);
    EXPECT_EQ(empty.size(), 134u);
}

TEST(GpsDatabaseFile, FieldsKeepTheirColumnsAndReadBack) {
    GpsCircuitRecord r;
    r.name = "Circuito d'Adria \xC3\xA8 lunghissimo";  // 30 characters, one of them è
    r.numbers = {45.5, -180.5, 12.25, 7, -9.25, 0.5, 0.00012, -0.00034};
    r.headings = {359, 7, 0};
    const std::string rec = core::buildGpsRecord(r);
    // Number fields start at byte 25 and are 11 wide, left-aligned with blank padding, so the
    // second starts at 36 and the third at 47.
    EXPECT_EQ(rec.substr(36, 11), "-180.500000") << "fills the field exactly";
    EXPECT_EQ(rec.substr(47, 11), "12.250000  ");
    // Headings start at 113, after 25 + 8 × 11 bytes, and take 3 places each, left-aligned.
    EXPECT_EQ(rec.substr(113, 3), "359");
    EXPECT_EQ(rec.substr(116, 3), "7  ");
    EXPECT_EQ(rec.substr(0, 25), "Circuito d'Adria \xE8 lunghi") << "cut to 25 characters, è as one byte";
    EXPECT_EQ(lines(core::gpsImageText(rec))[17], "-24");

    // The field after -180.500000 starts with a digit: the reading stops at the field's end.
    const GpsCircuitRecord back = core::parseGpsRecord(rec);
    // Reading back turns the one-byte è into its two UTF-8 bytes again and drops the padding; the
    // cut to 25 places stays.
    EXPECT_EQ(back.name, "Circuito d'Adria \xC3\xA8 lunghi");
    EXPECT_DOUBLE_EQ(back.numbers[core::kS1Long], -180.5);
    EXPECT_DOUBLE_EQ(back.numbers[core::kS2Lat], 12.25);
    EXPECT_NEAR(back.numbers[core::kLongError], -0.00034, 1e-12);
    EXPECT_EQ(back.headings, (std::array<int, 3>{359, 7, 0}));
}

TEST(GpsDatabaseFile, ANameKeepsItsInnerBlanks) {
    GpsCircuitRecord r;
    r.name = "Home Track";
    EXPECT_EQ(core::parseGpsRecord(core::buildGpsRecord(r)).name, "Home Track");
    std::string rec = core::buildGpsRecord(r);
    // Puts two blanks before the name in its first 12 bytes; the padding after it is blank
    // already.
    rec.replace(0, 12, "  Home Track");
    EXPECT_EQ(core::parseGpsRecord(rec).name, "Home Track") << "blanks at either end go";
}

TEST(GpsDatabaseFile, NumbersThatDoNotFitTheirColumnsAreTold) {
    // A number fits when it takes at most 11 characters written with six decimals: -180.500000 and
    // 9999.999999 take 11, -1000.500000 takes 12 and 123456.000000 takes 13.
    EXPECT_TRUE(core::gpsNumberFits(-180.5));
    EXPECT_TRUE(core::gpsNumberFits(9999.999999));
    EXPECT_FALSE(core::gpsNumberFits(-1000.5));
    EXPECT_FALSE(core::gpsNumberFits(123456.0));
}

TEST(GpsDatabaseFile, OnlyExactly13400SmallNumbersAreADatabase) {
    const std::string good = core::gpsImageText(image({}));
    std::string out;
    ASSERT_TRUE(core::parseGpsImageText(good, out));
    // The text of a default image reads back to exactly the same bytes.
    EXPECT_EQ(out, image({}));
    std::string spaced = good;
    // Turns each CR into a blank, so lines are split by a blank and LF instead.
    for (char& c : spaced)
        if (c == '\r') c = ' ';
    EXPECT_TRUE(core::parseGpsImageText(spaced, out)) << "any white space separates the numbers";
    // Hand-written spellings of a number: a plus sign, leading zeros, blanks and tabs around it.
    const std::string rest = good.substr(good.find('\n') + 1);
    for (const char* first : {"+32\r\n", "032\r\n", " \t32 \r\n", "+032\t\r\n"}) {
        out.clear();
        EXPECT_TRUE(core::parseGpsImageText(first + rest, out)) << first;
        EXPECT_EQ(out, image({})) << first;
    }

    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"one number short", good.substr(0, good.size() - 4)},
        {"one number more", good + "32\r\n"},
        {"a number above 127", "128\r\n" + good.substr(good.find('\n') + 1)},
        {"a number below -128", "-129\r\n" + good.substr(good.find('\n') + 1)},
        {"a line that is no number", "8x4\r\n" + good.substr(good.find('\n') + 1)},
        // A code 0 ends a C string, not the line: what follows it is part of the line all the same.
        {"a code 0 and text after a number", std::string("32\0x\r\n", 6) + rest},
        {"a code 0 between two digits", std::string{'3', '\0', '2'} + "\r\n" + rest},
        {"a code 0 alone on a line", std::string("\0\r\n", 3) + rest},
        {"a code 0 after a number", std::string("32\0\r\n", 5) + rest},
        {"a sign alone", "-\r\n" + rest},
        {"an empty file", ""},
    };
    // Each damaged text is refused and the output string is left untouched, so a failed read never
    // half-fills it.
    for (const auto& d : damaged) {
        std::string kept = "unchanged";
        EXPECT_FALSE(core::parseGpsImageText(d.text, kept)) << d.what;
        EXPECT_EQ(kept, "unchanged") << d.what;
    }
}

TEST(GpsDatabaseFile, WrittenAndReadBackWholeAndADamagedFileIsToldApart) {
    // TempDrives gives the test drives of its own, with no database file on them yet.
    testsupport::TempDrives drives;
    std::string back;
    EXPECT_EQ(core::readGpsDatabase(back), core::GpsDbRead::Missing);
    EXPECT_LT(core::openGpsDatabase(), 0);
    GpsCircuitRecord r;
    r.name = "Test";
    ASSERT_GE(core::writeGpsDatabase(image({r})), 0);
    EXPECT_GE(core::openGpsDatabase(), 0);
    ASSERT_EQ(core::readGpsDatabase(back), core::GpsDbRead::Ok);
    EXPECT_EQ(back, image({r}));
    // Overwrites the database with two codes, far short of 13400, which must read as damaged, not
    // missing.
    std::ofstream(platform::hostPath(core::gpsDatabasePath()), std::ios::binary) << "84\r\n101\r\n";
    EXPECT_EQ(core::readGpsDatabase(back), core::GpsDbRead::Damaged);
}

}  // namespace
