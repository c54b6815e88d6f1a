#include "replay/video_replay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis_state.h"
#include "analysis/max_min_cursors.h"
#include "analysis/view_frame.h"
#include "analysis/view_settings.h"
#include "circuit/circuit_map.h"
#include "circuit/map_cursors.h"
#include "circuit/track_view.h"
#include "core/compare_state.h"
#include "core/help.h"
#include "core/lap_table.h"
#include "core/run.h"
#include "core/run_selection.h"
#include "core/run_summary.h"
#include "core/settings.h"
#include "graph/band_marks.h"
#include "graph/channel_table.h"
#include "graph/cursor_follow.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "platform/graph.h"
#include "platform/media.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace replay {

VideoState video;

namespace {

using analysis::viewState;
using platform::CtrlAttr;
using platform::Rect;

constexpr int kDefaultWidth = 848, kDefaultHeight = 480;
constexpr double kTick = 0.1;         // seconds between timer ticks
constexpr double kEndMargin = 0.15;   // the video stops this long before the lap's end
constexpr double kDrift = 0.4;        // drift left alone while playing
constexpr double kResyncAfter = 1.0;  // no resync in the lap's first second of video
constexpr int kGgRoom = 120;          // height under the video the g-g diagram needs
constexpr double kLastFrame = 0.1;    // the clip's last frame starts within this of its end
constexpr double kSeekStep = 0.1;     // a still picture is sought again once the cursor moves this far
// Video times closer than this are one time: the player's positions are whole milliseconds, and a time
// reckoned from a sample count is off by a rounding (one sample at 10 a second comes out just under 0.1 s).
constexpr double kSameTime = 0.0005;
constexpr double kNoSeek = -1e9;      // the player moved since the last seek: the next one is made

int panel() { return graph::graphState.graphPanel; }

void setVisible(std::initializer_list<int> controls, bool visible) {
    for (int c : controls) platform::setCtrlAttr(panel(), c, CtrlAttr::Visible, visible ? 1 : 0);
}

void setRect(int control, const Rect& r) {
    platform::setCtrlAttr(panel(), control, CtrlAttr::Left, r.left);
    platform::setCtrlAttr(panel(), control, CtrlAttr::Top, r.top);
    platform::setCtrlAttr(panel(), control, CtrlAttr::Width, r.width);
    platform::setCtrlAttr(panel(), control, CtrlAttr::Height, r.height);
}

void setPos(int control, int left, int top) {
    platform::setCtrlAttr(panel(), control, CtrlAttr::Left, left);
    platform::setCtrlAttr(panel(), control, CtrlAttr::Top, top);
}

int attr(int control, CtrlAttr a) {
    int v = 0;
    platform::getCtrlAttr(panel(), control, a, v);
    return v;
}

void setTimer(bool on) { platform::setCtrlAttr(panel(), ui::PANEL_VIDEOTIMER, CtrlAttr::Enabled, on ? 1 : 0); }
void setMessage(const char* text) { platform::setCtrlVal(panel(), ui::PANEL_PMSG, text); }

// The state text: the replay's state, or while the clip has no picture for the cursor's time, that.
void showMessage() {
    setMessage(video.pictureHidden ? core::tr("NO VIDEO HERE", "NESSUN VIDEO QUI") : video.stateText);
}
void showState(const char* state) {
    video.stateText = state;
    showMessage();
}

// The picture shown, or the empty area where the clip has none for the cursor's time; the out lap never
// shows one.
void showPicture(bool shown) {
    video.pictureHidden = !shown;
    setVisible({ui::PANEL_WMP}, shown && graph::graphState.curLap > 1);
    showMessage();
}

// Whether the clip has a picture for video time t: from its start to its end, where its last frame shows.
bool clipHasPicture(double t, double duration) {
    return duration > 0.0 && t >= -kSameTime && t <= duration + kSameTime;
}

int rate() { return core::run1.baseRate; }
double cameraDelay() { return core::runSummary.texts.runCameraDelay; }
const int* bounds() { return core::run1.lapBound.data(); }

int lapSamples(int lap) { return graph::lapLength(lap); }
int clampIndex(int i) { return std::clamp(i, 0, graph::kLapCapacity - 1); }

void seekShowing(double seconds) {
    const int p = panel();
    platform::setMediaPosition(p, ui::PANEL_WMP, seconds);
    platform::setMediaMute(p, ui::PANEL_WMP, true);
    platform::mediaPlay(p, ui::PANEL_WMP);
    platform::mediaPause(p, ui::PANEL_WMP);
}

// A video that cannot be played: the view stays usable without it.
void videoFailed(platform::MediaFault fault) {
    const int p = panel();
    setTimer(false);
    platform::closeMedia(p, ui::PANEL_WMP);
    video.videoState = 0;
    showState("STOPPED");
    std::string text = fault == platform::MediaFault::CannotOpen
                           ? core::tr("VIDEO FILE CANNOT BE OPENED", "IMPOSSIBILE APRIRE IL FILE VIDEO")
                           : std::string(core::tr("VIDEO FORMAT NOT SUPPORTED", "FORMATO VIDEO NON SUPPORTATO")) +
                                 " (gstreamer1.0-plugins-good, gstreamer1.0-libav)";
    platform::messagePopup(core::tr("ERROR", "ERRORE"), text + "\n" + core::selection.videoPath);
}

// Opens the run's video muted, to be sized by the timer; false after reporting a refusal.
bool openVideo() {
    const int p = panel();
    if (!platform::mediaBackendProblem().empty()) {
        videoFailed(platform::MediaFault::Unsupported);
        return false;
    }
    std::string problem;
    if (platform::openMediaAsync(p, ui::PANEL_WMP, core::selection.videoPath, problem) < 0) {
        videoFailed(platform::MediaFault::CannotOpen);
        return false;
    }
    platform::setMediaFullScreen(p, ui::PANEL_WMP, false);
    platform::setMediaKeepAspect(p, ui::PANEL_WMP, true);
    platform::setMediaMute(p, ui::PANEL_WMP, true);
    graph::graphState.videoLastSeek = kNoSeek;
    return true;
}

// The still picture for the cursor's sample of the shown lap: the clip's frame of its time, sought when the
// cursor moved a tenth of a second or more from the last seek, or no picture where the clip has none for it.
// The video must stand still (state 0); while the view opens its clip, the sizing step shows it.
void showStillPicture() {
    graph::GraphState& g = graph::graphState;
    if (video.videoState != 0 || g.curLap <= 1 || g.videoFile < 0) return;
    double t = 0.0;
    if (!sampleTime(g.curLap, g.cursorIndex, t)) return;
    const int p = panel();
    g.videoExpectedPos = t;
    g.videoDuration = platform::mediaDuration(p, ui::PANEL_WMP);
    if (g.videoDuration <= 0.0) return;  // no clip in the player
    if (!clipHasPicture(t, g.videoDuration)) {
        platform::mediaPause(p, ui::PANEL_WMP);
        g.videoLastSeek = kNoSeek;
        showPicture(false);
        return;
    }
    if (video.pictureHidden) g.videoLastSeek = kNoSeek;
    showPicture(true);
    if (std::fabs(t - g.videoLastSeek) < kSeekStep - kSameTime) return;
    g.videoLastSeek = t;
    seekShowing(t);
}

std::array<int, 2> sizeOf(int control) { return {attr(control, CtrlAttr::Width), attr(control, CtrlAttr::Height)}; }

// Room for six figures, the width the engine speeds are written with, in the readout's font.
std::array<int, 2> readoutSize(int control) {
    std::array<int, 2> size = {};
    platform::getTextDisplaySize(panel(), control, "000000", size[0], size[1]);
    return size;
}

// The buttons, the state text, the g-g diagram and the readouts inside the column under the video.
void placeUnderVideo(Rect below) {
    const UnderVideo u = underVideoLayout(
        below, {readoutSize(ui::PANEL_RPM), readoutSize(ui::PANEL_MRPM), sizeOf(ui::PANEL_PLAY), sizeOf(ui::PANEL_PMSG)});
    setPos(ui::PANEL_PLAY, u.play.left, u.play.top);
    setPos(ui::PANEL_STOP, u.stop.left, u.stop.top);
    setRect(ui::PANEL_PMSG, u.message);
    if (!u.gg) return;
    setRect(ui::PANEL_AXY, u.axy);
    setRect(ui::PANEL_RPM, u.rpm);
    setRect(ui::PANEL_MRPM, u.peak);
}

// Picture too tall or sized: the layout under and beside the video (the sizing step).
void sizeVideo() {
    const int p = panel();
    graph::GraphState& g = graph::graphState;
    int w = 0, h = 0;
    platform::mediaPictureSize(p, ui::PANEL_WMP, w, h);
    if (w <= 0 || h <= 0) {
        // No picture yet: the next tick tries again. A lap starting at or past the clip's end left the
        // player there with nothing to show, so it shows the clip's last frame, whose size then comes.
        double start = 0.0;
        if (lapStartTime(g.curLap, start) && start >= g.videoDuration - kLastFrame)
            seekShowing(std::max(0.0, g.videoDuration - kLastFrame));
        return;
    }
    const int gh = attr(ui::PANEL_GRAPH, CtrlAttr::Height), gw = attr(ui::PANEL_GRAPH, CtrlAttr::Width);
    const int gl = attr(ui::PANEL_GRAPH, CtrlAttr::Left), pl = attr(ui::PANEL_PLAYERCOMM, CtrlAttr::Left);
    const int T = viewState.videoEntryRect.top, vw0 = viewState.videoSize[0];
    setTimer(false);
    showState("STOPPED");
    platform::mediaPause(p, ui::PANEL_WMP);
    const auto [vw, vh] = fitPicture(w, h, viewState.videoEntryRect.width);
    if (vh <= 2 * gh)
        for (int c : {ui::PANEL_GRAPH, ui::PANEL_SLIP}) {
            platform::setCtrlAttr(p, c, CtrlAttr::Left, gl + vw - vw0);
            platform::setCtrlAttr(p, c, CtrlAttr::Width, gw - vw + vw0);
        }
    if (vh <= 2 * gh - kGgRoom) {
        platform::setCtrlAttr(p, ui::PANEL_RPM, CtrlAttr::TextPointSize, vw / 20 - 3);
        platform::setCtrlAttr(p, ui::PANEL_MRPM, CtrlAttr::TextPointSize, static_cast<int>(0.7 * (vw / 20)) - 3);
        drawGgFrame();
        setVisible({ui::PANEL_AXY, ui::PANEL_RPM, ui::PANEL_MRPM}, true);
    }
    if (vh > 2 * gh) {
        platform::closeMedia(p, ui::PANEL_WMP);
        platform::messagePopup(core::tr("ERROR", "ERRORE"),
                               core::tr("Image format out of limit", "Immagine con formato fuori limite"));
        platform::setCtrlAttr(p, ui::PANEL_WMP, CtrlAttr::Width, 2 * gh);
        platform::setCtrlAttr(p, ui::PANEL_WMP, CtrlAttr::Height, 2 * gh);
    } else {
        setRect(ui::PANEL_PLAYERCOMM, {pl, T + vh, vw, 2 * gh - vh});
        setVisible({ui::PANEL_PLAYERCOMM}, true);
        platform::setCtrlAttr(p, ui::PANEL_WMP, CtrlAttr::Width, vw);
        platform::setCtrlAttr(p, ui::PANEL_WMP, CtrlAttr::Height, vh);
        setVisible({ui::PANEL_WMP}, g.curLap > 1);
        placeUnderVideo({pl, T + vh, vw, 2 * gh - vh});
        viewState.videoSize = {vw, vh};
    }
    setVisible({ui::PANEL_GRAPH, ui::PANEL_PLAY, ui::PANEL_STOP, ui::PANEL_PMSG}, true);
    circuit::showVideoCircuit();
    video.videoState = 0;
    // The picture of the cursor's time (the lap start, or where the user put the cursor meanwhile).
    g.videoLastSeek = kNoSeek;
    showStillPicture();
}

// The engine speed at lap sample i.
void showEngineSpeed(int i) {
    platform::setCtrlVal(panel(), ui::PANEL_RPM, platform::formatFixed(graph::graphState.chanVal[1][clampIndex(i)], 6, 0));
}

// What follows the graph cursor, once the view itself has put it back on the lap's first sample: its
// line across the bands, the map cursor, the value table, the g-g dot and the engine speed.
void readoutsAtLapStart() {
    graph::GraphState& g = graph::graphState;
    const int p = panel();
    platform::getGraphCursor(p, ui::PANEL_GRAPH, 1, g.cursorX, g.cursorY);
    g.cursorLinePlot = graph::drawCursorLine(p, ui::PANEL_GRAPH, g.cursorX, g.cursorLinePlot);
    g.cursorIndex = g.readoutIndex = 0;
    if (circuit::circuitKnown()) circuit::moveMapCursors();
    graph::refreshCursorReadouts();
    drawGgDot(0);
    showEngineSpeed(0);
}

// While playing, the player runs only where the clip has a picture for the cursor's time: before the clip's
// start it waits with no picture shown, and starts at the cursor's time when the clip begins. True while
// the picture is shown.
bool followPlayingPicture() {
    graph::GraphState& g = graph::graphState;
    const int p = panel();
    double t = 0.0;
    if (g.curLap <= 1 || !sampleTime(g.curLap, g.cursorIndex, t)) return !video.pictureHidden;
    if (!clipHasPicture(t, g.videoDuration)) {
        if (!video.pictureHidden) platform::mediaPause(p, ui::PANEL_WMP);
        showPicture(false);
        return false;
    }
    if (video.pictureHidden) {
        showPicture(true);
        platform::setMediaPosition(p, ui::PANEL_WMP, t);
        platform::mediaPlay(p, ui::PANEL_WMP);
        video.videoPlayerPos = t;
    }
    return true;
}

// One tick while playing: the cursor on the replay's sample, the video pulled back when it drifted.
void playStep() {
    graph::GraphState& g = graph::graphState;
    const int p = panel(), L = g.curLap;
    platform::setGraphCursorIndex(p, ui::PANEL_GRAPH, 1, g.cursorPlot, clampIndex(video.videoReplayIndex));
    video.videoPlayerPos = platform::mediaPosition(p, ui::PANEL_WMP);
    graph::syncCursor();
    const bool shown = video.videoState == 1 ? followPlayingPicture() : !video.pictureHidden;
    if (rate() > 0 && shown) {
        const double o = double(bounds()[L - 1] - bounds()[1]) / rate();
        const double pos = video.videoPlayerPos, expected = g.videoExpectedPos;
        if (std::fabs(pos - expected) > kDrift && pos > o + kResyncAfter && expected > o + kResyncAfter) {
            platform::mediaPause(p, ui::PANEL_WMP);
            platform::setMediaPosition(p, ui::PANEL_WMP, expected);
            platform::mediaPlay(p, ui::PANEL_WMP);
        }
    }
    // The dot and the engine speed of the cursor's sample, also when the replay has just stopped.
    const int i = clampIndex(g.cursorIndex);
    drawGgDot(i);
    trackRpmPeak(g.chanVal[1][i]);
    showEngineSpeed(i);
    if (g.videoDuration > 0.0) video.videoReplayIndex += rate() / 10;
}

}  // namespace

