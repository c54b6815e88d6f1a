// The video view on a run loaded from the browser whose on-board clip (H.264, every frame coloured by its
// time and carrying its number) covers only the start of its first lap: clicks with the real mouse inside and
// outside the clip, on the first lap and on a later one, keep every readout, the map dot and the value table
// on the cursor's sample, in the view and after it closes; the picture is the clip's frame of the cursor's
// time, or none with the state text saying so; at the clip's very end, its last frame; playing waits for the
// clip and stops where it ends; arrow steps of one sample move the picture at 10 samples a second, and at 50
// once they add up to a tenth of a second; lap changes at a user's quick pace open the clip again without a
// false message. On an X server the tests run again and read the picture from the screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/run_files.h"
#include "graph/cursor_follow.h"
#include "laps/laps_fixture.h"
#include "laps/loaded_run_fixture.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/media.h"
#include "platform/table.h"
#include "platform/testing.h"
#include "replay/driven_run.h"
#include "replay/video_replay.h"
#include "support/real_display.h"
#include "support/screenshot.h"
#include "support/video_clip.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace browsertest {
namespace {

using graph::graphState;
using replay::video;

constexpr int kRate = 10;
constexpr double kCameraDelay = 2.5;
constexpr double kClipSeconds = 30.0;
constexpr double kFrameTolerance = 0.15;  // the frame shown against the cursor's time: a few frames

// The run's sample rate and its clip.
struct RunAndClip {
    const char* name;
    int rate;
    testsupport::ClipSpec clip;
};
void PrintTo(const RunAndClip& r, std::ostream* os) { *os << r.name; }
constexpr testsupport::ClipSpec kH264Clip = {
    .seconds = kClipSeconds, .width = 848, .height = 480, .h264 = true, .timeColours = true};
const RunAndClip k10HzH264 = {"H264At10Hz", kRate, kH264Clip};
const RunAndClip k50HzH264 = {"H264At50Hz", 50, kH264Clip};
const RunAndClip k10HzLongMjpeg = {
    "LongMjpegAt10Hz", kRate, {.seconds = 250, .width = 160, .height = 120, .timeColours = true}};

// The mean colour (0xRRGGBB) of the middle of a control as the screen shows it.
int screenColour(int panel, int control) {
    auto* widget = static_cast<QWidget*>(platform::testing::controlWidget(panel, control));
    const QPoint at = widget->mapToGlobal(QPoint(widget->width() / 4, widget->height() / 4));
    const QImage image =
        widget->screen()->grabWindow(0, at.x(), at.y(), widget->width() / 2, widget->height() / 2).toImage();
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x, ++n) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c), g += qGreen(c), b += qBlue(c);
        }
    if (n == 0) return 0;
    return int(r / n) << 16 | int(g / n) << 8 | int(b / n);
}

// On a real display, the panel as the screen shows it, picture included, saved as the screenshots are.
void saveScreen(int panel, const std::string& name) {
    const char* dir = std::getenv("QUORVIST_SHOT_DIR");
    auto* widget = static_cast<QWidget*>(platform::testing::panelWidget(panel));
    if (!dir || !*dir || !widget || !testsupport::onRealDisplay()) return;
    platform::testing::processEvents(0.3);
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    const QPixmap shot = widget->screen()->grabWindow(0, at.x(), at.y(), widget->width(), widget->height());
    const QSize size = widget->screen()->size();
    shot.save(QString("%1/%2_%3x%4.png")
                  .arg(dir, QString::fromStdString(name))
                  .arg(size.width())
                  .arg(size.height()));
}

class VideoPastTheClip : public LoadedRunTest {
  protected:
    virtual RunAndClip runAndClip() const { return k10HzH264; }

