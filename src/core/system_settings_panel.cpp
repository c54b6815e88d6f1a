/*
 * Edits the system settings on the CONFIG SET panel. Opening reads Tcp.cfg, keeps a copy in
 * settingsPanel.atOpening, and fills the controls and the device table from `settings`. The J-box,
 * GPS, camera, unit and language callbacks write `settings` as soon as a choice is committed. The
 * table's ports and names and the tone, outdoor and delay values reach `settings` only through
 * takePanelIntoSettings on a saved exit. The COM scan rebuilds every ring from the ports found and
 * shows the stored rows again; leaving either saves the panel or restores the copy, then reads the
 * file again and returns to the main menu.
 */
#include "core/system_settings_panel.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/main_menu.h"
#include "core/settings.h"
#include "core/system_config.h"
#include "platform/table.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/system_settings.h"

namespace core {

// Its configPanel is the handle that every helper here reaches through panel(); it is 0 before the
// panel opens and after it closes.
SystemSettingsPanelState settingsPanel;

namespace {

using platform::Cell;
using platform::CellAttr;
using platform::CtrlAttr;
using platform::TableAttr;

// Port and name text is grey on an unused row and black on a used one; row labels take the lighter
// grey.
constexpr int kUnusedGrey = platform::makeColor(136, 136, 136);
constexpr int kUnusedRowGrey = platform::makeColor(160, 160, 160);
constexpr int kUsedBlack = platform::makeColor(0, 0, 0);
constexpr int kOffValue = 1;  // the "OFF" item of the J-box and GPS rings
constexpr int kMaxShownDeviceRows = 10;
constexpr int kPortColumnWidth = 110;
constexpr int kNameColumnWidth = 150;
constexpr const char* kOff = "OFF";

int panel() { return settingsPanel.configPanel; }

std::string comName(int port) { return "COM" + std::to_string(port); }

// Table rows are counted from 1, so row r shows settings entry r - 1.
Cell portCell(int row) { return {ui::kClientPortColumn, row}; }
Cell nameCell(int row) { return {ui::kClientNameColumn, row}; }

std::string cellText(Cell cell) {
    std::string text;
    platform::getTableCellVal(panel(), ui::PANEL_13_CLIENTS, cell, text);
    return text;
}

// The port a cell text names: the number after "COM", 0 for "OFF" or anything else.
int portOfCell(const std::string& text) {
    int port = 0;
    // "COM12" is scanned from its fourth character and gives 12. "OFF" has only three characters
    // and gives 0, as does any text with no number after its first three characters.
    if (text.size() <= 3 || std::sscanf(text.c_str() + 3, "%d", &port) != 1) return 0;
    return port;
}

// Colours both cells of the row, the port and the name.
void paintRow(int row, bool used) {
    const int colour = used ? kUsedBlack : kUnusedGrey;
    platform::setTableCellRangeAttr(panel(), ui::PANEL_13_CLIENTS, portCell(row), nameCell(row),
                                    CellAttr::TextColour, colour);
}

void setRowOff(int row) {
    platform::setTableCellVal(panel(), ui::PANEL_13_CLIENTS, portCell(row), kOff);
    paintRow(row, false);
}

// A row shows its stored port, or "OFF" when that port is not among its ring's items.
void showRowPort(int row, int port) {
    // A port of 0 or below shows OFF at once. A text that is not one of the cell's ring items is
    // refused with a negative result, e.g. a stored port the last scan did not find, and the row
    // falls back to OFF.
    if (port <= 0 ||
        platform::setTableCellVal(panel(), ui::PANEL_13_CLIENTS, portCell(row), comName(port)) < 0)
        platform::setTableCellVal(panel(), ui::PANEL_13_CLIENTS, portCell(row), kOff);
}

void showRowName(int row) {
    platform::setTableCellVal(panel(), ui::PANEL_13_CLIENTS, nameCell(row), settings.clientName[row - 1]);
}

// Every row label is greyed, used or not; only the cells show whether a row is used.
void greyRowLabel(int row) {
    platform::setTableRowTextColour(panel(), ui::PANEL_13_CLIENTS, row, kUnusedRowGrey);
}

// The visible rows: the used ones and one more to fill in, ten at most (the rest by the scroll bar).
void sizeTable() {
    // last starts at 1, so a table with no used rows still shows two rows. Ports in rows 1 to 3
    // give last 3 and four visible rows; a port in row 12 gives 13, which is cut to 10, and the
    // scroll bar reaches the rest.
    int last = 1;
    for (int row = 1; row <= kClientRows; ++row)
        if (settings.clientComPort[row - 1] > 0) last = row;
    platform::setTableAttr(panel(), ui::PANEL_13_CLIENTS, TableAttr::VisibleRows,
                           std::min(last + 1, kMaxShownDeviceRows));
    platform::setTableAttr(panel(), ui::PANEL_13_CLIENTS, TableAttr::VisibleColumns, 2);
    platform::setTableAttr(panel(), ui::PANEL_13_CLIENTS, TableAttr::ScrollBars, 1);
}

// No rows are shown between the opening or the start of a scan and the next sizeTable.
void collapseTable() {
    platform::setTableAttr(panel(), ui::PANEL_13_CLIENTS, TableAttr::VisibleRows, 0);
    platform::setTableAttr(panel(), ui::PANEL_13_CLIENTS, TableAttr::VisibleColumns, 2);
}

// The J-box and GPS rings: "OFF", then every port given, each carrying its number. The settings file
// codes "no J-box" and "no GPS" as 1, the number COM1 also carries: a stored 1 selects "OFF".
void fillUnitRings(const std::vector<int>& ports) {
    // Both rings are cleared and refilled with the same items in the same order.
    for (int ring : {ui::PANEL_13_JBOX, ui::PANEL_13_GPS}) {
        platform::clearListCtrl(panel(), ring);
        platform::insertListItem(panel(), ring, -1, kOff, kOffValue);
        for (int port : ports) platform::insertListItem(panel(), ring, -1, comName(port), port);
    }
    // A ring without the stored port stays on "OFF".
    platform::setCtrlVal(panel(), ui::PANEL_13_JBOX, settings.jboxComPortSetting);
    platform::setCtrlVal(panel(), ui::PANEL_13_GPS, settings.gpsComPort);
}

// The port goes into the ring of every device row, so any row can pick any port offered, not only
// its own.
void addPortToRings(int port) {
    for (int row = 1; row <= kClientRows; ++row)
        platform::insertTableCellRingItem(panel(), ui::PANEL_13_CLIENTS, portCell(row), -1, comName(port));
}

// Makes the port column ring cells and starts each ring with OFF; the port items are appended
// after it.
void setUpTable() {
    const int table = ui::PANEL_13_CLIENTS;
    platform::setTableColumnLabel(panel(), table, ui::kClientPortColumn, "PORT");
    platform::setTableColumnLabel(panel(), table, ui::kClientNameColumn, "NAME");
    platform::setTableColumnWidth(panel(), table, ui::kClientPortColumn, kPortColumnWidth);
    platform::setTableColumnWidth(panel(), table, ui::kClientNameColumn, kNameColumnWidth);
    platform::setTableCellRangeAttr(panel(), table, portCell(1), portCell(kClientRows), CellAttr::Type,
                                    static_cast<int>(platform::CellType::Ring));
    for (int row = 1; row <= kClientRows; ++row) {
        platform::setTableRowLabel(panel(), table, row, std::to_string(row));
        platform::insertTableCellRingItem(panel(), table, portCell(row), -1, kOff);
    }
}

// The language and units rings are set by index from bit 0 and bit 1 of uiFlags. The delay is
// dimmed while no camera type is chosen.
void showControlsFromSettings() {
    const int p = panel();
    platform::setCtrlVal(p, ui::PANEL_13_TONE, settings.toneFlag);
    platform::setCtrlIndex(p, ui::PANEL_13_CAMERA, settings.cameraType);
    platform::setCtrlIndex(p, ui::PANEL_13_LANG, settings.uiFlags & 1);
    platform::setCtrlIndex(p, ui::PANEL_13_MPH, settings.uiFlags >> 1);
    platform::setCtrlVal(p, ui::PANEL_13_OUTDOOR, settings.outdoorColours);
    platform::setCtrlVal(p, ui::PANEL_13_CAMDELAY, settings.cameraDelay);
    platform::setCtrlAttr(p, ui::PANEL_13_CAMERA, CtrlAttr::Dimmed, 0);
    platform::setCtrlAttr(p, ui::PANEL_13_CAMDELAY, CtrlAttr::Dimmed, settings.cameraType <= 0 ? 1 : 0);
}

// The message line is visible only while its text is not empty.
void showMessageLine(const char* text) {
    platform::setCtrlVal(panel(), ui::PANEL_13_CHK, text);
    platform::setCtrlAttr(panel(), ui::PANEL_13_CHK, CtrlAttr::Visible, text[0] != '\0' ? 1 : 0);
}

void showError(const char* en, const char* it) { platform::messagePopup(tr("ERROR", "ERRORE"), tr(en, it)); }

int ringIndex(int control) {
    int index = 0;
    platform::getCtrlIndex(panel(), control, index);
    return index;
}

int ringValue(int control) {
    int value = kOffValue;
    platform::getCtrlVal(panel(), control, value);
    return value;
}

// The language and units, as the two rings now show them.
void takeUiFlags() {
    // MPH on index 1 and LANG on index 0 give uiFlags 2: imperial units with the Italian texts.
    // The dialogs switch language at once.
    settings.uiFlags = 2 * ringIndex(ui::PANEL_13_MPH) + ringIndex(ui::PANEL_13_LANG);
    platform::setDialogLanguageEnglish(english());
}

// Reads every control back into `settings` except the language and units rings, whose callbacks
// have already written uiFlags.
void takePanelIntoSettings() {
    const int p = panel();
    platform::getCtrlVal(p, ui::PANEL_13_TONE, settings.toneFlag);
    for (int row = 1; row <= kClientRows; ++row) {
        // A row left on OFF stores port 0.
        settings.clientComPort[row - 1] = portOfCell(cellText(portCell(row)));
        // The name is cut to the 10 characters the settings file keeps.
        settings.clientName[row - 1] = cellText(nameCell(row)).substr(0, kClientNameLength);
    }
    settings.cameraType = ringIndex(ui::PANEL_13_CAMERA);
    platform::getCtrlVal(p, ui::PANEL_13_OUTDOOR, settings.outdoorColours);
    platform::getCtrlVal(p, ui::PANEL_13_CAMDELAY, settings.cameraDelay);
    settings.jboxComPortSetting = ringValue(ui::PANEL_13_JBOX);
    settings.gpsComPort = ringValue(ui::PANEL_13_GPS);
}

struct Tip {
    int control;
    const char* english;
    const char* italian;
};

constexpr Tip kTips[] = {
    {ui::PANEL_13_TONE, "Enable/Disable Connection Tone", "Abilita/Disabilita Tono Audio"},
    {ui::PANEL_13_CAMERA, "Activate Video Camera", "Attiva Video Camera"},
    {ui::PANEL_13_OUTDOOR, "Enable/Disable Outdoor Colors", "Abilita/Disabilita Colori Outdoor"},
    {ui::PANEL_13_CLIENTS, "Enter Port and Client Name for Connection",
     "Specifica Porta e Nome per Connessione"},
    {ui::PANEL_13_EXIP, "Exit", "Esci"},
    {ui::PANEL_13_CHNLIST, "List of created Channel Names", "Lista Nomi Canali Definiti"},
    {ui::PANEL_13_NEWCHN, "New Channel Name", "Crea Nuovo Nome Canale"},
    {ui::PANEL_13_ADD, "Add New Channel", "Aggiungi un Nuovo Canale"},
    {ui::PANEL_13_LANG, "On Line Help and Messages Language", "Lingua Aiuto in Linea e Messaggi"},
    {ui::PANEL_13_MPH, "Distance Speed and Temperature unit",
     "Unita' di misura per distanza, velocita' e temperatura"},
    {ui::PANEL_13_CAMDELAY, "Set Video Camera Start Recording Delay after Start of Lap",
     "Tempo Ritardo Registrazione Videocamera dall'inizio del primo giro cronometrato"},
    {ui::PANEL_13_JBOX, "Set COM port for JBOX connection", "Selezione porta COM per connessione a JBOX"},
    {ui::PANEL_13_GPS, "Set COM port for GPS connection", "Selezione porta COM per connessione al GPS"},
};

}  // namespace

// Each tooltip takes the language in force at this call.
void setConfigPanelTips() {
    for (const Tip& t : kTips)
        platform::setCtrlAttr(panel(), t.control, CtrlAttr::TooltipText, tr(t.english, t.italian));
}

void openSystemSettingsPanel() {
    settingsPanel.configPanel = platform::loadPanel(0, ui::PANEL_13);
    // When the panel does not load, the handle goes back to 0 and the main menu stays, because it
    // is discarded only further down.
    if (panel() < 0) {
        settingsPanel.configPanel = 0;
        return;
    }
    readSystemConfig();
    // The copy is taken after the file is read, so leaving without saving gives back the file's
    // values as read now.
    settingsPanel.atOpening = settings;
    showControlsFromSettings();
    setUpTable();
    collapseTable();
    platform::setCtrlAttr(panel(), ui::PANEL_13_CHK, CtrlAttr::Visible, 1);
    platform::setActiveCtrl(panel(), ui::PANEL_13_EXIP);
    setConfigPanelTips();
    platform::displayPanel(panel());
    // The settings panel is displayed before the main panel is discarded.
    platform::discardPanel(app.mainPanel);

    // Before any scan, the rings offer the ports of the device rows, in row order.
    std::vector<int> used;
    for (int port : settings.clientComPort)
        if (port > 0) used.push_back(port);
    fillUnitRings(used);
    // Each used port is added to the ring of every row, after OFF.
    for (int row = 1; row <= kClientRows; ++row) {
        const int port = settings.clientComPort[row - 1];
        if (port > 0) addPortToRings(port);
    }
    // Each row shows its stored name and port, black when it has a port and grey when not.
    for (int row = 1; row <= kClientRows; ++row) {
        const int port = settings.clientComPort[row - 1];
        showRowName(row);
        showRowPort(row, port);
        paintRow(row, port > 0);
        greyRowLabel(row);
    }
    sizeTable();
    showMessageLine("");
    // When no device row has a port, the user is asked to check the COM setup; the panel stays
    // open.
    if (used.empty()) showError("CHECK COM SETUP", "VERIFICA SETTAGGIO PORTA COM");
}

void scanComPorts() {
    for (int n = platform::kComMin; n <= platform::kComMax; ++n) {
        // Each entry is reset first, so a port that has gone since the last scan no longer counts.
        settingsPanel.comPortPresent[n] = 0;
        const std::string name = comName(n);
        const int status = platform::OpenCom(n, name.c_str());
        if (status >= 0 || status == platform::COM_BUSY) settingsPanel.comPortPresent[n] = 1;
        // Only a port this loop opened is closed; a busy one is left as it is.
        if (status >= 0) platform::CloseCom(n);
    }
}

// row is the table row of the committed cell. The handler keeps the used rows together from row 1
// down, with no OFF row between them.
int cchange(int, int, int event, void*, int row, int) {
    if (event != platform::EVENT_COMMIT || row < 1 || row > kClientRows) return 0;
    // A name is at most what the settings file keeps.
    const std::string name = cellText(nameCell(row));
    if (name.size() > std::size_t(kClientNameLength))
        platform::setTableCellVal(panel(), ui::PANEL_13_CLIENTS, nameCell(row),
                                  name.substr(0, kClientNameLength));

    if (cellText(portCell(row)) == kOff) {
        paintRow(row, false);
        // Setting a row to OFF also sets every later row to OFF.
        for (int later = row + 1; later <= kClientRows; ++later) setRowOff(later);
        return 0;
    }
    // A port set below an OFF row is refused. From the first OFF row down, every row goes OFF,
    // this one included, and the user is told. With rows 1 and 2 used and row 3 OFF, a port set on
    // row 5 turns rows 3 to 30 OFF.
    for (int earlier = 1; earlier < row; ++earlier) {
        if (cellText(portCell(earlier)) != kOff) continue;
        for (int off = earlier; off <= kClientRows; ++off) setRowOff(off);
        showError("ENABLE FIRST PREVIOUS CONNECTIONS", "ATTIVARE PRIMA COLLEGAMENTI PRECEDENTI");
        return 0;
    }
    paintRow(row, true);
    return 0;
}

int jbselect(int, int, int event, void*, int, int) {
    // The item's value goes into `settings` at once: the port number, or 1 for OFF.
    if (event == platform::EVENT_COMMIT) settings.jboxComPortSetting = ringValue(ui::PANEL_13_JBOX);
    return 0;
}

int gpsselect(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) settings.gpsComPort = ringValue(ui::PANEL_13_GPS);
    return 0;
}

