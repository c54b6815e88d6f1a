/*
 * Runs the CHANNEL CONFIG panel. Opening it fills one line of controls per display row from the
 * unpacked settings, hides the rows not shown and moves the shown ones up. For each numeric field
 * it records the stored value and the value shown, so a field left alone reads back exactly as
 * stored. Apply reads the panel back into the row settings, packs them into the table, returns to
 * the graph panel and redraws. Save does the same after writing the .cfg and .nam, and Exit drops
 * an unsaved new configuration by reloading the recorded one. In imperial units the speed row's
 * scales show in mph and the temperature rows' in °F.
 */
#include "channels/config_panel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "channels/channel_state.h"
#include "channels/channel_types.h"
#include "channels/config_files.h"
#include "channels/config_loading.h"
#include "channels/settings_pack.h"
#include "channels/settings_unpack.h"
#include "core/help.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/graph_toolbar.h"
#include "graph/lap_plot.h"
#include "graph/row_states.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/graph_panel.h"

namespace channels {

// Holds the panel handle (0 while closed), the unsaved-new flag and each field's filled
// stored/shown pair.
ConfigPanelState configPanel;

namespace {

using platform::CtrlAttr;
using ui::ConfigColumn;

constexpr double kMphPerKmh = 0.62137;
constexpr int kFirstRowTop = 52;
constexpr int kLayoutBase = 22;
constexpr int kRowPitch = 30;
constexpr int kBandSlots = kDisplayRows + 1;  // rows 1 to 18 and spare slot 1, type "Det  "
// The six columns that showRowValues fills, records and converts; the Shown tick and the label are
// handled apart.
constexpr ConfigColumn kNumericColumns[] = {ConfigColumn::BandMin,     ConfigColumn::BandMax,
                                            ConfigColumn::ScaleMin,    ConfigColumn::ScaleMax,
                                            ConfigColumn::FilterOrder, ConfigColumn::FilterFreq};

int panel() { return configPanel.chnCfgPanel; }
int control(ConfigColumn column, int row) { return ui::configRowControl(column, row); }

bool nameIsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (platform::equalsNoCase(name, n)) return true;
    return false;
}

// Rows whose expected range is a temperature in degrees Celsius.
bool temperatureRow(int row, const std::string& name) {
    // Rows 5-8 and 9-12 count as temperatures only when named with a tyre text; rows 15 and 16
    // count whatever their names.
    if (row >= 5 && row <= 8) return nameIsOneOf(name, {"Ttfr ", "Ttfl ", "Ttrr ", "Ttrl "});
    if (row >= 9 && row <= 12) return nameIsOneOf(name, {"Ttfr2", "Ttfl2", "Ttrr2", "Ttrl2"});
    return row == 15 || row == 16;
}

const std::string& nameOfRow(int row) {
    static const std::string none;
    // Row 18, the sector row, has no run name and gets an empty one.
    return row <= kDataRows ? rowName(row) : none;
}

int traceDragged() { return graph::graphState.traceDragged; }

// The row setting behind a numeric column.
int& rowValue(ConfigColumn column, int row) {
    auto& s = channelState;
    const int slot = rowSlot(row);
    switch (column) {
        case ConfigColumn::BandMin:
            return s.stripBand[slot].minPct;
        case ConfigColumn::BandMax:
            return s.stripBand[slot].maxPct;
        case ConfigColumn::ScaleMin:
            return s.rowScaleMin[slot];
        case ConfigColumn::ScaleMax:
            return s.rowScaleMax[slot];
        case ConfigColumn::FilterOrder:
            return s.rowFilterOrder[slot];
        default:
            return s.rowFilterFreq[slot];
    }
}

// Only the two scale columns convert; bands and filters show as stored.
int shownValue(ConfigColumn column, int row, int stored) {
    if (!core::imperial()) return stored;
    if (column == ConfigColumn::ScaleMin || column == ConfigColumn::ScaleMax)
        return scaleShown(row, nameOfRow(row), stored, column == ConfigColumn::ScaleMin);
    return stored;
}

int storedValue(ConfigColumn column, int row, int shown) {
    const ConfigPanelState::Filled& filled = configPanel.filled[row][static_cast<int>(column)];
    if (shown == filled.shown) return filled.stored;  // as filled: the stored value, whatever the display did
    if (core::imperial() && (column == ConfigColumn::ScaleMin || column == ConfigColumn::ScaleMax))
        return scaleStored(row, nameOfRow(row), shown, column == ConfigColumn::ScaleMin);
    return shown;
}

int ctrlInt(int id) {
    int value = 0;
    platform::getCtrlVal(panel(), id, value);
    return value;
}

void unpackRowData(int dragged) {
    auto& s = channelState;
    // Mode 2 comes from the NEW CFG button: the enables follow the run's presence entries instead
    // of the table.
    if (s.chnCfgMode == 2) {
        // A new configuration: every channel the run recorded, ticked.
        s.rowEnable[rowSlot(1)] = 1;
        for (int row = 2; row <= kDataRows; ++row)
            s.rowEnable[rowSlot(row)] = core::run1.chanPresent[row] > 0 ? 1 : 0;
        s.rowEnable[rowSlot(kSectorRow)] = 0;
        for (int spare = 1; spare <= kSpareSlots; ++spare) s.rowEnable[spareSlot(spare)] = 0;
        // After a drag the bands already hold the dragged values, and the table does not overwrite
        // them.
        if (dragged == 0) {
            unpackChannelMinPercent();
            unpackChannelMaxPercent();
            // A band top of 0 on rows 1..18 or spare slot 1 becomes 100, so a fresh table shows
            // full-height bands.
            for (int slot = 0; slot < kBandSlots; ++slot)
                if (s.stripBand[slot].maxPct == 0) s.stripBand[slot].maxPct = 100;
        }
    } else {
        unpackChannelEnable();
        if (dragged == 0) {
            unpackChannelMinPercent();
            unpackChannelMaxPercent();
        }
    }
    unpackChannelScaleMin();
    unpackChannelScaleMax();
    unpackChannelFilterOrder();
    unpackChannelFilterFreq();
}

void showRowValues(int row) {
    const bool shown = channelState.rowEnable[rowSlot(row)] != 0;
    // Every control of the row follows its tick, hidden when the row is not shown.
    for (int c = 0; c < ui::kConfigColumns; ++c)
        platform::setCtrlAttr(panel(), control(ConfigColumn(c), row), CtrlAttr::Visible, shown ? 1 : 0);
    platform::setCtrlVal(panel(), control(ConfigColumn::Shown, row),
                         channelState.rowEnable[rowSlot(row)] != 0 ? 1 : 0);
    for (ConfigColumn column : kNumericColumns) {
        const int stored = rowValue(column, row);
        platform::setCtrlVal(panel(), control(column, row), shownValue(column, row, stored));
        // What the field really shows, after its range.
        configPanel.filled[row][static_cast<int>(column)] = {stored, ctrlInt(control(column, row))};
    }
}

void showRowLabels() {
    const auto& s = channelState;
    auto shown = [&s](int row) { return s.rowEnable[rowSlot(row)] != 0; };
    auto setLabel = [](int row, const std::string& text) {
        platform::setCtrlVal(panel(), control(ConfigColumn::Label, row), text);
    };
    // Row 1's label follows the X base: xAxisDistance 0 gives "Space", any other value "Time".
    if (shown(1)) setLabel(1, graph::graphState.xAxisDistance == 0 ? "Space" : "Time");
    if (shown(2)) setLabel(2, s.chnTypeName[1]);
    if (shown(3)) setLabel(3, s.chnTypeName[2]);
    for (int row = 4; row <= kDataRows; ++row) {
        // The run's own name is rewritten in place, for unshown rows too; only shown rows receive
        // the label.
        normalizeChannelName(core::run1.chanName[static_cast<std::size_t>(row - 1)]);
        if (shown(row)) setLabel(row, s.chnRowLabel);
    }
}

// Back to the graph panel, with its toolbar and tooltips as they should be.
void showGraphPanelAgain() {
    // The panel is discarded and its handle zeroed, so later panel() calls return 0.
    platform::discardPanel(panel());
    configPanel.chnCfgPanel = 0;
    graph::resetGraphToolbarSizes();
    platform::displayPanel(graph::graphState.graphPanel);
    graph::setGraphPanelTooltips();
}

// Only rows 1..18 are read back; the spare slots keep what unpacking gave them.
void readPanelBack() {
    auto& s = channelState;
    for (int row = 1; row <= kDisplayRows; ++row) {
        s.rowEnable[rowSlot(row)] = ctrlInt(control(ConfigColumn::Shown, row));
        for (ConfigColumn column :
             {ConfigColumn::BandMin, ConfigColumn::BandMax, ConfigColumn::ScaleMax, ConfigColumn::ScaleMin,
              ConfigColumn::FilterOrder, ConfigColumn::FilterFreq})
            rowValue(column, row) = storedValue(column, row, ctrlInt(control(column, row)));
    }
}

int rowCheck(int row, int event) {
    if (event != platform::EVENT_COMMIT) return 0;
    auto& s = channelState;
    int ticked = 0;
    for (int r = 1; r <= kDisplayRows; ++r) {
        // Every tick is read again, not just this row's, so the count covers the whole panel.
        s.rowEnable[rowSlot(r)] = ctrlInt(control(ConfigColumn::Shown, r));
        ticked += s.rowEnable[rowSlot(r)];
    }
    // When the count passes 14, the row just clicked is unticked again, both in the state and on
    // screen.
    if (ticked > kMaxShownRows) {
        platform::messagePopup(core::tr("ERROR", "ERRORE"), core::tr("MAX 14 CHANNELS", "MAX 14 CANALI"));
        s.rowEnable[rowSlot(row)] = 0;
        platform::setCtrlVal(panel(), control(ConfigColumn::Shown, row), 0);
    }
    return 0;
}

struct Tip {
    const char* english;
    const char* italian;
};

struct ColumnTip {
    ConfigColumn column;
    Tip tip;
};

constexpr ColumnTip kRowTips[] = {
    {ConfigColumn::Shown, {"Select/Unselect Channel", "Attiva/Disattiva Canale"}},
    {ConfigColumn::BandMin,
     {"Minimum Channel Value in % of Graph Range",
      "Valore Minimo del Canale in % del Range Totale del Grafico"}},
    {ConfigColumn::BandMax,
     {"Maximum Channel Value in % of Graph Range",
      "Valore Massimo del Canale in % del Range Totale del Grafico"}},
    {ConfigColumn::ScaleMin, {"Minimum Channel Value Expected", "Valore Minimo del Canale"}},
    {ConfigColumn::ScaleMax, {"Maximum Channel Value Expected", "Valore Massimo del Canale"}},
    {ConfigColumn::FilterOrder, {"Filter Order", "Ordine del Filtro"}},
    {ConfigColumn::FilterFreq, {"Filter Cut Off Frequency", "Frequenza di Taglio del Filtro"}},
};

struct ButtonTip {
    int control;
    Tip tip;
};

constexpr ButtonTip kButtonTips[] = {
    {ui::PANEL_3_EXIT3, {"Exit", "Esci"}},
    {ui::PANEL_3_SAVE2, {"Save", "Salva"}},
    {ui::PANEL_3_APPLY, {"Apply Changes without Saving", "Applica Modifiche senza Salvarle"}},
    {ui::PANEL_3_LOAD2, {"Load a Channel Configuration", "Carica una Configurazione Canali"}},
    {ui::PANEL_3_NEWCFG, {"Display all Logged Channels", "Lista Tutti i Canali Registrati"}},
};

}  // namespace