    void SetUp() override {
        LoadedRunTest::SetUp();
        if (!platform::mediaBackendProblem().empty()) GTEST_SKIP() << platform::mediaBackendProblem();
        core::resetSystemSettings();
        const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
        ASSERT_GT(line.length, 5000);
        const RunAndClip setup = runAndClip();
        const std::string tdf =
            storeRun(2014, "MONZA", "07-OCT", "DRIVER1", 1, drivenRun(line, setup.rate, kCameraDelay));
        ASSERT_NO_FATAL_FAILURE(storeCircuit("MONZA", line));
        const bool h264 = setup.clip.h264;
        if (!testsupport::makeClip(platform::hostPath(core::companionPath(tdf, h264 ? "mp4" : "avi")),
                                   setup.clip))
            GTEST_SKIP() << "ffmpeg cannot write " << (h264 ? "H.264" : "MJPEG") << " here";
        startProgram();
        core::settings.uiFlags = 1;  // English
        openBrowser();
        chooseCell(1, 1);
        user.doubleClick(panel(), DATA_DRIVERS);
        ASSERT_TRUE(panelShown(graphPanel()));
        ASSERT_EQ(circuit::mapState.circuitLoaded, 1);
    }

    // The lap of the lap list at `lap` (2: the first timed lap), with the lap buttons.
    void toLap(int lap) {
        for (int guard = 0; guard < 10 && graphState.curLap != lap; ++guard)
            user.click(graphPanel(), graphState.curLap > lap ? PANEL_LAPMIN : PANEL_LAPPLUS);
        ASSERT_EQ(graphState.curLap, lap);
    }
    // The view opened with its button and laid out for its clip by its own timer.
    void openView() {
        user.click(graphPanel(), PANEL_VIDEO);
        ASSERT_EQ(analysis::viewState.analysisMode, analysis::kVideoView);
        ASSERT_TRUE(waitUntil([] { return video.videoState == 0; }));
    }

    static std::string text(int control) {
        std::string s;
        platform::getCtrlVal(graphPanel(), control, s);
        return s;
    }
    static bool shown(int control) {
        int v = 0;
        platform::getCtrlAttr(graphPanel(), control, CtrlAttr::Visible, v);
        return v == 1;
    }
    // The X readout beside the graph (" Time" in s).
    static double timeReadout() {
        std::string s;
        platform::getTableCellVal(graphPanel(), PANEL_TLABELS_2, {1, 1}, s);
        return std::stod(s.substr(s.find('=') + 1));
    }
    // The number of the value table's line holding `unit`.
    static double valueReadout(const std::string& unit) {
        for (const std::string& line : lapstest::valueTableLines(graphPanel()))
            if (line.find(unit) != std::string::npos) return std::stod(line.substr(line.find('=') + 1));
        return NAN;
    }
    static int mapCursorPoint() {
        int plot = 0, point = -1;
        platform::getGraphCursorIndex(circuit::mapState.cmapPanel, CMAP_GCIRC, 1, plot, point);
        return point;
    }
    // The value of sample column `column` at offset k of the shown lap, as the run holds it.
    static double sampleValue(int k, int column) {
        return core::run1.sample(core::run1.lapBound[graphState.curLap - 1] + k, column);
    }
    // The clip's time of offset k of the shown lap.
    static double videoTime(int k) {
        const int lap = graphState.curLap;
        const int offset = lap > 2 ? core::run1.lapBound[lap - 1] - core::run1.lapBound[1] : 0;
        return double(offset + k) / core::run1.baseRate - kCameraDelay;
    }

