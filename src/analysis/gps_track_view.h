// The GPS track view: the lap graph in the right half and, in the left half, the shown lap's track built
// from the run's GPS fixes, from the recorded positions or by dead reckoning from speed and heading.
#pragma once

#include <array>
#include <string_view>

#include "analysis/analysis_state.h"
#include "circuit/gps_track_save.h"

namespace analysis {

constexpr double kStepPerKmh = 2.77777777;  // cm covered in 0.1 s at 1 km/h
constexpr double kEarthRadiusKm = 6371.01;

// The fixes of the lap drawn.
struct LapFixes {
    std::array<double, circuit::kMaxLapFixes> lapFixLat = {}, lapFixLong = {}, lapFixSpeed = {}, lapFixHeading = {};
};
extern LapFixes lapFixes;

// Copies the first unbroken run of lap `lap`'s fix records (lap field lap - 1) into the arrays from 0,
// at most kMaxLapFixes; only whole records within `valueCount` values are read. Returns their number.
int extractLapGpsFixes(int lap, double* longitude, double* latitude, double* speed, double* heading, int valueCount);

// Builds the track of `count` fixes (positions from lapFixes) into x, y: mode 0 the positions, 1 dead
// reckoning in cm from (0, 0), 2 dead reckoning over the sphere from the first position; close 1 spreads
// the gap back to the first point along the track. Sets gpsLapTrackLength. Ten fixes or fewer: nothing.
void buildTrack(const double* heading, const double* speed, double* x, double* y, int count, int mode, int close);

// The reply to the mode prompt: 0, 1 or 2; anything else 0.
int plotModeFromReply(std::string_view reply);

struct GpsLayout {
    Rect graph, slip;
};
// `wmpLeft` is the video player's left edge, read when the video view was open.
GpsLayout gpsLayout(int previousMode, Rect cur, int videoWidth, int wmpLeft);

void plotGpsTrack(int lap);

// While one is alive, the view draws a lap in the plot mode chosen last instead of asking for it: for a
// lap shown by a command rather than picked by the user.
class KeepGpsPlotMode {
  public:
    KeepGpsPlotMode();
    ~KeepGpsPlotMode();
    KeepGpsPlotMode(const KeepGpsPlotMode&) = delete;
    KeepGpsPlotMode& operator=(const KeepGpsPlotMode&) = delete;
};
// The view's controls shown and hidden as its opening leaves them; SAVE only under a track drawn for the
// lap in view.
void showGpsViewControls();
void openGpsView();
int gpsw(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace analysis
