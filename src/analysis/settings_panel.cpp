/*
 * Runs the Histogram and XY settings window. hxy loads the window and fills its three channel
 * lists from run 1, then shows the stored settings, or offers defaults when the settings file
 * cannot be read. Channel choices and the manual-range switch go into the view settings at once,
 * while the limit and division fields are read only on a confirmed save. Every committed change
 * sets hxyDirty. Closing asks whether to save a dirty window, redraws an open histogram view,
 * discards the panel and resets settingsPanel, so the next press loads a fresh window.
 */
#include "analysis/settings_panel.h"

#include <cmath>
#include <string>

#include "analysis/histogram.h"
#include "analysis/view_frame.h"
#include "analysis/view_settings.h"
#include "core/help.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/graph_state.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/hxy_settings.h"

namespace analysis {

SettingsPanelState settingsPanel;

namespace {

using core::tr;
using platform::CtrlAttr;

// The histogram list and the two XY lists, which are filled alike.
constexpr int kChannelLists[] = {ui::PANEL_10_LST, ui::PANEL_10_XCHN, ui::PANEL_10_YCHN};

int hxyPanel() { return settingsPanel.hxyPanel; }

void showLimits(bool visible) {
    for (int control : {ui::PANEL_10_MINH, ui::PANEL_10_MAXH})
        platform::setCtrlAttr(hxyPanel(), control, CtrlAttr::Visible, visible ? 1 : 0);
}

// Traces 0 to 2 always, then every present trace of run 1 in row order.
void fillChannelList(int list) {
    const core::Run& run = core::run1;
    platform::clearListCtrl(hxyPanel(), list);
    for (int k = 0; k < core::kChannelNames; ++k) {
        // From trace 3 on, name k is listed only when presence entry k+1 is 1; traces 0 to 2 need
        // no check.
        if (k >= 3 && run.chanPresent[static_cast<std::size_t>(k + 1)] != 1) continue;
        const std::string& name = run.chanName[static_cast<std::size_t>(k)];
        // Each entry's label and value are both the name, which is what selectStored compares and
        // listValue reads.
        platform::insertListItem(hxyPanel(), list, -1, name, name);
    }
}

// The first entry carrying `name`, or the first entry; the list's label shows the stored name either way.
void selectStored(int list, const std::string& name) {
    int count = 0;
    platform::getNumListItems(hxyPanel(), list, count);
    int chosen = 0;
    for (int i = 0; i < count; ++i) {
        std::string value;
        platform::getValueFromIndex(hxyPanel(), list, i, value);
        // Case is ignored; with no match, entry 0 is selected.
        if (platform::equalsNoCase(value, name)) {
            chosen = i;
            break;
        }
    }
    platform::setCtrlIndex(hxyPanel(), list, chosen);
    platform::setCtrlAttr(hxyPanel(), list, CtrlAttr::LabelText, name);
}

std::string listValue(int list) {
    std::string value;
    platform::getCtrlVal(hxyPanel(), list, value);
    return value;
}

double fieldValue(int control) {
    double v = 0.0;
    platform::getCtrlVal(hxyPanel(), control, v);
    return v;
}

void setField(int control, double v) { platform::setCtrlVal(hxyPanel(), control, v); }

// The fixed range as the user confirmed it: limits the wrong way round are swapped, equal limits other
// than 0 spread by a tenth of their size upwards, and two zeros are reported and kept.
void takeLimits(ViewSettings& s) {
    // The fields are read first, so the stored range is the entered one even when the two-zeros
    // case returns early.
    s.histMax = fieldValue(ui::PANEL_10_MAXH);
    s.histMin = fieldValue(ui::PANEL_10_MINH);
    if (s.histMin > s.histMax) {
        // Reversed limits are swapped in the fields, and the second read below takes them: min 80
        // and max 20 store min 20 and max 80.
        setField(ui::PANEL_10_MAXH, s.histMin);
        setField(ui::PANEL_10_MINH, s.histMax);
    } else if (s.histMin == s.histMax && s.histMax != 0.0) {
        // Equal limits raise only the maximum, by a tenth of its size: 50 and 50 become 50 and 55,
        // and -20 and -20 become -20 and -18.
        setField(ui::PANEL_10_MAXH, s.histMax + 0.1 * std::fabs(s.histMax));
    } else if (s.histMin == 0.0 && s.histMax == 0.0) {
        platform::messagePopup(tr("ERROR", "ERRORE"),
                               tr("Invalid MAX and MIN values", "VALORI MAX e MIN INCORRETTI"));
        return;
    }
    // Reread so that the stored range is what the fields now show.
    s.histMax = fieldValue(ui::PANEL_10_MAXH);
    s.histMin = fieldValue(ui::PANEL_10_MINH);
}

void saveConfirmed() {
    ViewSettings& s = viewSettings;
    s.histChannelName = listValue(ui::PANEL_10_LST);
    platform::getCtrlVal(hxyPanel(), ui::PANEL_10_AM, s.histManual);
    // Limits are taken only in manual mode; otherwise the stored range stays as the last automatic
    // draw wrote it.
    if (s.histManual == 1) takeLimits(s);
    platform::getCtrlVal(hxyPanel(), ui::PANEL_10_DIV, s.histDivisions);
    s.xyXChannelName = listValue(ui::PANEL_10_XCHN);
    s.xyYChannelName = listValue(ui::PANEL_10_YCHN);
    if (saveViewSettings() < 0)
        platform::messagePopup(tr("ERROR", "ERRORE"),
                               tr("CANNOT WRITE THE CONFIG FILE", "IMPOSSIBILE SCRIVERE IL FILE CONFIG"));
}

void open() {
    // A second press brings the open window forward instead of opening another one.
    if (platform::panelExists(hxyPanel())) {
        platform::displayPanel(hxyPanel());
        return;
    }
    // A new window starts clean, and its handle is stored before anything reads hxyPanel().
    settingsPanel.hxyDirty = 0;
    settingsPanel.hxyPanel = platform::loadPanel(0, ui::PANEL_10);
    // A failed load leaves 0 as the window handle.
    if (hxyPanel() < 0) {
        settingsPanel.hxyPanel = 0;
        return;
    }
    platform::setActiveCtrl(hxyPanel(), ui::PANEL_10_EXITHISTO);
    // The lists are filled before the stored names can be selected in them.
    for (int list : kChannelLists) fillChannelList(list);
    if (hxyFileReadable()) {
        loadHxySettings();
        const ViewSettings& s = viewSettings;
        selectStored(ui::PANEL_10_LST, s.histChannelName);
        selectStored(ui::PANEL_10_XCHN, s.xyXChannelName);
        selectStored(ui::PANEL_10_YCHN, s.xyYChannelName);
        // A stored 0 shows as 10 divisions, the count the histogram draws for it.
        platform::setCtrlVal(hxyPanel(), ui::PANEL_10_DIV, drawnDivisions(s.histDivisions));
        // The limit fields and the manual switch are set only for a manual range; otherwise the
        // panel keeps its own values.
        if (s.histManual == 1) {
            setField(ui::PANEL_10_MINH, s.histMin);
            setField(ui::PANEL_10_MAXH, s.histMax);
            platform::setCtrlVal(hxyPanel(), ui::PANEL_10_AM, 1);
            showLimits(true);
        }
    } else if (platform::confirmPopup(tr("ERROR", "ERRORE"),
                                      tr("CANNOT FIND CONFIG FILE, CREATE A NEW ONE?",
                                         "IMPOSSIBILE TROVARE IL FILE CONFIG, CREARNE UNO NUOVO ?")) == 1) {
        // Defaults for a new file: automatic range, zero limits, 10 divisions and the first entry
        // of each list. Nothing is written in this branch.
        platform::setCtrlVal(hxyPanel(), ui::PANEL_10_AM, 0);
        setField(ui::PANEL_10_MAXH, 0.0);
        setField(ui::PANEL_10_MINH, 0.0);
        platform::setCtrlVal(hxyPanel(), ui::PANEL_10_DIV, 10);
        for (int list : kChannelLists) platform::setCtrlIndex(hxyPanel(), list, 0);
    } else {
        platform::messagePopup(tr("Error", "ERRORE"),
                               tr("Hxy file not available", "FILE SETUP ISTOGRAMMA NON DISPONIBILE"));
        platform::discardPanel(hxyPanel());
        settingsPanel.hxyPanel = 0;
        return;
    }
    platform::displayPanel(hxyPanel());
    setHxyTooltips();
}

void close() {
    showLimits(false);
    if (settingsPanel.hxyDirty == 1) {
        if (platform::confirmPopup(tr("MESSAGE", "MESSAGGIO"),
                                   tr("SAVE NEW SETTING ?", "SALVARE LE MODIFICHE ?")) == 1)
            saveConfirmed();
        // The redraw follows any committed change, saved or not, since channel choices and the
        // manual switch already sit in the view settings.
        if (viewState.analysisMode == kHistogramView) drawHistoXyView();
    }
    platform::discardPanel(hxyPanel());
    // Clears both the handle and the dirty flag for the next opening.
    settingsPanel = {};
}

// A channel choice takes effect at once and names the list.
int chooseChannel(int control, std::string& setting, int event) {
    // Only a commit changes the setting, and the view settings hold it before any save.
    if (event != platform::EVENT_COMMIT) return 0;
    setting = listValue(control);
    platform::setCtrlAttr(hxyPanel(), control, CtrlAttr::LabelText, setting);
    settingsPanel.hxyDirty = 1;
    return 0;
}

int markDirty(int event) {
    if (event == platform::EVENT_COMMIT) settingsPanel.hxyDirty = 1;
    return 0;
}

}  // namespace

int hxy(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_CLICK)
        open();
    else if (event == platform::EVENT_RIGHT_CLICK)
        core::helpPicture("CHNCONFIG");
    return 0;
}