namespace {

// A converted value beyond what an int holds (a scale read from a file, not typed) is held at the
// int's limit; the field then holds it at its own range, as it does a typed value.
int wholeShown(double value) {
    return static_cast<int>(std::trunc(std::clamp(value, double(INT_MIN), double(INT_MAX))));
}

}  // namespace

int scaleShown(int row, const std::string& name, int value, bool isMin) {
    // Row 3 is speed: 200 km/h shows as trunc(124.27) = 124 mph.
    if (row == 3) return wholeShown(value * kMphPerKmh);
    if (!temperatureRow(row, name)) return value;
    // A minimum below 1 °C, 0 included, shows as 0 instead of 32 °F; other values convert, so a
    // maximum of 100 °C shows 212.
    if (isMin && value < 1) return 0;
    return wholeShown(value * 1.8 + 32);
}

int scaleStored(int row, const std::string& name, int value, bool isMin) {
    if (row == 3) return static_cast<int>(std::trunc(value / kMphPerKmh));
    if (!temperatureRow(row, name)) return value;
    // Example: 100 °F gives trunc(68 / 1.8) = 37 °C; a minimum that converts below 0 is stored as
    // 0, so a shown 0 comes back as 0.
    const int celsius = static_cast<int>(std::trunc((value - 32) / 1.8));
    return isMin && celsius < 0 ? 0 : celsius;
}

