/*
 * Checks the hxy settings file: a single text line with its NUL inside a fixed 100-byte image. The
 * line holds five names padded to five characters (or written empty), five blanks, then the manual
 * switch, the bin count, the limits with one decimal and five thresholds. Loading accepts lines
 * with shorter names and damaged or truncated lines, resets out-of-range thresholds to their
 * defaults, and falls back to the last line held in memory when the file is gone. A save that
 * would overflow the image returns a negative value and leaves the file as it was.
 */
#include "analysis/view_settings.h"

#include <cmath>
#include <vector>

#include "analysis_fixture.h"

namespace analysistest {
namespace {

using analysis::viewSettings;
using ViewSettingsFile = AnalysisTest;

// Sets the five names in the order they are written: histogram, X, Y, then the two circuit window
// channels.
void setNames(const char* hist, const char* x, const char* y, const char* c1, const char* c2) {
    viewSettings.histChannelName = hist;
    viewSettings.xyXChannelName = x;
    viewSettings.xyYChannelName = y;
    viewSettings.circuitWinChannel = {c1, c2};
}

TEST_F(ViewSettingsFile, WritesTheLineAndItsNulInAHundredBytes) {
    struct Case {
        const char* names[5];
        int divisions;
        double max;
        analysis::Thresholds t;
        std::string line;
    };
    // Names are padded to five and followed by one blank each, then five blanks. Empty names give
    // the second line's ten leading blanks: five for the five empty names' separators plus the
    // five blanks.
    const Case cases[] = {
        {{"Speed", "Rpm  ", "Speed", "Speed", "Rpm  "}, 10, 250.0, {-13, -20, 12, 25, 0},
         "Speed Rpm   Speed Speed Rpm        0 10 0.0 250.0 -13.0 -20.0 12.0 25.0 0.0"},
        {{"", "", "", "", ""}, 0, 0.0, {}, "          0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"},
    };
    for (const Case& c : cases) {
        setNames(c.names[0], c.names[1], c.names[2], c.names[3], c.names[4]);
        viewSettings.histDivisions = c.divisions;
        viewSettings.histMax = c.max;
        ASSERT_EQ(analysis::saveHxySettings(c.t.brake, c.t.brake2, c.t.accel, c.t.accel2, c.t.latAcc), 0);
        const std::string file = hxyFile();
        ASSERT_EQ(file.size(), 100u);
        // The line must be followed by its NUL, and the file must be exactly 100 bytes.
        EXPECT_EQ(file.substr(0, c.line.size() + 1), c.line + '\0');

        // Read back into fresh settings, every field lands in its own place, empty names included.
        const analysis::ViewSettings written = viewSettings;
        // Resetting first proves each field comes from the file and not from what was left in
        // memory.
        analysis::resetViewSettings();
        analysis::loadHxySettings();
        EXPECT_EQ(viewSettings.histChannelName, written.histChannelName);
        EXPECT_EQ(viewSettings.xyXChannelName, written.xyXChannelName);
        EXPECT_EQ(viewSettings.circuitWinChannel, written.circuitWinChannel);
        EXPECT_EQ(viewSettings.hxySpareName, written.hxySpareName);
        EXPECT_EQ(viewSettings.histDivisions, c.divisions);
        EXPECT_EQ(viewSettings.histMax, c.max);
        EXPECT_EQ(viewSettings.brakeThreshold, c.t.brake);
        EXPECT_EQ(viewSettings.accelThreshold2, c.t.accel2);
    }
}

// Names of any length, empty ones among them, come back each into its own setting with every number after
// them, whether this version wrote the line (names padded to five) or an earlier one did (short names
// such as the circuit window's "Gear" followed by a single blank).
TEST_F(ViewSettingsFile, EveryFieldReadsBackWhateverTheNamesLength) {
    // legacyLine, when set, is the same settings as a line of short, unpadded names; both forms
    // must load the same way.
    struct Case {
        const char* names[5];
        const char* legacyLine;  // as an earlier version wrote these names, or null
    };
    const Case cases[] = {
        {{"Speed", "Rpm  ", "Speed", "Gear", "Speed"},
         "Speed Rpm   Speed Gear Speed      1 25 -5.0 150.0 -13.0 -20.0 12.0 25.0 0.5"},
        {{"Rpm  ", "Speed", "Speed", "Gear", ""},
         "Rpm   Speed Speed Gear       1 25 -5.0 150.0 -13.0 -20.0 12.0 25.0 0.5"},
        {{"Gear", "Gear", "G", "Gear", "Gear"},
         "Gear Gear G Gear Gear      1 25 -5.0 150.0 -13.0 -20.0 12.0 25.0 0.5"},
        {{"", "T H2O", "", "Ab", "  "}, nullptr},
        {{"Rpm", "", "", "", "Lam"}, nullptr},
    };
    // Expected stored form: blank-only names become empty, and anything else is padded or cut to
    // five characters.
    auto padded = [](std::string name) {
        if (name.find_first_not_of(' ') == std::string::npos) return std::string();
        name.resize(5, ' ');
        return name;
    };
    for (const Case& c : cases) {
        // Runs once for lines this code writes and, when a legacy line exists, a second time for
        // it.
        for (int legacy = 0; legacy <= (c.legacyLine ? 1 : 0); ++legacy) {
            SCOPED_TRACE(std::string(c.names[0]) + "|" + c.names[1] + "|" + c.names[2] + "|" + c.names[3] +
                         "|" + c.names[4] + (legacy ? " as written before" : ""));
            analysis::resetViewSettings();
            if (legacy) {
                writeHxyLine(c.legacyLine);
            } else {
                setNames(c.names[0], c.names[1], c.names[2], c.names[3], c.names[4]);
                viewSettings.histManual = 1;
                viewSettings.histDivisions = 25;
                viewSettings.histMin = -5.0;
                viewSettings.histMax = 150.0;
                ASSERT_EQ(analysis::saveHxySettings(-13, -20, 12, 25, 0.5), 0);
            }
            analysis::resetViewSettings();  // the program started again
            analysis::loadHxySettings();
            const auto& v = viewSettings;
            EXPECT_EQ(v.histChannelName, padded(c.names[0]));
            EXPECT_EQ(v.xyXChannelName, padded(c.names[1]));
            EXPECT_EQ(v.xyYChannelName, padded(c.names[2]));
            EXPECT_EQ(v.circuitWinChannel[0], padded(c.names[3]));
            EXPECT_EQ(v.circuitWinChannel[1], padded(c.names[4]));
            // The spare names are never filled from these lines and must stay empty.
            for (const std::string& spare : v.hxySpareName) EXPECT_EQ(spare, "");
            EXPECT_EQ(v.histManual, 1);
            EXPECT_EQ(v.histDivisions, 25);
            EXPECT_EQ(v.histMin, -5.0);
            EXPECT_EQ(v.histMax, 150.0);
            const analysis::Thresholds t = v.thresholds();
            EXPECT_EQ(std::vector<double>({t.brake, t.brake2, t.accel, t.accel2, t.latAcc}),
                      std::vector<double>({-13, -20, 12, 25, 0.5}));

            // Saved again, the line is this version's: every name five characters or nothing.
            ASSERT_EQ(analysis::saveViewSettings(), 0);
            std::string expected;
            for (const char* name : c.names) expected += padded(name) + " ";
            expected += "     1 25 -5.0 150.0 -13.0 -20.0 12.0 25.0 0.5";
            EXPECT_EQ(hxyFile().substr(0, expected.size() + 1), expected + '\0');
        }
    }
}

TEST_F(ViewSettingsFile, ThresholdsOutsideTheirRangeTakeTheirDefault) {
    struct Case {
        double stored[5];  // B, B2, A, A2, L
        double loaded[5];
    };
    // The first row sits exactly on each range's edge and is kept. The second lies just outside
    // each edge, and every threshold falls back to -13, -20, 12, 25, 0.
    const Case cases[] = {
        {{-30.0, 50.0, 30.0, -50.0, -1.0}, {-30.0, 50.0, 30.0, -50.0, -1.0}},
        {{-30.1, 50.1, 30.5, -51.0, 1.1}, {-13.0, -20.0, 12.0, 25.0, 0.0}},
    };
    for (const Case& c : cases) {
        const double* s = c.stored;
        writeHxyLine("Speed Rpm   Speed        0 10 12.34 56.78 " + [&] {
            std::string t;
            // to_string gives six decimals, cut to five characters: -30.1 becomes "-30.1", 50.0
            // becomes "50.00", and -1.0 becomes "-1.00".
            for (int k = 0; k < 5; ++k) t += (k ? " " : "") + std::to_string(s[k]).substr(0, 5);
            return t;
        }());
        analysis::loadHxySettings();
        const auto& v = viewSettings;
        EXPECT_EQ(v.brakeThreshold, c.loaded[0]);
        EXPECT_EQ(v.brakeThreshold2, c.loaded[1]);
        EXPECT_EQ(v.accelThreshold, c.loaded[2]);
        EXPECT_EQ(v.accelThreshold2, c.loaded[3]);
        EXPECT_EQ(v.latAccThreshold, c.loaded[4]);
    }
    // Limits are written with one decimal.
    EXPECT_EQ(viewSettings.xyYChannelName, "Speed");
    analysis::saveViewSettings();
    // Limits of 12.34 and 56.78 round to one decimal when saved, giving 12.3 and 56.8.
    EXPECT_NE(hxyFile().find(" 12.3 56.8 "), std::string::npos);
}

TEST_F(ViewSettingsFile, ADamagedFileLoadsWhatItCanRead) {
    struct Case {
        std::string line;
        std::string hist, x;
        int manual, divisions;
        double min;
    };
    // The cases cover a bad word for the bin count, "nan" for a limit, an over-long name, a line
    // cut short, and an image with no NUL at all. Each shows which fields still load and which
    // keep their preset value.
    const Case cases[] = {
        // A word for the bin count: names and switch read, the rest kept.
        {"Speed Rpm   Speed        1 ten 5.0 9.0 1.0 1.0 1.0 1.0 0.5", "Speed", "Rpm  ", 1, 7, 3.0},
        // "nan" for a limit.
        {"Speed Rpm   Speed        1 12 nan 9.0", "Speed", "Rpm  ", 1, 12, 3.0},
        // A name longer than five letters is cut; the fields after it still load.
        {"Speedo Rpm   Speed        0 12 4.0 9.0", "Speed", "Rpm  ", 0, 12, 4.0},
        // Cut short.
        {"EGT   Rpm", "EGT  ", "Rpm  ", 2, 7, 3.0},
        // No NUL in the whole image: the hundred characters are the line.
        {std::string("EGT   Rpm   Speed        0 12 4.0 9.0 -13.0 -20.0 12.0 25.0 0.0 ") + std::string(40, 'x'),
         "EGT  ", "Rpm  ", 0, 12, 4.0},
    };
    for (const Case& c : cases) {
        analysis::resetViewSettings();
        // Sentinel values that a failed read leaves in place; brake 99 is out of range and must be
        // replaced by its default.
        viewSettings.histManual = 2;
        viewSettings.histDivisions = 7;
        viewSettings.histMin = 3.0;
        viewSettings.brakeThreshold = 99.0;
        writeHxyLine(c.line);
        analysis::loadHxySettings();
        SCOPED_TRACE(c.line);
        EXPECT_EQ(viewSettings.histChannelName, c.hist);
        EXPECT_EQ(viewSettings.xyXChannelName, c.x);
        EXPECT_EQ(viewSettings.histManual, c.manual);
        EXPECT_EQ(viewSettings.histDivisions, c.divisions);
        EXPECT_EQ(viewSettings.histMin, c.min);
        // A "nan" in the file must never reach histMax.
        EXPECT_FALSE(std::isnan(viewSettings.histMax));
        EXPECT_EQ(viewSettings.brakeThreshold, -13.0) << "the threshold checks run whatever was read";
    }
}

// A first start with no file, or with one that holds no thresholds, has the default levels; a file's own
// levels are taken, and a later file without levels leaves those held.
TEST_F(ViewSettingsFile, WithoutStoredThresholdsTheDefaultsHold) {
    // Cases run in order on shared state: no file first, then lines without thresholds, with them,
    // and without again.
    struct Case {
        const char* line;  // null: no file
        double loaded[5];
    };
    const Case cases[] = {
        {nullptr, {-13, -20, 12, 25, 0}},
        {"Speed Rpm   Speed        1 12 4.0 9.0", {-13, -20, 12, 25, 0}},
        {"Speed Rpm   Speed        1 12 4.0 9.0 -15.0 -22.0 10.0 20.0 0.5", {-15, -22, 10, 20, 0.5}},
        {"Speed Rpm   Speed        1 12 4.0", {-15, -22, 10, 20, 0.5}},
    };
    analysis::resetViewSettings();  // the program started
    platform::deleteFile(analysis::hxyPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "no file");
        if (c.line) writeHxyLine(c.line);
        // A line without thresholds keeps the levels already held: the defaults at first, and -15,
        // -22, 10, 20, 0.5 after the third line.
        analysis::loadHxySettings();
        const analysis::Thresholds t = viewSettings.thresholds();
        EXPECT_EQ(std::vector<double>({t.brake, t.brake2, t.accel, t.accel2, t.latAcc}),
                  std::vector<double>(c.loaded, c.loaded + 5));
    }
}

// After the file is deleted, loading restores the line last saved in this run, overwriting the
// later in-memory edits.
TEST_F(ViewSettingsFile, AFileDeletedDuringTheRunLoadsTheLastLineAgain) {
    setNames("Rpm  ", "Speed", "EGT  ", "", "");
    viewSettings.histDivisions = 12;
    ASSERT_EQ(analysis::saveViewSettings(), 0);
    platform::deleteFile(analysis::hxyPath());
    setNames("Speed", "Speed", "Speed", "", "");
    viewSettings.histDivisions = 3;
    analysis::loadHxySettings();
    EXPECT_EQ(viewSettings.histChannelName, "Rpm  ");
    EXPECT_EQ(viewSettings.xyYChannelName, "EGT  ");
    EXPECT_EQ(viewSettings.histDivisions, 12);
}

TEST_F(ViewSettingsFile, ALineTooLongForTheImageKeepsTheOldFile) {
    viewSettings.histChannelName = "Speed";
    ASSERT_EQ(analysis::saveViewSettings(), 0);
    const std::string before = hxyFile();
    // 1e80 written with one decimal makes the line too long for the 100-byte image.
    viewSettings.histMax = 1e80;
    EXPECT_LT(analysis::saveViewSettings(), 0);
    EXPECT_EQ(hxyFile(), before);
    EXPECT_EQ(hxyFile().size(), 100u);
}

}  // namespace
}  // namespace analysistest
