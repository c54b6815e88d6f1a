/*
 * Builds the tyre-pressure overlay from two identical lap halves plus one Exit button. addLap lays
 * out a kart picture and, for each tyre, three stacked texts (value, maximum, minimum), all offset
 * by dx. The compared half starts at kVtpmsWidthTwoLaps - kVtpmsWidth, so it lies beyond the
 * one-lap width the panel is defined with. Text ids come from pressureText, so the id order in the
 * header must match the tyre-then-which loop order.
 */
#include "ui/panels/pressure_overlay.h"

#include <string>
#include <vector>

#include "ui/ids.h"

namespace ui {

using platform::CtrlDef;
using platform::Kind;

namespace {

// The kart is 100 px wide at left 125, centred in the 350 px half.
constexpr int kKartLeft = 125, kKartTop = 8, kKartWidth = 100, kKartHeight = 210;
constexpr int kTextWidth = 110, kTextHeight = 22, kTextStep = 24;
// Indexed by tyre % 2: even tyres (0 and 2) take the left column, odd tyres the right.
constexpr int kTextLeft[2] = {8, 232};  // left tyres, right tyres
// Indexed by tyre / 2: tyres 0 and 1 are front, 2 and 3 rear; each tyre's three texts step down by
// kTextStep from here.
constexpr int kTextTop[2] = {44, 140};  // front tyres, rear tyres
constexpr int kExitTop = 6, kExitSize = 32;

// Initial texts, indexed by which: 0 value, 1 maximum, 2 minimum.
constexpr std::string_view kInitial[3] = {"0.00 bar", "0.00 max", "0.00 min"};
constexpr std::string_view kTyre[4] = {"Front left", "Front right", "Rear left", "Rear right"};
// Appended to the kTyre entry to build the accessible name, e.g. "Rear right lowest pressure,
// compared lap".
constexpr std::string_view kWhich[3] = {" pressure", " highest pressure", " lowest pressure"};
// The texts say what they are ("1.85  bar", "2.10  max"), so they carry no caption.
// One lap's half of the overlay, moved right by `dx` for the compared lap.
void addLap(std::vector<CtrlDef>& controls, int dx, bool compared) {
    // Only the shown lap's kart starts visible.
    controls.push_back({.id = compared ? VTPMS_KART_2 : VTPMS_KART,
                        .kind = Kind::Picture,
                        .rect = {dx + kKartLeft, kKartTop, kKartWidth, kKartHeight},
                        .image = "pressure_kart",
                        .visible = !compared,
                        .accessibleName = compared ? "Kart, compared lap" : "Kart"});
    // Worked example: tyre 3, which 2 is at left dx + 232 and top 140 + 48 = 188, with id 1 + 9 +
    // 2 = 12, VTPMS_PRRMIN.
    for (int tyre = 0; tyre < 4; ++tyre)
        for (int which = 0; which < 3; ++which)
            controls.push_back({.id = pressureText(tyre, which, compared),
                                .kind = Kind::String,
                                .rect = {dx + kTextLeft[tyre % 2], kTextTop[tyre / 2] + which * kTextStep,
                                         kTextWidth, kTextHeight},
                                .indicator = true,
                                .text = kInitial[which],
                                .accessibleName = std::string(kTyre[tyre]) + std::string(kWhich[which]) +
                                                  (compared ? ", compared lap" : "")});
}

}  // namespace

platform::PanelDef pressureOverlayPanel() {
    std::vector<CtrlDef> controls;
    addLap(controls, 0, false);
    // The offset is 700 - 350 = 350, exactly one lap's width.
    addLap(controls, kVtpmsWidthTwoLaps - kVtpmsWidth, true);
    // Exit sits at 287 to 319 inside the one-lap width; kVtpmsExitLeftTwoLaps is not applied here.
    controls.push_back({.id = VTPMS_EXITVTPMS,
                        .kind = Kind::PictureButton,
                        .label = "Exit",
                        .rect = {kVtpmsExitLeft, kExitTop, kExitSize, kExitSize},
                        .callback = "exittpms",
                        .image = "exit"});
    // The panel itself carries the "dragtpms" callback, besides its controls.
    return {.id = VTPMS,
            .title = "Tyre Pressures",
            .width = kVtpmsWidth,
            .height = kVtpmsHeight,
            .controls = std::move(controls),
            .callback = "dragtpms"};
}

}  // namespace ui
