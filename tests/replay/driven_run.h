// For the tests of the maps and the video view on a loaded run: a run driven on a real circuit, as a car does
// on it, that circuit in the run store, the run opened from the browser, and the wait for the player.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "circuit/track_geometry.h"
#include "core/offload_layout.h"
#include "core/run.h"
#include "graph/cursor_follow.h"
#include "laps/loaded_run_fixture.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/table.h"
#include "platform/testing.h"
#include "support/run_builder.h"
#include "ui/panels/graph_panel.h"

namespace browsertest {

// A run of the given timed laps (speeds in km/h, one a sample at `rate` Hz, 10 or 50 in the logger's fast
// mode) in the lowest gear that keeps the engine under 12000 rpm, between an out lap of 3 s at `outKmh` and
// an in lap of 3 s at `inKmh`.
inline testsupport::RunOptions timedLapsRun(const std::vector<std::vector<double>>& laps, int rate,
                                            double outKmh, double inKmh) {
    const auto word = trackgeometry::gearedSpeedWord;
    testsupport::RunOptions o;
    if (rate == 50) o.flags |= core::kFlagFastMode;
    o.entrySamples = {3 * rate};
    o.rpmSpeed.assign(3 * rate, word(outKmh));
    for (const std::vector<double>& timed : laps) {
        o.entrySamples.push_back(static_cast<int>(timed.size()));
        for (double kmh : timed) o.rpmSpeed.push_back(word(kmh));
    }
    o.entrySamples.push_back(3 * rate);
    o.rpmSpeed.insert(o.rpmSpeed.end(), 3 * rate, word(inKmh));
    return o;
}

// The line driven at `rate` samples a second within the grip of each corner, at no more than `topKmh`: an out
// lap and an in lap of 3 s at the line's speed, four laps between.
inline testsupport::RunOptions drivenRun(const trackgeometry::CentreLine& line, int rate, double cameraDelay,
                                         double topKmh = 250) {
    const trackgeometry::DrivenLap lap = trackgeometry::driveLap(line, rate, topKmh);
    testsupport::RunOptions o = timedLapsRun(std::vector<std::vector<double>>(4, lap.speed), rate,
                                             lap.speed.front(), lap.speed.front());
    o.cameraDelay = cameraDelay;
    return o;
}

// The line driven as above with `laps` timed laps, each `slower` (0.01: 1 %) slower than the one before, so that
// the lap's events, and the dots a map shows for them, differ from lap to lap.
inline testsupport::RunOptions slowingRun(const trackgeometry::CentreLine& line, int rate, int laps, double slower) {
    const trackgeometry::DrivenLap lap = trackgeometry::driveLap(line, rate, 250);
    const std::vector<std::vector<double>> timed = testsupport::slowingLaps(lap.speed, rate, laps, slower);
    return timedLapsRun(timed, rate, lap.speed.front(), timed.empty() ? lap.speed.front() : timed.back().back());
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

// The base of the tests on a run driven at kRate, stored with its circuit and opened from the browser at
// lap 2, the first timed lap; with the readings they compare with the stored run.
class DrivenRunTest : public LoadedRunTest {
  protected:
    static constexpr int kRate = 10;
    // Metres within which a map cursor stands on a point (points lie about 3 m apart, samples 6).
    static constexpr double kNear = 8.0;

    void TearDown() override {
        platform::testing::setScreenArea(0, 0);
        LoadedRunTest::TearDown();
    }

    // On a screen of w x h, the run driven on the circuit of fixture `file` with that camera delay (`extra`
    // adds to it) stored as circuit TRACK with the circuit; `runFile` names the run's file.
    void storeDrivenRun(
        const std::string& file, int w, int h, double cameraDelay, std::string& runFile,
        const std::function<void(testsupport::RunOptions&, const trackgeometry::CentreLine&)>& extra = {}) {
        platform::testing::setScreenArea(w, h);
        core::resetSystemSettings();
        const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/" + file));
        ASSERT_GT(line.length, 4000);
        testsupport::RunOptions run = drivenRun(line, kRate, cameraDelay);
        if (extra) extra(run, line);
        runFile = storeRun(2014, "TRACK", "07-OCT", "DRIVER1", 1, run);
        ASSERT_NO_FATAL_FAILURE(storeCircuit("TRACK", line));
    }
    // The program started in English with metric units, the stored run opened from the browser with a double
    // click, and the lap buttons pressed until lap 2 shows.
    void openLap2() {
        startProgram();
        core::settings.uiFlags = 1;
        openBrowser();
        chooseCell(1, 1);
        user.doubleClick(panel(), DATA_DRIVERS);
        ASSERT_TRUE(panelShown(graphPanel()));
        ASSERT_EQ(circuit::mapState.circuitLoaded, 1);
        const auto& g = graph::graphState;
        for (int guard = 0; guard < 10 && g.curLap != 2; ++guard)
            user.click(graphPanel(), g.curLap > 2 ? PANEL_LAPMIN : PANEL_LAPPLUS);
        ASSERT_EQ(g.curLap, 2);
    }

    static std::string text(int control) {
        std::string s;
        platform::getCtrlVal(graphPanel(), control, s);
        return s;
    }
    // The sample the X readout beside the graph stands on (" Time" in s).
    static int readoutSample() {
        std::string s;
        platform::getTableCellVal(graphPanel(), PANEL_TLABELS_2, {1, 1}, s);
        return static_cast<int>(std::lround(std::stod(s.substr(s.find('=') + 1)) * kRate));
    }
    // The value of sample column `column` at offset k of the shown lap, as the run holds it.
    static double sampleValue(int k, int column) {
        return core::run1.sample(core::run1.lapBound[graph::graphState.curLap - 1] + k, column);
    }
    // The circuit's point as far along the track as sample k along the lap.
    static int pointOfSample(int k) {
        const auto& m = circuit::mapState;
        const auto& d = graph::graphState.chanVal[0];
        const double share = d[k] / d[graph::lapLength(graph::graphState.curLap) - 1];
        const int n = circuit::storedPointCount();
        double along = 0.0;
        for (int i = 1; i < n; ++i) {
            along += std::hypot(m.mapX[i] - m.mapX[i - 1], m.mapY[i] - m.mapY[i - 1]);
            if (along >= share * m.circuitLength) return i;
        }
        return n - 1;
    }
    // The cursor put on lap sample k as the user does: a click with the real mouse near it on the lap graph,
    // then the arrow keys.
    void putCursorOn(int k) {
        user.clickGraph(graphPanel(), PANEL_GRAPH, graph::graphState.lapX[k], 50.0);
        user.pressArrows(graphPanel(), PANEL_GRAPH, k - readoutSample());
        ASSERT_EQ(readoutSample(), k);
    }
    // Where a map's cursor 1 stands, against point p.
    static void expectCursorOn(int panel, int control, int p, const char* what) {
        double x = 0, y = 0;
        platform::getGraphCursor(panel, control, 1, x, y);
        const auto& m = circuit::mapState;
        EXPECT_LT(std::hypot(x - m.mapX[p], y - m.mapY[p]), kNear)
            << what << " at " << x << ", " << y << " for point " << p << " (" << m.mapX[p] << ", "
            << m.mapY[p] << ")";
    }
};

}  // namespace browsertest
