/*
 * Runs the GPS tool panel over the logger link's serial port. gpstool loads or reshows the single
 * panel, then either connects through gpsConnect, which reads the unit's table, or disconnects
 * while keeping the panel. gpsconnect and exitgpstool end the session through discardTool, which
 * closes the fix editor, flushes the input queue and restarts the link timer. While connected, the
 * gpscon timer reads one live record per tick and shows it through showLive. gpslist hands one
 * slot to the fix editor, and registerGpsToolCallbacks binds the callback names of this tool and
 * of the fix editor, database and map screens to their functions.
 */
#include "circuit/gps_tool.h"

#include <algorithm>

#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "circuit/gps_database.h"
#include "circuit/gps_database_panel.h"
#include "circuit/gps_satellite_view.h"
#include "circuit/gps_fix_editor.h"
#include "circuit/gps_map_request.h"
#include "circuit/map_drawing.h"
#include "core/help.h"
#include "core/settings.h"
#include "devices/gps_unit.h"
#include "devices/logger.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "platform/table.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/web_view.h"
#include "ui/ids.h"
#include "ui/panels/gps_tool.h"

namespace circuit {

GpsToolState gpsTool;

using core::tr;
using devices::gpsUnit;
using devices::loggerLink;
using platform::CtrlAttr;
using namespace ui;

namespace {

constexpr int kGreen = 0x00FF00;
constexpr int kWhite = 0xFFFFFF;
constexpr int kSatelliteThresholds[] = {0, 1, 3, 5, 7, 9, 11};
constexpr int kReadouts[] = {GPSTOOL_LAT, GPSTOOL_LONG, GPSTOOL_GPSSPEED, GPSTOOL_HEAD, GPSTOOL_ALT};

int toolPanel() { return gpsTool.gpsToolPanel; }
int port() { return core::settings.comPort; }

void noAnswerMessage() {
    platform::messagePopup(tr("ERROR", "ERRORE"), tr("NO ANSWER FROM GPS", "NESSUNA RISPOSTA DAL GPS"));
}

void stopLive() {
    gpsTool.gpsConnected = 0;
    // Only the flag and the timer change here; the panel and the port are left to the caller.
    platform::setCtrlAttr(toolPanel(), GPSTOOL_GPSTIMER, CtrlAttr::Enabled, 0);
}

// The tool panel goes, with the fix editor over it, and the port goes back to the logger link.
void discardTool() {
    if (platform::panelExists(toolPanel())) platform::discardPanel(toolPanel());
    gpsTool.gpsToolPanel = 0;
    fixEditorClosed();
    platform::FlushInQ(port());
    // Done last, so the link timer polls again only after the input queue is emptied.
    devices::enableLinkTimer(true);
}

// The database and satellite map screens are reached only once they are part of the program.
bool databaseScreens() { return platform::isCallbackRegistered("Opendatabase"); }

void showLayout(bool connected) {
    const int p = toolPanel();
    // The connected layout swaps the canvases and shows the slot list, readouts and LEDs; the
    // disconnected layout hides them.
    platform::setCtrlAttr(p, GPSTOOL_CANVAS, CtrlAttr::Visible, connected ? 0 : 1);
    platform::setCtrlAttr(p, GPSTOOL_CANVAS_2, CtrlAttr::Visible, connected ? 1 : 0);
    platform::setCtrlAttr(p, GPSTOOL_CIRCLIST, CtrlAttr::Visible, connected ? 1 : 0);
    // The database and map buttons also need databaseScreens, which becomes true once
    // registerGpsToolCallbacks has registered "Opendatabase".
    platform::setCtrlAttr(p, GPSTOOL_CIRDATABASE, CtrlAttr::Visible, connected && databaseScreens() ? 1 : 0);
    platform::setCtrlAttr(p, GPSTOOL_GOOGLE, CtrlAttr::Visible, connected && databaseScreens() ? 1 : 0);
    for (int c : kReadouts) platform::setCtrlAttr(p, c, CtrlAttr::Visible, connected ? 1 : 0);
    for (int n = 1; n <= 7; ++n) platform::setCtrlAttr(p, gpsSatelliteLed(n), CtrlAttr::Visible, connected ? 1 : 0);
    platform::setCtrlAttr(p, GPSTOOL_SEND, CtrlAttr::LabelText, connected ? "DISCONNECT" : "CONNECT");
    platform::setCtrlAttr(p, GPSTOOL_SEND, CtrlAttr::ButtonColour, connected ? kGreen : 0xE0E0E0);
    // SEND stays visible in both states; its label and colour tell which action it takes.
    platform::setCtrlAttr(p, GPSTOOL_SEND, CtrlAttr::Visible, 1);
}

int loadToolPanel() {
    const int p = platform::loadPanel(0, GPSTOOL);
    // A negative handle is passed on without touching gpsTool, so the caller sees the load
    // failure.
    if (p < 0) return p;
    gpsTool.gpsToolPanel = p;
    applyMapViewTexts();
    const char* columns[] = {"Track", "Sectors", "Map"};
    const int widths[] = {250, 80, 60};
    for (int c = 1; c <= 3; ++c) {
        platform::setTableColumnLabel(p, GPSTOOL_CIRCLIST, c, columns[c - 1]);
        platform::setTableColumnWidth(p, GPSTOOL_CIRCLIST, c, widths[c - 1]);
    }
    // White is the off colour, and showLive also uses white as the on colour of an unlit LED, so
    // an LED looks blank either way.
    for (int n = 1; n <= 7; ++n) platform::setCtrlAttr(p, gpsSatelliteLed(n), CtrlAttr::OffColour, kWhite);
    showLayout(false);
    return p;
}

void showSectorCounts() {
    for (int s = 1; s <= devices::kGpsSlots; ++s) {
        const int count = gpsUnit.gpsSlotPointCount[s - 1];
        // Slot s fills row s of column 2; a slot with no points shows "-" rather than 0.
        platform::setTableCellVal(toolPanel(), GPSTOOL_CIRCLIST, {2, s},
                                  count > 0 ? platform::format("%d", count) : std::string("-"));
    }
}

void disconnectKeepingPanel() {
    stopLive();
    // Unlike discardTool, this keeps the panel, shown disconnected, so CONNECT can be pressed
    // again.
    platform::FlushInQ(port());
    devices::enableLinkTimer(true);
    showLayout(false);
}

void showLive(const devices::GpsLive& live) {
    const int p = toolPanel();
    // The speed is printed as the unit sends it; only the unit label follows the imperial setting.
    const char* speedUnit = core::imperial() ? " mph" : " kph";
    platform::setCtrlVal(p, GPSTOOL_LAT,
                         platform::format("%s %9.6f %s", "Lat: ", live.latitude, live.north ? " deg N" : " deg S"));
    platform::setCtrlVal(p, GPSTOOL_LONG, platform::format("%s %9.6f %s", "Long: ", live.longitude,
                                                           live.east ? " deg E" : " deg W"));
    platform::setCtrlVal(p, GPSTOOL_GPSSPEED, platform::format("%s %3d %s", "Speed: ", live.speed, speedUnit));
    platform::setCtrlVal(p, GPSTOOL_HEAD, platform::format("%s %3d %s", "Heading: ", live.heading, " deg"));
    platform::setCtrlVal(p, GPSTOOL_ALT, platform::format("%s %d %s", "Alt: ", live.altitude, " m"));
    gpsTool.gpsLiveLat = live.latitude;
    gpsTool.gpsLiveLong = live.longitude;
    // Bit 0 of the status marks a fix. Without a fix the readouts are dimmed but still updated.
    const bool fix = (live.status & 1) != 0;
    for (int c : kReadouts) platform::setCtrlAttr(p, c, CtrlAttr::Dimmed, fix ? 0 : 1);
    // The map button appears only while there is a fix, so the map opens from a position the unit
    // reported as fixed.
    platform::setCtrlAttr(p, GPSTOOL_GOOGLE, CtrlAttr::Visible, fix && databaseScreens() ? 1 : 0);
    for (int n = 1; n <= 7; ++n) {
        // LED n lights when the satellite count exceeds threshold n-1. With 4 satellites, LEDs 1
        // to 3 light (thresholds 0, 1 and 3) and LEDs 4 to 7 stay off.
        const bool lit = fix && live.satellites > kSatelliteThresholds[n - 1];
        platform::setCtrlAttr(p, gpsSatelliteLed(n), CtrlAttr::OnColour, lit ? kGreen : kWhite);
        platform::setCtrlVal(p, gpsSatelliteLed(n), lit ? 1 : 0);
    }
}

// A name that stays one file name inside the Circuit folder.
bool safeCircuitName(std::string_view name) {
    // For example, "Lap..1" fails on the "..", "a/b" fails on the separator, and an empty name is
    // refused too.
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':';
    });
}

}  // namespace