bool lapStartTime(int lap, double& seconds) {
    if (rate() <= 0 || lap < 1) return false;
    const int offset = lap > 2 ? bounds()[lap - 1] - bounds()[1] : 0;
    seconds = offset * (1.0 / rate()) - cameraDelay();
    return true;
}

bool sampleTime(int lap, int i, double& seconds) {
    if (!lapStartTime(lap, seconds)) return false;
    seconds += i * (1.0 / rate());
    return true;
}

bool lapEndTime(int lap, double& seconds) {
    if (rate() <= 0 || lap < 1) return false;
    seconds = (bounds()[lap] - bounds()[1]) * (1.0 / rate()) - cameraDelay();
    return true;
}

std::array<int, 2> fitPicture(int w, int h, int fullWidth) {
    const int most = fullWidth / 2;
    if (w <= most || most <= 0 || w <= 0) return {w, h};
    return {most, static_cast<int>(std::lround(double(h) * most / w))};
}

UnderVideo underVideoLayout(Rect c, const UnderVideoSizes& z) {
    constexpr int kGap = 10;
    const int right = c.left + c.width, bottom = c.top + c.height;
    const auto [bw, bh] = z.button;
    const auto [mw, mh] = z.message;
    const auto [rw, rh] = z.rpm;
    const auto [pw, ph] = z.peak;
    UnderVideo u;
    u.gg = c.height >= kGgRoom;
    int S = c.height - 2 * kGap, ggTop = c.top + kGap, floor = 0;
    const int side = c.left + S + 2 * kGap, sideWidth = right - kGap - side;
    // Beside the diagram the state text follows the buttons, or goes under them when the row is too wide.
    const bool textInRow = sideWidth >= 2 * (bw + kGap) + mw;
    const int buttonsHeight = textInRow ? bh : bh + 6 + mh;
    const bool beside = u.gg && sideWidth >= std::max({2 * bw + kGap, mw, rw, pw}) &&
                        c.top + kGap + buttonsHeight + 6 + ph + rh <= bottom;
    if (beside) {
        // right of the diagram, over the readouts
        const int top = c.top + kGap;
        u.play = {side, top, bw, bh};
        u.stop = {side + bw + kGap, top, bw, bh};
        u.message = textInRow ? Rect{side + 2 * (bw + kGap), top + (bh - mh) / 2, mw, mh}
                              : Rect{side, top + bh + 6, mw, mh};
        floor = top + buttonsHeight + 6;
    } else {
        // a row under the picture; in a column shorter than a button, at its foot
        const int rowTop = u.gg ? c.top + 8 : bottom - bh - std::max(0, (c.height - bh) / 2);
        u.play = {c.left + kGap, rowTop, bw, bh};
        u.stop = {c.left + 2 * kGap + bw, rowTop, bw, bh};
        const int ml = c.left + 3 * kGap + 2 * bw;
        u.message = {ml, rowTop + (bh - mh) / 2, std::clamp(right - kGap - ml, 0, mw), mh};
        floor = ggTop = rowTop + bh + 8;
        S = std::max(0, std::min(bottom - kGap - ggTop, c.width - 3 * kGap - std::max(rw, pw)));
    }
    if (!u.gg) return u;
    u.axy = {c.left + kGap, ggTop, S, S};
    // The engine speed level with the diagram's foot and its last peak above it, where the diagram's size
    // puts them when the column holds them there, else at its side; never over the buttons.
    const int nearest = c.left + S + 2 * kGap;
    const auto leftOf = [&](int left, int width) { return std::max(nearest, std::min(left, right - kGap - width)); };
    int rpmTop = std::min(bottom - 60, bottom - rh);
    const int peakTop = std::max(floor, std::min(bottom - 110, rpmTop - ph));
    rpmTop = std::max(rpmTop, peakTop + ph);
    u.peak = {leftOf(c.left + S + 325, pw), peakTop, pw, ph};
    u.rpm = {leftOf(c.left + S + 310, rw), rpmTop, rw, rh};
    return u;
}