    // Everything that reads the cursor reads sample k of the shown lap: the X readout, distance, engine
    // speed and speed in the value table, the engine speed under the video (while it is open) and the map.
    void expectReadoutsOf(int k, bool viewOpen) {
        const auto& g = graphState;
        SCOPED_TRACE("sample " + std::to_string(k));
        EXPECT_EQ(g.readoutIndex, k);
        EXPECT_NEAR(timeReadout(), g.lapX[k], 0.006);
        EXPECT_NEAR(valueReadout("  rpm"), sampleValue(k, 1), 0.5);
        EXPECT_NEAR(valueReadout(" kph"), sampleValue(k, 2), 0.5);
        EXPECT_NEAR(valueReadout("   m"), g.chanVal[0][k], 1.0) << "distance";
        if (viewOpen) {
            EXPECT_EQ(std::stoi(text(PANEL_RPM)), std::lround(sampleValue(k, 1)));
        }
        // The map's dot where the sample lies along the circuit (its points 2.9 m apart).
        const int n = static_cast<int>(circuit::mapState.circuitMap[0][0]);
        const double along = g.chanVal[0][k] / g.chanVal[0][graph::lapLength(g.curLap) - 1];
        const int expected = static_cast<int>(std::lround(along * (n - 1)));
        if (viewOpen) {
            double x = 0, y = 0;
            platform::getGraphCursor(graphPanel(), PANEL_SLIP, 1, x, y);
            const auto& m = circuit::mapState;
            EXPECT_LT(std::hypot(x - m.mapX[expected], y - m.mapY[expected]), 20.0) << "the map's dot";
        } else {
            EXPECT_NEAR(mapCursorPoint(), expected, 7) << "the map's cursor";
        }
    }

    // The picture of the clip's time t, or no picture (t < 0: none expected).
    void expectPicture(double t) {
        const int p = graphPanel();
        if (t < 0) {
            EXPECT_FALSE(shown(PANEL_WMP)) << "no picture";
            EXPECT_EQ(text(PANEL_PMSG), "NO VIDEO HERE");
            if (testsupport::onRealDisplay()) {
                const auto noFrame = [&] {
                    return testsupport::frameTimeOfColour(screenColour(p, PANEL_WMP)) < 0;
                };
                waitUntil(noFrame);
                EXPECT_TRUE(noFrame())
                    << "the screen shows the colour " << std::hex << screenColour(p, PANEL_WMP);
            }
            return;
        }
        EXPECT_TRUE(shown(PANEL_WMP));
        EXPECT_NE(text(PANEL_PMSG), "NO VIDEO HERE");
        // The player is asked for the frame; it shows within a few frames of t.
        const auto near = [&] {
            return std::abs(platform::mediaFrameTime(p, PANEL_WMP) - t) <= kFrameTolerance;
        };
        waitUntil(near);
        EXPECT_TRUE(near()) << "the frame at " << platform::mediaFrameTime(p, PANEL_WMP) << " for " << t;
        if (testsupport::onRealDisplay()) {
            const auto onScreen = [&] {
                return std::abs(testsupport::frameTimeOfColour(screenColour(p, PANEL_WMP)) - t) <= 0.75;
            };
            waitUntil(onScreen);
            EXPECT_TRUE(onScreen()) << "the screen shows the colour " << std::hex
                                    << screenColour(p, PANEL_WMP);
        }
    }