int lst1(int, int control, int event, void*, int, int) {
    return chooseChannel(control, viewSettings.histChannelName, event);
}
int xchn1(int, int control, int event, void*, int, int) {
    return chooseChannel(control, viewSettings.xyXChannelName, event);
}
int ychn1(int, int control, int event, void*, int, int) {
    return chooseChannel(control, viewSettings.xyYChannelName, event);
}

int manmax(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    // The switch goes into the view settings at once and shows or hides the limit fields to match.
    platform::getCtrlVal(hxyPanel(), ui::PANEL_10_AM, viewSettings.histManual);
    showLimits(viewSettings.histManual == 1);
    settingsPanel.hxyDirty = 1;
    return 0;
}

// These fields only mark the window as changed; their values are read when a save is confirmed.
int minh1(int, int, int event, void*, int, int) { return markDirty(event); }
int maxh1(int, int, int event, void*, int, int) { return markDirty(event); }
int div1(int, int, int event, void*, int, int) { return markDirty(event); }

int exithxy(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) close();
    return 0;
}

void setHxyTooltips() {
    struct Tip {
        int control;
        const char* english;
        const char* italian;
    };
    static constexpr Tip kTips[] = {
        {ui::PANEL_10_XCHN, "X-Axis Channel", "Canale Asse X (Orizzontale)"},
        {ui::PANEL_10_YCHN, "Y-Axis Channel", "Canale Asse Y (Verticale)"},
        {ui::PANEL_10_LST, "Histogram Channel", "Canale Istogramma"},
        {ui::PANEL_10_DIV, "Histogram Channel Divisions", "Numero di Divisioni sul Canale Istogramma"},
        {ui::PANEL_10_AM, "Select Manual Maximum/Minimim Histogram Limits",
         "Seleziona Manualmente Limiti Massimo e Minimo Istogramma"},
        {ui::PANEL_10_MINH, "Minimum Limit", "Limite Minimo"},
        {ui::PANEL_10_MAXH, "Maximum Limit", "Limite Massimo"},
    };
    // Each tooltip is given in the language that tr selects.
    for (const Tip& t : kTips)
        platform::setCtrlAttr(hxyPanel(), t.control, CtrlAttr::TooltipText, tr(t.english, t.italian));
}

}  // namespace analysis
