// The steering overlay VISIO and the tyre-pressure overlay VTPMS: child panels of the graph panel that
// the user opens with the graph panel's buttons and closes with their own, placed where the user last
// moved them, one lap wide or two. Also the two computations of the steering overlay.
#pragma once

namespace graph {

// Yaw rate in deg/s that a vehicle of `wheelbase` cm (100: 1 m) turns at with the steering wheel at
// `steer` degrees, a steering ratio `ratio` and the road speed `speed` km/h.
double theoreticalYaw(double steer, double speed, int wheelbase, int ratio);
// -1 understeer (the vehicle turns more than `tolerance` deg/s less than its steering asks), 1
// oversteer (more than `tolerance` more), 0 otherwise or when the two rates differ in sign.
int steerBalance(double theoretical, double measured, double innerTolerance, double tolerance);
// The wheel rings' item for a steering angle (degrees): 60 - the angle truncated toward zero; -1 when
// that angle lies outside -60..60.
int wheelIndex(double angle);

// Opens the overlay (or, already open, places it again): hides its open button, places it where it
// was left (or at its first place), sizes it for one or two laps and shows it.
void showVisioPanel();
void showTpmsOverlayPanel();

// Loads the overlay's panel when it is not loaded (true: a fresh one).
bool loadVisioPanel();
bool loadTpmsPanel();
// Sizes the loaded overlay for one or two laps at its remembered place and shows the lap's controls;
// the tyre-pressure overlay takes its first place when it has none yet.
void placeVisioPanel(bool twoLaps);
void placeTpmsPanel(bool twoLaps);
void discardVisioPanel();
void discardTpmsPanel();
// Entering or leaving a comparison: an open steering overlay is discarded and comes back, sized for
// the new view, at the next refill of the channel value table.
void reloadSteeringOverlay();

int getPanelWidth(int panel);
int getPanelHeight(int panel);

// Callbacks: the graph panel's open buttons, the overlays' exit buttons and their moves.
int visiopan(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exitvisio(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int tpmspan(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exittpms(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int drag(int panel, int event, void* callbackData, int eventData1, int eventData2);
int dragtpms(int panel, int event, void* callbackData, int eventData1, int eventData2);

void registerOverlayCallbacks();

}  // namespace graph
