// For the video view's tests on a loaded run: a run driven on a real circuit, as a car does on it, that
// circuit in the run store, and the wait for the player.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "circuit/track_geometry.h"
#include "core/offload_layout.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "support/run_builder.h"

namespace browsertest {

// The line driven at `rate` samples a second (10, or 50 in the logger's fast mode) within the grip of each
// corner and in the lowest gear that keeps the engine under 12000 rpm: an out lap and an in lap of 3 s at the
// line's speed, four laps between.
inline testsupport::RunOptions drivenRun(const trackgeometry::CentreLine& line, int rate,
                                         double cameraDelay) {
    const trackgeometry::DrivenLap lap = trackgeometry::driveLap(line, rate, 250);
    const auto word = trackgeometry::gearedSpeedWord;
    testsupport::RunOptions o;
    if (rate == 50) o.flags |= core::kFlagFastMode;
    o.cameraDelay = cameraDelay;
    const int n = static_cast<int>(lap.speed.size());
    o.entrySamples = {3 * rate, n, n, n, n, 3 * rate};
    o.rpmSpeed.assign(3 * rate, word(lap.speed.front()));
    for (int k = 0; k < 4; ++k)
        for (double kmh : lap.speed) o.rpmSpeed.push_back(word(kmh));
    o.rpmSpeed.insert(o.rpmSpeed.end(), 3 * rate, word(lap.speed.front()));
    return o;
}

// The circuit's centre line in 2000 points stored as the circuit `name` of the run store.
inline void storeCircuit(const std::string& name, const trackgeometry::CentreLine& line) {
    auto& m = circuit::mapState;
    m.circuitMap = {};
    trackgeometry::storeCentreLine(m.circuitMap, line, 2000, 4000, 3000);
    platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
    ASSERT_EQ(circuit::writeCircuitImage("c:\\MORVEX\\QUORVIST\\Circuit\\" + name + ".map"), 0);
    m = {};
}

// Runs the event loop (the view's own timer ticks meanwhile) until `done` holds; false only for a player
// that never answers, after a patience no loaded machine reaches.
inline bool waitUntil(const std::function<bool()>& done) {
    constexpr double kPatienceSeconds = 90.0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        platform::testing::processEvents(0.02);
    }
    return true;
}

}  // namespace browsertest
