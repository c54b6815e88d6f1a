// The analysis views' remembered choices: the histogram's channel, range and bin count, the XY plot's two
// channels, the circuit window's two channels and the five braking and acceleration thresholds. They live
// in memory for the whole run and in Chncfg\Hxy.stp, one text line in a 100-byte image.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace analysis {

constexpr int kHxyImageSize = 100;

struct Thresholds {
    double brake = 0.0, brake2 = 0.0, accel = 0.0, accel2 = 0.0, latAcc = 0.0;
};

// What a threshold out of its range becomes, and what the thresholds are until a file gives others: a
// first start with no file finds the events these levels find.
constexpr Thresholds kDefaultThresholds = {-13.0, -20.0, 12.0, 25.0, 0.0};

struct ViewSettings {
    // Channel names as the run holds them: five characters padded with blanks, or empty when never set.
    std::string histChannelName, xyXChannelName, xyYChannelName;
    std::array<std::string, 2> circuitWinChannel;
    std::array<std::string, 5> hxySpareName;  // carried from the file read to the file written
    int histManual = 0;
    int histDivisions = 0;
    double histMin = 0.0, histMax = 0.0;
    double brakeThreshold = kDefaultThresholds.brake, brakeThreshold2 = kDefaultThresholds.brake2,
           accelThreshold = kDefaultThresholds.accel, accelThreshold2 = kDefaultThresholds.accel2,
           latAccThreshold = kDefaultThresholds.latAcc;

    Thresholds thresholds() const {
        return {brakeThreshold, brakeThreshold2, accelThreshold, accelThreshold2, latAccThreshold};
    }
};

extern ViewSettings viewSettings;
// The image of the file: the line last written or read during the run, then a NUL.
extern std::array<char, kHxyImageSize> hxyText;

// Chncfg\Hxy.stp under the data folder.
std::string hxyPath();

// The file's line for these settings with the given thresholds in fields 15..19, whatever its length.
std::string hxyLine(const ViewSettings& s, const Thresholds& t);
// Takes the line apart field by field into `s`; the first field that cannot be read and every later one
// keep their values. A name is five characters or, at an empty field, nothing; a short name written
// without its padding by an earlier version (or a longer word) is read up to its blank when only that
// reading takes the whole line.
void parseHxyLine(std::string_view line, ViewSettings& s);
// A threshold outside its range takes its default.
void checkThresholds(ViewSettings& s);

// Writes the settings with these thresholds, making the Chncfg folder when it is missing. A line that
// does not fit the image, or a failed write, leaves the old file as it was; returns < 0 then.
int saveHxySettings(double brake, double brake2, double accel, double accel2, double latAcc);
int saveViewSettings();  // with the thresholds held in memory
// Reads the file into hxyText (an unreadable file leaves hxyText as it is), then the settings from it.
void loadHxySettings();
bool hxyFileReadable();

void resetViewSettings();  // start-up values (the default thresholds), hxyText empty

}  // namespace analysis
