/*
 * Builds the TPMS MONITOR panel definition: a car picture in the middle, three indicator controls
 * for each wheel placed from kWheels, and three command buttons along the bottom. Control ids come
 * from the tpms*Ctrl helpers, so a wheel's index in kWheels must follow their order: 0 FL, 1 FR, 2
 * RL, 3 RR. The definition sets closeQuits and names TPMS_EXITTPMS as its close control.
 */
#include "ui/panels/tpms.h"

#include <string_view>

#include "ui/ids.h"

namespace ui {

using platform::Kind;

namespace {

// Where one wheel's controls go and what they show: the labels and starting texts of its pressure
// and temperature fields, the LED label, the fields' left and top, and the LED's own left edge.
struct WheelPlace {
    std::string_view pressureLabel, pressureText, temperatureLabel, temperatureText, ledLabel;
    int left, top, ledLeft;
};

// Front wheels at the top, left wheels on the left, around the car in the middle.
constexpr WheelPlace kWheels[] = {
    {"PRESSURE FL", "FL bar", "TEMPERATURE FL", "FL degC", "FL", 20, 40, 170},
    {"PRESSURE FR", "FR bar", "TEMPERATURE FR", "FR degC", "FR", 390, 40, 338},
    {"PRESSURE RL", "RL bar", "TEMPERATURE RL", "RL degC", "RL", 20, 210, 170},
    {"PRESSURE RR", "RR bar", "TEMPERATURE RR", "RR degC", "RR", 390, 210, 338},
};

}  // namespace

platform::PanelDef tpmsPanel() {
    std::vector<platform::CtrlDef> controls;
    controls.push_back({.id = TPMS_CANVAS,
                        .kind = Kind::Picture,
                        .label = "",
                        .rect = {210, 24, 120, 270},
                        .image = "tpms_car"});
    // For wheel w the pressure field is at (left, top), the temperature field 56 lower and the LED
    // 34 lower at ledLeft. For FR, the fields sit at x 390, y 40 and 96, and the LED sits at (338,
    // 74), next to the car picture, which spans x 210 to 330.
    for (int w = 0; w < 4; ++w) {
        const WheelPlace& p = kWheels[w];
        // Indicator fields start with the text from kWheels, for example "FL bar".
        controls.push_back({.id = tpmsPressureCtrl(w),
                            .kind = Kind::String,
                            .label = p.pressureLabel,
                            .rect = {p.left, p.top, 130, 30},
                            .indicator = true,
                            .text = p.pressureText});
        controls.push_back({.id = tpmsTemperatureCtrl(w),
                            .kind = Kind::String,
                            .label = p.temperatureLabel,
                            .rect = {p.left, p.top + 56, 130, 30},
                            .indicator = true,
                            .text = p.temperatureText});
        controls.push_back({.id = tpmsLedCtrl(w),
                            .kind = Kind::Led,
                            .label = p.ledLabel,
                            .rect = {p.ledLeft, p.top + 34, 32, 32},
                            .indicator = true});
    }
    // The three buttons are all 130 × 36 at y 316, at x 20, 205 and 390. The outer two line up
    // with the wheel field columns.
    controls.push_back({.id = TPMS_UNITM,
                        .kind = Kind::CommandButton,
                        .label = "Bar/Psi",
                        .rect = {20, 316, 130, 36},
                        .callback = "chunitm"});
    controls.push_back({.id = TPMS_LEARN,
                        .kind = Kind::CommandButton,
                        .label = "LEARN",
                        .rect = {205, 316, 130, 36},
                        .callback = "learn"});
    controls.push_back({.id = TPMS_EXITTPMS,
                        .kind = Kind::CommandButton,
                        .label = "EXIT",
                        .rect = {390, 316, 130, 36},
                        .callback = "exitpmson"});
    return {.id = TPMS,
            .title = "TPMS MONITOR",
            .width = 540,
            .height = 372,
            .controls = std::move(controls),
            .closeQuits = true,
            .closeControl = TPMS_EXITTPMS};
}

}  // namespace ui
