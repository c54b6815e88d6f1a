// The live lap replay's state: the dashboard panel, whether the replay runs and how fast, where each lap
// stands, the gauges' channels and values, the car dots on the circuit and the checkpoints of the live
// gap. One instance, `liveReplay`, kept for the whole program run; opening the dashboard resets part of
// it, starting the replay the rest.
#pragma once

#include <array>

namespace replay {

struct ReplayState {
    int livePanel = 0;
    int liveRunning = 0;
    double liveInterval = 0.0;  // seconds per tick
    int liveMapShown = 0;       // the dashboard's circuit is drawn; the graph cursor moves its cursor

    int replayIndex1 = 0, replayIndex2 = 0;  // sample offsets within lap 1 and lap 2
    int lapSamples1 = 0, lapSamples2 = 0;
    int rateRun1 = 0, rateRun2 = 0;      // samples per second of the two runs
    int rateRatio1 = 0, rateRatio2 = 0;  // ticks per step of each lap in a compare (0 or 1: every tick)
    int rateTick1 = 0, rateTick2 = 0;
    int refreshTick1 = 0, refreshTick2 = 0;  // steps since each lap's last readout refresh

    int gauge1Channel = 0, gauge2Channel = 0;
    // Gauge 1 and 2 of lap 1, gauge 1 and 2 of lap 2, the previous values of lap 2's.
    std::array<double, 6> gaugeValue = {};
    int followedLap = 0;  // 0 lap 1, 1 lap 2

    int carDot1 = 0, carDot2 = 0;      // annotations on the circuit graph
    int carPoint1 = 0, carPoint2 = 0;  // circuit point each dot has reached
    double trackLen = 0.0, trackLen2 = 0.0;
    std::array<double, 2> trackShare = {};
    unsigned nextCheckpoint = 0;  // percent of the track
    int checkpointHit1 = 0, checkpointHit2 = 0;
    double checkpointTime1 = 0.0, checkpointTime2 = 0.0;  // ms
};

extern ReplayState liveReplay;

// The car dots back at the start with their lengths and shares, the gauge values and the checkpoints
// cleared; the sample offsets are left as they are.
void resetCarsAndCheckpoints();

// The three replay modes, and the stage at which nothing replays.
enum class ReplayMode { SingleLap, SameRun, TwoRun, None };
// The mode the comparison state gives (stage 0 single lap, stage 2 a compare, else none).
ReplayMode replayMode();

constexpr double kSlowestInterval = 0.4;
constexpr int kLap1Colour = 0xFF0000;

}  // namespace replay