VideoLayout videoLayout(Rect full, int vw, int vh) {
    const int w = std::abs(full.width - vw), half = full.height / 2;
    VideoLayout out;
    out.graph = {full.left + vw, full.top, w, half};
    out.slip = {full.left + vw, full.top + half, w, half};
    out.circuitArea = {w, half};
    out.playerCommHeight = std::abs(full.height - vh);
    return out;
}

void trackRpmPeak(double r) {
    if (video.rpmPeakArmed == 1 && r > video.rpmPeak) video.rpmPeak = r;
    if (video.rpmPeakArmed == 1 && video.rpmPeak - r > 1500) {
        platform::setCtrlVal(panel(), ui::PANEL_MRPM, platform::formatFixed(video.rpmPeak, 6, 0));
        video.rpmPeak = r;
        video.rpmPeakArmed = 0;
    } else if (video.rpmPeakArmed == 0 && r - video.rpmPeak > 500) {
        video.rpmPeakArmed = 1;
    }
}

void drawGgFrame() {
    const int p = panel(), c = ui::PANEL_AXY;
    for (int& h : video.ggFramePlots)
        if (h > 0) platform::deleteGraphPlot(p, c, h), h = 0;
    const int axes = platform::makeColor(51, 51, 204);
    video.ggFramePlots = {
        platform::plotOval(p, c, -2, -2, 2, 2, platform::makeColor(255, 0, 0), platform::TRANSPARENT),
        platform::plotOval(p, c, -1, -1, 1, 1, platform::makeColor(0, 255, 0), platform::TRANSPARENT),
        platform::plotLine(p, c, 0, -2.5, 0, 2.5, axes),
        platform::plotLine(p, c, -2.5, 0, 2.5, 0, axes),
    };
}

