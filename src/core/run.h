// One loaded run: its raw words, decoded samples, names, channel table, GPS fixes, lap table and the
// decode layout that produced them. run1 is the run on screen; run2 the second run of a two-run compare.
// Nothing decoded for one run is shared with the other: each keeps its own slot list, rates, word count,
// tyre-pressure unit and present-channel total, so re-decoding one run always uses that run's layout.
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
constexpr int kLinColumns = 13;
constexpr int kChannelNames = 17;
constexpr int kMaxLaps = 200;  // lap table places; entry 0 is the start, so at most 199 entries
constexpr int kMaxGpsDoubles = 350000;
constexpr int kGpsFixValues = 6;
constexpr int kDatHeaderSize = 144;
constexpr int kDatFieldWidth = 6;
constexpr int kDatFields = 18;
constexpr int kLoggerChannels = 13;  // logger channels 0..12
constexpr int kMaxSlots = 20;        // room in decodeSlotChannel
constexpr int kRateEntries = 22;
constexpr double kPsiDivisor = 10.0;
constexpr double kBarDivisor = 145.03773779;

struct LapTime {
    int ms = 0;
    int s = 0;
    int min = 0;
};

// How a run's words are laid out in frames, computed from its channel table and header.
struct DecodeLayout {
    std::array<int, 18> chanPresent = {};  // by display row 2..17; entries 0 and 1 unused
    int tyrePressureNames = 1;             // 0 when header field 9 is "Tpfl "
    int decodeSlotCount = 0;               // slots after the time and rpm/speed slots
    std::array<int, kMaxSlots> decodeSlotChannel = {};
    std::array<int, kRateEntries> channelRate = {};
    int baseRate = 0;  // samples per second of the decoded matrix
    std::array<int, kSampleColumns> decodeRate = {};
    double presentChannelTotal = 0;  // 1 + the sum of chanPresent
};

struct Run : DecodeLayout {
    // Raw words and decoded samples (allocated once, by the first load; see allocateRun()).
    std::vector<std::uint16_t> rawWords;       // kMaxRawWords, zero beyond the data
    int rawWordCount = 0;                      // words consumed by the last decode
    long long tdfFileSize = 0;                 // bytes of the .tdf read last
    std::vector<double> sampleMatrix;          // kMaxSamples rows of kSampleColumns, zero beyond sampleCount
    int sampleCount = 0;                       // rows written by the last decode
    bool samplesCut = false;  // the data went on past the last row the matrix holds: the last entry is cut
    double tyrePressureDivisor = kPsiDivisor;  // set by tyre words; kept from one load to the next

    double& sample(int row, int column) {
        return sampleMatrix[static_cast<std::size_t>(row) * kSampleColumns + column];
    }
    double sample(int row, int column) const {
        return sampleMatrix[static_cast<std::size_t>(row) * kSampleColumns + column];
    }

    // Header, names and channel table.
    std::array<char, kDatHeaderSize> datHeader = {};
    std::array<std::string, kChannelNames> chanName;  // 5 characters each, blank padded ("Rpm  ")
    std::array<double, kLinEntries> linTable = {};

    // GPS fixes: gpsCount = 1 + 6 * fixes as read; fix j at gpsTrack[6 j .. 6 j + 5].
    std::vector<double> gpsTrack;  // kMaxGpsDoubles
    int gpsCount = 0;

    // Lap table: entry k (1..lapCount) spans rows lapBound[k-1] .. lapBound[k]-1.
    std::vector<double> lapClock;  // kMaxSamples: column 0 in seconds, written with it by the decoder
    std::array<int, kMaxLaps> lapBound = {};
    std::array<LapTime, kMaxLaps> lapTime = {};
    int lapCount = 0;
    bool lapTableCut = false;  // the run has more entries than the table holds; the rest is not listed
    bool lastEntryCut = false;  // the last entry stops at the end of the samples: cut short, not the in lap
    int bestLap = 0;           // entry with the shortest timed lap (out and in laps excluded), 0 when none
    int bestLapTime = 500000;  // its time in ms; laps of 500 s or more never count
};

extern Run run1;
extern Run run2;
extern int sampleRate;  // samples per second of run 1

// Allocates the fixed buffers of both runs (idempotent).
void allocateRuns();
// Gives a run its fixed buffers, all zero (idempotent).
void allocateRun(Run& run);

}  // namespace core
