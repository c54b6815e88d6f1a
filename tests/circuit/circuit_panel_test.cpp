// The Circuit Mapping panel as the user works it: opening, the controls each button leaves, the messages,
// the manual adjustment's question, saving, opening a file, sector marking and leaving.
#include "circuit/circuit_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/registration.h"
#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "circuit/gps_track_save.h"
#include "core/main_menu.h"
#include "core/run.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "laps/laps_registration.h"
#include "map_clicks.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "support/caption_layout.h"
#include "support/screenshot.h"
#include "support/user.h"
#include "track_captions.h"
#include "track_geometry.h"
#include "ui/panels/circuit_mapping.h"
#include "ui/panels/graph_panel.h"
#include "ui/resource.h"

namespace {

using namespace circuit;
using namespace ui;

// kRunCircuit is the file named by core::selection.circuitMapName in SetUp. kOtherCircuit is any
// other map, used for saving and opening.
constexpr const char* kRunCircuit = "c:\\MORVEX\\QUORVIST\\Circuit\\Vallelunga.map";
constexpr const char* kOtherCircuit = "c:\\MORVEX\\QUORVIST\\Circuit\\Other.map";

// Registers the program and resets every global the panel reads: map state, map computation, panel
// state and settings. It then selects English messages (uiFlags 1) and allocates run1 with a lap
// of 600 one-metre samples that turns 0.9 of a full turn.
class CircuitPanel : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        app::registerProgram();
        mapState = CircuitMapState{};
        mapCalc = MapComputation{};
        panelState = CircuitPanelState{};
        core::settings = core::SystemSettings{};
        core::settings.uiFlags = 1;
        core::selection.circuitMapName = "Vallelunga.map";
        platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
        graph::resetGraphState();
        core::allocateRun(core::run1);
        setLap(600, 90, 0.9 * 2 * M_PI);
    }

    // The shown lap: `samples` at one metre each, a steady speed and the Ay that turns it by `turn` rad.
    void setLap(int samples, double speed, double turn) {
        graph::GraphState& g = graph::graphState;
        core::run1.lapCount = 1;
        core::run1.lapBound[0] = 0;
        core::run1.lapBound[1] = samples;
        core::run1.chanName[13] = "Ay   ";
        g.curLap = 1;
        g.xAxisDistance = 0;
        // Choosing Ay as turn / (samples-1) * speed² / kLateralFactor makes the heading change
        // evenly over the samples-1 metres of the lap, adding up to turn. For 600 samples at speed
        // 90 and turn 0.9*2π ≈ 5.655 rad, that is 5.655 / 599 * 8100 / kLateralFactor. A lap of
        // one sample or none gets Ay 0, which avoids dividing by zero.
        const double ay = samples > 1 ? turn / (samples - 1) * speed * speed / kLateralFactor : 0;
        for (int i = 0; i < samples; ++i) {
            // Channel 0 and lapDist both hold the distance in metres, channel 2 holds speed and
            // channel 13 holds Ay (named to match above). The maxima and minima are set by hand
            // because nothing else computes them here.
            g.chanVal[0][i] = g.lapDist[i] = i;
            g.chanVal[2][i] = speed;
            g.chanVal[13][i] = ay;
            g.chanVal[12][i] = 50 + 50 * std::cos(i * 0.05);
        }
        g.chanMax[2] = speed;
        g.chanMax[12] = 100;
        g.chanMin[12] = 0;
    }

    // A stored circuit of 40 points on a 400 m square, loaded as the run's own.
    static void writeRunCircuit(const char* path = kRunCircuit, double mark = 0) {
        std::ostringstream text;
        // Extents 100, 0, 100, 0 and a length of 400. The mark goes into the length record and
        // into the first five point records, so pointMark(0) through pointMark(5) all carry it.
        text << "40\t100\t0\t100\t0\r\n400\t0\t" << mark << "\t0\t0\r\n";
        for (int i = 0; i < 40; ++i) {
            const int side = i / 10, step = i % 10;
            // i / 10 picks the side of the square: along the bottom, up the right, back along the
            // top, down the left. Points lie 10 m apart, so point 20 sits at (100,100).
            const double x = side == 0 ? step * 10 : side == 1 ? 100 : side == 2 ? 100 - step * 10 : 0;
            const double y = side == 0 ? 0 : side == 1 ? step * 10 : side == 2 ? 100 : 100 - step * 10;
            text << x << "\t" << y << "\t" << (i < 5 ? mark : 0) << "\t0\t0\r\n";
        }
        std::ofstream(platform::hostPath(path), std::ios::binary) << text.str();
    }
    // Sets circuitLoaded and circuitLength the way a successful loadCircuitMap leaves them, with
    // the length taken from record 1.
    static void loadRunCircuit() {
        writeRunCircuit();
        ASSERT_EQ(readCircuitFile(kRunCircuit), 0);
        mapState.circuitLoaded = 1;
        mapState.circuitLength = mapState.circuitMap[1][0];
    }
    static std::string fileText(const char* path) {
        std::ifstream in(platform::hostPath(path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The circuit button of the graph panel.
    int open() {
        if (!platform::panelExists(graphPanel)) graphPanel = graph::loadGraphPanel();
        user.click(graphPanel, PANEL_CIRCUIT);
        return panelState.circuitPanel;
    }
    int graphPanel = 0;
    int p() const { return panelState.circuitPanel; }
    bool visible(int control) const {
        int v = 0;
        platform::getCtrlAttr(p(), control, platform::CtrlAttr::Visible, v);
        return v != 0;
    }
    bool dimmed(int control) const {
        int v = 0;
        platform::getCtrlAttr(p(), control, platform::CtrlAttr::Dimmed, v);
        return v != 0;
    }
    double value(int control) const {
        double v = 0;
        platform::getCtrlVal(p(), control, v);
        return v;
    }
    int mode(int control) const {
        int v = 0;
        platform::getCtrlAttr(p(), control, platform::CtrlAttr::CtrlMode, v);
        return v;
    }
    // The heading of the second-to-last computed point minus that of point 1. With 600 computed
    // points it covers headings 1 to 598, which is 597 of the lap's 599 one-metre steps.
    double totalTurn() const { return mapCalc.mapHeading[mapState.mapCount - 2] - mapCalc.mapHeading[1]; }
};

TEST_F(CircuitPanel, OpensOnAClosedMapFromTheLapWhenTheRunHasNoCircuit) {
    ASSERT_GT(open(), 0);
    EXPECT_TRUE(visible(PANEL_8_GRAPH_CRC));
    for (int c : {PANEL_8_AYS, PANEL_8_AYS_2, PANEL_8_ALPHA, PANEL_8_INVAY, PANEL_8_CWISE})
        EXPECT_TRUE(visible(c)) << c;
    for (int c : {PANEL_8_ALPHA_2, PANEL_8_CINVC}) EXPECT_FALSE(visible(c)) << c;
    EXPECT_FALSE(dimmed(PANEL_8_APP_2));
    EXPECT_EQ(mapCalc.mapCloseFlag, 1);
    // -6.1 is just short of -2π (≈ -6.283), so closing has taken the map to about one whole turn
    // clockwise.
    EXPECT_LE(totalTurn(), -6.1);  // closed clockwise: AntiClockwise is not ticked
    // 600 samples one metre apart span 599 m. Mode 1 leaves the distance editable for a computed
    // map, while a stored map shows it with mode 0.
    EXPECT_EQ(value(PANEL_8_CIRCDIST), 599);
    EXPECT_EQ(mode(PANEL_8_CIRCDIST), 1);
    std::string tip;
    platform::getCtrlAttr(p(), PANEL_8_AYS, platform::CtrlAttr::TooltipText, tip);
    EXPECT_EQ(tip, "Manual Gain Adjustmen");
    testsupport::saveScreenshot(p(), "circuit_mapping_computed");
}

TEST_F(CircuitPanel, OpensOnTheRunsStoredMap) {
    loadRunCircuit();
    ASSERT_GT(open(), 0);
    EXPECT_EQ(mapState.circuitMapShown, 1);
    EXPECT_EQ(mapState.mapCount, 40);
    for (int c : {PANEL_8_AYS, PANEL_8_AYS_2, PANEL_8_ALPHA, PANEL_8_ALPHA_2, PANEL_8_CINVC})
        EXPECT_FALSE(visible(c)) << c;
    EXPECT_TRUE(dimmed(PANEL_8_APP_2));
    EXPECT_EQ(value(PANEL_8_CIRCDIST), 400);
    EXPECT_EQ(mode(PANEL_8_CIRCDIST), 0);
    // The square's extents are already equal on both axes, so the range is shown unchanged as
    // 0..100 on x and y.
    EXPECT_EQ(mapState.mapAxisRange, (std::array<double, 4>{0, 100, 0, 100}));
    testsupport::saveScreenshot(p(), "circuit_mapping_stored");
}

TEST_F(CircuitPanel, ButtonsLeaveTheirControls) {
    ASSERT_GT(open(), 0);
    struct Step {
        const char* what;
        int button;
        std::vector<int> shown, hidden, dim, undim;
    };
    // The steps run in order on one panel, each starting from the controls the previous step left:
    // Adjust, then App, then Close. Sector marking stays dimmed throughout because the run has no
    // stored map.
    const Step steps[] = {
        {"Adjust",
         PANEL_8_APP_2,
         {PANEL_8_ALPHA_2, PANEL_8_CINVC, PANEL_8_APP, PANEL_8_CLOSEC},
         {PANEL_8_AYS, PANEL_8_AYS_2, PANEL_8_ALPHA, PANEL_8_APP_2, PANEL_8_LOADC, PANEL_8_INVAY,
          PANEL_8_CWISE},
         {PANEL_8_SDEF},
         {}},
        {"App",
         PANEL_8_APP,
         {PANEL_8_AYS, PANEL_8_AYS_2, PANEL_8_ALPHA, PANEL_8_APP_2, PANEL_8_INVAY, PANEL_8_CWISE},
         {PANEL_8_ALPHA_2, PANEL_8_CINVC, PANEL_8_LOADC},
         {PANEL_8_SDEF},
         {PANEL_8_APP_2}},
        {"Close",
         PANEL_8_CLOSEC,
         {PANEL_8_AYS, PANEL_8_AYS_2, PANEL_8_ALPHA, PANEL_8_APP_2},
         {PANEL_8_ALPHA_2, PANEL_8_CINVC, PANEL_8_LOADC},
         {PANEL_8_SDEF},
         {PANEL_8_APP_2}},
    };
    for (const Step& s : steps) {
        user.click(p(), s.button);
        for (int c : s.shown) EXPECT_TRUE(visible(c)) << s.what << " shows " << c;
        for (int c : s.hidden) EXPECT_FALSE(visible(c)) << s.what << " hides " << c;
        for (int c : s.dim) EXPECT_TRUE(dimmed(c)) << s.what << " dims " << c;
        for (int c : s.undim) EXPECT_FALSE(dimmed(c)) << s.what << " undims " << c;
    }
}

TEST_F(CircuitPanel, CloseKeepsTheDriftItReachedAndAppStartsAgainFromNone) {
    ASSERT_GT(open(), 0);
    // Opening computes a closed map, which needs a non-zero heading drift.
    const double drift = mapCalc.headingDrift;
    EXPECT_NE(drift, 0);
    user.click(p(), PANEL_8_CLOSEC);
    EXPECT_EQ(mapCalc.lastClosingSteps, 0);
    EXPECT_EQ(mapCalc.headingDrift, drift);
    user.click(p(), PANEL_8_APP);
    EXPECT_EQ(mapCalc.headingDrift, 0);
    EXPECT_EQ(mapCalc.mapCloseFlag, 0);
    // App clears the drift and the close flag, so the map turns only by the lap's own turn. That
    // is 0.9*2π over 597 of 599 steps, divided by kDefaultGain.
    EXPECT_NEAR(totalTurn(), 0.9 * 2 * M_PI * 597 / 599 / kDefaultGain, 1e-9);  // the lap's own turn, open
}

TEST_F(CircuitPanel, RefusesLapsItCannotMap) {
    // Opening on a lap without distance: the message, and no panel.
    setLap(600, 90, 1);
    // With this distance the 600 samples reach only about 0.54 m, so opening is refused with the
    // distance message and returns 0.
    for (int i = 0; i < 600; ++i) graph::graphState.lapDist[i] = 0.0009 * i;
    popups.expectMessage("DISTANCE VALUE NOT AVAILABLE");
    EXPECT_EQ(open(), 0);

    // App or Close on a slow lap, or on a lap too short to map: the speed message, the map as it was.
    setLap(600, 90, 1);
    ASSERT_GT(open(), 0);
    const auto x = mapState.mapX;
    for (int samples : {600, 2}) {
        // The 600-sample lap is slow (9.9), while the 2-sample lap keeps speed 90 and is refused
        // only for its length. Both give the speed message, and neither App nor Close may move any
        // point.
        setLap(samples, samples == 2 ? 90 : 9.9, 1);
        for (int button : {PANEL_8_APP, PANEL_8_CLOSEC}) {
            popups.expectMessage("'Speed' channel value error");
            user.click(p(), button);
            EXPECT_EQ(mapState.mapX, x);
        }
    }

    // Sectors without a stored map.
    popups.expectMessage("Load a Saved Circuit");
    user.click(p(), PANEL_8_SDEF);
    EXPECT_EQ(panelState.sectorMarkMode, 0);
}

TEST_F(CircuitPanel, ItalianMessagesAndTooltips) {
    core::settings.uiFlags = 0;
    ASSERT_GT(open(), 0);
    std::string tip;
    platform::getCtrlAttr(p(), PANEL_8_CWISE, platform::CtrlAttr::TooltipText, tip);
    EXPECT_EQ(tip, "Seleziona se il Circuito e' Percorso in Senso Antiorario");
    // Cancelling the save dialog gives the message in Italian, with an Italian title.
    popups.cancelFile("Name of File to Save");
    popups.expectMessage("IL FILE NON E' STATO SALVATO");
    user.click(p(), PANEL_8_SAVEC);
    EXPECT_EQ(popups.shown().back().title, "ERRORE FILE");
}

TEST_F(CircuitPanel, HoldChangeAsksOnceAfterADefChange) {
    ASSERT_GT(open(), 0);
    user.click(p(), PANEL_8_APP_2);
    const auto base = mapCalc.mapCurvature;
    // Changing DEF in Adjust only sets gainChanged. The question comes with the next ALPHA_2
    // change.
    user.enterNumber(p(), PANEL_8_CINVC, 1.2);
    EXPECT_EQ(panelState.gainChanged, 1);

    popups.expectConfirm(0, "HOLD CHANGE ?");
    user.enterNumber(p(), PANEL_8_ALPHA_2, 0.5);
    EXPECT_EQ(value(PANEL_8_CINVC), 1.2);  // No: DEF stays, the base curvature too
    EXPECT_EQ(mapCalc.mapCurvature, base);
    EXPECT_EQ(panelState.adjustKept, 1);
    EXPECT_EQ(panelState.gainChanged, 0);
    // The ALPHA_2 value becomes the starting heading of the map.
    EXPECT_EQ(mapCalc.mapHeading[0], 0.5);

    // The No above cleared gainChanged, so this change asks nothing.
    user.enterNumber(p(), PANEL_8_ALPHA_2, 0.2);  // no change pending: no question

    user.enterNumber(p(), PANEL_8_CINVC, 1.3);
    popups.expectConfirm(1, "HOLD CHANGE ?");
    user.enterNumber(p(), PANEL_8_ALPHA_2, 0.3);
    // On Yes, DEF goes back to 1.0 because the adjusted curvature has become the new base.
    EXPECT_EQ(value(PANEL_8_CINVC), 1.0);  // Yes: the adjusted curvature becomes the base
    EXPECT_EQ(mapCalc.mapCurvature, mapCalc.mapCurvatureAdj);
}

TEST_F(CircuitPanel, SavesTheTypedDistanceInMetres) {
    struct Case {
        int uiFlags;
        double typed, metres;
    };
    // With uiFlags 3 the typed distance is taken in miles, so 2 is stored as 2 / 0.00062137 m.
    // With uiFlags 1 the 2500 typed is stored as it is.
    for (const Case c : {Case{1, 2500, 2500}, Case{3, 2, 2 / 0.00062137}}) {
        core::settings.uiFlags = c.uiFlags;
        ASSERT_GT(open(), 0);
        user.enterNumber(p(), PANEL_8_CIRCDIST, c.typed);
        popups.expectFile(kOtherCircuit, "Name of File to Save");
        user.click(p(), PANEL_8_SAVEC);
        ASSERT_EQ(readCircuitFile(kOtherCircuit), 0);
        EXPECT_NEAR(mapState.circuitMap[1][0], c.metres, 1e-6) << c.uiFlags;
        // 600 computed points less the last one, which is never stored.
        EXPECT_EQ(storedPointCount(), 599) << c.uiFlags;
        EXPECT_EQ(mapState.circuitFilePath, kOtherCircuit);
        // Exit closes the panel so that the next case opens it afresh under its own uiFlags.
        user.click(p(), PANEL_8_EXIT_C_1);
    }
}

TEST_F(CircuitPanel, SavingTheShownStoredMapKeepsEveryPointAndMark) {
    writeRunCircuit(kRunCircuit, 1);
    ASSERT_EQ(readCircuitFile(kRunCircuit), 0);
    mapState.circuitLoaded = 1;
    ASSERT_GT(open(), 0);
    popups.expectFile(kOtherCircuit, "Name of File to Save");
    // A shown stored map is written back as its image, so all 40 points, the marks and the length
    // of 400 are kept.
    user.click(p(), PANEL_8_SAVEC);
    ASSERT_EQ(readCircuitFile(kOtherCircuit), 0);
    EXPECT_EQ(storedPointCount(), 40);
    EXPECT_EQ(pointMark(0), 1);
    EXPECT_EQ(mapState.circuitMap[1][0], 400);

    // After App the map shown is the computed one: a new file of its points.
    user.click(p(), PANEL_8_APP);
    popups.expectFile(kOtherCircuit, "Name of File to Save");
    user.click(p(), PANEL_8_SAVEC);
    ASSERT_EQ(readCircuitFile(kOtherCircuit), 0);
    EXPECT_EQ(storedPointCount(), 599);
    // The new file is built from the computed points alone, so the stored map's marks are gone.
    EXPECT_EQ(pointMark(0), 0);
}

TEST_F(CircuitPanel, OpenShowsAnotherFileOrSaysItWasNotLoaded) {
    loadRunCircuit();
    ASSERT_GT(open(), 0);
    writeRunCircuit(kOtherCircuit);
    // A header that promises 40 points followed by a cut-off record, so the read returns
    // Truncated.
    std::ofstream(platform::hostPath("c:\\MORVEX\\QUORVIST\\Circuit\\Cut.map"), std::ios::binary)
        << "40\t100\t0\t100\t0\r\n400\t0\t0\t0\t0\r\n0\t0\t0";

    popups.expectFile("c:\\MORVEX\\QUORVIST\\Circuit\\Cut.map", "Name of File to Read");
    popups.expectMessage("File not loaded");
    user.click(p(), PANEL_8_LOADC);
    // A refused open keeps the shown map, its path and circuitLoaded.
    EXPECT_TRUE(visible(PANEL_8_GRAPH_CRC));  // the map shown stays
    EXPECT_EQ(mapState.circuitFilePath, kRunCircuit);
    EXPECT_EQ(mapState.circuitLoaded, 1);

    popups.cancelFile("Name of File to Read");
    popups.expectMessage("File not loaded");
    user.click(p(), PANEL_8_LOADC);
    // Cancelling the dialog also shows the message, and this time it hides the map.
    EXPECT_FALSE(visible(PANEL_8_GRAPH_CRC));

    popups.expectFile(kOtherCircuit, "Name of File to Read");
    user.click(p(), PANEL_8_LOADC);
    EXPECT_TRUE(visible(PANEL_8_GRAPH_CRC));
    // A map other than the run's own is shown with circuitLoaded 0. Every control that computes,
    // adjusts or saves a map is dimmed for it.
    EXPECT_EQ(mapState.circuitLoaded, 0);
    EXPECT_EQ(mapState.circuitMapShown, 1);
    EXPECT_EQ(mapState.circuitFilePath, kOtherCircuit);
    for (int c : {PANEL_8_APP, PANEL_8_APP_2, PANEL_8_CLOSEC, PANEL_8_SAVEC, PANEL_8_AYS, PANEL_8_CINVC,
                  PANEL_8_ALPHA, PANEL_8_ALPHA_2, PANEL_8_INVAY, PANEL_8_CWISE})
        EXPECT_TRUE(dimmed(c)) << c;
}

TEST_F(CircuitPanel, SectorMarkingClearsTheMarksAndExitOffersToSaveThem) {
    writeRunCircuit(kRunCircuit, 2);
    const std::string original = fileText(kRunCircuit);
    struct Case {
        int answer;
        const char* message;
        bool written;
    };
    for (const Case c : {Case{0, nullptr, false}, Case{1, "SPLIT SAVED", true}}) {
        std::ofstream(platform::hostPath(kRunCircuit), std::ios::binary) << original;
        // loadRunCircuit sets circuitLoaded. The second write and read then put mark 2 into memory
        // and into the run's file, so the file's marks can be told apart from those the panel
        // writes.
        loadRunCircuit();
        writeRunCircuit(kRunCircuit, 2);
        ASSERT_EQ(readCircuitFile(kRunCircuit), 0);
        ASSERT_GT(open(), 0);
        user.click(p(), PANEL_8_SDEF);
        EXPECT_EQ(panelState.sectorMarkMode, 1);
        // Entering sector mode clears every mark in memory before any sector is drawn.
        EXPECT_EQ(pointMark(0), 0);  // every mark cleared in memory
        for (int b : {PANEL_8_APP, PANEL_8_APP_2, PANEL_8_CLOSEC, PANEL_8_SAVEC}) EXPECT_TRUE(dimmed(b)) << b;
        testsupport::saveScreenshot(p(), "circuit_mapping_sectors");
        // Sets the mark of point 11, since marks sit one record ahead of the points.
        mapState.circuitMap[12][2] = 1;  // a sector marked on the map
        popups.expectConfirm(c.answer, "SAVE SPLIT ?");
        if (c.message) popups.expectMessage(c.message);
        user.click(p(), PANEL_8_EXIT_C_1);
        EXPECT_FALSE(platform::panelExists(p()));
        EXPECT_EQ(mapState.circuitMapShown, 0);
        EXPECT_EQ(mapState.circuitLoaded, 1);
        // The run's file read again: the marks in memory are those of the file.
        EXPECT_EQ(pointMark(0), c.written ? 0 : 2) << c.answer;
        EXPECT_EQ(mapState.circuitMap[12][2], c.written ? 1 : 0) << c.answer;
    }
}

TEST_F(CircuitPanel, AFailedSectorSaveSaysSo) {
    loadRunCircuit();
    ASSERT_GT(open(), 0);
    user.click(p(), PANEL_8_SDEF);
    // The folder does not exist, so the save asked for on exit cannot be written and the error
    // message follows.
    mapState.circuitFilePath = "c:\\MORVEX\\QUORVIST\\NoFolder\\Vallelunga.map";
    popups.expectConfirm(1, "SAVE SPLIT ?");
    popups.expectMessage("SPLIT SAVING ERROR......");
    user.click(p(), PANEL_8_EXIT_C_1);
}

TEST_F(CircuitPanel, ASecondClickBringsTheOpenPanelForward) {
    const int first = open();
    ASSERT_GT(first, 0);
    // A second click returns the handle of the panel already open instead of creating another.
    EXPECT_EQ(open(), first);
    user.click(first, PANEL_8_EXIT_C_1);
    EXPECT_FALSE(platform::panelExists(first));
    EXPECT_EQ(mapState.circuitMapShown, 0);
}

}  // namespace

namespace {

using circuittest::markAt;

// The mark of every stored point in order, for comparing whole sector layouts.
std::vector<int> marks() {
    std::vector<int> m;
    for (int i = 0; i < storedPointCount(); ++i) m.push_back(static_cast<int>(pointMark(i)));
    return m;
}

}  // namespace

TEST_F(CircuitPanel, DoubleClicksMarkSectorsRefuseBackwardsAndExitSavesThem) {
    loadRunCircuit();
    ASSERT_GT(open(), 0);
    user.click(p(), PANEL_8_SDEF);
    // A sector may not start on the finish line at point 0, and a start at 8, before the previous
    // end at 10, is refused the same way. Only the pairs 5-10 and 20-25 make sectors.
    popups.expectMessage("Invert Direction");  // a first start on the finish line
    markAt(p(), 0);
    for (int a : {5, 10}) markAt(p(), a);
    popups.expectMessage("Invert Direction");  // a start before the last end
    markAt(p(), 8);
    for (int a : {20, 25}) markAt(p(), a);
    EXPECT_EQ(mapState.sectorCount, 2);
    int labels = 0;
    platform::getAnnotationCount(p(), PANEL_8_GRAPH_CRC, labels);
    EXPECT_EQ(labels, 5);  // Split n. 1 to 5
    std::vector<int> expected(40, 0);
    for (int i = 5; i < 10; ++i) expected[i] = 1;
    for (int i = 20; i <= 25; ++i) expected[i] = 2;
    EXPECT_EQ(marks(), expected);

    // Yes saves the marks into the run's file, and reading it back must give the same layout.
    popups.expectConfirm(1, "SAVE SPLIT ?").expectMessage("SPLIT SAVED");
    user.click(p(), PANEL_8_EXIT_C_1);
    ASSERT_EQ(readCircuitFile(kRunCircuit), 0);
    EXPECT_EQ(marks(), expected);
}

// Sectors marked by double clicks on a real circuit, about its four outermost points (leftmost, rightmost,
// lowest, highest), or where their labels crowd (at those points, a corner and three marks close together):
// at both screen sizes each "Split n. k" stands whole inside the map and names its own stretch.
TEST_F(CircuitPanel, SplitLabelsStayWholeInsideTheMapAndNameTheirStretches) {
    // A centre line longer than 5000 m, resampled below into kPoints points. Each sector pair lies
    // kHalf points either side of a chosen point.
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
    ASSERT_GT(line.length, 5000);
    constexpr int kPoints = 400, kHalf = 10;
    // Double clicks about each outermost point, started where none lies near the start.
    auto aboutTheEdges = [&](const double* x, const double* y, int n) {
        std::array<int, 4> edges = trackgeometry::outermostPoints(x, y, n);
        std::sort(edges.begin(), edges.end());
        // A pair is made only if no click falls within 30 points of the start, the last click
        // stays before the final point and neighbouring pairs are more than 20 points apart.
        // Otherwise the list is empty and the size check of 8 clicks fails.
        bool apart = edges[0] > 3 * kHalf && edges[3] + kHalf < n - 1;
        for (int k = 1; k < 4; ++k) apart = apart && edges[k] - edges[k - 1] > 2 * kHalf;
        std::vector<int> clicks;
        for (int e : edges)
            if (apart) clicks.insert(clicks.end(), {e - kHalf, e + kHalf});
        return clicks;
    };
    struct Case {
        const char* name;
        std::function<std::vector<int>(const double*, const double*, int)> clicks;
    } cases[] = {{"edges", aboutTheEdges}, {"crowded", [](const double* x, const double* y, int n) {
                                                return trackgeometry::crowdedMarks(x, y, n);
                                            }}};
    for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}})
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + "_" + std::to_string(w) + "x" + std::to_string(h);
            SCOPED_TRACE(name);
            platform::testing::setScreenArea(w, h);
            // The clicks come as four start, end pairs, which is why four sectors are expected.
            const std::vector<int> clicks = circuittest::loadCircuitFor(line, kPoints, kRunCircuit, c.clicks);
            ASSERT_EQ(clicks.size(), 8u);
            mapState.circuitLoaded = 1;
            mapState.circuitLength = mapState.circuitMap[1][0];
            ASSERT_GT(open(), 0);
            user.click(p(), PANEL_8_SDEF);
            for (int point : clicks) markAt(p(), point);
            ASSERT_EQ(mapState.sectorCount, 4);
            auto& map = *static_cast<platform::detail::GraphWidget*>(
                platform::testing::controlWidget(p(), PANEL_8_GRAPH_CRC));
            for (std::size_t k = 0; k < clicks.size(); k += 2) {
                // The label of each sector must sit on its middle point. For clicks 90 and 110
                // that is point 100, the outermost point itself in the edges case.
                const int middle = clicks[k] + (clicks[k + 1] - clicks[k]) / 2;
                const auto& a = map.model().annotations();
                EXPECT_TRUE(std::any_of(a.begin(), a.end(),
                                        [&](const auto& label) {
                                            return label.x == mapState.mapX[middle] &&
                                                   label.y == mapState.mapY[middle] &&
                                                   label.caption.rfind("Split n.", 0) == 0;
                                        }))
                    << "a label at point " << middle;
            }
            trackgeometry::expectCaptionsWhole(map);
            testsupport::expectCaptionsNameTheirMarks(map);
            testsupport::saveScreenshot(p(), "circuit_mapping_labels_" + name);
            // No is answered on exit, so the marks of one case are not written into the file read
            // by the next.
            popups.expectConfirm(0, "SAVE SPLIT ?");
            user.click(p(), PANEL_8_EXIT_C_1);
            ASSERT_TRUE(popups.allUsed());
        }
    // Clears the screen area set in the loop.
    platform::testing::setScreenArea(0, 0);
}

