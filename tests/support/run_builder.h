// Writes runs the way the logger offload does: the .lin channel table, the .dat header, the .tdf raw
// words, the .gps fixes and the .rsi summary, from channel arrays, list entry lengths, rates, the flag
// byte and the firmware number. Defaults give a small 10 Hz run with an out lap, two laps and an in lap.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/run.h"

namespace testsupport {

struct RunOptions {
    int firmware = 210;
    // The logger's flag byte: bit 4 valve channel, bit 6 fast mode (50 Hz), bits 0-3 the temperature
    // types of channel 11 (low pair: high byte, high pair: low byte; 1 TH20, 2 EGT, 3 CHT).
    int flags = 0x05;
    std::array<int, 4> inputTypes = {1, 4, 0, 0};  // analog inputs 1-4 (0 none, 4 steer, 14 torque ...)
    std::array<bool, 4> extraChannels = {};        // extra channels 1-4 (channels 5-8)
    bool tyrePressures = false;                    // channels 5-8 carry tyre pressures
    int axZero = 0;
    int ayZero = 0;

    // Samples of each list entry at the base rate: out lap, timed laps, in lap. One entry: no lap mark.
    std::vector<int> entrySamples = {20, 40, 38, 15};
    // Words by sample (at the base rate, counted over the whole run); a sample past an array's end
    // repeats its last word (0 for an empty array). A channel is written only at the samples it is due.
    std::vector<std::uint16_t> rpmSpeed;                  // high byte rpm / 100, low byte km/h
    std::array<std::vector<std::uint16_t>, 13> channels;  // logger channels 0-12
    std::vector<double> gpsFixes;  // 6 values a fix: lap, latitude, longitude, speed, heading, further
    bool carriesGps = true;        // a .gps is written for loggers with GPS
    // Strip codes in bits 0-2 of the status word (channel 12): an end-of-lap mark from the last sample of
    // every entry but the last, and the sector marks S1-S3 of each entry at the offsets given (0: none).
    // Every mark lasts markFrames samples.
    bool stripCodes = false;
    std::vector<std::array<int, 3>> sectorMarks;
    int markFrames = 4;

    // Summary.
    std::string driver = "DRIVER1";
    int hour = 9;
    int minute = 5;
    std::string comment;
    double cameraDelay = 0.0;
    int lapMarks = -1;  // -1: one less than the list entries
};

bool fastMode(const RunOptions& options);
int baseRateOf(const RunOptions& options);

std::array<double, core::kLinEntries> channelTableFor(const RunOptions& options);
std::string headerFor(const RunOptions& options);  // 108 characters
std::vector<std::uint16_t> encodeRunWords(const RunOptions& options);
std::string summaryFor(const RunOptions& options);  // 2000 bytes

// Writes the run's files at basePath (a logical path without extension) + ".lin", ".dat", ".tdf",
// ".gps" (loggers with GPS), ".rsi". Returns the .tdf path.
std::string writeRunFiles(const RunOptions& options, const std::string& basePath);

// Writes the run into the run store on drive c: as the offload names it: year\circuit\day\driver
// (\TEST when `test`), base name date prefix + first four characters of the driver + number.
// `day` is "07-OCT". Returns the .tdf path.
std::string writeStoredRun(const RunOptions& options, int year, const std::string& circuit,
                           const std::string& day, int number, bool test = false);

// The largest run the buffers hold: every channel present and in every frame, 350000 samples in 100 list
// entries of 3500 samples (the benchmarks' run).
RunOptions largestRunOptions();

// The strip code of every sample of the run (all 0 without strip codes).
std::vector<int> stripCodesOf(const RunOptions& options);

// Lap clock of one entry in ms: its last time word x 10.
int entryClockMs(const RunOptions& options, int entry);

// Laps that differ as a driver's do: the lap whose speeds `kmh` gives (one a sample at `rate` Hz, km/h)
// driven `laps` times over the same distance, each lap `slower` (0.01: 1 %) slower all round than the one
// before, so that it brakes and accelerates a little later and less hard. Each lap's speeds by sample, the
// first lap's those given.
std::vector<std::vector<double>> slowingLaps(const std::vector<double>& kmh, int rate, int laps, double slower);

}  // namespace testsupport
