/*
 * Builds the definition of the live replay panel as one flat list of control definitions, then
 * wraps it in a PanelDef. Small helpers give the repeated shapes: texts, shift-light LEDs, dials,
 * channel rings and steering wheels. addInstruments fills the middle column and addTimes the right
 * one. liveReplayPanel appends, in order: the timer, captions, Exit and circuit map, then those
 * two columns, then the playback row. Every position comes from the constants below, and the wheel
 * positions also depend on kSteerLeftAlone and kSteerLeftPaired from the header.
 */
#include "ui/panels/live_replay.h"

#include <string>
#include <vector>

#include "ui/ids.h"
#include "ui/panels/steering_overlay.h"

namespace ui {

using platform::CtrlDef;
using platform::Kind;

namespace {

// The circuit map is a square of kMapSize at the left; the message shown when there is no circuit
// is centred inside this same square.
constexpr int kMapLeft = 10, kMapTop = 70, kMapSize = 420;
// Columns in the middle are placed relative to this x: the shift lights, the speed readout and the
// wheel pair are centred on it, and the RPM field ends on it.
constexpr int kMidCentre = 609;  // the instruments' centre line, the steering wheels' too
constexpr int kRightLeft = 800, kRightWidth = 190;
constexpr int kWheelSize = 128, kWheelTop = 470;
// Worked value: 2 * (609 - 478) - 2 * 128 = 262 - 256 = 6, so lap 2's wheel sits at 478 + 128 + 6
// = 612 and ends at 740, and (478 + 740) / 2 = 609.
constexpr int kWheelGap =
    2 * (kMidCentre - kSteerLeftPaired) - 2 * kWheelSize;  // the pair centred on kMidCentre
// Fails the build if the lone wheel's left in the header stops centring it on kMidCentre: 545 + 64
// = 609.
static_assert(kSteerLeftAlone + kWheelSize / 2 == kMidCentre);
// The five shift lights are 34 px squares with 12 px gaps, along a row at y = 64.
constexpr int kLightSize = 34, kLightGap = 12, kLightTop = 64;
// The gauges' captions sit 22 px above kGaugeTop, and the channel rings sit 4 px below the gauges'
// bottom edge.
constexpr int kGaugeTop = 280, kGaugeWidth = 150, kGaugeHeight = 140;
constexpr int kBottomTop = 640, kButtonSize = 44;

// initial defaults to empty and visible to true; callers pass "", " " or a starting value where
// the field must show something or start hidden.
CtrlDef text(int id, platform::Rect rect, std::string_view initial = {}, bool visible = true) {
    return {.id = id, .kind = Kind::TextMessage, .rect = rect, .text = initial, .visible = visible};
}

// Every light shares the same top and square size; only the left edge varies with its place in the
// row.
CtrlDef led(int id, int left, std::string_view name) {
    return {.id = id,
            .kind = Kind::Led,
            .rect = {left, kLightTop, kLightSize, kLightSize},
            .indicator = true,
            .accessibleName = std::string(name)};
}

// A dial; the channel's name stands above it in its own text.
CtrlDef gauge(int id, int left, std::string_view name) {
    // A double-valued indicator dial with a fixed range of 0 to 100, with its top and size taken
    // from the gauge constants.
    return {.id = id,
            .kind = Kind::Numeric,
            .rect = {left, kGaugeTop, kGaugeWidth, kGaugeHeight},
            .indicator = true,
            .isDouble = true,
            .numStyle = platform::NumStyle::Gauge,
            .minValue = 0.0,
            .maxValue = 100.0,
            .accessibleName = std::string(name)};
}

// Named but without a caption of its own: the dial above it says what it shows.
CtrlDef channelList(int id, int left, std::string_view name, std::string_view callback) {
    // Top is 280 + 140 + 4 = 424 and height 28, so the ring ends at 452, clear of the wheels at
    // 470.
    return {.id = id,
            .kind = Kind::Ring,
            .rect = {left, kGaugeTop + kGaugeHeight + 4, kGaugeWidth, 28},
            .callback = callback,
            .accessibleName = std::string(name)};
}

// The pictures come from wheelPictureNames, whose views stay alive after this definition is
// returned.
CtrlDef wheel(int id, int left, bool visible, std::string_view name) {
    return {.id = id,
            .kind = Kind::PictureRing,
            .rect = {left, kWheelTop, kWheelSize, kWheelSize},
            .indicator = true,
            .pictures = wheelPictureNames(),
            .visible = visible,
            .accessibleName = std::string(name)};
}

void addInstruments(std::vector<CtrlDef>& c) {
    // Worked value: 609 - (170 + 48) / 2 = 500, so the lights start at 500, 546, 592, 638 and 684,
    // and the row ends at 718, centred on 609.
    const int lightsLeft = kMidCentre - (5 * kLightSize + 4 * kLightGap) / 2;
    // The ids are listed in left-to-right screen order, so AL1 and AL2 sit at the two ends with
    // the three RVL lights between them.
    const int lights[5] = {PANEL_20_AL1, PANEL_20_RVL6, PANEL_20_RVL7, PANEL_20_RVL8, PANEL_20_AL2};
    const char* lightNames[5] = {"Shift light 1", "Shift light 2", "Shift light 3", "Shift light 4",
                                 "Shift light 5"};
    for (int k = 0; k < 5; ++k)
        c.push_back(led(lights[k], lightsLeft + k * (kLightSize + kLightGap), lightNames[k]));

    // Its left is 609 - 120 = 489, so the field ends exactly on the centre line, and PANEL_20_Rpm2
    // starts 4 px to the right of it.
    c.push_back({.id = PANEL_20_Rpm,
                 .kind = Kind::Numeric,
                 .label = "RPM x 100",
                 .rect = {kMidCentre - 120, 124, 120, 56},
                 .indicator = true,
                 .minValue = 0.0,
                 .maxValue = 200.0});
    // Starts as two spaces rather than empty.
    c.push_back(text(PANEL_20_Rpm2, {kMidCentre + 4, 124, 80, 56}, "  "));
    // Left 549 and width 120, so the speed field is centred on 609.
    c.push_back({.id = PANEL_20_GA2S,
                 .kind = Kind::Numeric,
                 .label = "Speed",
                 .rect = {kMidCentre - 60, 208, 120, 44},
                 .indicator = true,
                 .minValue = 0.0,
                 .maxValue = 500.0});

    // Gauge 2 is the left-hand display, gauge 1 the right-hand one.
    const int leftGauge = kMidCentre - kGaugeWidth - 20, rightGauge = kMidCentre + 20;
    // Captions for the two dials: left 439 and right 629, with a 40 px gap split evenly around the
    // centre line; top 258, 20 px high.
    c.push_back(text(PANEL_20_GM2, {leftGauge, kGaugeTop - 22, kGaugeWidth, 20}));
    c.push_back(text(PANEL_20_GM1, {rightGauge, kGaugeTop - 22, kGaugeWidth, 20}));
    c.push_back(gauge(PANEL_20_GA2, leftGauge, "Left Hand Display"));
    c.push_back(gauge(PANEL_20_GA1, rightGauge, "Right Hand Display"));
    // The callback names "g2" and "g1" follow the same left and right pairing as the gauges above
    // them.
    c.push_back(channelList(PANEL_20_G2, leftGauge, "Left Channel", "g2"));
    c.push_back(channelList(PANEL_20_G1, rightGauge, "Right Channel", "g1"));

    // Lap 1's wheel starts at the lone position and visible; nothing here places it at
    // kSteerLeftPaired.
    c.push_back(wheel(PANEL_20_STEER, kSteerLeftAlone, true, "Steering"));
    // Lap 2's wheel is already at its paired spot, 612, but hidden.
    c.push_back(
        wheel(PANEL_20_STEER_2, kSteerLeftPaired + kWheelSize + kWheelGap, false, "Steering, compared lap"));
    // The LEDs' top is 470 + 128 + 6 = 604, just under the wheels.
    constexpr int ledSize = 14, ledTop = kWheelTop + kWheelSize + 6;
    // Left is 478 + (128 - 14) / 2 = 535, centring the LED under the paired position of lap 1's
    // wheel; it starts lit (1.0) but hidden.
    c.push_back({.id = PANEL_20_LEDSTEER,
                 .kind = Kind::Led,
                 .rect = {kSteerLeftPaired + (kWheelSize - ledSize) / 2, ledTop, ledSize, ledSize},
                 .indicator = true,
                 .initial = 1.0,
                 .visible = false,
                 .accessibleName = "Lap 1"});
    // Left is 612 + 57 = 669, centring it under lap 2's wheel.
    c.push_back({.id = PANEL_20_LEDSTEER_2,
                 .kind = Kind::Led,
                 .rect = {kSteerLeftPaired + kWheelSize + kWheelGap + (kWheelSize - ledSize) / 2, ledTop,
                          ledSize, ledSize},
                 .indicator = true,
                 .initial = 1.0,
                 .visible = false,
                 .accessibleName = "Lap 2"});
}

// Right column, x 800 to 990: the main chrono, then two single-line times below it, with CHRONO_3
// placed above CHRONO_2.
void addTimes(std::vector<CtrlDef>& c) {
    c.push_back(text(PANEL_20_CHRONO, {kRightLeft, 70, kRightWidth, 48}, "0:00:000"));
    c.push_back(text(PANEL_20_CHRONO_3, {kRightLeft, 130, kRightWidth, 28}, " "));
    c.push_back(text(PANEL_20_CHRONO_2, {kRightLeft, 162, kRightWidth, 28}, " "));
    // The frame spans y 206 to 376 and 6 px beyond the column on both sides, enclosing the hidden
    // Gap caption, the ST text and the Lap 1/Lap 2 toggle; all four start hidden.
    c.push_back({.id = PANEL_20_DEC1,
                 .kind = Kind::Decoration,
                 .rect = {kRightLeft - 6, 206, kRightWidth + 12, 170},
                 .visible = false});
    c.push_back(text(PANEL_20_TEXTMSG_3, {kRightLeft, 214, kRightWidth, 24}, "Gap", false));
    c.push_back(text(PANEL_20_ST, {kRightLeft, 242, kRightWidth, 48}, "", false));
    c.push_back({.id = PANEL_20_SELDRV,
                 .kind = Kind::Toggle,
                 .label = "Select Compare Data to Display",
                 .rect = {kRightLeft + 20, 310, kRightWidth - 40, 40},
                 .callback = "seldrvr",
                 .onText = "Lap 2",
                 .offText = "Lap 1",
                 .visible = false});
}

}  // namespace

// Controls are collected in a vector so that the helpers can append their groups in turn; it is
// moved into the returned PanelDef.
platform::PanelDef liveReplayPanel() {
    std::vector<CtrlDef> c;
    // A 0.01 s timer that starts disabled, so "Lapbase" is not called until something enables it.
    c.push_back({.id = PANEL_20_TIMER,
                 .kind = Kind::Timer,
                 .callback = "Lapbase",
                 .interval = 0.01,
                 .enabled = false});
    // The lap and the run's file name, whole: as wide as the panel leaves beside Exit.
    constexpr int captionWidth = kLiveWidth - kButtonSize - 20 - (kMapLeft + 14) - 10;
    // Worked value: 1000 - 44 - 20 - 24 - 10 = 902, so the caption runs from 24 to 926, leaving 20
    // px before Exit at 946.
    c.push_back(text(PANEL_20_LAP, {kMapLeft + 14, 12, captionWidth, 24}));
    c.push_back(text(PANEL_20_LAP2, {kMapLeft + 14, 40, captionWidth, 24}));
    // A small hidden frame at the left edge, level with the second caption line (y 40 to 64).
    c.push_back(
        {.id = PANEL_20_DEC2, .kind = Kind::Decoration, .rect = {kMapLeft, 44, 8, 16}, .visible = false});
    c.push_back({.id = PANEL_20_EXIT2,
                 .kind = Kind::PictureButton,
                 .label = "Exit",
                 .rect = {kLiveWidth - kButtonSize - 10, 10, kButtonSize, kButtonSize},
                 .callback = "Exlive",
                 .image = "exit"});
    // One cursor, and equal aspect so the circuit's shape keeps its proportions inside the square.
    c.push_back({.id = PANEL_20_CIRC,
                 .kind = Kind::Graph,
                 .rect = {kMapLeft, kMapTop, kMapSize, kMapSize},
                 .cursors = 1,
                 .equalAspect = true,
                 .accessibleName = "Circuit"});
    // Shown in the circuit's place when there is none.
    c.push_back(text(PANEL_20_MESSAGE, {kMapLeft, kMapTop + (kMapSize - 28) / 2, kMapSize, 28},
                     "NO CIRCUIT AVAILABLE", false));
    addInstruments(c);
    addTimes(c);
    // Playback row at y 640: three 44 px buttons at x 10, 62 and 114, spaced by kButtonSize + 8.
    c.push_back({.id = PANEL_20_START,
                 .kind = Kind::Toggle,
                 .label = "Play Live Data",
                 .rect = {10, kBottomTop, kButtonSize, kButtonSize},
                 .callback = "Startlive",
                 .image = "replay_play"});
    c.push_back({.id = PANEL_20_MINUS,
                 .kind = Kind::PictureButton,
                 .label = "Decrease Play Speed",
                 .rect = {10 + kButtonSize + 8, kBottomTop, kButtonSize, kButtonSize},
                 .callback = "Slow",
                 .image = "replay_slower"});
    c.push_back({.id = PANEL_20_PLUS,
                 .kind = Kind::PictureButton,
                 .label = "Increase Play Speed",
                 .rect = {10 + 2 * (kButtonSize + 8), kBottomTop, kButtonSize, kButtonSize},
                 .callback = "Fast",
                 .image = "replay_faster"});
    // The slider runs from 180 to 990 and is 8 px lower than the buttons, 28 px high; its value
    // covers 0 to 1.
    c.push_back({.id = PANEL_20_PLAY,
                 .kind = Kind::Numeric,
                 .label = "Manual Positioning",
                 .rect = {180, kBottomTop + 8, kLiveWidth - 190, 28},
                 .callback = "Playset",
                 .numStyle = platform::NumStyle::Slide,
                 .minValue = 0.0,
                 .maxValue = 1.0});
    // Width and height come from the header's kLiveWidth and kLiveHeight, which the layout
    // arithmetic above also uses.
    return {.id = PANEL_20,
            .title = "Laplive",
            .width = kLiveWidth,
            .height = kLiveHeight,
            .controls = std::move(c)};
}

}  // namespace ui