TEST_F(CircuitPanel, FinishLineMovesRenumberTheSectorsInTheFile) {
    loadRunCircuit();
    // Marks sit one record ahead of the points, so records 1 to 6 mark points 0 to 5 as sector 1
    // and points 20 to 29 as sector 2.
    for (int i = 0; i < 6; ++i) mapState.circuitMap[i + 1][2] = 1;  // points 0..5: sector 1
    for (int i = 20; i < 30; ++i) mapState.circuitMap[i + 1][2] = 2;
    ASSERT_EQ(writeCircuitImage(kRunCircuit), 0);
    ASSERT_GT(open(), 0);
    // A new finish at point 2, inside sector 1: its part after the finish stays sector 1, the sector at 20
    // becomes 2, and the part of sector 1 before the finish becomes the last sector.
    popups.expectConfirm(1, "CHANGE FINISH LINE ?");
    // With the third argument true the double click moves the finish line, as the question
    // confirms. Every point shifts back by 2 around the 40: old 2..5 become 0..3, old 20..29
    // become 18..27, and old 0 and 1 become 38 and 39, the new last sector.
    markAt(p(), 2, true);
    ASSERT_EQ(readCircuitFile(kRunCircuit), 0);
    std::vector<int> expected(40, 0);
    for (int i = 0; i < 4; ++i) expected[i] = 1;
    for (int i = 18; i < 28; ++i) expected[i] = 2;
    for (int i = 38; i < 40; ++i) expected[i] = 3;
    EXPECT_EQ(marks(), expected);
    // Old point 2 lies at (20,0) on the square's bottom side.
    EXPECT_EQ(mapState.circuitMap[2][0], 20);  // old point 2 is point 0
    EXPECT_EQ(mapState.circuitLoaded, 1);

    // Refused by the user: the file keeps its bytes.
    const std::string before = fileText(kRunCircuit);
    popups.expectConfirm(0, "CHANGE FINISH LINE ?");
    markAt(p(), 7, true);
    EXPECT_EQ(fileText(kRunCircuit), before);
}