    // A click with the real mouse at `seconds` on the lap graph; the sample it put the cursor on.
    int clickAt(double seconds) {
        const double x = user.clickGraph(graphPanel(), PANEL_GRAPH, seconds, 50.0);
        const int k = graphState.cursorIndex;
        EXPECT_NEAR(graphState.lapX[k], x, 0.1) << "the cursor on the sample clicked";
        return k;
    }
    // A click on sample k of the shown lap: halfway to the next one, where the cursor drops onto it.
    void clickOnSample(int k) {
        const auto& x = graphState.lapX;
        user.clickGraph(graphPanel(), PANEL_GRAPH, (x[k] + x[k + 1]) / 2, 50.0);
        ASSERT_EQ(graphState.cursorIndex, k);
    }
    // The graph's Zoom In pressed until the lap's samples lie `pixels` apart or more.
    void zoomInUntilSamplesApart(double pixels) {
        auto* graph = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(graphPanel(), PANEL_GRAPH));
        const auto apart = [&] { return graph->transform().xScale() / core::run1.baseRate >= pixels; };
        for (int press = 0; press < 12 && !apart(); ++press) user.click(graphPanel(), PANEL_ZOOMIN);
        ASSERT_TRUE(apart());
    }

    // The number of the clip's frame that shows video time t: the one whose span holds it, as the player
    // counts time (whole milliseconds); at the clip's end its last.
    int frameOf(double t) const {
        const testsupport::ClipSpec clip = runAndClip().clip;
        const long last = std::lround(clip.seconds * clip.fps) - 1;
        return static_cast<int>(std::min(last, std::lround(t * 1000) * clip.fps / 1000));
    }
    // The number of the frame shown once the picture has caught up with the player, on an X server as the
    // screen shows it.
    int settledFrame() {
        const int p = graphPanel();
        const bool screen = testsupport::onRealDisplay();
        int frame = -1;
        const bool settled = waitUntil([&] {
            frame = testsupport::frameInPlayer(p, PANEL_WMP);
            return frame == frameOf(platform::mediaPosition(p, PANEL_WMP)) &&
                   (!screen || testsupport::frameOnScreen(p, PANEL_WMP) == frame);
        });
        return settled || !screen ? frame : testsupport::frameOnScreen(p, PANEL_WMP);
    }
    // The still picture at video time t: its frame, or past the clip's end none.
    void expectFrameOf(double t) {
        if (t > runAndClip().clip.seconds + 1e-6) {
            expectPicture(-1);
            return;
        }
        EXPECT_TRUE(shown(PANEL_WMP));
        EXPECT_EQ(text(PANEL_PMSG), "PAUSED");
        EXPECT_EQ(settledFrame(), frameOf(t)) << "at " << t << " s";
    }

    // Off an X server, the test run again on one of each size, where it reads the picture from the screen.
    static void againOnScreens(std::initializer_list<std::pair<int, int>> sizes) {
        if (testsupport::onRealDisplay()) return;
        for (const auto& [w, h] : sizes) {
            const testsupport::RealDisplayRun run = testsupport::runThisTestOnRealDisplay(w, h);
            if (!run.ran) break;  // no X server here: the picture was checked through the player alone
            EXPECT_EQ(run.exitCode, 0) << w << " x " << h << ":\n" << run.output;
        }
    }
};

constexpr std::initializer_list<std::pair<int, int>> kBothScreens = {{1366, 768}, {1920, 1080}};

// The same, on a run and a clip of the test's choice.
class VideoFrames : public VideoPastTheClip, public ::testing::WithParamInterface<RunAndClip> {
  protected:
    RunAndClip runAndClip() const override { return GetParam(); }
};

// On the first lap: inside the clip the picture of the cursor's time; before the camera started and past the
// clip's end, no picture; the readouts read the cursor's sample throughout, and keep it once the view closes.
// On a later lap, wholly past the clip, the same. On an X server, at both screen sizes, the picture is read
// from the screen.
TEST_F(VideoPastTheClip, ClicksInsideAndOutsideTheClipReadTheCursorsSampleAndShowNoOtherTime) {
    ASSERT_NO_FATAL_FAILURE(toLap(2));
    ASSERT_NO_FATAL_FAILURE(openView());
    expectPicture(-1);  // the lap starts 2.5 s before the camera
    struct Click {
        int lap;
        double seconds;
    };
    const Click clicks[] = {{2, 10.0}, {2, 63.5}, {2, 31.0}, {2, 1.0},
                            {2, 32.9}, {4, 20.0}, {4, 63.5}, {2, 25.0}};
    for (const Click& c : clicks) {
        SCOPED_TRACE("lap " + std::to_string(c.lap) + " at " + std::to_string(c.seconds) + " s");
        if (graphState.curLap != c.lap) {
            ASSERT_NO_FATAL_FAILURE(toLap(c.lap));
            ASSERT_TRUE(waitUntil([] { return video.videoState == 0; }));
        }
        const int k = clickAt(c.seconds);
        const double t = videoTime(k);
        expectReadoutsOf(k, true);
        expectPicture(t >= 0 && t <= kClipSeconds ? t : -1);
        if (c.seconds == 63.5) saveScreen(graphPanel(), "video_past_clip_lap" + std::to_string(c.lap - 1));
        if (c.seconds == 25.0) saveScreen(graphPanel(), "video_in_clip");
    }
    // Past the clip's end once more; then the view closes and the readouts stay on the sample.
    const int k = clickAt(63.5);
    user.click(graphPanel(), PANEL_PLOT);
    ASSERT_NE(analysis::viewState.analysisMode, analysis::kVideoView);
    expectReadoutsOf(k, false);
    againOnScreens(kBothScreens);
}