void drawGgDot(int index) {
    const auto& g = graph::graphState;
    const int p = panel(), c = ui::PANEL_AXY, i = clampIndex(index);
    if (video.ggDotPlot > 0) platform::deleteGraphPlot(p, c, video.ggDotPlot);
    const double x = g.chanVal[13][i], y = g.chanVal[12][i];
    video.ggDotPlot =
        platform::plotOval(p, c, x - 0.2, y - 0.2, x + 0.2, y + 0.2, 0x000000, platform::makeColor(255, 102, 0));
}

void followVideo() {
    graph::GraphState& g = graph::graphState;
    if (viewState.analysisMode != analysis::kVideoView || g.curLap <= 1 || g.videoFile < 0) return;
    if (!lapEndTime(g.curLap, g.videoLapEnd)) return;  // a run with no rate has no video time
    if (g.cursorIndex > lapSamples(g.curLap)) return;
    sampleTime(g.curLap, g.cursorIndex, g.videoExpectedPos);
    // A clip still opening is left to its sizing step, which shows the cursor's time.
    if (video.videoState == -1) return;
    if (video.videoState == 0) {
        showStillPicture();
        return;
    }
    const int p = panel();
    g.videoDuration = platform::mediaDuration(p, ui::PANEL_WMP);
    const double expected = g.videoExpectedPos;
    // The replay stops at the lap's end or where the clip ends; the cursor and its readouts stay where the
    // replay put them.
    if (expected > g.videoDuration || expected > g.videoLapEnd - kEndMargin) {
        platform::mediaPause(p, ui::PANEL_WMP);
        setTimer(false);
        showState("STOPPED");
        platform::setMediaMute(p, ui::PANEL_WMP, true);
        video.videoState = 0;
        video.videoReplayIndex = 0;
        if (!clipHasPicture(expected, g.videoDuration)) showPicture(false);
        lapStartTime(g.curLap, g.videoExpectedPos);
        video.videoPlayerPos = g.videoExpectedPos;
    }
}

