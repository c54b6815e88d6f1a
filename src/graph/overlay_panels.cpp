/*
 * Opens, places, closes and moves the steering overlay and the tyre-pressure overlay, child panels
 * of the graph panel. Their handles, shown and reload flags and last positions live in graphState:
 * the open-button callbacks call the show functions, the exit callbacks discard the panel and
 * clear the flags, and the drag callbacks store each move for the next placing. A position of 0, 0
 * means no place yet and sends the overlay to placeFirstTime. The kVisio and kVtpms tables carry
 * what differs between the two, beside the steering overlay's yaw, balance and wheel-angle
 * computations.
 */
#include "graph/overlay_panels.h"

#include <algorithm>
#include <cmath>

#include "core/app_state.h"
#include "core/compare_state.h"
#include "core/help.h"
#include "graph/graph_state.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/graph_panel.h"
#include "ui/panels/pressure_overlay.h"
#include "ui/panels/steering_overlay.h"

namespace graph {

namespace {

using platform::CtrlAttr;
using platform::PanelAttr;

constexpr int kRed = 0xFF0000;
// The strip above a child panel by which the user moves it.
constexpr int kTitleStripHeight = 20;

// What tells the two overlays apart when they are placed.
struct Overlay {
    int resourceId;
    // Panel width for one lap and for two laps; the exit button's left position follows the same
    // choice.
    int width, widthTwoLaps;
    int exitControl, exitLeft, exitLeftTwoLaps;
    int defaultHalf, defaultHalfTwoLaps;  // the first place: half the screen's width less this
    int defaultBottomGap;                 // and the screen's height less this
};

constexpr Overlay kVisio = {ui::VISIO,
                            ui::kVisioWidth,
                            ui::kVisioWidthTwoLaps,
                            ui::VISIO_EXITV,
                            ui::kVisioExitLeft,
                            ui::kVisioExitLeftTwoLaps,
                            133,
                            266,
                            350};
constexpr Overlay kVtpms = {ui::VTPMS,
                            ui::kVtpmsWidth,
                            ui::kVtpmsWidthTwoLaps,
                            ui::VTPMS_EXITVTPMS,
                            ui::kVtpmsExitLeft,
                            ui::kVtpmsExitLeftTwoLaps,
                            175,
                            350,
                            300};

int graphPanel() { return graphState.graphPanel; }

void setVisible(int panel, int control, bool visible) {
    platform::setCtrlAttr(panel, control, CtrlAttr::Visible, visible ? 1 : 0);
}

// The first place of an overlay: centred at the bottom of the screen, as the graph panel fills it. On a
// graph panel smaller than the screen it is moved in until the whole overlay shows.
void placeFirstTime(const Overlay& o, int panel, bool twoLaps, int& left, int& top) {
    // With a 1920 x 1080 screen and one lap, the steering overlay starts at left 960 - 133 = 827
    // and top 1080 - 350 = 730.
    left = core::app.screenWidth / 2 - (twoLaps ? o.defaultHalfTwoLaps : o.defaultHalf);
    top = core::app.screenHeight - o.defaultBottomGap;
    const int room = getPanelWidth(graphPanel()) - (twoLaps ? o.widthTwoLaps : o.width);
    const int roomDown = getPanelHeight(graphPanel()) - getPanelHeight(panel) - kTitleStripHeight;
    // The max with 0 keeps each clamp's range valid, so a graph panel narrower or shorter than the
    // overlay puts it at 0. A 1000-high graph panel with a 300-high overlay allows a top of at
    // most 680, so 730 becomes 680.
    left = std::clamp(left, 0, std::max(0, room));
    top = std::clamp(top, 0, std::max(0, roomDown));
}

void place(const Overlay& o, int panel, bool twoLaps, int left, int top) {
    platform::setPanelAttr(panel, PanelAttr::Left, left);
    platform::setPanelAttr(panel, PanelAttr::Top, top);
    platform::setPanelAttr(panel, PanelAttr::Width, twoLaps ? o.widthTwoLaps : o.width);
    platform::setCtrlAttr(panel, o.exitControl, CtrlAttr::Left, twoLaps ? o.exitLeftTwoLaps : o.exitLeft);
}

// A loaded overlay is never loaded a second time: a copy under another could not be closed.
bool load(int& handle, int resourceId) {
    // A handle whose panel no longer exists is loaded afresh; the result is true only when the new
    // handle is positive.
    if (handle > 0 && platform::panelExists(handle)) return false;
    handle = platform::loadPanel(graphPanel(), resourceId);
    return handle > 0;
}

void discard(int& handle) {
    if (handle > 0) platform::discardPanel(handle);
    // 0 marks the overlay gone for the handle > 0 tests in load and discard.
    handle = 0;
}

int compareColour() { return core::compareColour(); }

}  // namespace

double theoreticalYaw(double steer, double speed, int wheelbase, int ratio) {
    // Degrees become radians after the steering ratio; km/h times 27.78 is cm/s, over the
    // wheelbase in cm, and 57.295 turns radians back to degrees. Steer 90, ratio 10, speed 36,
    // wheelbase 100: sin 9° is 0.1564, v is 10, and the yaw is about 89.6 deg/s.
    const double s = std::sin(0.0174533 * steer / ratio);
    const double v = 27.777777777 * speed / wheelbase;
    return s * (57.295 * v);
}

int steerBalance(double theoretical, double measured, double innerTolerance, double tolerance) {
    const bool sameSign = (theoretical > 0 && measured > 0) || (theoretical < 0 && measured < 0);
    // Rates of opposite sign, or either one zero, give diff 0 and so 0. With tolerances 10 and 30:
    // theoretical 80 against measured 40 gives diff 40 and -1; 40 against 80 gives -40 and 1; 85
    // against 80 gives 5 and 0.
    const double diff = sameSign ? std::fabs(theoretical) - std::fabs(measured) : 0.0;
    if (diff > 0 && diff <= innerTolerance) return 0;
    if (diff > tolerance) return -1;
    if (diff < -tolerance) return 1;
    return 0;
}

int wheelIndex(double angle) {
    // The bound is one degree wider so that an angle just past kWheelMaxAngle, such as
    // kWheelMaxAngle + 0.5, truncates to it and gets item 0.
    if (!(std::fabs(angle) < ui::kWheelMaxAngle + 1)) return -1;  // NaN too
    const int t = static_cast<int>(angle);
    return t >= -ui::kWheelMaxAngle && t <= ui::kWheelMaxAngle ? ui::kWheelMaxAngle - t : -1;
}

int getPanelWidth(int panel) {
    int width = 0;
    platform::getPanelAttr(panel, PanelAttr::Width, width);
    return width;
}

int getPanelHeight(int panel) {
    int height = 0;
    platform::getPanelAttr(panel, PanelAttr::Height, height);
    return height;
}

bool loadVisioPanel() {
    if (!load(graphState.visioPanel, ui::VISIO)) return false;
    const int p = graphState.visioPanel;
    // On and off colours are both red, so the LED shows red whatever its state.
    platform::setCtrlAttr(p, ui::VISIO_LEDSTEER, CtrlAttr::OnColour, kRed);
    platform::setCtrlAttr(p, ui::VISIO_LEDSTEER, CtrlAttr::OffColour, kRed);
    for (int flag : {ui::VISIO_USOSFLAG, ui::VISIO_USOSFLAGC})
        platform::setCtrlAttr(p, flag, CtrlAttr::TextBold, 1);
    return true;
}

bool loadTpmsPanel() { return load(graphState.vtpmsPanel, ui::VTPMS); }

void placeVisioPanel(bool twoLaps) {
    const int p = graphState.visioPanel;
    if (!platform::panelExists(p)) return;
    if (twoLaps) {
        // The second lap's LED takes the compare colour, set again on each two-lap placing.
        platform::setCtrlAttr(p, ui::VISIO_LEDSTEER_2, CtrlAttr::OnColour, compareColour());
        platform::setCtrlAttr(p, ui::VISIO_LEDSTEER_2, CtrlAttr::OffColour, compareColour());
    }
    // Unlike the tyre-pressure overlay, the steering overlay's first place comes from
    // showVisioPanel, not from here.
    place(kVisio, p, twoLaps, graphState.visioLeft, graphState.visioTop);
    setVisible(p, ui::VISIO_STEER, true);
    for (int control : {ui::VISIO_LEDSTEER, ui::VISIO_STEER_2, ui::VISIO_LEDSTEER_2})
        setVisible(p, control, twoLaps);
}

void placeTpmsPanel(bool twoLaps) {
    GraphState& g = graphState;
    const int p = g.vtpmsPanel;
    if (!platform::panelExists(p)) return;
    if (g.vtpmsLeft == 0 && g.vtpmsTop == 0) placeFirstTime(kVtpms, p, twoLaps, g.vtpmsLeft, g.vtpmsTop);
    place(kVtpms, p, twoLaps, g.vtpmsLeft, g.vtpmsTop);
    setVisible(p, ui::VTPMS_KART, true);
    setVisible(p, ui::VTPMS_KART_2, twoLaps);
}

void showVisioPanel() {
    GraphState& g = graphState;
    // The result is ignored: an overlay already loaded is just placed and shown again.
    loadVisioPanel();
    setVisible(graphPanel(), ui::PANEL_GETVISIO, false);
    const bool twoLaps = core::compare.overlayActive == 1;
    if (g.visioLeft == 0 && g.visioTop == 0)
        placeFirstTime(kVisio, g.visioPanel, twoLaps, g.visioLeft, g.visioTop);
    placeVisioPanel(twoLaps);
    platform::displayPanel(g.visioPanel);
}

void showTpmsOverlayPanel() {
    loadTpmsPanel();
    setVisible(graphPanel(), ui::PANEL_GETTPMS, false);
    placeTpmsPanel(core::compare.overlayActive == 1);
    platform::displayPanel(graphState.vtpmsPanel);
}

void discardVisioPanel() { discard(graphState.visioPanel); }
void discardTpmsPanel() { discard(graphState.vtpmsPanel); }

void reloadSteeringOverlay() {
    // Only a shown overlay is discarded; the reload flag makes refreshSteeringOverlay load and
    // display it again.
    if (graphState.visioShown != 1) return;
    discardVisioPanel();
    graphState.visioReload = 1;
}

// The buttons act on the commit that ends a left click, which the keyboard raises as well.
int visiopan(int, int, int event, void*, int, int) {
    // Without a steering row the open button does nothing; visioShown is set only after the panel
    // is shown.
    if (event == platform::EVENT_COMMIT && graphState.steerFound == 1) {
        showVisioPanel();
        graphState.visioShown = 1;
    } else if (event == platform::EVENT_RIGHT_CLICK) {
        core::helpPicture("STEER");
    }
    return 0;
}

int exitvisio(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    discardVisioPanel();
    setVisible(graphPanel(), ui::PANEL_GETVISIO, true);
    graphState.visioShown = 0;
    // Both flags are cleared so the refresh neither reopens nor reloads the closed overlay.
    graphState.visioReload = 0;
    return 0;
}

int tpmspan(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT && graphState.pressureFound == 1) {
        showTpmsOverlayPanel();
        graphState.vtpmsShown = 1;
    } else if (event == platform::EVENT_RIGHT_CLICK) {
        core::helpPicture("TPMS");
    }
    return 0;
}

