/*
 * Starts the program and keeps its main menu: main starts the run-time, startMainMenu loads and
 * shows the menu panel, and runUserInterface then dispatches clicks until Shutdown quits it. The
 * menu panel's handle lives in app.mainPanel, which every helper here reads or writes, and
 * returnToMainMenu loads it again when another screen hands back. The four road buttons share
 * roadButton: a left click opens their screen through an opener function, a right click shows
 * their help picture. Button places depend on settings.jboxComPortSetting, so layoutMainButtons
 * runs after the configuration is read.
 */
#include "core/main_menu.h"

#include <string>

#include "core/app_state.h"
#include "core/data_browser.h"
#include "core/gps_database.h"
#include "core/settings.h"
#include "core/system_config.h"
#include "core/system_settings_panel.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/main_menu.h"

namespace core {

namespace {

constexpr const char* kFullTitle = "QUORVIST V2.5";
constexpr int kButtonTop = 107;
constexpr int kRunCommentLength = 200;

// Left position of a main menu button for each J-box case; every placed button shares the top
// kButtonTop.
struct ButtonPlace {
    int control;
    int leftWithJbox;
    int leftWithoutJbox;  // < 0: hidden, its place kept
};

constexpr ButtonPlace kButtonPlaces[] = {
    {ui::PANEL_5_ECU, 87, 87},         {ui::PANEL_5_JBT, 173, -1},   {ui::PANEL_5_DATANALYS, 259, 202},
    {ui::PANEL_5_CONFIGCOM, 345, 317}, {ui::PANEL_5_QUIT, 432, 432},
};

struct Tooltip {
    int control;
    const char* english;
    const char* italian;
};

constexpr Tooltip kTooltips[] = {
    {ui::PANEL_5_ECU, "Logger connection and Data Offload", "Connessione al Logger e Scarico Dati"},
    {ui::PANEL_5_JBT, "JBOX connection e setup", "Connessione e setup JBOX"},
    {ui::PANEL_5_DATANALYS, "Data Analysis", "Analisi Dati"},
    {ui::PANEL_5_CONFIGCOM, "System Setup", "Setup Sistema"},
    {ui::PANEL_5_QUIT, "Exit Quorvist", "Esci da Quorvist"},
};

void setFullTitleAndFocus() {
    platform::setPanelAttr(app.mainPanel, platform::PanelAttr::Title, kFullTitle);
    platform::setActiveCtrl(app.mainPanel, ui::PANEL_5_QUIT);
}

// The four roads act on the left click and show their help picture on the right click.
int roadButton(int event, const char* helpTopic, void (*open)()) {
    if (event == platform::EVENT_LEFT_CLICK)
        open();
    else if (event == platform::EVENT_RIGHT_CLICK)
        helpPicture(helpTopic);
    return 0;
}

}  // namespace

int startMainMenu() {
    platform::setProgramName("QUORVIST");  // the title of the dialogs the program leaves untitled
    platform::getScreenSize(app.screenWidth, app.screenHeight);
    app.mainPanel = platform::loadPanel(0, ui::PANEL_5);
    if (app.mainPanel < 0) return -1;
    setFullTitleAndFocus();
    app.runComment.assign(kRunCommentLength, ' ');
    // Read before layoutMainButtons, which places the buttons by settings.jboxComPortSetting.
    readSystemConfig();
    layoutMainButtons();
    platform::displayPanel(app.mainPanel);
    app.gpsDbFile = openGpsDatabase();
    setMainMenuTooltips();
    return 0;
}

// Returns -1 before any panel exists when the run-time fails; when the menu cannot load, the
// run-time is closed before the -1. runUserInterface returns once Shutdown calls
// quitUserInterface, and only then is the panel discarded.
int main(int argc, char** argv) {
    if (platform::initRuntime(argc, argv) < 0) return -1;
    if (startMainMenu() < 0) {
        platform::closeRuntime();
        return -1;
    }
    platform::runUserInterface();
    platform::discardPanel(app.mainPanel);
    platform::closeRuntime();
    return 0;
}

void layoutMainButtons() {
    // A port setting of 2 or more counts as a J-box. E.g. with 1, JBT is hidden at its place,
    // DATANALYS moves to 202 and CONFIGCOM to 317, while ECU and QUIT stay at 87 and 432.
    const bool jbox = settings.jboxComPortSetting >= 2;
    for (const ButtonPlace& b : kButtonPlaces) {
        const int left = jbox ? b.leftWithJbox : b.leftWithoutJbox;
        // Visibility is set before the hidden-place check below, so JBT is hidden even though its
        // position is then skipped.
        if (b.control == ui::PANEL_5_JBT)
            platform::setCtrlAttr(app.mainPanel, b.control, platform::CtrlAttr::Visible, jbox ? 1 : 0);
        if (left < 0) continue;
        platform::setCtrlAttr(app.mainPanel, b.control, platform::CtrlAttr::Left, left);
        platform::setCtrlAttr(app.mainPanel, b.control, platform::CtrlAttr::Top, kButtonTop);
    }
}

void setMainMenuTooltips() {
    for (const Tooltip& t : kTooltips)
        platform::setCtrlAttr(app.mainPanel, t.control, platform::CtrlAttr::TooltipText,
                              tr(t.english, t.italian));
}

// Loads a fresh copy of the menu panel into app.mainPanel, so the button layout is applied again
// before it is shown; tooltips are set after display, as at start-up.
void returnToMainMenu(bool full) {
    app.mainPanel = platform::loadPanel(0, ui::PANEL_5);
    if (full) setFullTitleAndFocus();
    layoutMainButtons();
    platform::displayPanel(app.mainPanel);
    if (full) setMainMenuTooltips();
}

MainMenuRoads roads;

// A road whose screen is not registered leaves the main menu as it is.
void openLoggerConnection() {
    if (roads.logger) roads.logger();
}
void openJboxTool() {
    if (roads.jbox) roads.jbox();
}
void openSystemSettings() { openSystemSettingsPanel(); }
void openDataAnalysis() { openDataBrowser(); }

// Only a commit event quits; runUserInterface in main then returns and the program ends with 0.
int Shutdown(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) platform::quitUserInterface(0);
    return 0;
}

// Each road passes its help topic and opener to roadButton; the callback returns 0 for every
// event.
int ecu(int, int, int event, void*, int, int) { return roadButton(event, "CONN", openLoggerConnection); }
int jbtool(int, int, int event, void*, int, int) { return roadButton(event, "JBOX", openJboxTool); }
int datanalys(int, int, int event, void*, int, int) { return roadButton(event, "DATA", openDataAnalysis); }
int cfgcom(int, int, int event, void*, int, int) {
    return roadButton(event, "CONFIGSET", openSystemSettings);
}

// Registered by name, before startMainMenu loads the panel that refers to them.
void registerMainMenuCallbacks() {
    platform::registerCallback("Shutdown", Shutdown);
    platform::registerCallback("ecu", ecu);
    platform::registerCallback("jbtool", jbtool);
    platform::registerCallback("datanalys", datanalys);
    platform::registerCallback("cfgcom", cfgcom);
    platform::registerCallback("exithelp", exithelp);
}

}  // namespace core