void pauseAtCursor(const char* state) {
    graph::GraphState& g = graph::graphState;
    if (video.videoState == -1) return;
    setTimer(false);
    // A player that was running stands somewhere else than the last seek left it.
    if (video.videoState == 1) {
        platform::mediaPause(panel(), ui::PANEL_WMP);
        g.videoLastSeek = kNoSeek;
    }
    video.videoState = 0;
    showState(state);
    if (lapEndTime(g.curLap, g.videoLapEnd)) showStillPicture();
}

void holdAtCursor(const char* state) {
    if (viewState.analysisMode != analysis::kVideoView) return;
    const int i = clampIndex(graph::graphState.cursorIndex);
    video.videoReplayIndex = i;
    // The out lap, and a run without a clip, have no replay to stop.
    if (graph::graphState.curLap > 1 && graph::graphState.videoFile >= 0) pauseAtCursor(state);
    drawGgFrame();
    drawGgDot(i);
    showEngineSpeed(i);
    platform::setCtrlVal(panel(), ui::PANEL_MRPM, "0");
}

void showLapVideo() {
    graph::GraphState& g = graph::graphState;
    // The last lap's picture goes; the new lap's shows once its clip is laid out.
    setVisible({ui::PANEL_WMP}, false);
    video.pictureHidden = false;
    video.reopened = false;
    showMessage();
    if (g.videoFile >= 0 && g.curLap > 1) {
        if (openVideo()) {
            video.videoReplayIndex = 0;
            g.videoDuration = 0.0;
            video.videoState = -1;
            setTimer(true);
        }
    } else {
        platform::closeMedia(panel(), ui::PANEL_WMP);
    }
    // The new lap's first sample, where the lap display has put the cursor (it refreshes the value table):
    // the circuit's position mark, the g-g dot and the engine speed read it.
    g.cursorIndex = 0;
    circuit::plotCircuitWithSectors();
    drawGgDot(0);
    showEngineSpeed(0);
}

