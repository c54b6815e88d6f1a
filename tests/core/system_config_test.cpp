/*
 * Tests reading and writing the fixed-width settings record at kTcpCfg through the global
 * core::settings. writerLine rebuilds the expected record from printf-style widths and cuts it to
 * kTcpCfgSize, so the written bytes can be compared whole. The column offsets in the cases follow
 * from those widths. Each test sets fields, calls writeSystemConfig or readSystemConfig, and
 * compares bytes or fields. The fixture resets the settings before and after each test, so no test
 * sees another's values.
 */
#include "core/system_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/settings.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/app_fixture.h"

namespace {

using core::settings;

const char* const kTcpCfg = "c:\\MORVEX\\QUORVIST\\Config\\Tcp.cfg";

// The record as the settings file's original one-line writer formats it, cut to the record's length. It
// holds the columns whenever the GPS value has one digit and every name fits its ten columns.
std::string writerLine(const core::SystemSettings& s) {
    using platform::format;
    // Widths give fixed columns: GPS at 0, then thirty 3-wide ports from 5, so row 1's digits sit
    // at 6 and row 2's at 9. Thirty 11-wide names follow from 95, with the first at 96.
    std::string line = format("%i %3i", s.gpsComPort, s.jboxComPortSetting);
    for (int port : s.clientComPort) line += format(" %2i", port);
    for (const std::string& name : s.clientName) line += format(" %10s", name.c_str());
    // The first two reserved ints take columns 426 and 430, and the tone flag takes 434.
    line += format(" %3i %3i %i", s.setupInts[0], s.setupInts[1], s.toneFlag);
    for (int j = 2; j < core::kSetupInts; ++j) line += format(" %3i", s.setupInts[j]);
    // The 30-wide text starts at 487, uiFlags sits at 518 and the delay at 522. %5f prints 2.5 as
    // "2.500000", and the cut to 528 bytes keeps "2.5000".
    line += format(" %2i %3i %30s %3i %5f", s.cameraType, s.outdoorColours, s.configText30.c_str(), s.uiFlags,
                   s.cameraDelay);
    return line.substr(0, core::kTcpCfgSize);
}

std::string fileBytes(const char* path) {
    std::ifstream in(platform::hostPath(path), std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putFile(const char* path, const std::string& bytes) {
    platform::makeFolders(platform::pathDirectory(path));
    ASSERT_GE(platform::writeByteImage(path, bytes.data(), static_cast<int>(bytes.size())), 0);
}

// A settings set that uses every field.
core::SystemSettings everyField() {
    core::SystemSettings s;
    s.gpsComPort = 4;
    s.jboxComPortSetting = 6;
    s.clientComPort[0] = 3;
    s.clientComPort[1] = 12;
    // Setting index 29 reaches the last of the thirty rows, which puts the record's columns to the
    // test.
    s.clientComPort[29] = 99;
    s.clientName[0] = "KART1";
    s.clientName[1] = "BIKE";
    s.clientName[29] = "0123456789";
    s.toneFlag = 1;
    s.cameraType = 2;
    s.cameraDelay = 1.7;
    s.outdoorColours = 1;
    s.uiFlags = 3;
    for (int i = 0; i < core::kSetupInts; ++i) s.setupInts[i] = 100 + i;
    s.configText30 = "reserved text";
    return s;
}

void expectSameSettings(const core::SystemSettings& a, const core::SystemSettings& b) {
    EXPECT_EQ(a.gpsComPort, b.gpsComPort);
    EXPECT_EQ(a.jboxComPortSetting, b.jboxComPortSetting);
    for (int k = 0; k < core::kClientRows; ++k) {
        EXPECT_EQ(a.clientComPort[k], b.clientComPort[k]) << "row " << k + 1;
        EXPECT_EQ(a.clientName[k], b.clientName[k]) << "row " << k + 1;
    }
    for (int i = 0; i < core::kSetupInts; ++i) EXPECT_EQ(a.setupInts[i], b.setupInts[i]) << "reserved " << i;
    EXPECT_EQ(a.toneFlag, b.toneFlag);
    EXPECT_EQ(a.cameraType, b.cameraType);
    EXPECT_DOUBLE_EQ(a.cameraDelay, b.cameraDelay);
    EXPECT_EQ(a.outdoorColours, b.outdoorColours);
    EXPECT_EQ(a.uiFlags, b.uiFlags);
    // %30s right-aligns the text, so leading blanks are padding and are trimmed before comparing.
    EXPECT_EQ(platform::trimLeft(a.configText30), platform::trimLeft(b.configText30));
}

class SystemConfig : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        core::resetSystemSettings();
    }
    void TearDown() override {
        core::resetSystemSettings();
        AppTest::TearDown();
    }
};

TEST_F(SystemConfig, GoldenRecordIsTheWritersLineCutTo528Bytes) {
    settings.gpsComPort = 1;  // "OFF"
    settings.jboxComPortSetting = 1;
    settings.cameraDelay = 2.5;
    ASSERT_TRUE(core::writeSystemConfig());

    const std::string bytes = fileBytes(kTcpCfg);
    ASSERT_EQ(bytes.size(), 528u);
    // Golden bytes: GPS "1", the setting right-aligned in three columns, then ports of 0 in "
    // %2i".
    EXPECT_EQ(bytes.substr(0, 11), "1   1  0  0");
    EXPECT_EQ(bytes.substr(518), "  0 2.5000");
    EXPECT_EQ(bytes, writerLine(settings));

    settings = everyField();
    ASSERT_TRUE(core::writeSystemConfig());
    EXPECT_EQ(fileBytes(kTcpCfg), writerLine(settings));
}

TEST_F(SystemConfig, EveryFieldComesBackFromTheFile) {
    const core::SystemSettings written = everyField();
    settings = written;
    ASSERT_TRUE(core::writeSystemConfig());
    settings = core::SystemSettings{};
    core::readSystemConfig();
    expectSameSettings(settings, written);
    EXPECT_EQ(settings.clientName[1], "BIKE");
    // settings.comPort and kmhMsToM are not written; reading derives them.
    EXPECT_EQ(settings.comPort, 0) << "three device rows: the logger port is chosen when connecting";
    EXPECT_DOUBLE_EQ(settings.kmhMsToM, 3600.0);
}

TEST_F(SystemConfig, FilesOfTheOneLineWriterReadBack) {
    const core::SystemSettings written = everyField();
    putFile(kTcpCfg, writerLine(written));
    core::readSystemConfig();
    expectSameSettings(settings, written);
}

TEST_F(SystemConfig, NoFileLeavesEverySettingZero) {
    core::readSystemConfig();
    expectSameSettings(settings, core::SystemSettings{});
    EXPECT_EQ(settings.comPort, 0);
    EXPECT_EQ(settings.clientName[0], "");
    EXPECT_DOUBLE_EQ(settings.kmhMsToM, 3600.0);
}

// Each case edits one field of a valid record and checks what reading it gives.
TEST_F(SystemConfig, FieldCases) {
    struct Case {
        const char* what;
        int column;
        std::string text;
        std::function<void(const core::SystemSettings&)> check;
    };
    // Each case starts from an all-zero record and overwrites the text at its column.
    const Case cases[] = {
        {"port on COM7 in row 1 only sets the logger port", 6, " 7",
         [](const core::SystemSettings& s) {
             EXPECT_EQ(s.clientComPort[0], 7);
             EXPECT_EQ(s.comPort, 7);
         }},
        {"ports COM3 and COM12 keep the logger port", 6, " 3 12",
         [](const core::SystemSettings& s) {
             EXPECT_EQ(s.clientComPort[0], 3);
             EXPECT_EQ(s.clientComPort[1], 12);
             EXPECT_EQ(s.comPort, 55);
         }},
        {"name without its left blanks", 96, "     KART1",
         [](const core::SystemSettings& s) { EXPECT_EQ(s.clientName[0], "KART1"); }},
        {"name of ten blanks keeps the name", 96, "          ",
         [](const core::SystemSettings& s) { EXPECT_EQ(s.clientName[0], "OLD"); }},
        {"port that does not convert keeps its value", 9, "xx",
         [](const core::SystemSettings& s) { EXPECT_EQ(s.clientComPort[1], 44); }},
        {"delay 0.1", 522, "0.1000",
         [](const core::SystemSettings& s) { EXPECT_DOUBLE_EQ(s.cameraDelay, 0.1); }},
        {"delay 3.5", 522, "3.5000",
         [](const core::SystemSettings& s) { EXPECT_DOUBLE_EQ(s.cameraDelay, 3.5); }},
        {"delay that does not convert", 522, "  .   ",
         [](const core::SystemSettings& s) { EXPECT_DOUBLE_EQ(s.cameraDelay, 1.25); }},
        {"delay in exponent form beyond the range", 522, "77e77 ",
         [](const core::SystemSettings& s) { EXPECT_DOUBLE_EQ(s.cameraDelay, 0.0); }},
        {"delay above 3.5 s", 522, "3.600 ",
         [](const core::SystemSettings& s) { EXPECT_DOUBLE_EQ(s.cameraDelay, 0.0); }},
        {"negative delay", 522, "-0.50 ",
         [](const core::SystemSettings& s) { EXPECT_DOUBLE_EQ(s.cameraDelay, 0.0); }},
        {"delay that is no finite number", 522, "nan   ",
         [](const core::SystemSettings& s) { EXPECT_DOUBLE_EQ(s.cameraDelay, 0.0); }},
        {"name in the file's character set", 96, "    NICOL\xD2",
         [](const core::SystemSettings& s) { EXPECT_EQ(s.clientName[0], "NICOLÒ"); }},
        {"English and imperial", 518, "  3",
         [](const core::SystemSettings& s) {
             EXPECT_EQ(s.uiFlags, 3);
             EXPECT_TRUE(core::english());
             EXPECT_TRUE(core::imperial());
         }},
        {"reserved field with a value", 426, "  5",
         [](const core::SystemSettings& s) { EXPECT_EQ(s.setupInts[0], 5); }},
        {"tone flag", 434, "1", [](const core::SystemSettings& s) { EXPECT_EQ(s.toneFlag, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::resetSystemSettings();
        std::string record = writerLine(core::SystemSettings{});
        record.replace(static_cast<std::size_t>(c.column), c.text.size(), c.text);
        putFile(kTcpCfg, record);
        // Presets differ from what the zero record would give, so each check can tell a kept value
        // from a read one.
        settings.comPort = 55;
        settings.clientName[0] = "OLD";
        settings.clientComPort[1] = 44;
        settings.cameraDelay = 1.25;
        core::readSystemConfig();
        c.check(settings);
    }
}

TEST_F(SystemConfig, ReservedFieldsSurviveASave) {
    std::string record = writerLine(core::SystemSettings{});
    record.replace(426, 3, "  5");
    // Right-aligned to fill all 30 columns of the reserved text.
    record.replace(487, 30, "                     keep this");
    putFile(kTcpCfg, record);
    core::readSystemConfig();
    // Only uiFlags changes, so the reserved int and text must come back from what was read.
    settings.uiFlags = 1;  // what the settings panel changes
    ASSERT_TRUE(core::writeSystemConfig());
    const std::string bytes = fileBytes(kTcpCfg);
    EXPECT_EQ(bytes.substr(426, 3), "  5");
    EXPECT_EQ(bytes.substr(487, 30), "                     keep this");
    EXPECT_EQ(bytes.substr(518, 3), "  1");
}

TEST_F(SystemConfig, AMissingFileGivesBackTheLastRecordOfThisRun) {
    settings = everyField();
    ASSERT_TRUE(core::writeSystemConfig());
    // After the file is deleted, reading still returns the record last written in this process.
    ASSERT_GE(platform::deleteFile(kTcpCfg), 0);
    settings = core::SystemSettings{};
    core::readSystemConfig();
    expectSameSettings(settings, everyField());
}

// A two-digit GPS port and over-long names used to push every later field out of its column.
TEST_F(SystemConfig, WideValuesKeepEveryFieldInItsColumn) {
    core::SystemSettings wide = everyField();
    wide.gpsComPort = 12;
    wide.jboxComPortSetting = 5;
    wide.clientName[0] = "LONGNAME-KART-1";
    wide.clientName[29] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    settings = wide;
    ASSERT_TRUE(core::writeSystemConfig());

    const std::string bytes = fileBytes(kTcpCfg);
    ASSERT_EQ(bytes.size(), 528u);
    // A two-digit GPS port does not shift the next field: the output stays at five columns, with
    // one space fewer than writerLine would print.
    EXPECT_EQ(bytes.substr(0, 5), "12  5");
    // Over-long names are cut to ten characters plus their separator.
    EXPECT_EQ(bytes.substr(96, 11), "LONGNAME-K ");
    EXPECT_EQ(bytes.substr(415, 11), "ABCDEFGHIJ ");
    core::SystemSettings narrow = everyField();  // same fields after the names, one-digit GPS
    narrow.jboxComPortSetting = 5;
    // From column 426 on, the bytes match the narrow writer's line, so no field moved.
    EXPECT_EQ(bytes.substr(426), writerLine(narrow).substr(426));

    settings = core::SystemSettings{};
    core::readSystemConfig();
    EXPECT_EQ(settings.gpsComPort, 12);
    EXPECT_EQ(settings.jboxComPortSetting, 5);
    EXPECT_EQ(settings.clientName[0], "LONGNAME-K");
    EXPECT_EQ(settings.clientName[29], "ABCDEFGHIJ");
    EXPECT_EQ(settings.uiFlags, 3);
    EXPECT_DOUBLE_EQ(settings.cameraDelay, 1.7);
}

TEST_F(SystemConfig, AFailedWriteIsReportedAndTheValuesHoldForThisRun) {
    // A regular file in place of the Config folder makes every write fail.
    putFile("c:\\MORVEX\\QUORVIST\\Config", "a file where the folder should be");
    for (int flags : {0, 1}) {
        settings = everyField();
        settings.uiFlags = flags;
        // The message and its title follow the language chosen by uiFlags.
        popups.expectMessage(flags ? "SYSTEM SETTINGS NOT SAVED" : "IMPOSTAZIONI DI SISTEMA NON SALVATE");
        EXPECT_FALSE(core::writeSystemConfig());
        ASSERT_FALSE(popups.shown().empty());
        EXPECT_EQ(popups.shown().back().title, flags ? "ERROR" : "ERRORE");
        settings = core::SystemSettings{};
        core::readSystemConfig();
        // The failed write's values are still what reading returns in this process.
        EXPECT_EQ(settings.uiFlags, flags);
        EXPECT_EQ(settings.clientName[1], "BIKE");
    }
    EXPECT_FALSE(platform::fileExists(kTcpCfg));
}

TEST_F(SystemConfig, NamesAreStoredOneByteACharacterOrRefused) {
    settings.clientName[0] = "NICOLÒ";
    settings.clientName[1] = "Zoë €";
    // Ten one-byte characters fill the name columns with no left padding.
    settings.clientName[2] = "ÀÉÌÒÙàèìòùx";  // eleven characters: the first ten are kept
    ASSERT_TRUE(core::writeSystemConfig());
    const std::string bytes = fileBytes(kTcpCfg);
    ASSERT_EQ(bytes.size(), 528u);
    EXPECT_EQ(bytes.substr(96, 10), "    NICOL\xD2");
    EXPECT_EQ(bytes.substr(107, 10), "     Zo\xEB \x80");
    EXPECT_EQ(bytes.substr(118, 10), "\xC0\xC9\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9");
    settings = core::SystemSettings{};
    core::readSystemConfig();
    EXPECT_EQ(settings.clientName[0], "NICOLÒ");
    EXPECT_EQ(settings.clientName[1], "Zoë €");
    EXPECT_EQ(settings.clientName[2], "ÀÉÌÒÙàèìòù");

    // A character with no one-byte form is refused by name, and the earlier file is left
    // untouched.
    settings.clientName[3] = "GO ✓";
    popups.expectMessage("CARATTERE NON AMMESSO: ✓");
    EXPECT_FALSE(core::writeSystemConfig());
    EXPECT_EQ(fileBytes(kTcpCfg), bytes) << "nothing is stored in place of what the field cannot hold";
}

TEST_F(SystemConfig, TheDelayIsWrittenInRangeAndWithoutExponent) {
    for (double delay : {77e77, -1.0, 3.6}) {
        settings.cameraDelay = delay;
        ASSERT_TRUE(core::writeSystemConfig());
        // A delay out of range is written as "0.0000", in fixed form, never with an exponent.
        EXPECT_EQ(fileBytes(kTcpCfg).substr(522), "0.0000") << delay;
    }
}

TEST_F(SystemConfig, AShortRecordKeepsItsTextColumnsOnSave) {
    core::SystemSettings s;
    s.configText30 = "   spaced   out  text    ";
    const std::string full = writerLine(s);
    // The record stops 18 characters into the reserved text.
    putFile(kTcpCfg, full.substr(0, 505));  // ends inside the reserved text
    core::readSystemConfig();
    ASSERT_TRUE(core::writeSystemConfig());
    const std::string bytes = fileBytes(kTcpCfg);
    // The save keeps those 18 characters in place and fills the rest of the text with spaces.
    EXPECT_EQ(bytes.substr(487, 18), full.substr(487, 18));
    EXPECT_EQ(bytes.substr(505, 12), std::string(12, ' '));
}

TEST_F(SystemConfig, AFifoInPlaceOfTheFileIsPassedByAtOnce) {
    platform::makeFolders("c:\\MORVEX\\QUORVIST\\Config");
    // A blocking open of a FIFO would wait for a writer, so this checks that reading returns at
    // once without reading anything.
    ASSERT_EQ(::mkfifo(platform::hostPath(kTcpCfg).c_str(), 0600), 0);  // no writer will ever come
    settings.uiFlags = 1;
    core::readSystemConfig();
    EXPECT_EQ(settings.uiFlags, 1) << "nothing read";
    popups.expectMessage("SYSTEM SETTINGS NOT SAVED");
    // Writing to the FIFO also fails and is reported as not saved.
    EXPECT_FALSE(core::writeSystemConfig());
}

}  // namespace
