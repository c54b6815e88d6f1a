// The records of an offloaded run regrouped into the run's raw 16-bit words (the .tdf), with its laps,
// best lap, highest engine speed and GPS fixes found on the way. One pass, into preallocated tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace devices {

constexpr int kFlashPages = 8192;
constexpr int kPageBytes = 528;
constexpr long kRingBytes = static_cast<long>(kFlashPages) * kPageBytes;  // 4,325,376
constexpr std::size_t kMaxOffloadWords = 5'600'000;  // the run reader's capacity; the largest run fits
constexpr std::size_t kGpsTrackEntries = 350'000;
constexpr int kRawTail = 64;  // room for the last record read past the run's bytes
constexpr int kBestLapStart = 50000;

bool fwHasInputTypes(int firmware);
bool fwHasExtraByte(int firmware);
bool fwHasGps(int firmware);
bool fwIsGyro(int firmware);

// What the run header says about the run's records.
struct OffloadRunInfo {
    int firmware = 0;
    int flags = 0;  // bits 0-3 temperature types, bit 4 valve, bit 6 fast mode
    int axZero = 0;
    int ayZero = 0;
    std::array<int, 4> inputTypes = {};
    int extraByte = 0;
    bool runHasGps = false;
    long length = 0;  // run bytes
};

struct OffloadTables {
    OffloadTables();  // allocates once: the raw bytes of a whole ring, the words, the GPS track
    std::vector<std::uint8_t> raw;
    std::vector<std::uint16_t> words;
    std::vector<double> gpsTrack;  // entry 0 is the count in use, then six per fix
};

struct DecodeResult {
    std::size_t wordCount = 0;
    int lapCount = 0;
    int bestLap = kBestLapStart;  // lap-clock units of 10 ms
    int bestLapNumber = 0;        // the lap count when the best lap ended
    int maxRpmByte = 0;
    std::size_t gpsFill = 1;  // next free entry of the GPS track
};

// Decodes tables.raw[0..info.length) (bytes past the run are cleared first, so nothing of an earlier
// run leaks into the last record).
DecodeResult offloadDecode(const OffloadRunInfo& info, OffloadTables& tables);

}  // namespace devices
