// The tyre-pressure overlay VTPMS: a small child of the graph panel with the vehicle from above and, at
// each tyre, its pressure at the cursor and the lap's highest and lowest pressure. The compared lap has
// the same set on the right half, shown with two laps.
#pragma once

#include "platform/resource.h"

namespace ui {

enum PressureOverlayControl {
    VTPMS_PFL = 1,
    VTPMS_PFLMAX,
    VTPMS_PFLMIN,
    VTPMS_PFR,
    VTPMS_PFRMAX,
    VTPMS_PFRMIN,
    VTPMS_PRL,
    VTPMS_PRLMAX,
    VTPMS_PRLMIN,
    VTPMS_PRR,
    VTPMS_PRRMAX,
    VTPMS_PRRMIN,
    VTPMS_PFL_2,
    VTPMS_PFLMAX_2,
    VTPMS_PFLMIN_2,
    VTPMS_PFR_2,
    VTPMS_PFRMAX_2,
    VTPMS_PFRMIN_2,
    VTPMS_PRL_2,
    VTPMS_PRLMAX_2,
    VTPMS_PRLMIN_2,
    VTPMS_PRR_2,
    VTPMS_PRRMAX_2,
    VTPMS_PRRMIN_2,
    VTPMS_KART,
    VTPMS_KART_2,
    VTPMS_EXITVTPMS,
};

constexpr int kVtpmsWidth = 350;  // one lap
constexpr int kVtpmsWidthTwoLaps = 700;
constexpr int kVtpmsExitLeft = 287;
constexpr int kVtpmsExitLeftTwoLaps = 650;
constexpr int kVtpmsHeight = 226;

// The value, maximum and minimum texts of tyre w (0 front left, 1 front right, 2 rear left, 3 rear
// right): the shown lap's, or the compared lap's.
constexpr int pressureText(int tyre, int which, bool compared) {
    return VTPMS_PFL + (compared ? 12 : 0) + 3 * tyre + which;
}

platform::PanelDef pressureOverlayPanel();

}  // namespace ui
