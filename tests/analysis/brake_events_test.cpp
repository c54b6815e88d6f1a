/*
 * Tests the brake and slip event analysis. Direct calls check markZones on series built from runs
 * of one value, findEvents on rpm-rate series, eventMarks on hand-filled tables and
 * computeLapRates on ramps and steps. ZoneLevels writes a speed profile into run 1 and checks the
 * switch to the second zone levels. EventRates opens the slip view on runs built at 10 and 50 Hz
 * and compares their events.
 */
#include "analysis/brake_events.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/gear_detection.h"
#include "graph/lap_plot.h"
#include "platform/ui.h"

namespace {

using analysis::EventTable;
using analysistest::LapStretches;
using analysistest::Stretch;

// The same brake and acceleration limits as the first levels passed to detectBrakeAccelZones
// below.
constexpr int kBrake = -13, kAccel = 12;

struct Lap {
    std::vector<double> rate, brake, accel;
    explicit Lap(std::vector<double> r) : rate(std::move(r)), brake(rate.size()), accel(rate.size()) {}
    void mark() { analysis::markZones(rate.data(), n(), kBrake, kAccel, brake.data(), accel.data()); }
    int n() const { return static_cast<int>(rate.size()); }
    int marked(const std::vector<double>& m) const {
        return static_cast<int>(std::count(m.begin(), m.end(), analysis::kZoneMark));
    }
};

// Runs of a value appended in order.
std::vector<double> runs(std::initializer_list<std::pair<double, int>> parts) {
    std::vector<double> v;
    for (auto [value, count] : parts) v.insert(v.end(), count, value);
    return v;
}

// From the cases: a brake zone needs 25 samples below -13, and 24 give none. A rate back above the
// limit but within 5 of it (-9) keeps the zone open, while -7.9 closes it. Acceleration marks come
// in blocks of 10, so 25 samples above 12 give 20 marks.
TEST(BrakeZones, MarksWholeBlocksFromTheFirstSampleBelowTheLimit) {
    struct Case {
        const char* name;
        std::vector<double> rate;
        int brakeMarked, accelMarked;
    } cases[] = {
        {"24 below, then out", runs({{0, 10}, {-20, 24}, {0, 30}}), 0, 0},
        {"25 below", runs({{0, 10}, {-20, 25}, {0, 30}}), 25, 0},
        {"back above the limit but within 5 stays open", runs({{0, 10}, {-20, 20}, {-9, 30}, {0, 5}}), 50, 0},
        {"just past the hysteresis closes", runs({{0, 10}, {-20, 20}, {-7.9, 30}}), 0, 0},
        {"acceleration in blocks of 10", runs({{0, 5}, {20, 25}, {0, 5}}), 0, 20},
        {"acceleration held within 5 below the limit", runs({{20, 5}, {8, 5}, {0, 5}}), 0, 10},
    };
    for (auto& c : cases) {
        Lap lap(c.rate);
        lap.mark();
        EXPECT_EQ(lap.marked(lap.brake), c.brakeMarked) << c.name;
        EXPECT_EQ(lap.marked(lap.accel), c.accelMarked) << c.name;
    }
    // With 10 leading zeros, the zone's 25 marks run from index 10 to 34.
    Lap lap(runs({{0, 10}, {-20, 25}, {0, 30}}));
    lap.mark();
    EXPECT_EQ(lap.brake[9], 0.0);
    EXPECT_EQ(lap.brake[10], analysis::kZoneMark);
    EXPECT_EQ(lap.brake[34], analysis::kZoneMark);
    EXPECT_EQ(lap.brake[35], 0.0);
}

// Each call is separate. `next` stays at -10, between the -13 limit and the -8 release level, so a
// zone carried over from `ending` would stay marked.
TEST(BrakeZones, EachLapStartsOutsideEveryZone) {
    Lap ending(runs({{0, 5}, {-20, 30}}));
    ending.mark();
    ASSERT_GT(ending.marked(ending.brake), 0);
    // Within the hysteresis band but never below the limit: no zone opens.
    Lap next(runs({{-10, 60}}));
    next.mark();
    EXPECT_EQ(next.marked(next.brake), 0);
}

// Every sample lies in a zone, x runs 1, 2, 3 and so on, distance is 10·x and lateral is 0.1. An
// event's fields therefore show which sample fired it.
struct EventLap {
    std::vector<double> rpmRate, zone, x, dist, lat;
    EventTable lockups, slips;
    explicit EventLap(std::vector<double> r)
        : rpmRate(std::move(r)), zone(rpmRate.size(), analysis::kZoneMark), x(rpmRate.size()),
          dist(rpmRate.size()), lat(rpmRate.size(), 0.1) {
        std::iota(x.begin(), x.end(), 1.0);
        for (std::size_t k = 0; k < dist.size(); ++k) dist[k] = 10.0 * x[k];
    }
    // The zone goes in the brake slot when braking and in the acceleration slot otherwise, with
    // zeros in the other slot. In these cases lockups come only from braking and slips only from
    // acceleration.
    void find(bool braking) {
        const std::vector<double> none(rpmRate.size(), 0.0);
        analysis::findEvents(rpmRate.data(), braking ? zone.data() : none.data(), braking ? none.data() : zone.data(),
                             static_cast<int>(rpmRate.size()), x.data(), dist.data(), lat.data(), lockups, slips);
    }
    static int count(const EventTable& t) {
        return static_cast<int>(std::count_if(t.begin(), t.end(), [](auto& e) { return e.x > 0; }));
    }
};

// A lockup fires at -50 and rearms only above -10. A slip fires at 40 and rearms only below -20,
// so -15 never rearms it and the later peaks add nothing.
TEST(BrakeEvents, AnEventRearmsOnlyPastItsOwnLevel) {
    struct Case {
        const char* name;
        bool braking;
        std::vector<double> rate;
        int lockups, slips;
    } cases[] = {
        {"two lockups with a rise above -10", true, runs({{-50, 2}, {-5, 2}, {-50, 2}}), 2, 0},
        {"a rate held between -40 and -10", true, runs({{-50, 2}, {-20, 5}, {-50, 2}}), 1, 0},
        {"two slips with a fall below -20", false, runs({{40, 2}, {-25, 2}, {40, 2}}), 0, 2},
        {"a slip never rearmed blocks the rest", false, runs({{40, 2}, {-15, 5}, {40, 2}, {0, 3}, {40, 2}}), 0, 1},
    };
    for (auto& c : cases) {
        EventLap lap(c.rate);
        lap.find(c.braking);
        EXPECT_EQ(EventLap::count(lap.lockups), c.lockups) << c.name;
        EXPECT_EQ(EventLap::count(lap.slips), c.slips) << c.name;
    }
    // The first -50 is at index 3, so x is 4, distance 40 and lateral 0.1.
    EventLap lap(runs({{0, 3}, {-50, 2}}));
    lap.find(true);
    EXPECT_DOUBLE_EQ(lap.lockups[0].x, 4.0);
    EXPECT_DOUBLE_EQ(lap.lockups[0].distance, 40.0);
    EXPECT_DOUBLE_EQ(lap.lockups[0].lateral, 0.1);
}

// With the zone cleared, nothing fires. Sixty lockup candidates fall at x 1, 3, 5 and so on; only
// kEventSlots are kept, the last at 1 + 2·49 = 99.
TEST(BrakeEvents, OutsideAZoneNothingFiresAndTheFiftyFirstIsNotKept) {
    EventLap outside(runs({{-50, 3}, {40, 3}}));
    outside.zone.assign(outside.zone.size(), 0.0);
    outside.find(true);
    EXPECT_EQ(EventLap::count(outside.lockups), 0);

    std::vector<double> rate;
    for (int k = 0; k < 60; ++k) rate.insert(rate.end(), {-50, 0});
    EventLap many(rate);
    many.find(true);
    EXPECT_EQ(EventLap::count(many.lockups), analysis::kEventSlots);
    EXPECT_DOUBLE_EQ(many.lockups[49].x, 99.0);  // the 50th, two samples apart from the first at 1
}

analysis::SlipEventRecord at(double x, double lateral = 0.0) { return {x, x, lateral}; }

// The count is 1 when only the lockup gives a mark and 2 when the slip also does. A slip 20 past a
// lockup in a 1000 lap is dropped, and 30 past is kept. A slip at 23 is dropped, and one at 25 is
// kept.
TEST(EventMarks, SlipsNearALockupOrTheLapStartAreLeftOut) {
    const double lapEnd = 1000.0;
    struct Case {
        const char* name;
        double lockupX, slipX;
        std::size_t marks;
    } cases[] = {
        {"slip 2 % after a lockup", 500, 520, 1},
        {"slip 3 % after a lockup", 500, 530, 2},
        {"slip within 2.4 % of the start (empty lockup entries)", 500, 23, 1},
        {"slip at 2.5 % of the lap", 500, 25, 2},
    };
    for (auto& c : cases) {
        EventTable lockups = {}, slips = {};
        lockups[0] = at(c.lockupX);
        slips[0] = at(c.slipX);
        EXPECT_EQ(analysis::eventMarks(lockups, slips, lapEnd, 0.0, false).size(), c.marks) << c.name;
    }
}

// Marks reach 8 either side of x and are cut to the lap: 5 gives 0 to 13, and 998 gives 990 to
// 1000. Lateral plus the 0.2 offset sets the colour: 0.59 and 0.4 both get the snap colour.
TEST(EventMarks, MarksAreCutAtTheLapEndsAndClassedByLateralPlusOffset) {
    EventTable lockups = {}, slips = {};
    lockups[0] = at(5.0, 0.39);
    lockups[1] = at(998.0, 0.4);
    lockups[2] = at(500.0, 0.2);
    const auto marks = analysis::eventMarks(lockups, slips, 1000.0, 0.2, true);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_DOUBLE_EQ(marks[0].x1, 0.0);
    EXPECT_DOUBLE_EQ(marks[0].x2, 13.0);
    EXPECT_DOUBLE_EQ(marks[1].x1, 990.0);
    EXPECT_DOUBLE_EQ(marks[1].x2, 1000.0);
    EXPECT_EQ(marks[0].colour, platform::makeColor(191, 191, 0));  // 0.59: snap, outdoor yellow
    EXPECT_EQ(marks[2].colour, platform::makeColor(191, 191, 0));  // exactly 0.4: snap
    EXPECT_TRUE(analysis::straightEvent(0.39, 0.0));
    EXPECT_FALSE(analysis::straightEvent(-0.2, -0.2));
}

// The ramp is 25 km/h/s at either rate, and the rate must read 25 at both. The rpm step at `step`
// already shows at step − 5 but not at step − 7. The last value repeats the one before.
TEST(LapRates, RatesPerSecondReadFiveSamplesEarly) {
    // The same ramp of 25 km/h/s and the same engine step at 4 s, sampled at 10 and at 50 Hz.
    for (int rate : {10, 50}) {
        SCOPED_TRACE(rate);
        const int n = 12 * rate, step = 4 * rate;
        std::vector<double> rpm(n, 5000.0), speed(n);
        for (int k = 0; k < n; ++k) speed[k] = 25.0 * k / rate;
        for (int k = step; k < n; ++k) rpm[k] = 9000.0;
        analysis::EventState s;
        analysis::computeLapRates(rpm.data(), speed.data(), n, rate, s);
        EXPECT_NEAR(s.speedRate[8 * rate], 25.0, 0.05);
        EXPECT_NEAR(s.rpmRate[step - 7], 0.0, 1e-6);
        EXPECT_GT(s.rpmRate[step - 5], 0.0);  // the step shows 5 samples early
        EXPECT_EQ(s.speedRate[n - 1], s.speedRate[n - 2]);
        EXPECT_EQ(s.rpmRate[n - 1], s.rpmRate[n - 2]);
    }
}

// Here the rate is a plain central difference: the 1000 rpm step across 2·0.25 s, divided by 100,
// gives 20 at indices 99 and 100 only.
TEST(LapRates, AFilterThatCannotRunLeavesTheSeriesUnshifted) {
    const int n = 300;
    std::vector<double> rpm(n, 5000.0), speed(n, 0.0);
    for (int k = 100; k < n; ++k) rpm[k] = 6000.0;
    analysis::EventState s;
    analysis::computeLapRates(rpm.data(), speed.data(), n, 4.0, s);  // 2 Hz is the Nyquist limit at 4
    const double centralDifference = 1000.0 / (2 * 0.25) / 100.0;
    EXPECT_EQ(s.rpmRate[98], 0.0);
    EXPECT_DOUBLE_EQ(s.rpmRate[99], centralDifference);
    EXPECT_DOUBLE_EQ(s.rpmRate[100], centralDifference);
    EXPECT_EQ(s.rpmRate[101], 0.0);
}

// 40000 samples overrun the rate buffers. At constant speed, the last speed rate is 0.
TEST(LapRates, ALapLongerThanTheBuffersIsCutNotOverrun) {
    const int n = 40000;
    std::vector<double> rpm(n, 3000.0), speed(n, 20.0);
    analysis::EventState s;
    analysis::computeLapRates(rpm.data(), speed.data(), n, 100.0, s);
    EXPECT_NEAR(s.speedRate.back(), 0.0, 1e-9);
}

// Run 1 on a timed lap of 400 samples at 10 Hz whose road speed falls, then rises, at rates between the
// first and the second levels (-16 and 18 km/h/s), with plotted ratios of engine to road speed in
// `clusters` gears.
class ZoneLevels : public analysistest::AnalysisTest {
  protected:
    static constexpr int kLap = 400;
    // Entries of 14, 400 and 11 samples make lap 2 the timed lap. Speed holds at 150, falls 1.6
    // per sample from k 50 to 54 at k 110, then rises 1.8 per sample from k 250 to 162 at k 310.
    void SetUp() override {
        AnalysisTest::SetUp();
        openRun(3, 2);
        testsupport::RunOptions o = runOf(3);
        o.entrySamples = {14, kLap, 11};
        readInto(core::run1, o, "long");
        core::sampleRate = core::run1.baseRate;
        graph::graphState.curLap = 2;
        graph::plotLapTraces(0);
        const int first = core::run1.lapBound[1];
        for (int k = 0; k < kLap; ++k) {
            double kmh = 150;
            if (k >= 50) kmh = std::max(54.0, 150 - 1.6 * (k - 50));
            if (k >= 250) kmh = std::min(162.0, 54 + 1.8 * (k - 250));
            core::run1.sample(first + k, 2) = kmh;
        }
    }
    // Gear is k·clusters/400, so with 3 clusters samples 0–133, 134–266 and 267–399 are gears 0, 1
    // and 2. Channel 1 steps by gear against channel 2, which is held at 100.
    static void plotGears(int clusters) {
        auto& g = graph::graphState;
        for (int k = 0; k < kLap; ++k) {
            const int gear = k * clusters / kLap;
            g.chanVal[2][k] = 100.0;
            g.chanVal[1][k] = (150.0 + 150.0 * gear) * 100.0 / 3.6;
        }
    }
    static int marked(const std::vector<double>& m) {
        return static_cast<int>(std::count(m.begin(), m.begin() + kLap, analysis::kZoneMark));
    }
};

// With 1 or 2 clusters the first levels hold and the falls and rises mark zones. With 3, a third
// gear centre appears, and the second levels (-20, 25) lie beyond those rates, so no zone is
// marked.
TEST_F(ZoneLevels, ThreeGearClustersSwitchToTheSecondLevels) {
    ASSERT_EQ(core::sampleRate, 10);
    for (int clusters : {1, 2, 3}) {
        plotGears(clusters);
        analysis::detectBrakeAccelZones(-13, -20, 12, 25, 0);
        const bool second = clusters == 3;
        EXPECT_EQ(analysis::gears.gearCentre[2] < analysis::kNoRatio, second) << clusters;
        EXPECT_EQ(marked(analysis::events.brakeZoneMark) == 0, second) << clusters << " gears";
        EXPECT_EQ(marked(analysis::events.accelZoneMark) == 0, second) << clusters << " gears";
    }
}

// The same laps recorded at 10 and at 50 Hz, seen in the slip view: the events are those of the laps,
// whatever the rate.
class EventRates : public analysistest::AnalysisTest {};

TEST_F(EventRates, TheSameLapGivesTheSameEventsAt10And50Hz) {
    const Stretch plain{}, slip{true, false}, lockup{false, true}, both{true, true};
    struct Case {
        const char* name;
        LapStretches lap;
        int lockups, slips;
    } cases[] = {
        {"no wheel slips", {plain, plain}, 0, 0},
        {"two lockups and a slip", {both, lockup}, 2, 1},
        {"a slip in each of three stretches", {slip, slip, slip}, 0, 3},
    };
    // Resetting before each reopen keeps one run's view state out of the next.
    for (const Case& c : cases)
        for (int rate : {10, 50}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << rate << " Hz");
            resetAnalysis();
            openRunWith(analysistest::eventRun(rate, {c.lap}), 2);
            ASSERT_EQ(core::sampleRate, rate);
            user.click(panel(), ui::PANEL_BRKSLIP);
            ASSERT_EQ(analysis::viewState.analysisMode, analysis::kSlipView);
            const auto& e = analysis::events;
            EXPECT_EQ(analysistest::eventCount(e.lockupEvents), c.lockups);
            EXPECT_EQ(analysistest::eventCount(e.slipEvents), c.slips);
            // Each event lies in its own stretch, where the engine left the road speed.
            for (const auto& event : e.lockupEvents) {
                if (event.x > 0) {
                    EXPECT_NEAR(std::fmod(event.x, 10.0), 6.2, 0.7) << event.x;
                }
            }
            for (const auto& event : e.slipEvents) {
                if (event.x > 0) {
                    EXPECT_NEAR(std::fmod(event.x, 10.0), 2.7, 0.7) << event.x;
                }
            }
        }
}

}  // namespace
