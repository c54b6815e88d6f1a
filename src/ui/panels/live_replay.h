// The live lap replay dashboard PANEL_20 ("Laplive"): the circuit with a car dot per lap on the left, the
// instruments in the middle (shift lights, engine speed, road speed, two channel gauges, a steering wheel
// per lap), the lap times and the live gap on the right, and the replay's buttons and slider below.
#pragma once

#include "platform/resource.h"

namespace ui {

enum LiveReplayControl {
    PANEL_20_TIMER = 1,
    PANEL_20_START,
    PANEL_20_MINUS,
    PANEL_20_PLUS,
    PANEL_20_EXIT2,
    PANEL_20_G1,
    PANEL_20_G2,
    PANEL_20_GA1,
    PANEL_20_GA2,
    PANEL_20_GM1,
    PANEL_20_GM2,
    PANEL_20_Rpm,
    PANEL_20_Rpm2,
    PANEL_20_GA2S,
    PANEL_20_AL1,
    PANEL_20_AL2,
    PANEL_20_RVL6,
    PANEL_20_RVL7,
    PANEL_20_RVL8,
    PANEL_20_STEER,
    PANEL_20_LEDSTEER,
    PANEL_20_STEER_2,
    PANEL_20_LEDSTEER_2,
    PANEL_20_CHRONO,
    PANEL_20_CHRONO_3,
    PANEL_20_CHRONO_2,
    PANEL_20_LAP,
    PANEL_20_LAP2,
    PANEL_20_CIRC,
    PANEL_20_MESSAGE,
    PANEL_20_ST,
    PANEL_20_TEXTMSG_3,
    PANEL_20_SELDRV,
    PANEL_20_DEC1,
    PANEL_20_DEC2,
    PANEL_20_PLAY,
};

constexpr int kLiveWidth = 1000;
constexpr int kLiveHeight = 700;
// The steering wheel of lap 1 stands alone in the middle of the instruments, or beside lap 2's wheel
// with the pair centred on the same line.
constexpr int kSteerLeftAlone = 545;
constexpr int kSteerLeftPaired = 478;

platform::PanelDef liveReplayPanel();

}  // namespace ui
