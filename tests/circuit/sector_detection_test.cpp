// Sector detection: where a trace dips, and which map points stand for the dips.
#include "circuit/sector_detection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "circuit/circuit_map.h"

namespace {

using namespace circuit;

// A lap of 100 samples, 1 m apart, whose trace (0..100) follows `levels` at the given samples.
struct DipLap {
    std::vector<double> trace = std::vector<double>(100, 100.0);
    std::vector<double> dist;
    DipLap() {
        for (int i = 0; i < 100; ++i) dist.push_back(i * 2.0);
    }
    void set(int from, int to, double level) { std::fill(trace.begin() + from, trace.begin() + to, level); }
    Detections detect(double max = 100, double min = 0) const {
        return detectSectorPositions(trace.data(), dist.data(), 100, max, min);
    }
};

std::vector<int> positions(const Detections& d) {
    return {d.positions.begin(), d.positions.begin() + d.count};
}

TEST(SectorDetection, DipsAreCountedOnceUntilTheTraceRisesAboveHalf) {
    DipLap lap;
    lap.set(10, 12, 10);  // a dip
    lap.set(12, 20, 40);  // not above half: still the same dip
    lap.set(20, 22, 5);
    lap.set(50, 53, 25);  // after the rise at 22: a second dip, at 25 % exactly
    EXPECT_EQ(positions(lap.detect()), (std::vector<int>{101, 505}));  // 1000 x 20/198, 1000 x 100/198

    DipLap none;  // stays above half of a range that reaches lower than it
    EXPECT_TRUE(positions(none.detect(100, -100)).empty());
    DipLap flat;
    EXPECT_TRUE(positions(flat.detect(100, 100)).empty());

    DipLap first;
    first.set(0, 1, 0);
    EXPECT_EQ(positions(first.detect()), (std::vector<int>{0}));

    DipLap still;  // no distance covered
    std::fill(still.dist.begin(), still.dist.end(), 0.0);
    still.set(40, 41, 0);
    EXPECT_TRUE(positions(still.detect()).empty());

    DipLap many;  // 20 dips: the first fifteen are kept
    for (int d = 0; d < 20; ++d) many.set(2 + 4 * d, 4 + 4 * d, 0);
    EXPECT_EQ(many.detect().count, kMaxDetections);
    EXPECT_EQ(many.detect().positions[14], 1000 * (2 + 4 * 14) * 2 / 198);
}

class DetectionPoints : public ::testing::Test {
  protected:
    // A straight map of 41 points 10 m apart: 400 m.
    void SetUp() override {
        mapState = CircuitMapState{};
        for (int i = 0; i <= 40; ++i) mapState.mapX[i] = 10.0 * i;
    }
    static Detections of(std::initializer_list<int> list) {
        Detections d;
        for (int p : list) d.positions[d.count++] = p;
        return d;
    }
};

TEST_F(DetectionPoints, FollowTheLapAgainstTheCircuitLength) {
    struct Case {
        const char* what;
        Detections detections;
        double lapDistance;
        std::vector<int> points;
    };
    const Case cases[] = {
        {"lap as long as the circuit", of({250, 500, 750}), 400, {10, 20, 30}},
        {"shorter lap: later ones never reached", of({250, 501, 750}), 200, {20}},
        {"longer lap: earlier points", of({250, 500, 750}), 800, {5, 10, 15}},
        {"longer lap: share capped, the rest one a point", of({990, 995, 999}), 800, {20, 21, 22}},
        {"a detection at 0 ends the walk", of({0, 500}), 400, {}},
        {"no circuit length", of({250}), 400, {}},
    };
    for (const Case& c : cases) {
        const double length = std::string(c.what) == "no circuit length" ? 0.0 : 400.0;
        EXPECT_EQ(detectionPoints(c.detections, 41, length, c.lapDistance), c.points) << c.what;
    }
}

}  // namespace
