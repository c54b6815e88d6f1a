// The video view: the run's on-board video on the left of the graph panel, the lap graph and the
// circuit to its right, and under the video the g-g diagram and the engine speed. Video and data stay in
// step both ways: playing moves the graph cursor, moving the cursor while paused seeks the video.
#pragma once

#include <array>

#include "platform/resource.h"

namespace replay {

struct VideoState {
    int videoState = 0;        // -1 opening (not yet sized), 0 stopped or paused, 1 playing
    int videoReplayIndex = 0;  // lap sample the replay has reached
    double videoPlayerPos = 0.0;
    std::array<int, 2> videoCircuitArea = {};
    int ggDotPlot = 0;
    std::array<int, 4> ggFramePlots = {};  // the two circles and two axes of the g-g diagram
    double rpmPeak = 0.0;
    int rpmPeakArmed = 0;
    // The cursor's time lies outside the clip (before its start or past its end): the view shows no picture,
    // and the state text says so in place of `stateText`.
    bool pictureHidden = false;
    const char* stateText = "STOPPED";  // PLAYING, PAUSED or STOPPED
    bool reopened = false;              // the clip, refused once, was opened again
};
extern VideoState video;

// Video times of the shown lap (seconds of the media's clock); NaN-free: false when the run has no rate.
bool lapStartTime(int lap, double& seconds);
bool sampleTime(int lap, int i, double& seconds);
bool lapEndTime(int lap, double& seconds);

// The area a picture of w x h takes: its own size, scaled with its proportions kept to at most half
// the whole graph width.
std::array<int, 2> fitPicture(int w, int h, int fullWidth);

// Where the lap graph and the circuit go beside a video of vw x vh in the whole graph rectangle.
struct VideoLayout {
    platform::Rect graph, slip;
    std::array<int, 2> circuitArea = {};
    int playerCommHeight = 0;
};
VideoLayout videoLayout(platform::Rect full, int vw, int vh);

// What lies under the video, inside its column `below` (the frame under the picture): the play and
// stop buttons with the state text, and when the column is 120 high or more the g-g diagram with the
// engine speed and its last peak to its right. The buttons go beside the diagram when there is room
// there, else in a row under the picture, the diagram then smaller; nothing leaves the column while it
// is as wide as the buttons and the state text and tall enough for a button.
struct UnderVideoSizes {
    std::array<int, 2> rpm, peak, button, message;  // width, height of each
};
struct UnderVideo {
    bool gg = false;
    platform::Rect axy, rpm, peak, play, stop, message;
};
UnderVideo underVideoLayout(platform::Rect below, const UnderVideoSizes& sizes);

// The engine-speed peak tracked over the playing steps; shows a peak on PANEL_MRPM at each fall.
void trackRpmPeak(double rpm);
// The g-g circles and axes, replacing the ones drawn before; the dot at lap sample `index`.
void drawGgFrame();
void drawGgDot(int index);

// The cursor follow's video step: a still video shows the cursor's time, a playing one stops at the lap's
// end or the clip's.
void followVideo();
// The user put the cursor on a sample (`state`: PAUSED from the graph, STOPPED from the circuit): the replay
// stops there and the video shows that sample's time, or no picture where the clip has none for it. A view
// still opening its clip shows the cursor's time once it is laid out.
void pauseAtCursor(const char* state);
// In the video view, after the user put the cursor on a sample of the shown lap: the replay stopped there
// (pauseAtCursor) where the lap has a clip, the g-g dot and the engine speed of that sample, the peak
// cleared. Nothing in other views.
void holdAtCursor(const char* state);
// After a new lap is shown in the video view: its video opened again, or the player closed.
void showLapVideo();
// The view's other controls shown and hidden as its opening leaves them: the buttons of the other views
// shown, Print Graph and the entry button among those hidden, the floating map put aside.
void showVideoViewControls();
// Leaving the video view: the player closed, its timer off.
void closeVideo();

int Video(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int vid(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int play(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int stop(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

void registerVideoCallbacks();

}  // namespace replay