void fillChannelConfigPanel(int dragged) {
    initChannelTypeNames();
    // The type texts are written first, because the labels and normalizeChannelName read them.
    unpackRowData(dragged);
    for (int row = 1; row <= kDisplayRows; ++row) showRowValues(row);
    showRowLabels();
    // Layout runs last, once the enables are final.
    layoutChannelConfigRows();
}

void layoutChannelConfigRows() {
    int enabled = 0;
    for (int row = 1; row <= kDisplayRows; ++row) {
        enabled += channelState.rowEnable[rowSlot(row)];
        // Example: with rows 1 and 2 ticked, row 2 sits at 22 + 30 × 2 = 82; an unticked row takes
        // the top of the last shown one but stays hidden.
        const int top = row == 1 ? kFirstRowTop : kLayoutBase + kRowPitch * enabled;
        for (int c = 0; c < ui::kConfigColumns; ++c)
            platform::setCtrlAttr(panel(), control(ConfigColumn(c), row), CtrlAttr::Top, top);
    }
}

void setChannelConfigTooltips() {
    for (const ColumnTip& t : kRowTips)
        for (int row = 1; row <= kDisplayRows; ++row)
            platform::setCtrlAttr(panel(), control(t.column, row), CtrlAttr::TooltipText,
                                  core::tr(t.tip.english, t.tip.italian));
    for (const ButtonTip& t : kButtonTips)
        platform::setCtrlAttr(panel(), t.control, CtrlAttr::TooltipText,
                              core::tr(t.tip.english, t.tip.italian));
}

