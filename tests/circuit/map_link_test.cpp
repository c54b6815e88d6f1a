// Shares along the circuit and the lap, the point beside a segment, the circuit view's values and texts,
// and when the video may be sought.
#include "circuit/map_link.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "circuit/channel_map_view.h"
#include "circuit/circuit_map.h"
#include "circuit/track_view.h"
#include "core/settings.h"

namespace {

using namespace circuit;

class MapLink : public ::testing::Test {
  protected:
    // Points 10 m apart along x; the circuit `length` long.
    void SetUp() override { setMap(11, 100); }
    static void setMap(int n, double length) {
        mapState = CircuitMapState{};
        mapState.circuitMap[0][0] = n;
        for (int i = 0; i < n; ++i) mapState.mapX[i] = 10.0 * i;
        mapState.circuitLength = length;
    }
};

TEST_F(MapLink, CursorSharesStopOneSegmentShortOfThePoint) {
    struct Case {
        int a;
        double share;
    } cases[] = {{0, 0}, {1, 0}, {2, 10}, {6, 50}, {11, 100}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(*mapCursorShare(c.a), c.share) << c.a;
    setMap(11, 0);
    EXPECT_FALSE(mapCursorShare(5).has_value());  // a circuit without length gives no share
}

TEST_F(MapLink, TheLapSampleIsTheFirstThatReachesTheShare) {
    const std::vector<double> d = {0, 10, 20, 30, 40};
    EXPECT_EQ(lapSampleAtShare(0, d.data(), 5), 0);
    EXPECT_EQ(lapSampleAtShare(50, d.data(), 5), 2);
    EXPECT_EQ(lapSampleAtShare(51, d.data(), 5), 3);
    EXPECT_EQ(lapSampleAtShare(100.5, d.data(), 5), -1);  // beyond the lap: nothing moves
    const std::vector<double> still = {0, 0, 0};
    EXPECT_EQ(lapSampleAtShare(0, still.data(), 3), -1);  // a lap without distance
    EXPECT_EQ(lapSampleAtShare(0, d.data(), 0), -1);
}

TEST_F(MapLink, MapPointsIncludeTheirOwnSegmentAndCapAtTheFullCircuit) {
    EXPECT_EQ(mapPointAtShare(10, 7), 1);
    EXPECT_EQ(mapPointAtShare(35, 7), 4);
    setMap(11, 80);  // the polyline runs past the length: every point from 8 on stands at 100 %
    EXPECT_EQ(mapPointAtShare(100, 0), 8);
    setMap(11, 200);  // a polyline short of the length never reaches 100 %
    EXPECT_EQ(mapPointAtShare(100, 3), 3);
    EXPECT_EQ(nextMapPoint(10), 0);
    EXPECT_EQ(nextMapPoint(4), 5);
}

// The track's running lengths are kept between cursor moves: points moved in place, fewer points, or a
// point that is not a number must not leave the cursor on the old track.
TEST_F(MapLink, MapPointsFollowPointsChangedInPlace) {
    EXPECT_EQ(mapPointAtShare(65, 0), 7);
    for (int i = 0; i < 11; ++i) mapState.mapX[i] = 20.0 * i;  // same count, twice as long
    EXPECT_EQ(mapPointAtShare(65, 0), 4);
    mapState.mapX[3] = 40;  // a 30 m step aside
    mapState.mapY[3] = 30;
    EXPECT_DOUBLE_EQ(runningTrackLengths(11)[3], 70);
    EXPECT_EQ(mapPointAtShare(65, 0), 3);
    mapState.circuitMap[0][0] = 3;  // fewer stored points: the track ends at 40 %
    EXPECT_EQ(runningTrackLengths(3).size(), 3u);
    EXPECT_EQ(mapPointAtShare(65, 9), 9);
    setMap(11, 100);
    mapState.mapX[8] = std::nan("");  // the points before it still place the cursor; from it on the
    EXPECT_EQ(mapPointAtShare(35, 0), 4);  // share is not a number, which the cap turns into 100 %
    EXPECT_EQ(mapPointAtShare(95, 0), 8);
}

TEST_F(MapLink, TheOffsetPointStandsBesideTheSegment) {
    // Travelling east: +d is to the right (south), -d to the left (north).
    EXPECT_NEAR(markerOffsetX(0, 0, 10, 0, 2.5), 0, 1e-12);
    EXPECT_NEAR(markerOffsetY(0, 0, 10, 0, 2.5), -2.5, 1e-12);
    EXPECT_NEAR(markerOffsetY(0, 0, 10, 0, -2.5), 2.5, 1e-12);
    // Travelling north: +d is east.
    EXPECT_NEAR(markerOffsetX(0, 0, 0, 10, 2.5), 2.5, 1e-12);
}

TEST(ChannelMapValues, GearsMatchWithinTwentyAndOtherwiseKeepTheLastOne) {
    const std::array<double, 5> gears = {40, 60, 80, 100, 140};  // 5, 4, 3, 2, 1
    EXPECT_EQ(gearOf(85, gears, 0), 3);
    EXPECT_EQ(gearOf(50, gears, 0), 5);   // within 20 of gear 5 and of 4: the higher gear first
    EXPECT_EQ(gearOf(120, gears, 2), 2);  // 20 exactly is outside every band: kept
    EXPECT_EQ(gearOf(200, gears, 4), 4);
}

TEST(ChannelMapValues, DecimalsFollowTheSlot) {
    struct Case {
        int slot;
        bool distanceBase;
        const char* text;
    } cases[] = {{kGearSlot, false, "Gear= 3"},    {1, false, "Ch= 123"},   {2, true, "Ch= 123"},
                 {0, false, "Ch= 123"},            {0, true, "Ch= 123.4"},  {3, false, "Ch= 123.4"}};
    for (const Case& c : cases) {
        const double v = c.slot == kGearSlot ? 3 : 123.4;
        EXPECT_EQ(valueText("Ch", v, c.slot, c.distanceBase), c.text) << c.slot;
    }
}

TEST(VideoSeekRule, ImperialSpeedsInMph) {
    core::settings.uiFlags = 2;
    EXPECT_NEAR(shownSpeed(100), 62.137, 1e-9);
    EXPECT_STREQ(speedUnit(), "mph");
    core::settings.uiFlags = 1;
    EXPECT_STREQ(speedUnit(), "kph");
}

}  // namespace
