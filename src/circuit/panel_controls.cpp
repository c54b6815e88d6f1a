/*
 * Thin wrappers over the platform control calls for the panel in panelState.circuitPanel, read on
 * every call so they act on whichever panel is set now. The distance box holds metres under metric
 * units and miles otherwise: showDistance converts on the way in and distanceInMetres on the way
 * back. The messages pick English or Italian text through core::tr.
 */
#include "circuit/panel_controls.h"

#include "circuit/circuit_map.h"
#include "circuit/circuit_panel.h"
#include "core/settings.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/circuit_mapping.h"

namespace circuit {

namespace {

int panel() { return panelState.circuitPanel; }

}  // namespace

// Each listed control is set in turn; an empty list changes nothing.
void showControls(std::initializer_list<int> controls, bool visible) {
    for (int c : controls) platform::setCtrlAttr(panel(), c, platform::CtrlAttr::Visible, visible ? 1 : 0);
}

void dimControls(std::initializer_list<int> controls, bool dimmed) {
    for (int c : controls) platform::setCtrlAttr(panel(), c, platform::CtrlAttr::Dimmed, dimmed ? 1 : 0);
}

void setMapGraphVisible(bool visible) { showControls({ui::PANEL_8_GRAPH_CRC}, visible); }

void setSecondCursor(bool on) {
    platform::setCursorAttr(panel(), ui::PANEL_8_GRAPH_CRC, 2, platform::CursorAttr::Enabled, on ? 1 : 0);
    platform::setCursorAttr(panel(), ui::PANEL_8_GRAPH_CRC, 2, platform::CursorAttr::Colour,
                            on ? platform::makeColor(0, 0, 255) : platform::TRANSPARENT);
}

void showDistance(double metres) {
    const bool miles = core::imperial();
    // Precision is set before the value, so the box shows 4 decimals in miles and whole metres
    // otherwise.
    platform::setCtrlAttr(panel(), ui::PANEL_8_CIRCDIST, platform::CtrlAttr::Precision, miles ? 4 : 0);
    platform::setCtrlVal(panel(), ui::PANEL_8_CIRCDIST, miles ? metres * kMilesPerMetre : metres);
}

void setDistanceEditable(bool editable) {
    platform::setCtrlAttr(panel(), ui::PANEL_8_CIRCDIST, platform::CtrlAttr::CtrlMode, editable ? 1 : 0);
}

double distanceInMetres() {
    double value = 0;
    platform::getCtrlVal(panel(), ui::PANEL_8_CIRCDIST, value);
    return core::imperial() ? value / kMilesPerMetre : value;
}

double sliderValue(int control) {
    double value = 0;
    platform::getCtrlVal(panel(), control, value);
    return value;
}

void setSliderValue(int control, double value) { platform::setCtrlVal(panel(), control, value); }

void circuitMessage(const char* titleEn, const char* textEn, const char* titleIt, const char* textIt) {
    platform::messagePopup(core::tr(titleEn, titleIt), core::tr(textEn, textIt));
}

bool circuitConfirm(const char* titleEn, const char* textEn, const char* titleIt, const char* textIt) {
    // Any answer other than 1 counts as no.
    return platform::confirmPopup(core::tr(titleEn, titleIt), core::tr(textEn, textIt)) == 1;
}

}  // namespace circuit