// Playing from the lap start, before the camera started: the player waits with no picture until the clip
// begins, then plays from the cursor's time. A click while playing stills the picture at the cursor; played
// on, the replay stops where the clip ends, with the cursor and every readout on the sample it reached.
TEST_F(VideoPastTheClip, PlayingWaitsForTheClipAndStopsWhereItEnds) {
    const int gp = graphPanel();
    ASSERT_NO_FATAL_FAILURE(toLap(2));
    ASSERT_NO_FATAL_FAILURE(openView());
    const auto tick = [&](int times) {
        for (int n = 0; n < times; ++n) user.tick(gp, PANEL_VIDEOTIMER);
    };
    user.click(gp, PANEL_PLAY);
    ASSERT_EQ(video.videoState, 1);
    tick(21);  // 2 s of the lap: the clip starts at 2.5 s
    EXPECT_EQ(graphState.cursorIndex, 20);
    expectReadoutsOf(20, true);
    EXPECT_FALSE(platform::mediaPlaying(gp, PANEL_WMP));
    EXPECT_FALSE(shown(PANEL_WMP));
    EXPECT_EQ(text(PANEL_PMSG), "NO VIDEO HERE");
    tick(6);
    EXPECT_EQ(graphState.cursorIndex, 26);
    EXPECT_TRUE(platform::mediaPlaying(gp, PANEL_WMP));
    EXPECT_TRUE(shown(PANEL_WMP));
    EXPECT_EQ(text(PANEL_PMSG), "PLAYING");
    EXPECT_NEAR(platform::mediaPosition(gp, PANEL_WMP), videoTime(26), 0.2);

    const int k = clickAt(31.5);
    EXPECT_EQ(video.videoState, 0);
    EXPECT_EQ(text(PANEL_PMSG), "PAUSED");
    EXPECT_FALSE(platform::mediaPlaying(gp, PANEL_WMP));
    expectPicture(videoTime(k));
    user.click(gp, PANEL_PLAY);
    for (int n = 0; n < 40 && video.videoState == 1; ++n) tick(1);
    ASSERT_EQ(video.videoState, 0);
    const int end = graphState.cursorIndex;
    EXPECT_GT(videoTime(end), platform::mediaDuration(gp, PANEL_WMP)) << "stopped past the clip's end";
    EXPECT_LE(videoTime(end), kClipSeconds + 0.15) << "and not later";
    expectReadoutsOf(end, true);
    expectPicture(-1);
    EXPECT_FALSE(platform::testing::timerEnabled(gp, PANEL_VIDEOTIMER));
    EXPECT_FALSE(platform::mediaPlaying(gp, PANEL_WMP));
}

// Next Lap pressed three times at a user's quick pace, then Previous Lap three times: the clip opens again
// for every lap with no message, and the first lap shows its picture.
TEST_F(VideoPastTheClip, QuickLapChangesOpenTheClipAgainWithoutAMessage) {
    const int gp = graphPanel();
    ASSERT_NO_FATAL_FAILURE(toLap(2));
    ASSERT_NO_FATAL_FAILURE(openView());
    for (double pace : {0.1, 0.6, 2.5}) {
        SCOPED_TRACE("a press every " + std::to_string(pace) + " s");
        for (int button :
             {PANEL_LAPPLUS, PANEL_LAPPLUS, PANEL_LAPPLUS, PANEL_LAPMIN, PANEL_LAPMIN, PANEL_LAPMIN}) {
            user.click(gp, button);
            platform::testing::processEvents(pace);
        }
        ASSERT_EQ(graphState.curLap, 2);
        ASSERT_TRUE(waitUntil([&] { return video.videoState == 0 || !popups.noneShown(); }));
        EXPECT_TRUE(popups.noneShown()) << popups.lastText();
        const int k = clickAt(10.0);
        expectReadoutsOf(k, true);
        expectPicture(videoTime(k));
    }
}

