/*
 * Writes the cursor's values from the channel value table into the tyre-pressure and steering
 * overlays while the table is refilled, one call per matching row. Pressure rows write three texts
 * per tyre for the shown lap: the sample under the cursor, the lap maximum and the lap minimum. In
 * a compare they write the same three for the compared lap. Steering rows record the channel,
 * compute the theoretical yaw rates and turn the wheels. Every sample is read through a
 * bounds-checked lookup, so an index past a lap's end reads as 0.
 */
#include "graph/overlay_values.h"

#include <cstdio>

#include "core/compare_state.h"
#include "core/run.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "graph/overlay_panels.h"
#include "platform/ui.h"
#include "ui/panels/pressure_overlay.h"
#include "ui/panels/steering_overlay.h"

namespace graph {

namespace {

constexpr int kBlack = 0x000000, kRed = 0xFF0000;
constexpr int kSpeedTrace = 2;
constexpr int kWheelbase = 100, kSteeringRatio = 7;

// An index below 0 or past the lap's last sample gives 0.0 instead of reading outside the array.
double at(const LapArray& a, int i) {
    return i >= 0 && static_cast<size_t>(i) < a.size() ? a[static_cast<size_t>(i)] : 0.0;
}

bool inBar() { return core::run1.tyrePressureDivisor == core::kBarDivisor; }

// Writes one lap's three texts of a tyre, in the given colour.
void writePressures(int tyre, bool compared, const LapArray& values, int index, int maxIndex, int minIndex,
                    int colour) {
    // All three texts are written first, then all three colours, to the same controls of the tyre.
    const int panel = graphState.vtpmsPanel;
    const std::string texts[3] = {pressureText(at(values, index)), pressureText(at(values, maxIndex), " max"),
                                  pressureText(at(values, minIndex), " min")};
    for (int which = 0; which < 3; ++which)
        platform::setCtrlVal(panel, ui::pressureText(tyre, which, compared), texts[which]);
    for (int which = 0; which < 3; ++which)
        platform::setCtrlAttr(panel, ui::pressureText(tyre, which, compared), platform::CtrlAttr::TextColour,
                              colour);
}

// The compared wheel and theoretical yaw rate, from a steering angle and a speed; both stay as they were
// when the angle is off the wheel.
void turnComparedWheel(double angle, double speed) {
    const int item = wheelIndex(angle);
    if (item < 0) return;
    platform::setCtrlIndex(graphState.visioPanel, ui::VISIO_STEER_2, item);
    graphState.theoYaw2 = theoreticalYaw(angle, speed, kWheelbase, kSteeringRatio);
}

}  // namespace

const char* pressureUnit() { return inBar() ? " bar" : " psi"; }

std::string pressureText(double value, const char* suffix) {
    char buf[48];
    std::snprintf(buf, sizeof buf, inBar() ? "%4.2f %s" : "%4.1f %s", value,
                  suffix ? suffix : pressureUnit());
    return buf;
}

void updatePressureTexts(int tyre, int k, int stage, int twoRun) {
    GraphState& g = graphState;
    // Set before the visibility check, so the row is noted even while the overlay is closed.
    g.pressureFound = 1;
    if (g.vtpmsShown != 1) return;
    writePressures(tyre, false, g.chanVal[k], g.readoutIndex, g.chanMaxIndex[k], g.chanMinIndex[k],
                   core::compare.overlayActive == 1 ? kRed : kBlack);
    // In the same-run compare the compared lap comes from the reference traces, and its extremes
    // are indexed by tyre rather than by trace.
    if (stage == 2 && twoRun == 0) {
        const CompareValues& c = compareValues;
        writePressures(tyre, true, c.refTrace[k], g.readoutIndex2, c.refPressureMaxIndex[tyre],
                       c.refPressureMinIndex[tyre], core::compareColour());
    }
}

void noteComparedPressure(int tyre, int k, int j) {
    // Only when the second run carries this tyre at the same trace as the first run.
    if (j != k || graphState.vtpmsShown != 1) return;
    const CompareValues& c = compareValues;
    writePressures(tyre, true, c.cmpChanVal[k], graphState.readoutIndex2, c.cmpMaxIndex[k], c.cmpMinIndex[k],
                   core::compareColour());
}

void noteSteeringRow(int r, int stage, int twoRun) {
    GraphState& g = graphState;
    const int k = r - 1;
    g.steerFound = 1;
    // Row r shows trace r-1 and channel r-4: row 5 is trace 4, channel 1.
    g.steerChannel = r - 4;
    // Always the sample under the cursor, also while the table shows maxima or minima.
    const double angle = at(g.chanVal[k], g.readoutIndex);
    // The yaw rate is updated even when the angle falls off the wheel and the wheel stays where it
    // was.
    g.theoYaw = theoreticalYaw(angle, at(g.chanVal[kSpeedTrace], g.readoutIndex), kWheelbase, kSteeringRatio);
    if (const int item = wheelIndex(angle); item >= 0)
        platform::setCtrlIndex(g.visioPanel, ui::VISIO_STEER, item);
    if (stage == 2 && twoRun == 0 && g.visioShown == 1) {
        const CompareValues& c = compareValues;
        turnComparedWheel(at(c.refTrace[k], g.readoutIndex2), at(c.refTrace[kSpeedTrace], g.readoutIndex2));
    }
}

void noteGyroRow(int r) { graphState.gyroChannel = r - 4; }

void noteComparedSteering(int r, int j) {
    GraphState& g = graphState;
    if (g.steerChannel != r - 4) return;
    // 0 means no trace has been recorded yet, so the first matching j is kept; this happens even
    // with the overlay closed.
    if (g.run2SteerTrace == 0) g.run2SteerTrace = j;
    if (g.visioShown != 1) return;
    const CompareValues& c = compareValues;
    turnComparedWheel(at(c.cmpChanVal[j], g.readoutIndex2), at(c.cmpChanVal[kSpeedTrace], g.readoutIndex2));
}

}  // namespace graph
