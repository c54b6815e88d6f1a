// Saving the GPS track view's lap track as a circuit file (".gpc" in the data folder's Circuit folder),
// without sectors, for the GPS unit tool.
#pragma once

#include <array>

namespace circuit {

constexpr int kMaxLapFixes = 6000;
constexpr int kMinTrackFixes = 11;

// The GPS track view's track of the lap shown, as that view builds it.
struct GpsLapTrack {
    std::array<double, kMaxLapFixes> gpsLapTrackX = {}, gpsLapTrackY = {};  // degrees (modes 0, 2) or cm (1)
    int gpsLapTrackCount = 0;
    double gpsLapTrackLength = 0;  // centimetres; 0 in mode 0
    int gpsTrackMode = 0;          // 0 raw positions, 1 dead reckoning in cm, 2 dead reckoning in degrees
};

extern GpsLapTrack gpsLapTrack;

// Writes the track's first count - 1 points as a circuit file: 0 on success, < 0 on failure.
int writeGpsCircuit(const char* path);

int savegpsc(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace circuit
