// The satellite map view GMAP: a 600 x 400 satellite image around one position with a blue marker at its
// centre, arrows that nudge the centre 0.00001 degree every 0.1 s, zoom buttons, and OK, which offers to
// store the nudge as the database circuit's map correction.
#pragma once

namespace circuit {

constexpr double kMapNudgeStep = 0.00001;

enum MapMoveDir { kMapIdle = 0, kMapNorth = 1, kMapSouth = 2, kMapEast = 3, kMapWest = 4 };

struct SatelliteViewState {
    int gmapPanel = 0;
    int gmapBrowser = 0;
    double gmapMarkLat = 0;  // the base position
    double gmapMarkLong = 0;
    double gmapOffsetLat = 0;  // the correction being edited: the centre is base plus correction
    double gmapOffsetLong = 0;
    int gmapDbIndex = 200;  // the database record the correction belongs to, 200 for none
    int gmapOffsetChanged = 0;
    int gmapMoveDir = kMapIdle;
};

extern SatelliteViewState satelliteView;

// The failure lines of the map views, in the user's language.
void applyMapViewTexts();

int goog(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int goog2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int up2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int down2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int right2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int left2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int llchange2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int zplus(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int zminus(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exgoog(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace circuit
