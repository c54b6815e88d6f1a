// How the J-box tool's panel shows the four inputs: each at the panel position the flip gives it.
#include <string>

#include "core/settings.h"
#include "devices/jbox_sensors.h"
#include "devices/jbox_state.h"
#include "devices/jbox_tool.h"
#include "platform/ui.h"
#include "ui/panels/jbox_tool.h"

namespace devices {

using platform::CtrlAttr;
using platform::MenuAttr;

namespace {

// Shared with the cursor readouts' own temperature labels, which set it themselves before use.
std::string tempUnitText = "degC";

void dimFileItems(bool dim) {
    for (int item : {ui::MENUBAR_3_MENU1_Program, ui::MENUBAR_3_MENU1_Save, ui::MENUBAR_3_MENU1_Copy})
        platform::setMenuBarAttr(jbox.jboxMenuBar, item, MenuAttr::Dimmed, dim ? 1 : 0);
}

}  // namespace

void showJboxInputType(int n) {
    const int panel = jbox.jboxPanel;
    const int p = jboxPositionOfInput(n, jbox.jboxFlip);
    const int type = jbox.jboxInputType[n - 1];
    // A code without a ring item is refused by the ring, which keeps the item it showed.
    platform::setCtrlIndex(panel, ui::serialTypeCtrl(p), type);
    platform::setCtrlAttr(panel, ui::serialReadingCtrl(p), CtrlAttr::LabelText,
                          sensorUnitLabel(type, tempUnitText));
    platform::setCtrlAttr(panel, ui::serialTypeCtrl(p), CtrlAttr::TextBgColour, sensorRingColour(type));
    const int dim = jbox.jboxInputStatus[n - 1] == 0 ? 1 : 0;
    for (int control : {ui::serialVoltsCtrl(p), ui::serialReadingCtrl(p), ui::serialTypeCtrl(p)})
        platform::setCtrlAttr(panel, control, CtrlAttr::Dimmed, dim);
}

void refreshJboxInputs() {
    bool anyType = false;
    for (int type : jbox.jboxInputType) anyType = anyType || type != 0;
    dimFileItems(!anyType);
    tempUnitText = temperatureUnitText(core::imperial());
    for (int n = 1; n <= kJboxInputs; ++n) showJboxInputType(n);
    platform::setCtrlAttr(jbox.jboxPanel, ui::SERIAL_CANVAS, CtrlAttr::Visible, jbox.jboxFlip ? 0 : 1);
    platform::setCtrlAttr(jbox.jboxPanel, ui::SERIAL_CANVAS_2, CtrlAttr::Visible, jbox.jboxFlip ? 1 : 0);
    platform::setCtrlAttr(jbox.jboxPanel, ui::SERIAL_TPMS, CtrlAttr::Visible, jbox.jboxTpmsFlag == 0 ? 1 : 0);
}

void clearJboxInputs() {
    const int panel = jbox.jboxPanel;
    for (int p = 1; p <= kJboxInputs; ++p) {
        platform::setCtrlAttr(panel, ui::serialReadingCtrl(p), CtrlAttr::LabelText, " ");
        platform::setCtrlAttr(panel, ui::serialTypeCtrl(p), CtrlAttr::TextBgColour, kRingGrey);
    }
    for (int p = 1; p <= kJboxInputs; ++p) {
        platform::setCtrlVal(panel, ui::serialVoltsCtrl(p), 0);
        platform::setCtrlVal(panel, ui::serialReadingCtrl(p), 0);
        platform::setCtrlIndex(panel, ui::serialTypeCtrl(p), 0);
        for (int control : {ui::serialVoltsCtrl(p), ui::serialReadingCtrl(p), ui::serialTypeCtrl(p)})
            platform::setCtrlAttr(panel, control, CtrlAttr::Dimmed, 1);
    }
}

}  // namespace devices