void closeVideo() {
    platform::closeMedia(panel(), ui::PANEL_WMP);
    video.pictureHidden = false;
    setTimer(false);
    setVisible({ui::PANEL_VIDEOCIRCMSG}, false);
}

void showVideoViewControls() {
    const int map = circuit::mapState.cmapPanel;
    setVisible({ui::PANEL_HST, ui::PANEL_HST2, ui::PANEL_GXY, ui::PANEL_GXY2}, false);
    platform::setCtrlAttr(map, ui::CMAP_GCIRC, CtrlAttr::Visible, 0);
    platform::hidePanel(map);
    setVisible({ui::PANEL_SAVEGPSCIRC, ui::PANEL_LEG, ui::PANEL_ACC, ui::PANEL_ALAT, ui::PANEL_BRK, ui::PANEL_CRC,
                ui::PANEL_DISTMSG, ui::PANEL_NUM0, ui::PANEL_NUM1, ui::PANEL_NUM2, ui::PANEL_NUM3, ui::PANEL_NUM4,
                ui::PANEL_COMP, ui::PANEL_COMPFILE, ui::PANEL_SCALE, ui::PANEL_CHNC, ui::PANEL_CHNC_2,
                ui::PANEL_CRSPLIT, ui::PANEL_VIDEO, ui::PANEL_PRINTGRAPH, ui::PANEL_PWR1, ui::PANEL_PWR2},
               false);
    setVisible({ui::PANEL_CRCW, ui::PANEL_Histo, ui::PANEL_PWR, ui::PANEL_BRKSLIP}, true);
    setVisible({ui::PANEL_GPSCFG}, graph::graphState.gpsFile >= 0);
}