TEST_F(CircuitPanel, AFinishLineThatCannotBeWrittenLeavesTheMapAsItWas) {
    loadRunCircuit();
    ASSERT_GT(open(), 0);
    const auto before = mapState.circuitMap[2];
    // The existing file is refused for writing and no new file may be made in its folder, so the
    // finish line cannot be saved in any way.
    platform::testing::refuseWriting(kRunCircuit);
    platform::testing::refuseNewFiles("c:\\MORVEX\\QUORVIST\\Circuit");
    popups.expectConfirm(1, "CHANGE FINISH LINE ?").expectMessage("SPLIT SAVING ERROR");
    markAt(p(), 10, true);
    // Record 2 holds point 0, so the new finish must not have been applied in memory.
    EXPECT_EQ(mapState.circuitMap[2], before);
}

TEST_F(CircuitPanel, AGpsTrackIsSavedAsACircuitOfItsFixesLessTheLast) {
    const char* path = "c:\\MORVEX\\QUORVIST\\Circuit\\Track.gpc";
    const int panel = graph::loadGraphPanel();
    // Set by hand because the save button is shown only in the GPS view.
    platform::setCtrlAttr(panel, PANEL_SAVEGPSCIRC, platform::CtrlAttr::Visible, 1);  // the GPS view shows it
    auto& t = gpsLapTrack;
    t = GpsLapTrack{};
    t.gpsLapTrackCount = 11;
    t.gpsTrackMode = 2;
    t.gpsLapTrackLength = 123456;  // centimetres
    for (int i = 0; i < 11; ++i) {
        t.gpsLapTrackX[i] = 12.5 + i * 0.001;
        t.gpsLapTrackY[i] = 41.75 - i * 0.002;
    }
    std::ofstream(platform::hostPath(path), std::ios::binary) << std::string(5000, 'x');  // replaced whole
    popups.expectFile(path, "Name of File to Save");
    user.click(panel, PANEL_SAVEGPSCIRC);
    ASSERT_EQ(readCircuitFile(path), 0);
    // Only 10 of the 11 fixes are stored. The length 123456 cm becomes 1234.56 m, record 11 holds
    // fix 9 at 12.5 + 9 * 0.001 = 12.509, and the x min in the header is fix 0's 12.5.
    EXPECT_EQ(mapState.circuitMap[0][0], 10);
    EXPECT_DOUBLE_EQ(mapState.circuitMap[1][0], 1234.56);  // metres
    EXPECT_DOUBLE_EQ(mapState.circuitMap[11][0], 12.509);
    EXPECT_DOUBLE_EQ(mapState.circuitMap[0][2], 12.5);
    const std::string saved = fileText(path);
    // Two header records and ten point records give 12 line ends, so none of the 5000 bytes
    // written before survive.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 12);

    t.gpsTrackMode = 0;
    t.gpsLapTrackLength = 0;
    popups.expectFile(path);
    user.click(panel, PANEL_SAVEGPSCIRC);
    ASSERT_EQ(readCircuitFile(path), 0);
    // With mode 0 and length 0 the stored length is 0.
    EXPECT_EQ(mapState.circuitMap[1][0], 0);

    // Refused, saying why: too few fixes, a track in centimetres, and a cancelled dialog.
    const std::string before = fileText(path);
    // Each refusal below shows its message and leaves the file's bytes as they were.
    t.gpsLapTrackCount = 10;
    popups.expectMessage("more than 10 fixes");
    user.click(panel, PANEL_SAVEGPSCIRC);
    t.gpsLapTrackCount = 11;
    t.gpsTrackMode = 1;
    popups.expectMessage("centimetres");
    user.click(panel, PANEL_SAVEGPSCIRC);
    t.gpsTrackMode = 2;
    popups.cancelFile().expectMessage("File not saved");
    user.click(panel, PANEL_SAVEGPSCIRC);
    EXPECT_EQ(fileText(path), before);
}