using ClipEnd = VideoFrames;

// The cursor put where the video time is the clip's length, on the lap where that falls, by one Left from
// the sample past it and by a click from half a second before: the clip's last frame, never one shown
// before; the sample before it shows its own frame (at 50 Hz, within the last frame, that one too).
TEST_P(ClipEnd, TheClipsLengthShowsItsLastFrame) {
    const int rate = GetParam().rate;
    const double end = GetParam().clip.seconds;
    // The lap and the sample of the clip's end, counted from the first timed lap's start.
    const int fromFirstLap = static_cast<int>(std::lround((end + kCameraDelay) * rate));
    const auto& bound = core::run1.lapBound;
    int lap = 2;
    while (lap < core::run1.lapCount && fromFirstLap > bound[lap] - bound[1]) ++lap;
    const int kEnd = fromFirstLap - (bound[lap - 1] - bound[1]);
    ASSERT_NO_FATAL_FAILURE(toLap(lap));
    ASSERT_LT(kEnd + 1, graph::lapLength(lap));
    ASSERT_NEAR(videoTime(kEnd), end, 1e-9);
    ASSERT_NO_FATAL_FAILURE(openView());
    clickAt(graphState.lapX[kEnd]);
    ASSERT_NO_FATAL_FAILURE(zoomInUntilSamplesApart(2.0));

    struct Route {
        const char* what;
        int from, to;  // samples from the end
        bool leftKey;  // else a click
    };
    const Route routes[] = {{"one Left from the sample past the end", 1, 0, true},
                            {"a click on the end from half a second before", -rate / 2, 0, false},
                            {"a click on the sample before the end", -rate / 2, -1, false}};
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        ASSERT_NO_FATAL_FAILURE(clickOnSample(kEnd + r.from));
        expectFrameOf(videoTime(kEnd + r.from));
        if (r.leftKey) {
            user.pressArrows(graphPanel(), PANEL_GRAPH, r.to - r.from);
            ASSERT_EQ(graphState.cursorIndex, kEnd + r.to);
        } else {
            ASSERT_NO_FATAL_FAILURE(clickOnSample(kEnd + r.to));
        }
        expectFrameOf(videoTime(kEnd + r.to));
        if (r.to == 0) saveScreen(graphPanel(), std::string("video_clip_end_") + GetParam().name);
    }
    againOnScreens(kBothScreens);
}

using OneSampleSteps = VideoFrames;

// Ten presses of Right from a click inside the clip, the picture read after each: at 10 samples a second
// every step is a tenth of a second and moves the picture to the cursor's time; at 50 a step of one sample
// does not move it, and the fifth step, a tenth of a second from where it was sought, does.
TEST_P(OneSampleSteps, MoveThePictureOnceTheCursorMovedATenthOfASecond) {
    const int rate = GetParam().rate, gp = graphPanel();
    ASSERT_NO_FATAL_FAILURE(toLap(2));
    ASSERT_NO_FATAL_FAILURE(openView());
    const int k0 = clickAt(10.0);
    double sought = videoTime(k0);
    EXPECT_EQ(settledFrame(), frameOf(sought));
    for (int step = 1; step <= 10; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        user.pressArrows(gp, PANEL_GRAPH, 1);
        ASSERT_EQ(graphState.cursorIndex, k0 + step);
        if (step % (rate / 10) == 0) sought = videoTime(k0 + step);
        EXPECT_NEAR(platform::mediaPosition(gp, PANEL_WMP), sought, 0.0015);
        EXPECT_EQ(settledFrame(), frameOf(sought)) << "the cursor at " << videoTime(k0 + step) << " s";
    }
    againOnScreens({{1366, 768}});
}

std::string nameOf(const ::testing::TestParamInfo<RunAndClip>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Clips, ClipEnd, ::testing::Values(k10HzH264, k10HzLongMjpeg, k50HzH264), nameOf);
INSTANTIATE_TEST_SUITE_P(Rates, OneSampleSteps, ::testing::Values(k10HzH264, k50HzH264), nameOf);

}  // namespace
}  // namespace browsertest
