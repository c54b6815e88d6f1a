/*
 * Turns one sample offset of a lap into the replay dashboard's readouts. sourceValue picks the
 * trace array of the plotted lap, the reference side of the same-run pairs or the compared trace
 * values, and gives 0 outside an array's bounds. The show functions convert and truncate those
 * values and write them to the live panel's controls. showPlottedReadouts and showPairReadouts
 * chain the single readouts and store the two gauge values in liveReplay.gaugeValue, and
 * clearReadouts returns them all to zero.
 */
#include "replay/dashboard_readouts.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "laps/same_run_compare.h"
#include "platform/ui.h"
#include "replay/channel_lookup.h"
#include "replay/replay_state.h"
#include "ui/panels/live_replay.h"

namespace replay {

namespace {

constexpr int kLights[5] = {ui::PANEL_20_AL1, ui::PANEL_20_RVL6, ui::PANEL_20_RVL7, ui::PANEL_20_RVL8,
                            ui::PANEL_20_AL2};
// Light k turns on once engine speed exceeds this share of the engine trace's scale top: with a
// top of 10000 the lights need more than 6500, 7000, 7500, 8000 and 8500.
constexpr double kLightShare[5] = {0.65, 0.70, 0.75, 0.80, 0.85};
constexpr double kMphPerKph = 0.62137;

int panel() { return liveReplay.livePanel; }

double at(const graph::LapArray& a, int i) {
    return i >= 0 && i < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(i)] : 0.0;
}

}  // namespace

// Clamps to INT_MAX or INT_MIN before the cast, because casting an out-of-range double to int is
// undefined.
int truncInt(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

double sourceValue(Source s, int k, int i) {
    // Traces outside 0..kTraces-1 read as 0, like offsets outside the lap.
    if (k < 0 || k >= graph::kTraces) return 0.0;
    if (s == Source::Plotted) return at(graph::graphState.chanVal[k], i);
    // The reference lap's side is kept by the compare; the compared lap's is its trace values.
    return at(s == Source::PairA ? laps::sameRun.refPair[k] : graph::compareValues.refTrace[k], i);
}

void showEngineSpeed(double r, bool blanksAtZeroOnly) {
    const int R = truncInt(r);
    platform::setCtrlVal(panel(), ui::PANEL_20_Rpm, R / 100);
    // Worked: r = 7350 shows 73 and "50"; r = 7305 shows 73 and "05" through %02d. By default any
    // r not above 0, NaN included, blanks the two digits.
    const bool blanks = blanksAtZeroOnly ? r == 0.0 : !(r > 0.0);
    char text[16];
    std::snprintf(text, sizeof text, "%02d", R - 100 * (R / 100));
    platform::setCtrlVal(panel(), ui::PANEL_20_Rpm2,
                         blanks ? std::string_view("  ") : std::string_view(text));
}

void showRoadSpeed(double kmh) {
    platform::setCtrlVal(panel(), ui::PANEL_20_GA2S, truncInt(core::imperial() ? kMphPerKph * kmh : kmh));
}

void showShiftLights(double r) {
    const double top = graph::graphState.traceScaleMax[1];
    for (int k = 0; k < 5; ++k) platform::setCtrlVal(panel(), kLights[k], r > kLightShare[k] * top ? 1 : 0);
}

double gaugeValueOf(Source s, int slot, int i) {
    return slot >= 3 && slot <= 16 ? sourceValue(s, slot, i) : 0.0;
}

bool isTemperatureSlot(int slot) {
    const bool temperature = isTyreTempChannel(slot) == 1 || slot == 8 || slot == 9 || slot == 10 ||
                             slot == 11 || slot == 14 || slot == 15;
    // True only when uiFlags shifted right by one equals 1, so uiFlags 2 or 3 converts to
    // Fahrenheit but 6 does not.
    return temperature && (core::settings.uiFlags >> 1) == 1;
}

void showGauges(double gauge1, double gauge2) {
    const auto shown = [](int slot, double v) { return isTemperatureSlot(slot) ? 1.8 * v + 32 : v; };
    platform::setCtrlVal(panel(), ui::PANEL_20_GA1, shown(liveReplay.gauge1Channel, gauge1));
    platform::setCtrlVal(panel(), ui::PANEL_20_GA2, shown(liveReplay.gauge2Channel, gauge2));
}

// w = 15 selects index 45; w = -20.7 truncates to -20 and selects 80.
void showSteering(int control, double w) { platform::setCtrlIndex(panel(), control, 60 - truncInt(w)); }

double steerValue(Source s, int i) {
    const int slot = graph::graphState.steerChannel;
    // Steering slots 1..13 map to traces 4..16; a slot of 0 or less, or above 13, gives 0.
    return slot >= 1 && slot <= 13 ? sourceValue(s, slot + 3, i) : 0.0;
}

double run2SteerValue(int i) {
    const int k = graph::graphState.run2SteerTrace;
    return k >= 2 && k <= 16 ? at(graph::compareValues.cmpChanVal[k], i) : 0.0;
}

void showPlottedReadouts(int i, bool lights) {
    ReplayState& r = liveReplay;
    const double rpm = sourceValue(Source::Plotted, 1, i);
    showEngineSpeed(rpm);
    showRoadSpeed(sourceValue(Source::Plotted, 2, i));
    if (lights) showShiftLights(rpm);
    r.gaugeValue[0] = gaugeValueOf(Source::Plotted, r.gauge1Channel, i);
    r.gaugeValue[1] = gaugeValueOf(Source::Plotted, r.gauge2Channel, i);
    showGauges(r.gaugeValue[0], r.gaugeValue[1]);
    showSteering(ui::PANEL_20_STEER, steerValue(Source::Plotted, i));
}

void showPairReadouts(Source s, int i) {
    ReplayState& r = liveReplay;
    const double rpm = sourceValue(s, 1, i);
    // Here the lights get the truncated engine speed and are set before the engine speed figures.
    showShiftLights(truncInt(rpm));
    showEngineSpeed(rpm);
    showRoadSpeed(sourceValue(s, 2, i));
    r.gaugeValue[0] = gaugeValueOf(s, r.gauge1Channel, i);
    r.gaugeValue[1] = gaugeValueOf(s, r.gauge2Channel, i);
    showGauges(r.gaugeValue[0], r.gaugeValue[1]);
}

void clearReadouts() {
    platform::setCtrlVal(panel(), ui::PANEL_20_Rpm, 0);
    platform::setCtrlVal(panel(), ui::PANEL_20_Rpm2, std::string_view("  "));
    platform::setCtrlVal(panel(), ui::PANEL_20_GA2S, 0);
    for (int light : kLights) platform::setCtrlVal(panel(), light, 0);
    platform::setCtrlVal(panel(), ui::PANEL_20_GA1, 0.0);
    platform::setCtrlVal(panel(), ui::PANEL_20_GA2, 0.0);
}

}  // namespace replay