int Video(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_RIGHT_CLICK) {
        core::helpPicture("VIDEOW");
        return 0;
    }
    if (event != platform::EVENT_LEFT_CLICK) return 0;
    graph::GraphState& g = graph::graphState;
    const int p = panel();
    if (viewState.videoSize[0] == 0) viewState.videoSize[0] = kDefaultWidth;
    if (viewState.videoSize[1] == 0) viewState.videoSize[1] = kDefaultHeight;
    video.rpmPeak = 0.0;
    video.rpmPeakArmed = 0;
    const int previous = viewState.analysisMode;
    if (previous == analysis::kCircuitView) analysis::leaveCircuitWindow();
    analysis::saveOnSwitch(previous);
    analysis::endMaxMinMarkers(true);

    // The whole graph area as the previous view left it; the video takes its left, at most half of it.
    int slipLeft = 0;
    platform::getCtrlAttr(p, ui::PANEL_SLIP, CtrlAttr::Left, slipLeft);
    const Rect cur = analysis::readGraphRect();
    const Rect full = analysis::fullGraphRect(previous, cur, viewState.videoSize[0], slipLeft,
                                              viewState.videoEntryRect);
    viewState.videoEntryRect = full;
    const auto [vw0, vh0] = fitPicture(viewState.videoSize[0], viewState.videoSize[1], full.width);
    viewState.videoSize = {vw0, vh0};
    const VideoLayout layout = videoLayout(full, vw0, vh0);
    setRect(ui::PANEL_GRAPH, layout.graph);
    setRect(ui::PANEL_SLIP, layout.slip);
    video.videoCircuitArea = g.slipGraphSize = layout.circuitArea;
    platform::setCtrlAttr(p, ui::PANEL_PLAYERCOMM, CtrlAttr::Height, layout.playerCommHeight);

    analysis::enterMode(analysis::kVideoView);
    setVisible({ui::PANEL_GRAPH}, false);
    setRect(ui::PANEL_WMP, {full.left, full.top, vw0, vh0});
    setPos(ui::PANEL_PLAYERCOMM, full.left, full.top + vh0);
    platform::setCtrlAttr(p, ui::PANEL_PLAYERCOMM, CtrlAttr::Width, vw0);
    graph::plotLapTraces(0);
    // The circuit with its position mark, the g-g dot and the engine speed at the cursor's sample.
    circuit::plotCircuitWithSectors();
    drawGgDot(g.cursorIndex);
    showEngineSpeed(g.cursorIndex);
    platform::setCursorAttr(p, ui::PANEL_SLIP, 1, platform::CursorAttr::Colour, platform::makeColor(32, 32, 32));
    analysis::frameMainGraph();
    const bool light = core::settings.outdoorColours == 1;
    for (int c : {ui::PANEL_SLIP, ui::PANEL_LEG})
        platform::setGraphAttr(p, c, platform::GraphAttr::PlotBgColour, light ? 0xE0E0E0 : 0x000000);
    for (int c : {ui::PANEL_BRK, ui::PANEL_ACC, ui::PANEL_ALAT})
        platform::setCtrlAttr(p, c, CtrlAttr::LabelColour, light ? 0x000000 : 0xFFFFFF);
    showVideoViewControls();
    const auto& cmp = core::compare;
    graph::updateChannelTable(cmp.compareStage, cmp.twoRunCompare, 0);
    const core::LapListSize lines = core::lapListSize(core::run1.lapCount, cmp.twoRunCompare, analysis::kVideoView);
    platform::setCtrlAttr(p, ui::PANEL_LAPLIST, CtrlAttr::VisibleLines, lines.lines);
    platform::setCtrlAttr(p, ui::PANEL_LAPLIST, CtrlAttr::VertScrollBar, lines.scrollBar > 0 ? 1 : 0);

    video.pictureHidden = false;
    video.reopened = false;
    if (g.videoFile >= 0 && openVideo()) {
        video.videoReplayIndex = 0;
        g.videoDuration = 0.0;
        graph::pickCursorPlot();
        platform::setCtrlAttr(p, ui::PANEL_VIDEOTIMER, CtrlAttr::Interval, kTick);
        setTimer(true);
        video.videoState = -1;
        showState("PLAYING");
    }
    return 0;
}