void gpsToolHook() {}

int openGpsCircuitFile(std::string_view name) {
    // The folder is created before the name check, so it exists even when the name is refused.
    platform::makeFolders(core::dataFolderPath("Circuit"));
    if (!safeCircuitName(name)) {
        // A refused name clears the path, so the path cannot still point at an earlier circuit's
        // file.
        gpsTool.gpsCircuitPath.clear();
        return 0;
    }
    gpsTool.gpsCircuitPath = core::dataFolderPath("Circuit\\" + std::string(name) + ".gpc");
    const int status = platform::testOpenRead(gpsTool.gpsCircuitPath);
    return status >= 0 ? 1 : 0;
}

void gpsConnect(int furtherAttempts) {
    // Whoever connects holds the port: the logger link must not poll it meanwhile.
    devices::enableLinkTimer(false);
    // With no answer, the tool closes through discardTool, which flushes the port and restarts the
    // link timer.
    if (!devices::readGpsTable(furtherAttempts)) {
        noAnswerMessage();
        discardTool();
        return;
    }
    const int p = toolPanel();
    showSectorCounts();
    gpsTool.gpsConnected = 1;
    // The failed-read count starts from zero for this connection, and gpscon counts from there.
    loggerLink.noAnswerCount = 0;
    matchGpsCircuitNames();
    platform::setCtrlVal(p, GPSTOOL_VN, platform::format("GP%04i", gpsUnit.gpsUnitNumber));
    showLayout(true);
    // The live timer is enabled last, after gpsConnected is 1 and the layout is shown.
    platform::setCtrlAttr(p, GPSTOOL_GPSTIMER, CtrlAttr::Enabled, 1);
}

