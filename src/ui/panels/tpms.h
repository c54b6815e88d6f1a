// The TPMS MONITOR panel TPMS: pressure and temperature of each wheel with its indicator LED, the pressure
// unit toggle, sensor learning and the way back to the J-box tool.
#pragma once

#include "platform/resource.h"

namespace ui {

enum TpmsControl {
    TPMS_FL = 1,
    TPMS_FR,
    TPMS_RL,
    TPMS_RR,
    TPMS_TFL,
    TPMS_TFR,
    TPMS_TRL,
    TPMS_TRR,
    TPMS_BFL,
    TPMS_BFR,
    TPMS_BRL,
    TPMS_BRR,
    TPMS_UNITM,
    TPMS_LEARN,
    TPMS_EXITTPMS,
    TPMS_CANVAS,
};

// The controls of wheel w: 0 FL, 1 FR, 2 RL, 3 RR.
constexpr int tpmsPressureCtrl(int w) { return TPMS_FL + w; }
constexpr int tpmsTemperatureCtrl(int w) { return TPMS_TFL + w; }
constexpr int tpmsLedCtrl(int w) { return TPMS_BFL + w; }

platform::PanelDef tpmsPanel();

}  // namespace ui
