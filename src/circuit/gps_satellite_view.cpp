/*
 * Runs the satellite map view. goog opens it at the tool's live position with any stored database
 * correction, and goog2 opens it at the selected database row; both go through openView and
 * freshRequest. The arrow callbacks share nudge, which starts or stops one move, and while a move
 * runs the timer callback llchange2 shifts the offset. Only stopping a move rebuilds
 * mapRequests.mapUrl, keeping the current zoom, and navigates. exgoog may store the offset through
 * saveFixCorrection, and closeView then resets the state for the next opening.
 */
#include "circuit/gps_satellite_view.h"

#include <string>

#include "circuit/gps_database.h"
#include "circuit/gps_database_panel.h"
#include "circuit/gps_map_request.h"
#include "circuit/gps_tool.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "platform/table.h"
#include "platform/ui.h"
#include "platform/web_view.h"
#include "ui/ids.h"
#include "ui/panels/gps_tool.h"

namespace circuit {

SatelliteViewState satelliteView;

using core::tr;
using platform::CtrlAttr;
using namespace ui;

namespace {

constexpr std::string_view kViewMapSize = "600x400";

SatelliteViewState& view() { return satelliteView; }

void navigate() {
    // Without a live browser handle nothing is shown, but the request text stays in
    // mapRequests.mapUrl.
    if (platform::WebBrowser* b = platform::webBrowser(view().gmapBrowser)) b->Navigate(mapRequests.mapUrl);
}

// The view's request: centre and one blue marker at base plus correction.
std::string freshRequest() {
    const double lat = view().gmapMarkLat + view().gmapOffsetLat;
    const double lon = view().gmapMarkLong + view().gmapOffsetLong;
    return mapRequest({lat, lon}, kViewMapSize, {{"blue", "x", lat, lon}}, "&sensor=false");
}

// Loads the view as a dialog with its browser at home; false when it cannot be loaded.
bool openView() {
    // Set before loading, so the browser's failure lines match the current language.
    applyMapViewTexts();
    const int p = platform::loadPanel(0, GMAP);
    if (p < 0) return false;
    view().gmapPanel = p;
    // A new opening starts with no move pending and no unsaved correction, whatever the last
    // session left.
    view().gmapMoveDir = kMapIdle;
    view().gmapOffsetChanged = 0;
    platform::displayPanel(p);
    platform::installPopup(p);
    view().gmapBrowser = platform::getWebBrowser(p, GMAP_WEBBROWSER1);
    if (platform::WebBrowser* b = platform::webBrowser(view().gmapBrowser)) {
        // GoHome followed by Stop leaves the browser idle until navigate hands it the map request.
        b->GoHome();
        b->Stop();
    }
    platform::setCtrlVal(p, GMAP_LED, 0);
    return true;
}

void showConnectButton() { platform::setCtrlAttr(gpsTool.gpsToolPanel, GPSTOOL_SEND, CtrlAttr::Visible, 1); }

int nudge(int event, int direction) {
    if (event != platform::EVENT_COMMIT) return 0;
    const int p = view().gmapPanel;
    // The first arrow press starts a move: the LED and timer go on, and the correction counts as
    // changed even if the move is stopped at once.
    if (view().gmapMoveDir == kMapIdle) {
        view().gmapMoveDir = direction;
        platform::setCtrlVal(p, GMAP_LED, 1);
        view().gmapOffsetChanged = 1;
        platform::setCtrlAttr(p, GMAP_LLTIMER, CtrlAttr::Enabled, 1);
        return 0;
    }
    // Another arrow during a move is ignored; only the same arrow stops the move.
    if (view().gmapMoveDir != direction) return 0;
    view().gmapMoveDir = kMapIdle;
    platform::setCtrlVal(p, GMAP_LED, 0);
    platform::setCtrlAttr(p, GMAP_LLTIMER, CtrlAttr::Enabled, 0);
    // The map is rebuilt only when a move stops, and it keeps the chosen zoom: zoom 18 before the
    // move stays 18 instead of going back to 16.
    mapRequests.mapUrl = keepMapZoom(mapRequests.mapUrl, freshRequest());
    navigate();
    return 0;
}

int zoom(int event, int change) {
    // Navigates only when the zoom text changed, so a press at zoom 10 or 20 reloads nothing.
    if (event == platform::EVENT_COMMIT && stepMapZoom(change)) navigate();
    return 0;
}

void closeView() {
    view().gmapMoveDir = kMapIdle;
    view().gmapOffsetChanged = 0;
    if (platform::panelExists(view().gmapPanel)) platform::discardPanel(view().gmapPanel);
    view().gmapPanel = 0;
    view().gmapBrowser = 0;
}

}  // namespace

void applyMapViewTexts() {
    platform::WebViewTexts t;
    t.offline = tr("No map image: no network connection", "Nessuna mappa: nessuna connessione di rete");
    t.httpStatus = tr("No map image: the map service answered %d %s", "Nessuna mappa: il servizio ha risposto %d %s");
    t.notImage = tr("No map image: the map service sent no image", "Nessuna mappa: il servizio non ha inviato un'immagine");
    t.cut = tr("No map image: the answer was cut short", "Nessuna mappa: la risposta e' incompleta");
    t.tooLarge = tr("No map image: the answer is too large", "Nessuna mappa: la risposta e' troppo grande");
    platform::setWebViewTexts(t);
}

int goog(int, int, int event, void*, int, int) {
    // Returns before touching the position or the request when the view cannot be loaded.
    if (event != platform::EVENT_COMMIT || !openView()) return 0;
    view().gmapMarkLat = gpsTool.gpsLiveLat;
    view().gmapMarkLong = gpsTool.gpsLiveLong;
    std::string name;
    // Fills the name shown in the view and returns the record index that the correction belongs
    // to.
    view().gmapDbIndex = findDatabaseCircuit(view().gmapMarkLat, view().gmapMarkLong, name);
    platform::setCtrlVal(view().gmapPanel, GMAP_CNAME, name);
    view().gmapOffsetLat = 0;
    view().gmapOffsetLong = 0;
    // The stored correction is loaded only when the database file is open and the index is below
    // 100; otherwise the offset stays zero.
    if (core::app.gpsDbFile >= 0 && view().gmapDbIndex < 100)
        databaseMapCorrection(view().gmapDbIndex, view().gmapOffsetLat, view().gmapOffsetLong);
    mapRequests.mapUrl = freshRequest();
    navigate();
    showConnectButton();
    return 0;
}

int goog2(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    platform::Cell active;
    platform::getActiveTableCell(gpsDatabase.dbPanel, GPSDATAB_CIRCLIST, active);
    // With no selected row, or a row outside the table, nothing opens.
    if (active.row < 1 || active.row > kGpsDatabaseRows || !openView()) return 0;
    double lat = 0, lon = 0;
    // Columns 2 and 3 of the database list hold the row's latitude and longitude.
    platform::getTableCellVal(gpsDatabase.dbPanel, GPSDATAB_CIRCLIST, {2, active.row}, lat);
    platform::getTableCellVal(gpsDatabase.dbPanel, GPSDATAB_CIRCLIST, {3, active.row}, lon);
    // The row's point is what the arrows move; no record takes the nudge, so OK stores nothing.
    view().gmapMarkLat = lat;
    view().gmapMarkLong = lon;
    view().gmapOffsetLat = 0;
    view().gmapOffsetLong = 0;
    view().gmapDbIndex = kNoDatabaseCircuit;
    mapRequests.mapUrl = freshRequest();
    navigate();
    showConnectButton();
    return 0;
}

int up2(int, int, int event, void*, int, int) { return nudge(event, kMapNorth); }
int down2(int, int, int event, void*, int, int) { return nudge(event, kMapSouth); }
int right2(int, int, int event, void*, int, int) { return nudge(event, kMapEast); }
int left2(int, int, int event, void*, int, int) { return nudge(event, kMapWest); }

int llchange2(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_TIMER_TICK) return 0;
    SatelliteViewState& v = view();
    switch (v.gmapMoveDir) {
        case kMapNorth:
            v.gmapOffsetLat += kMapNudgeStep;
            // Past a pole the centre jumps to the other pole. Mark 89.999995 plus 0.00001 exceeds
            // 90, so the offset becomes -90 - 89.999995 and the centre reads -90.
            if (v.gmapMarkLat + v.gmapOffsetLat > 90) v.gmapOffsetLat = -90 - v.gmapMarkLat;
            break;
        case kMapSouth:
            v.gmapOffsetLat -= kMapNudgeStep;
            if (v.gmapMarkLat + v.gmapOffsetLat < -90) v.gmapOffsetLat = 90 - v.gmapMarkLat;
            break;
        case kMapEast:
            v.gmapOffsetLong += kMapNudgeStep;
            // Past 180 the centre is put at -179.9999; the west case mirrors this at 179.9999.
            if (v.gmapMarkLong + v.gmapOffsetLong > 180) v.gmapOffsetLong = -179.9999 - v.gmapMarkLong;
            break;
        case kMapWest:
            v.gmapOffsetLong -= kMapNudgeStep;
            if (v.gmapMarkLong + v.gmapOffsetLong < -180) v.gmapOffsetLong = 179.9999 - v.gmapMarkLong;
            break;
        default: break;
    }
    return 0;
}

