// One loaded run: its raw words, decoded samples, names, channel table, GPS fixes, lap table and the
// decode layout that produced them. run1 is the run on screen; run2 the second run of a two-run compare.
// Nothing decoded for one run is shared with the other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

constexpr int kMaxRawWords = 5600000;
constexpr int kMaxSamples = 350000;
constexpr int kSampleColumns = 16;
constexpr int kLinEntries = 273;
constexpr int kChannelNames = 17;
constexpr int kMaxLaps = 200;  // lap table entries (entry 0 unused)
constexpr int kMaxGpsDoubles = 350000;
constexpr int kDatHeaderSize = 144;

struct LapTime {
    int ms = 0;
    int s = 0;
    int min = 0;
};

struct Run {
    // Raw words and decoded samples (allocated once at start-up; see allocateRuns()).
    std::vector<std::uint16_t> rawWords;  // kMaxRawWords, zero beyond the data
    int rawWordCount = 0;                 // words consumed by the last decode
    std::vector<double> sampleMatrix;     // kMaxSamples rows of kSampleColumns
    int sampleCount = 0;                  // rows decoded

    double& sample(int row, int column) { return sampleMatrix[static_cast<std::size_t>(row) * kSampleColumns + column]; }
    double sample(int row, int column) const {
        return sampleMatrix[static_cast<std::size_t>(row) * kSampleColumns + column];
    }

    // Header, names and channel table.
    std::array<char, kDatHeaderSize> datHeader = {};
    std::array<std::string, kChannelNames> chanName;  // 5 characters each, blank padded ("Rpm  ")
    std::array<double, kLinEntries> linTable = {};
    std::array<int, 18> chanPresent = {};  // by display row 2..17; entries 0 and 1 unused

    // Decode layout.
    std::array<int, 22> channelRate = {};
    int baseRate = 0;
    std::array<int, kSampleColumns> decodeRate = {};
    int decodeSlotCount = 0;
    std::array<int, 20> decodeSlotChannel = {};
    int tyrePressureNames = -1;  // 0 when header field 9 is "Tpfl "
    int presentChannelTotal = 0;

    // GPS fixes: gpsCount = 1 + 6 * fixes as read; fixes from gpsTrack[0].
    std::vector<double> gpsTrack;  // kMaxGpsDoubles
    int gpsCount = 0;

    // Lap table.
    std::array<int, kMaxLaps> lapBound = {};
    std::array<LapTime, kMaxLaps> lapTime = {};
    int lapCount = 0;
};

extern Run run1;
extern Run run2;
extern int sampleRate;              // samples per second of run 1
extern double tyrePressureDivisor;  // 10 (psi) or 145.03773779 (bar); kept from one run to the next

// Allocates the fixed buffers of both runs; called once at start-up (idempotent).
void allocateRuns();

}  // namespace core
