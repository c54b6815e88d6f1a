// Maps computed from laps driven along real circuit centre lines come out in the circuit's shape and length.
#include <gtest/gtest.h>

#include "circuit/circuit_map.h"
#include "circuit/map_compute.h"
#include "track_geometry.h"

namespace {

using namespace circuit;
using namespace trackgeometry;

// For each of two circuit centre lines and two sample rates, a lap is driven along the line,
// mapped with closing, and the closed map checked against the line's length and shape.
TEST(RealGeometry, ClosedMapFollowsTheCentreLine) {
    for (const char* name : {"mugello.geojson", "monza.geojson"}) {
        const CentreLine line = readCentreLine(fixturePath(std::string("circuits/") + name));
        ASSERT_GT(line.length, 4000) << name;
        for (int rate : {10, 50}) {
            const DrivenLap lap = driveLap(line, rate);
            // Both states are reset per run, since a closing starts from the heading drift the
            // last computation left.
            mapState = CircuitMapState{};
            mapCalc = MapComputation{};
            const LapTraces traces{lap.distance.data(), lap.speed.data(), lap.ay.data(),
                                   int(lap.distance.size()), true};
            // A positive signed area marks an anticlockwise centre line, so the closing aims at
            // that sense's total turn.
            computeMapPoints(traces, MapSettings{.gain = 1.50, .antiClockwise = line.signedArea > 0}, 1);
            // The last computed point only counts, so one fewer point forms the closed outline.
            const int drawn = mapState.mapCount - 1;
            const double length = closedLength(mapState.mapX.data(), mapState.mapY.data(), drawn);
            const double rms =
                alignedRms(line, mapState.mapX.data(), mapState.mapY.data(), mapCalc.mapDist.data(), drawn);
            // On a 5000 m line this allows 25 m of length error and under 50 m RMS.
            EXPECT_NEAR(length, line.length, 0.005 * line.length) << name << " at " << rate << " Hz";
            EXPECT_LT(rms, 0.01 * line.length) << name << " at " << rate << " Hz";
            RecordProperty(std::string(name) + "_" + std::to_string(rate) + "Hz_rms_m", std::to_string(rms));
            std::printf("%s %d Hz: %d samples, length %.1f of %.1f m, RMS %.1f m, closing steps %d\n", name,
                        rate, int(lap.distance.size()), length, line.length, rms, mapCalc.lastClosingSteps);
        }
    }
}

}  // namespace