int camselect(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    settings.cameraType = ringIndex(ui::PANEL_13_CAMERA);
    // Index 0, no camera, dims the delay control.
    platform::setCtrlAttr(panel(), ui::PANEL_13_CAMDELAY, CtrlAttr::Dimmed, settings.cameraType == 0 ? 1 : 0);
    return 0;
}

int mphselect(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) takeUiFlags();
    return 0;
}

int language(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) takeUiFlags();
    return 0;
}

int updatecomlst(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    // Removes the items from index 1 on from every row's ring before the ports found are added
    // again.
    for (int row = 1; row <= kClientRows; ++row)
        platform::deleteTableCellRingItems(panel(), ui::PANEL_13_CLIENTS, portCell(row), 1, -1);
    collapseTable();
    showMessageLine(tr("COM PORTS CHECK IN PROGRESS...", "VERIFICA PORTE COM IN CORSO..."));
    platform::setCtrlAttr(panel(), ui::PANEL_13_UPCOMS, CtrlAttr::Visible, 0);
    // The message, the hidden scan button and the collapsed table are painted before the scan,
    // which runs inside this callback.
    platform::repaintPanel(panel());

    scanComPorts();

    std::vector<int> found;
    for (int n = platform::kComMin; n <= platform::kComMax; ++n)
        if (settingsPanel.comPortPresent[n]) found.push_back(n);
    fillUnitRings(found);
    for (int port : found) addPortToRings(port);
    // The rows come back as last read from the file: unsaved edits of the table are undone.
    for (int row = 1; row <= kClientRows; ++row) {
        const int port = settings.clientComPort[row - 1];
        showRowName(row);
        showRowPort(row, port);
        paintRow(row, false);
        greyRowLabel(row);
        // A row turns black only when the scan found its stored port; the bound on port keeps it
        // inside comPortPresent.
        if (port > 0 && port <= platform::kComMax && settingsPanel.comPortPresent[port]) paintRow(row, true);
    }
    sizeTable();
    showMessageLine("");
    // The scan button comes back only once the rings and rows are rebuilt.
    platform::setCtrlAttr(panel(), ui::PANEL_13_UPCOMS, CtrlAttr::Visible, 1);
    return 0;
}