int zplus(int, int, int event, void*, int, int) { return zoom(event, +1); }
int zminus(int, int, int event, void*, int, int) { return zoom(event, -1); }

int exgoog(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    SatelliteViewState& v = view();
    // The flag is cleared before asking, so after a refusal, or after the missing-file error
    // below, a later OK closes without asking again.
    if (v.gmapOffsetChanged == 1 && v.gmapDbIndex != kNoDatabaseCircuit) {
        v.gmapOffsetChanged = 0;
        if (platform::confirmPopup("", tr("SAVE FIX CORRECTION?", "SALVARE MODIFICA FIX?")) == 1) {
            // Without the database file the view stays open; because the flag is already cleared,
            // the next OK closes it.
            if (core::app.gpsDbFile < 0) {
                platform::messagePopup("ERROR", "Circuit Database File not available");
                return 0;
            }
            if (!saveFixCorrection(v.gmapDbIndex, v.gmapOffsetLat, v.gmapOffsetLong)) {
                // The correction is still on screen: the next OK offers it again.
                v.gmapOffsetChanged = 1;
                platform::messagePopup(tr("File Error", "ERRORE FILE"),
                                       tr("File not saved", "IL FILE NON E' STATO SALVATO"));
                return 0;
            }
        }
    }
    closeView();
    return 0;
}

}  // namespace circuit