void openChannelConfigPanel() {
    // A negative handle leaves the panel unopened and the state unchanged.
    const int p = platform::loadPanel(0, ui::PANEL_3);
    if (p < 0) return;
    configPanel.chnCfgPanel = p;
    platform::setCtrlAttr(p, ui::PANEL_3_APPLY, CtrlAttr::Visible, 1);
    graph::clearTraceMarks();
    channelState.chnCfgMode = 1;
    // Passing the drag state keeps dragged bands instead of the table's.
    fillChannelConfigPanel(traceDragged());
    platform::hidePanel(graph::graphState.graphPanel);
    platform::displayPanel(p);
    setChannelConfigTooltips();
}

void applyChannelConfig() {
    channelState.chnCfgMode = 1;
    // The order matters: the panel is read while it is still loaded and packed before
    // showGraphPanelAgain discards it, and the rows are then unpacked from the packed table, so
    // the graph draws what the table holds.
    readPanelBack();
    switchTypeSlotTexts();
    packChannelConfig();
    showGraphPanelAgain();
    assignChannelColorCodes();
    unpackAllChannelSettings();
    graph::resetChannelTableFlags();
    graph::plotLapTraces(0);
}

void saveChannelConfig() {
    // Fresh texts, then the alternates, then the names image, so the .nam records the texts
    // exactly as they are packed.
    initChannelTypeNames();
    switchTypeSlotTexts();
    buildNamesText();
    readPanelBack();
    packChannelConfig();
    std::string chosen;
    // A cancelled dialog saves nothing, yet the panel's values are still applied and the panel
    // closes.
    if (chooseConfigFileToSave(chosen)) saveConfigFiles(chosen);
    applyChannelConfig();
}

// A left click opens the panel; a right click shows its help picture.
int cfg(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_CLICK)
        openChannelConfigPanel();
    else if (event == platform::EVENT_RIGHT_CLICK)
        core::helpPicture("CHNCONFIG");
    return 0;
}

int newcfg(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    channelState.chnCfgMode = 2;
    fillChannelConfigPanel(traceDragged());
    // Marked unsaved so that Exit reloads the recorded configuration instead.
    configPanel.chnCfgNewUnsaved = 1;
    platform::setCtrlAttr(panel(), ui::PANEL_3_SAVE2, CtrlAttr::Visible, 1);
    return 0;
}

int Exit3(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    // The graph panel's CFG, XY and EXCEL buttons become visible again.
    for (int button : {ui::PANEL_CFG, ui::PANEL_XY, ui::PANEL_EXCEL})
        platform::setCtrlAttr(graph::graphState.graphPanel, button, CtrlAttr::Visible, 1);
    // An unsaved new configuration is dropped by loading the one Last.lst records, or the
    // defaults.
    if (configPanel.chnCfgNewUnsaved == 1) loadLastChannelConfig();
    configPanel.chnCfgNewUnsaved = 0;
    showGraphPanelAgain();
    return 0;
}

int Apply(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    applyChannelConfig();
    // Without Last.lst the next run would open with another configuration: say so.
    if (!recordLastConfig())
        platform::messagePopup(core::tr("ERROR", "ERRORE"),
                               core::tr("CONFIGURATION NOT RECORDED FOR THE NEXT RUN",
                                        "CONFIGURAZIONE NON REGISTRATA PER LA PROSSIMA PROVA"));
    return 0;
}

int Save2(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    saveChannelConfig();
    // Cleared whether or not a file was written, since saveChannelConfig applied the panel either
    // way.
    configPanel.chnCfgNewUnsaved = 0;
    return 0;
}

void registerConfigPanelCallbacks() {
    platform::registerCallback("cfg", cfg);
    platform::registerCallback("newcfg", newcfg);
    platform::registerCallback("Exit3", Exit3);
    platform::registerCallback("Apply", Apply);
    platform::registerCallback("Save2", Save2);
    platform::registerCallback("Load2", Load2);
    // Each callback ck1..ck18 captures its row number, so one rowCheck serves all 18 tick boxes.
    for (int row = 1; row <= kDisplayRows; ++row)
        platform::registerCallback("ck" + std::to_string(row), [row](int, int, int event, void*, int, int) {
            return rowCheck(row, event);
        });
}

}  // namespace channels