int exip(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    // A result of 1 is the yes answer.
    if (platform::confirmPopup(tr("MESSAGE", "MESSAGGIO"), tr("SAVE SETTING ?", "SALVARE IMPOSTAZIONI ?")) ==
        1) {
        takePanelIntoSettings();
        // A failed write is reported inside writeSystemConfig, and the panel closes all the same.
        // The readSystemConfig below then converts the file or, when it cannot be read, the record
        // buffer.
        writeSystemConfig();
    } else {
        // The panel's choices are dropped: with no settings file yet, reading it back would keep them.
        settings = settingsPanel.atOpening;
    }
    platform::discardPanel(panel());
    settingsPanel.configPanel = 0;
    // The main menu follows the file: after no, the settings as they were before the panel opened.
    readSystemConfig();
    returnToMainMenu(true);
    return 0;
}

void registerSystemSettingsCallbacks() {
    platform::registerCallback("cchange", cchange);
    platform::registerCallback("jbselect", jbselect);
    platform::registerCallback("gpsselect", gpsselect);
    platform::registerCallback("camselect", camselect);
    platform::registerCallback("mphselect", mphselect);
    platform::registerCallback("language", language);
    platform::registerCallback("updatecomlst", updatecomlst);
    platform::registerCallback("exip", exip);
}

}  // namespace core