// Adjust: the two map cursors released at points 200 and 900 bound the stretch that DEF bends; the
// first release after a DEF change that moves a cursor asks once whether to hold it.
TEST_F(CircuitPanel, DefBendsTheStretchBetweenTheReleasedCursorsAndAReleaseAsksOnce) {
    setLap(1200, 90, 0.9 * 2 * M_PI);
    ASSERT_GT(open(), 0);
    user.click(p(), PANEL_8_APP_2);
    ASSERT_GT(mapState.mapCount, 900);
    auto release = [&](int cursor, int point) {
        platform::setGraphCursorIndex(p(), PANEL_8_GRAPH_CRC, cursor, mapState.mapTrackPlot, point);
        user.commit(p(), PANEL_8_GRAPH_CRC);
    };
    release(1, 200);
    release(2, 900);
    EXPECT_EQ(mapCalc.mapCursorA, 200);
    EXPECT_EQ(mapCalc.mapCursorB, 900);
    // DEF 1.0 sets the adjusted map with no bend, the baseline for the moves checked below.
    user.enterNumber(p(), PANEL_8_CINVC, 1.0);  // the adjusted map before any bend
    const auto x = mapState.mapX, y = mapState.mapY;

    user.enterNumber(p(), PANEL_8_CINVC, 1.3);
    // The bend is spread over the closed map, so the points move; the curvature changes only between the
    // cursors.
    int moved = 0;
    for (int k = 201; k <= 900; ++k)
        moved += std::hypot(mapState.mapX[k] - x[k], mapState.mapY[k] - y[k]) > 1e-6 ? 1 : 0;
    EXPECT_GE(moved, 690);
    for (int k = 0; k < mapState.mapCount; ++k)
        ASSERT_DOUBLE_EQ(mapCalc.mapCurvatureAdj[k], mapCalc.mapCurvature[k] * (k > 200 && k < 900 ? 1.3 : 1.0));

    release(1, 200);  // no move: nothing asked
    popups.expectConfirm(0, "HOLD CHANGE ?");
    // The first release that moves a cursor after the DEF change asks. No keeps DEF at 1.3 and
    // sets adjustKept.
    release(1, 250);
    EXPECT_EQ(panelState.adjustKept, 1);
    EXPECT_EQ(value(PANEL_8_CINVC), 1.3);
    release(1, 300);  // asked already: a further move asks nothing
}
