// The video view on a run loaded again from the data browser while the view is open: the view comes back as
// its button opens it, and Print Graph, offered again by a lap step, prints every panel of the view light on
// the page and gives the screen its colours back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_state.h"
#include "core/run_files.h"
#include "core/settings.h"
#include "graph/palettes.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/media.h"
#include "platform/printing.h"
#include "platform/testing.h"
#include "replay/driven_run.h"
#include "replay/video_replay.h"
#include "support/drives.h"
#include "support/pdf.h"
#include "support/screenshot.h"
#include "support/video_clip.h"
#include "ui/panels/graph_panel.h"

namespace browsertest {
namespace {

using platform::GraphAttr;
using replay::video;

constexpr int kLight = platform::makeColor(224, 224, 224);

// A screen and a colour scheme.
struct Screen {
    int width, height, outdoorColours;
};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.width << "x" << s.height << " outdoor " << s.outdoorColours;
}

class VideoViewLoadedAgain : public DrivenRunTest, public ::testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        DrivenRunTest::SetUp();
        if (!platform::mediaBackendProblem().empty()) GTEST_SKIP() << platform::mediaBackendProblem();
        std::string tdf;
        ASSERT_NO_FATAL_FAILURE(
            storeDrivenRun("mugello.geojson", GetParam().width, GetParam().height, 0.0, tdf));
        clip_ = platform::hostPath(core::companionPath(tdf, "avi"));
        if (!testsupport::makeClip(clip_, {.seconds = 5, .width = 848, .height = 480}))
            GTEST_SKIP() << "ffmpeg cannot write a clip here";
        ASSERT_NO_FATAL_FAILURE(openLap2());
        core::settings.outdoorColours = GetParam().outdoorColours;
    }
    static int gp() { return graphPanel(); }
    // Data Folder and a double click on the run.
    void loadAgain() {
        user.click(gp(), PANEL_CHDIR);
        chooseCell(1, 1);
        user.doubleClick(panel(), DATA_DRIVERS);
    }
    // The view laid out for its clip by its own timer.
    static void waitUntilSized() {
        ASSERT_TRUE(waitUntil([] { return video.videoState == 0; }));
    }
    // Whether each of the graph panel's controls is shown, and where: visible, left, top, width, height.
    static std::map<int, std::array<int, 5>> shownControls() {
        std::map<int, std::array<int, 5>> shown;
        for (int control = PANEL_GRAPH; control <= PANEL_VIDEOCIRCMSG; ++control) {
            auto& c = shown[control];
            platform::getCtrlAttr(gp(), control, CtrlAttr::Visible, c[0]);
            if (c[0] != 1) continue;
            int k = 1;
            for (CtrlAttr a : {CtrlAttr::Left, CtrlAttr::Top, CtrlAttr::Width, CtrlAttr::Height})
                platform::getCtrlAttr(gp(), control, a, c[k++]);
        }
        return shown;
    }
    static int colour(int control, GraphAttr attr) {
        int c = -1;
        platform::getGraphAttr(gp(), control, attr, c);
        return c;
    }
    // The colours of the view's graphs: plot area, graph, axis labels and names.
    static std::map<int, std::array<int, 4>> graphColours() {
        std::map<int, std::array<int, 4>> out;
        for (int control : {PANEL_SLIP, PANEL_AXY})
            out[control] = {
                colour(control, GraphAttr::PlotBgColour), colour(control, GraphAttr::GraphBgColour),
                colour(control, GraphAttr::AxisLabelColour), colour(control, GraphAttr::AxisNameColour)};
        return out;
    }
    std::string clip_;  // the run's clip, as the host names it
};

// A line, text or caption of the view's graphs on what it stands on, as the page is drawn.
struct Ink {
    std::string what;
    int colour, paper;
    bool box = false;  // a caption's box, which must be the paper's colour
};

// The map's captions (the speed and the sectors) and the g-g diagram's circles and axes. A caption with a
// box of its own stands on that box, which must be the paper's colour.
std::vector<Ink> viewInk(int panel) {
    std::vector<Ink> out;
    const auto model = [&](int control) -> const platform::detail::GraphModel& {
        return static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel, control))
            ->model();
    };
    const auto paperOf = [&](int control) {
        int c = -1;
        platform::getGraphAttr(panel, control, GraphAttr::PlotBgColour, c);
        return c;
    };
    const int map = paperOf(PANEL_SLIP);
    for (const platform::detail::Annotation& a : model(PANEL_SLIP).annotations()) {
        if (!a.visible || a.caption.empty()) continue;
        const bool boxed = a.captionBgColour != platform::TRANSPARENT;
        if (boxed) out.push_back({"box of \"" + a.caption + "\"", a.captionBgColour, map, true});
        out.push_back({"caption \"" + a.caption + "\"", a.captionColour, boxed ? a.captionBgColour : map});
    }
    for (const platform::detail::Plot& p : model(PANEL_AXY).plots())
        if (p.kind == platform::detail::PlotKind::Line || p.kind == platform::detail::PlotKind::Oval)
            out.push_back({"g-g plot " + std::to_string(p.handle), p.colour, paperOf(PANEL_AXY)});
    return out;
}

