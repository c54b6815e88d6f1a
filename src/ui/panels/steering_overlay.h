// The steering overlay VISIO: a small child of the graph panel with a steering wheel per lap (the shown
// lap on the left, the compared lap on the right), the theoretical and the measured yaw rate of each and
// the understeer/oversteer flag. One lap fills the left part; two laps the whole width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/resource.h"

namespace ui {

enum SteeringOverlayControl {
    VISIO_STEER = 1,
    VISIO_STEER_2,
    VISIO_LEDSTEER,
    VISIO_LEDSTEER_2,
    VISIO_TYW,
    VISIO_TYWC,
    VISIO_FYW,
    VISIO_FYWC,
    VISIO_USOSFLAG,
    VISIO_USOSFLAGC,
    VISIO_EXITV,
};

constexpr int kVisioWidth = 266;  // one lap
constexpr int kVisioWidthTwoLaps = 533;
constexpr int kVisioExitLeft = 226;
constexpr int kVisioExitLeftTwoLaps = 492;
constexpr int kVisioHeight = 236;

// The wheel pictures: item n of each wheel ring shows the wheel turned to 60 - n degrees.
constexpr int kWheelMaxAngle = 60;
constexpr int kWheelItems = 2 * kWheelMaxAngle + 1;
// The picture of item n ("steering_wheel@<degrees>": the wheel turned clockwise that far).
std::string wheelPictureName(int item);
// Every item's picture name, in item order.
const std::vector<std::string_view>& wheelPictureNames();

platform::PanelDef steeringOverlayPanel();

}  // namespace ui