int vid(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_TIMER_TICK) return 0;
    graph::GraphState& g = graph::graphState;
    const int p = panel();
    if (g.videoDuration == 0.0) {
        if (const auto fault = platform::mediaFault(p, ui::PANEL_WMP); fault != platform::MediaFault::None) {
            // A player may refuse a clip while the one before it is still going away: a new one is asked
            // once before the clip is taken for one that cannot play.
            if (fault == platform::MediaFault::Unsupported && !video.reopened) {
                video.reopened = true;
                openVideo();
                return 0;
            }
            videoFailed(fault);
            return 0;
        }
        platform::mediaPlay(p, ui::PANEL_WMP);
        g.videoDuration = platform::mediaDuration(p, ui::PANEL_WMP);
        // The lap start, within the clip: the player is never sent outside it.
        double start = 0.0;
        if (g.videoDuration > 0.0 && lapStartTime(g.curLap, start))
            platform::setMediaPosition(p, ui::PANEL_WMP,
                                       std::clamp(start, 0.0, std::max(0.0, g.videoDuration - kLastFrame)));
    }
    if (video.videoReplayIndex > lapSamples(g.curLap)) return 0;
    if (g.videoDuration <= 0.0) return 0;
    if (video.videoState == -1) {
        sizeVideo();
    } else if (video.videoState == 1) {
        playStep();
    } else {
        setTimer(false);
        video.videoState = 0;
        showState("STOPPED");
    }
    return 0;
}

int play(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    graph::GraphState& g = graph::graphState;
    const int p = panel();
    if (video.videoState == 0) {
        graph::pickCursorPlot();
        const bool light = core::settings.outdoorColours == 1;
        platform::setAnnotationAttr(p, ui::PANEL_SLIP, circuit::mapState.videoSpeedAnnotation,
                                    platform::AnnotationAttr::CaptionBgColour, light ? 0xE0E0E0 : 0x000000);
        lapEndTime(g.curLap, g.videoLapEnd);
        platform::setCtrlAttr(p, ui::PANEL_VIDEOTIMER, CtrlAttr::Interval, kTick);
        setTimer(true);
        platform::setMediaMute(p, ui::PANEL_WMP, false);
        video.videoState = 1;
        showState("PLAYING");
        g.videoLastSeek = kNoSeek;
        // Where the clip has no picture for the cursor's time the player waits for the replay to reach it.
        if (!video.pictureHidden) platform::mediaPlay(p, ui::PANEL_WMP);
    } else if (video.videoState == 1) {
        setTimer(false);
        video.videoState = 0;
        showState("PAUSED");
        platform::mediaPause(p, ui::PANEL_WMP);
    }
    return 0;
}

int stop(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    graph::GraphState& g = graph::graphState;
    const int p = panel();
    platform::mediaPause(p, ui::PANEL_WMP);
    video.videoState = 0;
    setTimer(false);
    video.videoReplayIndex = 0;
    g.cursorIndex = 0;
    platform::setGraphCursorIndex(p, ui::PANEL_GRAPH, 1, g.cursorPlot, 0);
    platform::setGraphCursor(p, ui::PANEL_SLIP, 1, 0.0, 0.0);
    // The lap start's picture, or none where the clip has none for it.
    showState("STOPPED");
    g.videoLastSeek = kNoSeek;
    showStillPicture();
    const auto& m = circuit::mapState;
    platform::setAnnotationPosition(p, ui::PANEL_SLIP, m.videoSpeedAnnotation, m.mapX[0], m.mapY[0]);
    platform::setAnnotationCaption(p, ui::PANEL_SLIP, m.videoSpeedAnnotation,
                                   platform::format("%.1f %s", circuit::shownSpeed(g.chanVal[2][0]),
                                                    circuit::speedUnit()));
    readoutsAtLapStart();
    return 0;
}

void registerVideoCallbacks() {
    platform::registerCallback("Video", Video);
    platform::registerCallback("vid", vid);
    platform::registerCallback("play", play);
    platform::registerCallback("stop", stop);
}

}  // namespace replay