// Data Folder and a double click on the same run bring the view back as its button opens it; a lap step
// offers Print Graph, whose page shows the map and the g-g diagram light, their texts dark, and the screen's
// colours come back after.
TEST_P(VideoViewLoadedAgain, ComesBackAsItsButtonOpensItAndPrintsLight) {
    user.click(gp(), PANEL_VIDEO);
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kVideoView);
    ASSERT_NO_FATAL_FAILURE(waitUntilSized());
    const auto openedByButton = shownControls();
    ASSERT_EQ(openedByButton.at(PANEL_PRINTGRAPH)[0], 0);
    ASSERT_EQ(openedByButton.at(PANEL_WMP)[0], 1);
    const auto screenColours = graphColours();
    const int lap = graph::graphState.curLap;

    loadAgain();
    EXPECT_TRUE(popups.noneShown()) << popups.lastText();
    ASSERT_TRUE(panelShown(gp()));
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kVideoView);
    ASSERT_EQ(graph::graphState.curLap, lap);
    ASSERT_NO_FATAL_FAILURE(waitUntilSized());
    const auto reloaded = shownControls();
    for (const auto& [control, shown] : openedByButton)
        EXPECT_EQ(reloaded.at(control), shown)
            << "control " << control << ": visible, left, top, width, height";
    testsupport::saveScreenshot(gp(), "video_reloaded_" + std::to_string(GetParam().width));

    user.click(gp(), PANEL_LAPPLUS);
    ASSERT_NO_FATAL_FAILURE(waitUntilSized());
    ASSERT_EQ(shownControls().at(PANEL_PRINTGRAPH)[0], 1) << "the lap step offers the print";
    const auto beforePrint = shownControls();
    std::map<int, std::array<int, 4>> paper;
    std::vector<Ink> inks;
    platform::testing::observePrints([&](int printed) {
        paper = graphColours();
        inks = viewInk(printed);
    });
    const std::string pdf = testsupport::scratchPath("video_view_reloaded.pdf");
    std::remove(pdf.c_str());
    popups.expectPrint(pdf);
    user.click(gp(), PANEL_PRINTGRAPH);
    platform::testing::observePrints({});
    ASSERT_TRUE(popups.allUsed());
    ASSERT_EQ(paper.size(), 2u) << "printed";
    const auto page = testsupport::pdfPicture(pdf, 150);
    for (int control : {PANEL_SLIP, PANEL_AXY}) {
        SCOPED_TRACE("control " + std::to_string(control));
        const auto [plotBg, graphBg, labels, names] = paper.at(control);
        EXPECT_EQ(plotBg, kLight);
        EXPECT_EQ(graphBg, kLight);
        EXPECT_GE(graph::contrastRatio(labels, graphBg), graph::kPaperContrast) << std::hex << labels;
        EXPECT_GE(graph::contrastRatio(names, graphBg), graph::kPaperContrast) << std::hex << names;
        for (const auto& [fx, fy] : {std::pair{0.03, 0.03}, {0.97, 0.97}})
            EXPECT_EQ(testsupport::printedColour(page, gp(), control, fx, fy), kLight) << fx << "," << fy;
    }
    EXPECT_EQ(testsupport::printedColour(page, gp(), PANEL_GRAPH, 0.37, 0.57), kLight) << "as the lap graph";
    ASSERT_GE(inks.size(), 6u) << "the speed, a sector, the circles and the axes";
    for (const Ink& ink : inks) {
        if (ink.box)
            EXPECT_EQ(ink.colour, ink.paper) << ink.what;
        else
            EXPECT_GE(graph::contrastRatio(ink.colour, ink.paper), graph::kPaperContrast)
                << ink.what << std::hex << " colour " << ink.colour << " on " << ink.paper;
    }
    EXPECT_EQ(graphColours(), screenColours) << "the screen's colours back";
    EXPECT_EQ(viewInk(gp()).size(), inks.size()) << "the map drawn again for the screen";
    EXPECT_EQ(shownControls(), beforePrint);
}

// A clip that has become unplayable since the view opened is reported over the program's window when the run
// is loaded again, and the view stays usable.
TEST_P(VideoViewLoadedAgain, AClipThatNoLongerPlaysIsReportedOverItsWindow) {
    user.click(gp(), PANEL_VIDEO);
    ASSERT_NO_FATAL_FAILURE(waitUntilSized());
    std::ofstream(clip_, std::ios::trunc) << "not a video\n";
    bool windowShown = false;
    popups.expectMessage("VIDEO FORMAT NOT SUPPORTED").beforeAnswer([&] { windowShown = panelShown(gp()); });
    loadAgain();
    ASSERT_TRUE(waitUntil([&] { return popups.allUsed(); }));
    EXPECT_TRUE(windowShown) << "the message stands over the graph panel";
    EXPECT_EQ(analysis::viewState.analysisMode, analysis::kVideoView);
    EXPECT_FALSE(platform::testing::timerEnabled(gp(), PANEL_VIDEOTIMER));
    EXPECT_EQ(text(PANEL_PMSG), "STOPPED");
    EXPECT_EQ(shownControls().at(PANEL_PRINTGRAPH)[0], 0);
}

INSTANTIATE_TEST_SUITE_P(DarkAndOutdoor, VideoViewLoadedAgain,
                         ::testing::Values(Screen{1366, 768, 0}, Screen{1920, 1080, 1}));

}  // namespace
}  // namespace browsertest
