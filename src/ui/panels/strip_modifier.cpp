/*
 * Builds the STRIP MODIFIER panel definition as one list of controls: a message line across the
 * top, four picture buttons in a row, a numeric strips count and an EXIT button at the bottom
 * right. Each button names the callback the run-time calls for it, and the whole definition is
 * returned by value.
 */
#include "ui/panels/strip_modifier.h"

#include "ui/ids.h"

namespace ui {

using platform::CtrlDef;
using platform::Kind;

namespace {

constexpr int kWidth = 420, kHeight = 230;
// Buttons are 72 wide on a 96 step, leaving 24 between them; the fourth ends at 26 + 3·96 + 72 =
// 386, inside the 420 width.
constexpr int kButtonSize = 72, kButtonTop = 48, kButtonLeft = 26, kButtonStep = 96;

struct StripButton {
    int id;
    std::string_view label;
    std::string_view callback;
    std::string_view image;
};

}  // namespace

platform::PanelDef stripModifierPanel() {
    // A button's index in this table sets its place from the left, since k multiplies kButtonStep.
    static constexpr StripButton buttons[] = {
        {ADDBAND_FINISH, "End of Lap Strip", "finish", "strip_finish"},
        {ADDBAND_S1, "S1 Strip", "se1", "strip_s1"},
        {ADDBAND_S2, "S2 Strip", "se2", "strip_s2"},
        {ADDBAND_S3, "S3 Strip", "se3", "strip_s3"},
    };
    std::vector<CtrlDef> controls;
    controls.push_back({.id = ADDBAND_TEXTMSG,
                        .kind = Kind::TextMessage,
                        .rect = {16, 12, kWidth - 32, 24},
                        .text = "SELECT NUMBER OF STRIP TO ADD"});
    // The count of 4 matches the four table entries; a fifth button at this step would end at 26 +
    // 4·96 + 72 = 482, past kWidth.
    for (int k = 0; k < 4; ++k)
        controls.push_back({.id = buttons[k].id,
                            .kind = Kind::PictureButton,
                            .label = buttons[k].label,
                            .rect = {kButtonLeft + k * kButtonStep, kButtonTop, kButtonSize, kButtonSize},
                            .callback = buttons[k].callback,
                            .image = buttons[k].image});
    controls.push_back({.id = ADDBAND_TOTS,
                        .kind = Kind::Numeric,
                        .label = "Strips Number",
                        .rect = {kButtonLeft, 170, 120, 28},
                        .callback = "chgnstr",
                        .minValue = 1,
                        .maxValue = 4,
                        .increment = 1,
                        .initial = 1});
    // Left = 420 − 26 − 96 = 298, so EXIT keeps the same 26-pixel margin on the right that
    // kButtonLeft keeps on the left.
    controls.push_back({.id = ADDBAND_EXIT,
                        .kind = Kind::CommandButton,
                        .label = "EXIT",
                        .rect = {kWidth - 26 - 96, 168, 96, 32},
                        .callback = "exitband"});
    return {.id = ADDBAND, .title = "STRIP MODIFIER", .width = kWidth, .height = kHeight, .controls = std::move(controls)};
}

}  // namespace ui
