// The J-box tool: the panel SERIAL ("JBOX-TOOL") with its menu bar MENUBAR_3. Each of the four panel
// positions has a voltage display (BT), a reading display whose label shows the unit (V) and a ring naming
// the sensor type (T); the ring items carry the sensor kind as their value.
#pragma once

#include "platform/resource.h"

namespace ui {

enum JboxToolControl {
    SERIAL_SEND = 1,
    SERIAL_EXIT,
    SERIAL_SN,
    SERIAL_VN,
    SERIAL_MSG,
    SERIAL_TXT1,
    SERIAL_TXT2,
    SERIAL_TXT3,
    SERIAL_BT1,
    SERIAL_BT2,
    SERIAL_BT3,
    SERIAL_BT4,
    SERIAL_V1,
    SERIAL_V2,
    SERIAL_V3,
    SERIAL_V4,
    SERIAL_T1,
    SERIAL_T2,
    SERIAL_T3,
    SERIAL_T4,
    SERIAL_CANVAS,
    SERIAL_CANVAS_2,
    SERIAL_TIMER,
    SERIAL_TPMS,
};

// The controls of panel position p (1 to 4).
constexpr int serialVoltsCtrl(int p) { return SERIAL_BT1 + p - 1; }
constexpr int serialReadingCtrl(int p) { return SERIAL_V1 + p - 1; }
constexpr int serialTypeCtrl(int p) { return SERIAL_T1 + p - 1; }

enum JboxMenuItem {
    MENUBAR_3_MENU1 = 1,
    MENUBAR_3_MENU1_Program,
    MENUBAR_3_MENU1_Save,
    MENUBAR_3_MENU1_Copy,
    MENUBAR_3_MENU1_Copy_IN1,
    MENUBAR_3_MENU1_Copy_IN1_P1,
    MENUBAR_3_MENU1_Copy_IN1_P1_TOP2,
    MENUBAR_3_MENU1_Copy_IN1_P1_TOP3,
    MENUBAR_3_MENU1_Copy_IN1_P1_TOP4,
    MENUBAR_3_MENU1_Copy_IN1_V1,
    MENUBAR_3_MENU1_Copy_IN1_V1_TOV2,
    MENUBAR_3_MENU1_Copy_IN1_V1_TOV3,
    MENUBAR_3_MENU1_Copy_IN1_V1_TOV4,
    MENUBAR_3_MENU1_Copy_IN1_S1,
    MENUBAR_3_MENU1_Copy_IN1_S1_TOS2,
    MENUBAR_3_MENU1_Copy_IN1_S1_TOS3,
    MENUBAR_3_MENU1_Copy_IN1_S1_TOS4,
    MENUBAR_3_MENU1_Copy_IN2,
    MENUBAR_3_MENU1_Copy_IN2_P2,
    MENUBAR_3_MENU1_Copy_IN2_P2_TOP1,
    MENUBAR_3_MENU1_Copy_IN2_P2_TOP3,
    MENUBAR_3_MENU1_Copy_IN2_P2_TOP4,
    MENUBAR_3_MENU1_Copy_IN2_V2,
    MENUBAR_3_MENU1_Copy_IN2_V2_TOV1,
    MENUBAR_3_MENU1_Copy_IN2_V2_TOV3,
    MENUBAR_3_MENU1_Copy_IN2_V2_TOV4,
    MENUBAR_3_MENU1_Copy_IN2_S2,
    MENUBAR_3_MENU1_Copy_IN2_S2_TOS1,
    MENUBAR_3_MENU1_Copy_IN2_S2_TOS3,
    MENUBAR_3_MENU1_Copy_IN2_S2_TOS4,
    MENUBAR_3_MENU1_Copy_IN3,
    MENUBAR_3_MENU1_Copy_IN3_P3,
    MENUBAR_3_MENU1_Copy_IN3_P3_TOP1,
    MENUBAR_3_MENU1_Copy_IN3_P3_TOP2,
    MENUBAR_3_MENU1_Copy_IN3_P3_TOP4,
    MENUBAR_3_MENU1_Copy_IN3_V3,
    MENUBAR_3_MENU1_Copy_IN3_V3_TOV1,
    MENUBAR_3_MENU1_Copy_IN3_V3_TOV2,
    MENUBAR_3_MENU1_Copy_IN3_V3_TOV4,
    MENUBAR_3_MENU1_Copy_IN3_S3,
    MENUBAR_3_MENU1_Copy_IN3_S3_TOS1,
    MENUBAR_3_MENU1_Copy_IN3_S3_TOS2,
    MENUBAR_3_MENU1_Copy_IN3_S3_TOS4,
    MENUBAR_3_MENU1_Copy_IN4,
    MENUBAR_3_MENU1_Copy_IN4_P4,
    MENUBAR_3_MENU1_Copy_IN4_P4_TOP1,
    MENUBAR_3_MENU1_Copy_IN4_P4_TOP2,
    MENUBAR_3_MENU1_Copy_IN4_P4_TOP3,
    MENUBAR_3_MENU1_Copy_IN4_V4,
    MENUBAR_3_MENU1_Copy_IN4_V4_TOV1,
    MENUBAR_3_MENU1_Copy_IN4_V4_TOV2,
    MENUBAR_3_MENU1_Copy_IN4_V4_TOV3,
    MENUBAR_3_MENU1_Copy_IN4_S4,
    MENUBAR_3_MENU1_Copy_IN4_S4_TOS1,
    MENUBAR_3_MENU1_Copy_IN4_S4_TOS2,
    MENUBAR_3_MENU1_Copy_IN4_S4_TOS3,
    MENUBAR_3_MENU2,
    MENUBAR_3_MENU2_ITEM2,
    MENUBAR_3_MENU1_2,
    MENUBAR_3_Exit,
};

// Copy Calibrations: the submenu of source input n (1 to 4), its kind submenu (1 pedal, 2 valve,
// 3 steering) and the item copying to target input m (m != n).
constexpr int copySourceMenu(int from) { return MENUBAR_3_MENU1_Copy_IN1 + (from - 1) * 13; }
constexpr int copyKindMenu(int from, int kind) { return copySourceMenu(from) + 1 + (kind - 1) * 4; }
constexpr int copyMenuItem(int from, int kind, int to) {
    return copyKindMenu(from, kind) + (to < from ? to : to - 1);
}
static_assert(copyMenuItem(1, 1, 2) == MENUBAR_3_MENU1_Copy_IN1_P1_TOP2);
static_assert(copyMenuItem(2, 2, 1) == MENUBAR_3_MENU1_Copy_IN2_V2_TOV1);
static_assert(copyMenuItem(3, 3, 4) == MENUBAR_3_MENU1_Copy_IN3_S3_TOS4);
static_assert(copyMenuItem(4, 3, 3) == MENUBAR_3_MENU1_Copy_IN4_S4_TOS3);

// The 18 sensor types of a type ring, in ring order (the index is the J-box's type code).
struct SensorTypeDef {
    const char* label;
    int kind;  // 0 none, 1 pedal, 2 valve, 3 steering, 4 temperature, 5 detonation, 6 torque, 7 gyro
};
constexpr int kSensorTypes = 18;
extern const SensorTypeDef kSensorTypeDefs[kSensorTypes];

platform::PanelDef jboxToolPanel();
platform::MenuBarDef jboxMenuBar();

}  // namespace ui