int exittpms(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    discardTpmsPanel();
    setVisible(graphPanel(), ui::PANEL_GETTPMS, true);
    graphState.vtpmsShown = 0;
    graphState.vtpmsReload = 0;
    return 0;
}

int drag(int panel, int event, void*, int, int) {
    if (event != platform::EVENT_PANEL_MOVED) return 0;
    // The moved panel's place becomes the steering overlay's remembered place for its next
    // placing.
    platform::getPanelAttr(panel, PanelAttr::Left, graphState.visioLeft);
    platform::getPanelAttr(panel, PanelAttr::Top, graphState.visioTop);
    return 0;
}

int dragtpms(int panel, int event, void*, int, int) {
    if (event != platform::EVENT_PANEL_MOVED) return 0;
    platform::getPanelAttr(panel, PanelAttr::Left, graphState.vtpmsLeft);
    platform::getPanelAttr(panel, PanelAttr::Top, graphState.vtpmsTop);
    return 0;
}

// Control callbacks and panel callbacks are registered apart, each under its own name.
void registerOverlayCallbacks() {
    platform::registerCallback("visiopan", visiopan);
    platform::registerCallback("exitvisio", exitvisio);
    platform::registerCallback("tpmspan", tpmspan);
    platform::registerCallback("exittpms", exittpms);
    platform::registerPanelCallback("drag", drag);
    platform::registerPanelCallback("dragtpms", dragtpms);
}

}  // namespace graph