void closeGpsTool() {
    if (!platform::panelExists(toolPanel())) return;
    stopLive();
    loggerLink.noAnswerCount = 0;
    discardTool();
}

int gpstool(int, int, int event, void*, int, int) {
    loggerLink.offloadFailCount = 0;
    if (event == platform::EVENT_RIGHT_CLICK) {
        core::helpPicture("JBOX");
        return 0;
    }
    if (event != platform::EVENT_LEFT_CLICK) return 0;
    // One tool at a time: a click while it is open acts on the open one, so no second live timer can
    // poll the port.
    if (!platform::panelExists(toolPanel())) {
        if (loadToolPanel() < 0) return 0;
        platform::displayPanel(toolPanel());
        gpsToolHook();
    } else {
        platform::displayPanel(toolPanel());
    }
    // Stopped before either branch; the disconnect branch turns it back on.
    devices::enableLinkTimer(false);
    // A click while disconnected connects with 3 further attempts (4 sends in all); a click while
    // connected disconnects but keeps the panel.
    if (gpsTool.gpsConnected == 0)
        gpsConnect(3);
    else
        disconnectKeepingPanel();
    return 0;
}

int gpsconnect(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    if (gpsTool.gpsConnected == 0) {
        // Stale input is flushed before a single send with no further attempts.
        platform::FlushInQ(port());
        gpsConnect(0);
        return 0;
    }
    // DISCONNECT removes the whole tool, unlike a second click on the tool button.
    stopLive();
    loggerLink.noAnswerCount = 0;
    discardTool();
    return 0;
}

int exitgpstool(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    if (gpsTool.gpsConnected) {
        stopLive();
        loggerLink.noAnswerCount = 0;
    }
    discardTool();
    return 0;
}

int gpscon(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_TIMER_TICK) return 0;
    devices::GpsLive live;
    if (!devices::readGpsLive(live)) {
        // Counted since the connection: good records in between do not start it again.
        if (++loggerLink.noAnswerCount < devices::kNoAnswerLimit) return 0;
        stopLive();
        loggerLink.noAnswerCount = 0;
        // The pause comes before the panel goes, and the message is shown after it.
        platform::delaySeconds(kGpsClosePause);
        discardTool();
        noAnswerMessage();
        return 0;
    }
    showLive(live);
    return 0;
}

int gpslist(int panel, int control, int event, void*, int row, int) {
    // The row is the slot number, 1 to devices::kGpsSlots; any other row or event is ignored.
    if (event != platform::EVENT_COMMIT || row < 1 || row > devices::kGpsSlots) return 0;
    // Live polling stops and both queues are emptied before the fix editor uses the port.
    stopLive();
    platform::FlushInQ(port());
    platform::FlushOutQ(port());
    std::string name;
    // Column 1 holds the track name that is passed on to the editor.
    platform::getTableCellVal(panel, control, {1, row}, name);
    openFixEditor(row, name);
    return 0;
}

void registerGpsToolCallbacks() {
    const struct {
        const char* name;
        platform::CtrlCallback callback;
    } callbacks[] = {
        {"gpstool", gpstool}, {"gpsconnect", gpsconnect}, {"exitgpstool", exitgpstool},
        {"gpslist", gpslist}, {"gpscon", gpscon},         {"chgfix", chgfix},
        {"up", up},           {"down", down},             {"right", right},
        {"lefts", lefts},     {"plus", plus},             {"minus", minus},
        {"llchange", llchange}, {"chghead", chghead},     {"savefix", savefix},
        {"exitedit", exitedit}, {"Opendatabase", Opendatabase}, {"Opendatabase2", Opendatabase2},
        {"gpscircuits", gpscircuits}, {"savegpscirc", savegpscirc}, {"exitgpscirc", exitgpscirc},
        {"lfix", lfix},         {"goog", goog},             {"goog2", goog2},
        {"up2", up2},           {"down2", down2},           {"right2", right2},
        {"left2", left2},       {"llchange2", llchange2},   {"zplus", zplus},
        {"zminus", zminus},     {"exgoog", exgoog},
    };
    // Callbacks are registered by name. databaseScreens checks the "Opendatabase" entry, so the
    // database and map buttons appear only after this runs.
    for (const auto& c : callbacks) platform::registerCallback(c.name, c.callback);
}

}  // namespace circuit
