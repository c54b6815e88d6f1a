/*
 * Builds the steering overlay from two identical lap halves plus an Exit button. Each half holds
 * an LED, a wheel picture ring, a hidden "UNDER" flag and two yaw readouts, offset by dx. The
 * compared half is offset by kVisioWidthTwoLaps - kVisioWidth, and it starts with its wheel and
 * readouts hidden. The wheel's picture names come from wheelPictureNames, which the live replay
 * panel's wheels also use.
 */
#include "ui/panels/steering_overlay.h"

#include <deque>
#include <vector>

#include "ui/ids.h"

namespace ui {

using platform::CtrlDef;
using platform::Kind;

namespace {

// The wheel spans x 28 to 178 and y 8 to 158; the flag starts at 184, just right of it, and the
// dials start at 192, below it.
constexpr int kWheelLeft = 28, kWheelTop = 8, kWheelSize = 150;
constexpr int kLedLeft = 6, kLedTop = 10, kLedSize = 16;
constexpr int kFlagLeft = 184, kFlagTop = 72, kFlagWidth = 74, kFlagHeight = 28;
constexpr int kDialTop = 192, kDialWidth = 118, kDialHeight = 26;
// Dial lefts 10 and 138 with width 118 give 10 to 128 and 138 to 256, with a 10 px gap between
// them.
constexpr int kDialLeft[2] = {10, 138};
constexpr int kExitTop = 6, kExitSize = 32;

// One lap's half of the overlay, moved right by `dx` for the compared lap.
void addLap(std::vector<CtrlDef>& controls, int dx, bool compared) {
    // Both LEDs start lit (1.0) but hidden.
    controls.push_back({.id = compared ? VISIO_LEDSTEER_2 : VISIO_LEDSTEER,
                        .kind = Kind::Led,
                        .rect = {dx + kLedLeft, kLedTop, kLedSize, kLedSize},
                        .indicator = true,
                        .initial = 1.0,
                        .visible = false,
                        .accessibleName = compared ? "Compared lap" : "Shown lap"});
    controls.push_back({.id = compared ? VISIO_STEER_2 : VISIO_STEER,
                        .kind = Kind::PictureRing,
                        .rect = {dx + kWheelLeft, kWheelTop, kWheelSize, kWheelSize},
                        .indicator = true,
                        .pictures = wheelPictureNames(),
                        .visible = !compared,
                        .accessibleName = compared ? "Steering, compared lap" : "Steering"});
    // Named USOSFLAGC for the compared lap; it starts hidden with "UNDER" as its text.
    controls.push_back({.id = compared ? VISIO_USOSFLAGC : VISIO_USOSFLAG,
                        .kind = Kind::TextMessage,
                        .rect = {dx + kFlagLeft, kFlagTop, kFlagWidth, kFlagHeight},
                        .text = "UNDER",
                        .visible = false});
    // Index 0 is the theoretical yaw readout and index 1 the measured one, matching labels.
    const int dials[2] = {compared ? VISIO_TYWC : VISIO_TYW, compared ? VISIO_FYWC : VISIO_FYW};
    const std::string_view labels[2] = {"Theor. yaw deg/s", "Meas. yaw deg/s"};
    for (int d = 0; d < 2; ++d)
        controls.push_back({.id = dials[d],
                            .kind = Kind::Numeric,
                            .label = labels[d],
                            .rect = {dx + kDialLeft[d], kDialTop, kDialWidth, kDialHeight},
                            .indicator = true,
                            .isDouble = true,
                            .precision = 2,
                            .visible = !compared});
}

}  // namespace

// The number falls as item rises: item 0 names kWheelMaxAngle, and each later item is one lower.
std::string wheelPictureName(int item) { return "steering_wheel@" + std::to_string(kWheelMaxAngle - item); }

// The names outlive the panel definitions that point at them.
const std::vector<std::string_view>& wheelPictureNames() {
    // A deque keeps each earlier string in place when emplace_back appends, so the string_views in
    // views stay valid; a vector of strings could reallocate and leave them dangling.
    static std::deque<std::string> names;
    static std::vector<std::string_view> views;
    // Filled only on the first call that finds views empty; every later call returns the same
    // vector.
    if (views.empty())
        for (int n = 0; n < kWheelItems; ++n) views.push_back(names.emplace_back(wheelPictureName(n)));
    return views;
}

platform::PanelDef steeringOverlayPanel() {
    std::vector<CtrlDef> controls;
    addLap(controls, 0, false);
    addLap(controls, kVisioWidthTwoLaps - kVisioWidth, true);
    controls.push_back({.id = VISIO_EXITV,
                        .kind = Kind::PictureButton,
                        .label = "Exit",
                        .rect = {kVisioExitLeft, kExitTop, kExitSize, kExitSize},
                        .callback = "exitvisio",
                        .image = "exit"});
    return {.id = VISIO,
            .title = "Steering",
            .width = kVisioWidth,
            .height = kVisioHeight,
            .controls = std::move(controls),
            .callback = "drag"};
}

}  // namespace ui
