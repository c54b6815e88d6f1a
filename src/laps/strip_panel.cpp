/*
 * The graph panel's Add Strip button opens the STRIP MODIFIER on a double click, but only when a
 * lap of run 1 alone is plotted and its marks can be counted; the panel shows that lap's strips
 * number and dims the sector buttons the number leaves no room for. Each strip button confirms,
 * then checks the graph rules, the lap's marks and graph cursor 1 again, hands the run sample at
 * the cursor to addStripAt and closes the panel. Changing the strips number only re-dims the
 * buttons, and EXIT closes after a confirm.
 */
#include "laps/strip_panel.h"

#include "core/compare_state.h"
#include "core/help.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/graph_state.h"
#include "laps/strip_edits.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/strip_modifier.h"

namespace laps {

namespace {

using core::tr;

constexpr int kCursorMargin = 50;  // samples of the lap kept on either side of a new strip

// A lap of run 1 alone on the graph, within the run's laps.
bool editAllowed() {
    const auto& g = graph::graphState;
    const auto& c = core::compare;
    return g.lapPlotted == 1 && c.overlayActive == 0 && c.twoRunCompare == 0 && g.curLap >= 1 &&
           g.curLap <= core::run1.lapCount;
}

// S1 to S3 usable only where the lap has more strips than the button's number.
void enableSectorButtons(int strips) {
    // With strips 1 all three buttons are dimmed; with strips 3, S1 and S2 are usable and S3 is
    // dimmed, since a lap of three strips has S1, S2 and the end of lap.
    const int buttons[] = {ui::ADDBAND_S1, ui::ADDBAND_S2, ui::ADDBAND_S3};
    for (int k = 0; k < 3; ++k)
        platform::setCtrlAttr(stripEdit.stripPanel, buttons[k], platform::CtrlAttr::Dimmed, strips > k + 1 ? 0 : 1);
}

// Sample p of the run lies in the shown lap, 50 samples from either end, and not inside a sector strip.
bool cursorFits(int p, int cursorIndex, const StripRanges& ranges) {
    const auto& bound = core::run1.lapBound;
    const int lap = graph::graphState.curLap;
    // cursorIndex counts samples within the lap and p counts them within the run. For a lap ending
    // at bound 1400 and starting at 1000, cursor index 30 is refused, and so is index 360, since p
    // is 1360 and 1360 >= 1350.
    if (cursorIndex < kCursorMargin || p >= bound[lap] - kCursorMargin) return false;
    for (const StripRange& r : ranges)
        if (r.first > 0 && p > r.first && p < r.end) return false;
    return true;
}

// One strip button: `stripNumber` 1-3, or 0 for the end of lap (the strips number itself).
void addStrip(int stripNumber, const char* english, const char* italian) {
    if (platform::confirmPopup("", tr(english, italian)) != 1) return;
    int strips = 1;
    // The strips number comes from the panel control, which chgnstr lets the user change, not from
    // the count made when the panel opened.
    platform::getCtrlVal(stripEdit.stripPanel, ui::ADDBAND_TOTS, strips);
    // The graph may have changed since the panel opened: the rules and the shown lap's strips again.
    if (!editAllowed()) {
        closeStripPanel();
        return;
    }
    int found = 1;
    if (const StripWalkError error = countStrips(core::run1, graph::graphState.curLap, found, stripEdit.stripRange);
        error != StripWalkError::None) {
        closeStripPanel();
        showStripRefusal(error);
        return;
    }
    const int cursorIndex = graph::graphState.cursorIndex;
    const int p = core::run1.lapBound[graph::graphState.curLap - 1] + cursorIndex;
    if (!cursorFits(p, cursorIndex, stripEdit.stripRange)) {
        platform::messagePopup(tr("ERROR", "ERRORE"),
                               tr("CURSOR OVERLAYS EXISTING STRIP", "IL CURSORE E'SOVRAPPOSTO A BANDA ESISTENTE"));
        closeStripPanel();
        return;
    }
    platform::setCtrlVal(stripEdit.stripPanel, ui::ADDBAND_TEXTMSG,
                         tr("Strip Modification in Progress......", "Inserimento Banda in Corso......"));
    stripEdit.stripPanelOpen = 0;
    // A stripNumber of 0 becomes the strips number itself, which the write treats as an end of
    // lap. addStripAt shows its own messages, so its result is not needed here and the panel
    // closes either way.
    addStripAt(p, stripNumber == 0 ? strips : stripNumber, strips);
    closeStripPanel();
}

}  // namespace

int addstrip(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_RIGHT_CLICK) {
        core::showHelpPicture("Help\\UK\\ADDSTRIP-UK.jpg", "Help\\ITA\\AGGIUNGIBANDA-ITA.jpg");
        return 0;
    }
    // The stripPanelOpen check keeps a second double click from loading another panel over the
    // open one.
    if (event != platform::EVENT_LEFT_DOUBLE_CLICK || !editAllowed() || stripEdit.stripPanelOpen != 0) return 0;
    int strips = 1;
    if (const StripWalkError error = countStrips(core::run1, graph::graphState.curLap, strips, stripEdit.stripRange);
        error != StripWalkError::None) {
        showStripRefusal(error);
        return 0;
    }
    stripEdit.stripPanelOpen = 1;
    // The panel handle is kept in stripEdit so that the button callbacks, enableSectorButtons and
    // closeStripPanel all reach the same panel.
    stripEdit.stripPanel = platform::loadPanel(0, ui::ADDBAND);
    const int panel = stripEdit.stripPanel;
    platform::setCtrlVal(panel, ui::ADDBAND_TOTS, strips);
    enableSectorButtons(strips);
    platform::setCtrlVal(panel, ui::ADDBAND_TEXTMSG, tr("SELECT STRIP TO ADD", "SELEZIONARE LA BANDA DA AGGIUNGERE"));
    platform::setCtrlAttr(panel, ui::ADDBAND_TOTS, platform::CtrlAttr::LabelText,
                          tr("STRIPS NUMBER", "NUMERO DI BANDE"));
    platform::displayPanel(panel);
    return 0;
}

int finish(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT)
        addStrip(0, "Confirm to add End of Lap Strip", "Confermare per Inserire Banda Fine Giro");
    return 0;
}

int se1(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) addStrip(1, "Confirm to add S1 Strip", "Confermare per Inserire Banda S1");
    return 0;
}

int se2(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) addStrip(2, "Confirm to add S2 Strip", "Confermare per Inserire Banda S2");
    return 0;
}

int se3(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) addStrip(3, "Confirm to add S3 Strip", "Confermare per Inserire Banda S3");
    return 0;
}

int chgnstr(int panel, int control, int event, void*, int, int) {
    if (event != platform::EVENT_VAL_CHANGED) return 0;
    int strips = 1;
    platform::getCtrlVal(panel, control, strips);
    enableSectorButtons(strips);
    return 0;
}

int exitband(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT &&
        platform::confirmPopup("", tr("Confirm Exit?", "Confermi di Voler Uscire ?")) == 1)
        closeStripPanel();
    return 0;
}

}  // namespace laps
