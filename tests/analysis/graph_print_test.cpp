// The graph panel printed: every view on one landscape page in light colours, the screen's colours back
// on every path, the floating map drawn from the map in memory, a compare's laps told apart on paper, a
// cancel silent and a failure reported.
#include "analysis/graph_print.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/slip_view.h"
#include "channels/channel_state.h"
#include "channels/channel_types.h"
#include "channels/config_table.h"
#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "core/app_state.h"
#include "graph/graph_opening.h"
#include "graph/palettes.h"
#include "laps/floating_map.h"
#include "laps/loaded_run_fixture.h"
#include "laps/same_run_compare.h"
#include "laps/two_run_compare.h"
#include "platform/printing.h"
#include "platform/table.h"
#include "support/drives.h"
#include "support/pdf.h"
#include "support/screenshot.h"
#include "ui/panels/circuit_map.h"

namespace analysistest {
namespace {

using platform::GraphAttr;
using platform::makeColor;
using testsupport::pdfInfo;
using testsupport::pdfPicture;
using testsupport::pdfText;

constexpr int kLight = makeColor(224, 224, 224);
constexpr const char* kCircuitFile = "c:\\MORVEX\\QUORVIST\\Circuit\\Oval.map";

// An oval of 40 points, 60 m round, its points 5 to 15 a sector, as the circuit map in memory.
void makeOvalCircuit() {
    auto& m = circuit::mapState;
    m.circuitMap = {};
    constexpr int n = 40;
    m.circuitMap[0] = {double(n), 12.0, -12.0, 6.0, -6.0};
    m.circuitMap[1][0] = 60.0;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        m.circuitMap[i + 2] = {12.0 * std::cos(a), 6.0 * std::sin(a), i >= 5 && i <= 15 ? 1.0 : 0.0};
    }
}

// Runs of spaces as one, as the readout's fixed fields and the PDF's layout differ in them.
std::string words(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!(std::isspace(static_cast<unsigned char>(c)) && (out.empty() || out.back() == ' ')))
            out += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file system that takes no file above `bytes`, for as long as it lives: writes beyond fail as on a
// full disk, with no signal.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*handler_)(int);
};

class GraphPrint : public AnalysisTest {
  protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        core::app.screenHeight = 768;
        openRun(5, 2);
        circuit::mapState.cmapPanel = platform::loadPanel(panel(), ui::CMAP);
        core::selection.circuitMapName = "Oval.map";
        platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
    }
    void TearDown() override {
        graph::graphState.gpsFile = -1;
        core::run1.gpsCount = 0;
        AnalysisTest::TearDown();
    }

    // An oval of 40 points, 60 m round, its points 5 to 15 a sector: the run's circuit file, loaded onto
    // the floating map; or, with no file, the same map as the circuit mapping panel leaves it in memory.
    static void loadCircuit(bool withFile) {
        auto& m = circuit::mapState;
        makeOvalCircuit();
        if (withFile) {
            ASSERT_EQ(circuit::writeCircuitImage(kCircuitFile), 0);
            graph::reloadFloatingMap();
        } else {
            std::remove(platform::hostPath(kCircuitFile).c_str());
            m.circuitLength = 60.0;
            m.circuitLoaded = 1;
            circuit::redrawFloatingMap();
            laps::restoreFloatingMap();
        }
        ASSERT_EQ(m.circuitLoaded, 1);
    }
    // Run 1's GPS track: lap 2's fixes, so the GPS track view can open.
    static void installGps() {
        auto& run = core::run1;
        run.gpsTrack.assign(core::kMaxGpsDoubles, 0.0);
        for (int i = 0; i < 11; ++i) {
            const double fix[6] = {1.0, 45.0 + i * 1e-4, 9.0 + i * 2e-4, 36.0, 90.0, 0.0};
            std::copy(fix, fix + 6, run.gpsTrack.begin() + 6 * i);
        }
        run.gpsCount = 1 + 6 * 11;
        graph::graphState.gpsFile = 1;
    }

    std::string pdfPath(const std::string& name) {
        const std::string pdf = testsupport::scratchPath("graph_print_" + name + ".pdf");
        std::remove(pdf.c_str());
        return pdf;
    }
    std::string print(const std::string& name) {
        const std::string pdf = pdfPath(name);
        popups.expectPrint(pdf);
        user.click(panel(), PANEL_PRINTGRAPH);
        return pdf;
    }
    static int graphColour(int control, GraphAttr attr) {
        int colour = -1;
        platform::getGraphAttr(panel(), control, attr, colour);
        return colour;
    }
    static int cursorColour(int control, int cursor = 1) {
        int colour = -1;
        platform::getCursorAttr(panel(), control, cursor, platform::CursorAttr::Colour, colour);
        return colour;
    }
    // The readout's lines, as the table shows them.
    static std::vector<std::string> readout() {
        int n = 0;
        platform::getNumTableRows(panel(), PANEL_TLABELS, n);
        std::vector<std::string> lines;
        for (int r = 1; r <= n; ++r) {
            std::string line;
            platform::getTableCellVal(panel(), PANEL_TLABELS, {1, r}, line);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(words(line));
        }
        return lines;
    }
    static std::string speedReadout() {
        for (const std::string& line : readout())
            if (line.rfind("Speed", 0) == 0) return line;
        return {};
    }
    static bool fileExists(const std::string& path) { return std::ifstream(path).good(); }
    // The lap graph as the dark screen shows it.
    static void expectScreenColours() {
        EXPECT_EQ(graph::graphState.printColours, 0);
        EXPECT_EQ(graphColour(PANEL_GRAPH, GraphAttr::PlotBgColour), 0x000000);
        EXPECT_EQ(graphColour(PANEL_GRAPH, GraphAttr::GridColour), makeColor(32, 32, 32));
        EXPECT_EQ(graph::traceColour(2), makeColor(0, 255, 0));
    }
};

TEST_F(GraphPrint, EachViewPrintsOnOneLandscapePageInLightColoursAndTheScreenComesBack) {
    loadCircuit(true);
    installGps();
    struct View {
        int button, mode;
        int control;      // a graph of the view, back to its screen colour after
        int screenColour;
        bool map;         // the floating map is on the page (the circuit window puts it away)
        bool screenGreen; // the view draws the screen palette's green of its own
    };
    const View views[] = {
        {0, analysis::kNoView, PANEL_GRAPH, 0x000000, true, false},
        {PANEL_Histo, analysis::kHistogramView, PANEL_HST, 0x000000, true, false},
        {PANEL_CRCW, analysis::kCircuitView, PANEL_CRC, makeColor(32, 32, 32), false, true},
        {PANEL_BRKSLIP, analysis::kSlipView, PANEL_SLIP, 0x000000, false, false},
        {PANEL_PWR, analysis::kTorqueView, PANEL_PWR1, 0x000000, true, false},
        {PANEL_GPSCFG, analysis::kGpsView, PANEL_SLIP, 0x000000, false, false},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.mode);
        if (v.button == PANEL_GPSCFG) popups.expectPrompt("1", "Enter Plot Mode");
        if (v.button > 0) user.click(panel(), v.button);
        ASSERT_EQ(analysis::viewState.analysisMode, v.mode);
        const std::string pdf = print("view" + std::to_string(v.mode));
        EXPECT_TRUE(popups.allUsed());

        const auto info = pdfInfo(pdf);
        EXPECT_EQ(info.pages, 1);
        EXPECT_GT(info.width, info.height) << "landscape";
        const auto page = pdfPicture(pdf, 150);
        ASSERT_GT(page.width, 0);
        EXPECT_EQ(testsupport::printedColour(page, panel(), PANEL_GRAPH, 0.37, 0.57), kLight) << "the lap graph's plot area";
        EXPECT_GT(page.count(makeColor(255, 0, 0), 60), 0) << "the speed trace in the print palette";
        if (!v.screenGreen) {
            EXPECT_EQ(page.count(makeColor(0, 255, 0), 60), 0) << "nothing in the screen palette";
        }
        const std::string text = pdfText(pdf);
        EXPECT_NE(text.find("Speed="), std::string::npos) << "the readout stays text";
        EXPECT_EQ(text.find("Oval") != std::string::npos, v.map) << text;

        expectScreenColours();
        EXPECT_EQ(graphColour(v.control, GraphAttr::PlotBgColour), v.screenColour);
        if (v.mode == analysis::kCircuitView) {
            EXPECT_EQ(attr(PANEL_CRSPLIT, CtrlAttr::FrameColour), platform::TRANSPARENT) << "its labels stay readable";
        }
    }
}

// Every line, point and text of the page's graphs, and every cursor, against the plot area it stands on,
// as they are while the page is drawn. Filled shapes (bands, frames, map dots) are not lines on paper.
struct Ink {
    std::string what;
    int colour, paper;
};

void collectInk(int panel, int control, const std::string& name, std::vector<Ink>& out) {
    int visible = 0;
    platform::getCtrlAttr(panel, control, CtrlAttr::Visible, visible);
    int shown = 1;
    platform::getPanelAttr(panel, platform::PanelAttr::Visible, shown);
    if (visible != 1 || shown != 1) return;
    int paper = -1;
    platform::getGraphAttr(panel, control, GraphAttr::PlotBgColour, paper);
    const auto& model =
        static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel, control))->model();
    for (const Plot& p : model.plots()) {
        const bool ink = p.kind == PlotKind::XY || p.kind == PlotKind::Line || p.kind == PlotKind::Text ||
                         p.kind == PlotKind::Point;
        if (ink && p.colour != platform::TRANSPARENT)
            out.push_back({name + (p.kind == PlotKind::Text ? " text \"" + p.text + "\"" : " plot " + std::to_string(p.handle)),
                           p.colour, paper});
    }
    for (int cursor = 1; cursor <= model.cursorCount(); ++cursor) {
        int colour = platform::TRANSPARENT;
        platform::getCursorAttr(panel, control, cursor, platform::CursorAttr::Colour, colour);
        if (colour != platform::TRANSPARENT) out.push_back({name + " cursor " + std::to_string(cursor), colour, paper});
    }
}

TEST_F(GraphPrint, EveryLineTextAndCursorReadsOnThePaper) {
    loadCircuit(true);
    // The speed trace in the palette's pale pink.
    channels::channelState.rowColourCode[2] = 15;
    laps::updateLapDisplay(0);
    struct View {
        int button, mode;
        std::vector<std::pair<int, const char*>> graphs;  // the view's own graphs, beside the lap graph
    };
    const View views[] = {
        {0, analysis::kNoView, {}},
        {PANEL_Histo, analysis::kHistogramView, {{PANEL_HST, "histogram"}, {PANEL_GXY, "XY"}}},
        {PANEL_BRKSLIP, analysis::kSlipView, {{PANEL_SLIP, "slip map"}, {PANEL_LEG, "slip legend"}}},
        {PANEL_PWR, analysis::kTorqueView, {{PANEL_PWR1, "torque lap"}, {PANEL_PWR2, "torque laps"}}},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.mode);
        if (v.button > 0) user.click(panel(), v.button);
        ASSERT_EQ(analysis::viewState.analysisMode, v.mode);
        if (v.mode == analysis::kHistogramView) {
            // Speed's spread with its labels, and speed against distance as points.
            auto& s = analysis::viewSettings;
            s.histChannelName = core::run1.chanName[2];
            s.xyXChannelName = core::run1.chanName[0];
            s.xyYChannelName = core::run1.chanName[2];
            analysis::drawHistoXyView();
            ASSERT_FALSE(plotsOf(PANEL_HST, PlotKind::Text).empty());
            ASSERT_FALSE(plotsOf(PANEL_GXY, PlotKind::XY).empty());
        }
        std::vector<Ink> inks;
        platform::testing::observePrints([&](int printed) {
            collectInk(printed, PANEL_GRAPH, "lap graph", inks);
            collectInk(circuit::mapState.cmapPanel, ui::CMAP_GCIRC, "floating map", inks);
            for (const auto& [control, name] : v.graphs) collectInk(printed, control, name, inks);
        });
        const std::string pdf = print("ink" + std::to_string(v.mode));
        platform::testing::observePrints({});
        ASSERT_FALSE(inks.empty());
        bool traces = false;
        for (const Ink& ink : inks) {
            EXPECT_GE(graph::contrastRatio(ink.colour, ink.paper), graph::kPaperContrast)
                << ink.what << std::hex << " colour " << ink.colour << " on " << ink.paper;
            traces = traces || ink.what.rfind("lap graph plot", 0) == 0;
        }
        EXPECT_TRUE(traces) << "the traces were seen";
        // Nothing bright on the page: the screen's yellow stays off the paper.
        const auto page = pdfPicture(pdf, 150);
        EXPECT_EQ(page.count(makeColor(255, 255, 0), 40), 0);
        if (v.mode == analysis::kSlipView) {
            EXPECT_EQ(testsupport::printedColour(page, panel(), PANEL_SLIP, 0.0, 0.0), kLight) << "the map's frame";
        }
        expectScreenColours();
    }
}

TEST_F(GraphPrint, ACompareIsPrintedWithoutReplottingItsTraces) {
    core::compare.compareStage = 2;
    core::compare.overlayActive = 1;
    std::vector<int> before;
    for (const Plot& p : model(PANEL_GRAPH).plots()) before.push_back(p.handle);
    ASSERT_FALSE(before.empty());
    const std::string pdf = print("compare");
    EXPECT_EQ(pdfInfo(pdf).pages, 1);
    std::vector<int> after;
    for (const Plot& p : model(PANEL_GRAPH).plots()) after.push_back(p.handle);
    EXPECT_EQ(after, before) << "the same plots, the overlay kept";
    // The traces keep the colours they were drawn in, only darkened on paper where too pale to read: the
    // screen's bright green stays off the light plot area, and is back on the screen afterwards.
    EXPECT_EQ(pdfPicture(pdf, 150).count(makeColor(0, 255, 0), 60), 0);
    int green = 0;
    for (const Plot& p : model(PANEL_GRAPH).plots()) green += p.colour == makeColor(0, 255, 0);
    EXPECT_GT(green, 0);
    expectScreenColours();
}

TEST_F(GraphPrint, ACancelIsSilentAndAFailedPrintIsReported) {
    const std::string pdf = pdfPath("cancelled");
    popups.cancelPrint();
    user.click(panel(), PANEL_PRINTGRAPH);
    EXPECT_FALSE(fileExists(pdf));
    EXPECT_EQ(popups.shown().size(), 1u) << "the print dialog only";
    expectScreenColours();

    struct Case {
        const char* what;
        bool printer;
        std::string target;
    } cases[] = {
        {"a PDF in a missing folder", false, testsupport::scratchPath("no_such_folder/graph.pdf")},
        {"a printer that is not there", true, "Quorvist Missing Printer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        popups.clear();
        if (c.printer)
            popups.expectPrinter(c.target);
        else
            popups.expectPrint(c.target);
        popups.expectMessage(c.target);
        user.click(panel(), PANEL_PRINTGRAPH);
        EXPECT_TRUE(popups.allUsed());
        EXPECT_NE(popups.lastText().find("failed"), std::string::npos) << popups.lastText();
        expectScreenColours();
    }
}

// A disk that fills up part way through the PDF: the failure is said, and no half file stands under the
// name; an older print of that name stays whole.
TEST_F(GraphPrint, APdfThatCannotBeWrittenWholeIsReportedAndLeavesNoHalfFile) {
    const std::string folder = testsupport::scratchPath("graph_print_full_disk/");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string pdf = folder + "graph.pdf";
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "over an older print" : "a new file");
        if (older) std::ofstream(pdf) << "an older print";
        popups.clear();
        popups.expectPrint(pdf).expectMessage("The print to " + pdf + " failed.");
        {
            const FileSizeLimit fullDisk(16384);
            user.click(panel(), PANEL_PRINTGRAPH);
        }
        EXPECT_TRUE(popups.allUsed());
        EXPECT_EQ(std::filesystem::exists(pdf), older);
        if (older) {
            EXPECT_EQ(readFile(pdf), "an older print");
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), older ? 1 : 0)
            << "no temporary file left";
        expectScreenColours();
    }
    // With room on the disk the same print is written whole.
    popups.clear();
    popups.expectPrint(pdf);
    user.click(panel(), PANEL_PRINTGRAPH);
    EXPECT_EQ(popups.shown().size(), 1u) << "no message";
    EXPECT_EQ(pdfInfo(pdf).pages, 1);
    const std::string written = readFile(pdf);
    EXPECT_EQ(written.rfind("%%EOF"), written.size() - 6) << "the trailer ends the file";
}

// With no circuit the histogram view keeps the floating map out of sight: on paper the graph shows where
// the map would stand instead of an empty box, and the print does not bring the map back.
TEST_F(GraphPrint, AnEmptyFloatingMapIsLeftOffThePage) {
    ASSERT_FALSE(circuit::circuitLoaded());
    user.click(panel(), PANEL_Histo);
    const int map = circuit::mapState.cmapPanel;
    const auto shown = [map] {
        int visible = 0;
        platform::getPanelAttr(map, platform::PanelAttr::Visible, visible);
        return visible == 1;
    };
    ASSERT_FALSE(shown());
    // The map's centre, as a fraction of the lap graph it lies on.
    auto* mapWidget = static_cast<QWidget*>(platform::testing::panelWidget(map));
    auto* graphWidget = static_cast<QWidget*>(platform::testing::controlWidget(panel(), PANEL_GRAPH));
    const QPoint centre =
        graphWidget->mapFrom(graphWidget->window(), mapWidget->mapTo(mapWidget->window(), mapWidget->rect().center()));
    ASSERT_TRUE(graphWidget->rect().contains(centre));
    const auto page = pdfPicture(print("empty_map"), 150);
    EXPECT_EQ(testsupport::printedColour(page, panel(), PANEL_GRAPH, double(centre.x()) / graphWidget->width(),
                                         double(centre.y()) / graphWidget->height()),
              kLight);
    EXPECT_FALSE(shown());
}

TEST_F(GraphPrint, TheFloatingMapPrintsFromTheMapInMemory) {
    for (bool withFile : {true, false}) {
        SCOPED_TRACE(withFile ? "with the run's circuit file" : "with no circuit file");
        loadCircuit(withFile);
        auto& m = circuit::mapState;
        // Edited since it was loaded: a point moved, a second sector marked, the sectors counted.
        m.circuitMap[22][0] = -13.0;
        m.circuitMap[30][2] = 2.0;
        m.sectorCount = 2;
        const auto edited = m.circuitMap;
        print(withFile ? "map_file" : "map_memory");
        EXPECT_EQ(m.circuitLoaded, 1);
        EXPECT_EQ(m.sectorCount, 2);
        EXPECT_TRUE(m.circuitMap == edited) << "the file was not read again";
        // Back in the screen colours: the map's open stretches light grey on black.
        int background = -1;
        platform::getGraphAttr(m.cmapPanel, ui::CMAP_GCIRC, GraphAttr::PlotBgColour, background);
        EXPECT_EQ(background, 0x000000);
        bool screenGrey = false;
        for (const Plot& p :
             static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(m.cmapPanel, ui::CMAP_GCIRC))
                 ->model()
                 .plots())
            screenGrey = screenGrey || p.colour == makeColor(192, 192, 192);
        EXPECT_TRUE(screenGrey);
    }
}

TEST_F(GraphPrint, WithMaxAndMinShownTheReadoutPrintsTheCursorsValues) {
    // The lap's speed rising from 60: the cursor at its first sample, the maximum further on.
    auto& run = core::run1;
    for (int i = run.lapBound[1]; i < run.lapBound[2]; ++i) run.sample(i, 2) = 60 + (i - run.lapBound[1]);
    laps::updateLapDisplay(0);
    user.click(panel(), PANEL_MMA);
    ASSERT_EQ(graph::graphState.mmaState, 1);
    const std::string maximum = speedReadout();
    ASSERT_EQ(maximum.find("60"), std::string::npos) << maximum;
    ASSERT_EQ(readout().front(), "MAX");
    const auto markersShown = [] {
        int shown = 0;
        for (int cursor = 2; cursor <= ui::kGraphCursors; ++cursor)
            shown += cursorColour(PANEL_GRAPH, cursor) != platform::TRANSPARENT;
        return shown;
    };
    ASSERT_GT(markersShown(), 0);
    const std::string text = words(pdfText(print("max_min")));
    EXPECT_EQ(speedReadout(), "Speed= 60 kph");
    EXPECT_NE(text.find("Speed= 60 kph"), std::string::npos) << text;
    EXPECT_EQ(text.find(maximum), std::string::npos) << text;
    // Cursor values under no MAX header, on paper and on the screen, and the markers put away.
    EXPECT_EQ(text.find("MAX"), std::string::npos) << text;
    EXPECT_NE(readout().front(), "MAX");
    EXPECT_EQ(graph::graphState.mmaState, 0);
    EXPECT_EQ(markersShown(), 0);
    // The next click starts again with the maxima.
    user.click(panel(), PANEL_MMA);
    EXPECT_EQ(readout().front(), "MAX");
    EXPECT_EQ(speedReadout(), maximum);
}

TEST_F(GraphPrint, TheSlipViewKeepsTheLongLegendAndADimCursorAfterwards) {
    core::settings.uiFlags = 0;  // Italian
    user.click(panel(), PANEL_BRKSLIP);
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kSlipView);
    const std::vector<std::string> expected = {
        "BLOCCAGGIO IN FRENATA SENZA IMBARDATA", "BLOCCAGGIO IN FRENATA CON IMBARDATA",
        "PATTINAMENTO IN ACCELERAZIONE SENZA IMBARDATA", "PATTINAMENTO IN ACCELERAZIONE CON IMBARDATA"};
    struct Scheme {
        int outdoor, text, background;
    };
    for (const Scheme& c : {Scheme{0, 0xFFFFFF, 0x000000}, Scheme{1, 0x000000, kLight}}) {
        SCOPED_TRACE(c.outdoor);
        core::settings.outdoorColours = c.outdoor;
        const std::string text = words(pdfText(print("slip")));
        // The legend's texts are drawn on paper as text, not as a picture of the screen.
        EXPECT_NE(text.find("BLOCCAGGIO IN FRENATA SENZA"), std::string::npos) << text;
        std::vector<std::string> legend;
        for (const Plot* p : plotsOf(PANEL_LEG, PlotKind::Text)) {
            legend.push_back(p->text);
            EXPECT_EQ(p->colour, c.text);
        }
        EXPECT_EQ(legend, expected);
        EXPECT_EQ(graphColour(PANEL_SLIP, GraphAttr::PlotBgColour), c.background);
        EXPECT_EQ(cursorColour(PANEL_SLIP), makeColor(32, 32, 32)) << "blue only on paper";
    }
    // The media player stays out of the way until the video view lays it out.
    for (auto [which, value] : {std::pair{CtrlAttr::Top, -10}, {CtrlAttr::Left, -10}, {CtrlAttr::Width, 0},
                                {CtrlAttr::Height, 0}})
        EXPECT_EQ(attr(PANEL_WMP, which), value);
}

// After a print the legend keeps its long Italian texts: at both screen sizes each ends inside the
// legend's plot area instead of being cut at its edge.
TEST_F(GraphPrint, TheLongLegendEndsInsideItsGraph) {
    core::settings.uiFlags = 0;  // Italian
    for (const auto& [w, h] : {std::pair{1366, 768}, {1920, 1080}}) {
        SCOPED_TRACE(w);
        openOnScreen(w, h);
        user.click(panel(), PANEL_BRKSLIP);
        ASSERT_EQ(analysis::viewState.analysisMode, analysis::kSlipView);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        print("slip_legend_" + size);
        ASSERT_EQ(plotsOf(PANEL_LEG, PlotKind::Text).size(), 4u);

        auto& legend = graphWidget(PANEL_LEG);
        QImage image(legend.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        legend.paint(painter);
        painter.end();
        const platform::detail::Transform t = legend.transform();
        const QRgb background = image.pixel(t.left + t.width - 1, t.top);
        int rightmost = -1;  // the last column of the area with anything drawn in it
        for (int y = t.top; y < t.top + t.height; ++y)
            for (int x = t.left + t.width / 2; x < t.left + t.width; ++x)
                if (image.pixel(x, y) != background) rightmost = std::max(rightmost, x);
        EXPECT_GT(rightmost, t.left + t.width * 3 / 4) << "the texts are drawn";
        EXPECT_LT(rightmost, t.left + t.width - 1) << "a text runs into the edge";
        testsupport::saveScreenshot(panel(), "analysis_slip_long_legend_" + size);
    }
    platform::testing::setScreenArea(0, 0);
}

// A run opened from the data browser, its circuit's map shown on the floating map over the strip that
// names the run: the page of every view names it.
class PrintedLoadedRun : public browsertest::LoadedRunTest {};

TEST_F(PrintedLoadedRun, EveryViewsPageNamesTheRun) {
    platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
    makeOvalCircuit();
    ASSERT_EQ(circuit::writeCircuitImage("c:\\MORVEX\\QUORVIST\\Circuit\\TRACKA.map"), 0);
    circuit::mapState = {};
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1);
    openBrowser();
    chooseCell(1, 1);
    user.doubleClick(panel(), DATA_DRIVERS);
    ASSERT_TRUE(panelShown(graphPanel()));
    ASSERT_TRUE(circuit::circuitLoaded());
    std::string name;
    platform::getCtrlVal(graphPanel(), PANEL_DATAF, name);
    ASSERT_FALSE(name.empty());
    for (const int button : {0, int(PANEL_Histo), int(PANEL_CRCW), int(PANEL_BRKSLIP), int(PANEL_PWR)}) {
        SCOPED_TRACE(button);
        if (button > 0) user.click(graphPanel(), button);
        const std::string pdf = testsupport::scratchPath("graph_print_named_" + std::to_string(button) + ".pdf");
        std::remove(pdf.c_str());
        popups.expectPrint(pdf);
        user.click(graphPanel(), PANEL_PRINTGRAPH);
        EXPECT_NE(words(pdfText(pdf)).find("Data File: " + name), std::string::npos) << pdfText(pdf);
        testsupport::saveScreenshot(graphPanel(), "analysis_print_named_" + std::to_string(button));
    }
}

}  // namespace
}  // namespace analysistest

namespace analysistest {
namespace {

// A lap whose speed swings about `level` by `depth` km/h twice a lap, the engine turning `ratio` rpm per
// km/h.
struct WaveLap {
    double seconds, level, depth, ratio;
};

// A 10 Hz run of these timed laps between an out and an in lap of 3 s at 80 km/h: laps of other levels,
// depths and gearings draw traces that lie apart on the graph.
testsupport::RunOptions waveRun(const std::vector<WaveLap>& laps) {
    testsupport::RunOptions o;
    o.entrySamples.clear();
    const auto word = [](double rpm, double kmh) {
        return static_cast<std::uint16_t>((std::lround(rpm / 100) << 8) | std::lround(kmh));
    };
    const auto steady = [&] {
        o.entrySamples.push_back(30);
        o.rpmSpeed.insert(o.rpmSpeed.end(), 30, word(60 * 80, 80));
    };
    steady();
    for (const WaveLap& lap : laps) {
        const int n = static_cast<int>(std::lround(lap.seconds * 10));
        o.entrySamples.push_back(n);
        for (int j = 0; j < n; ++j) {
            const double kmh = lap.level + lap.depth * std::sin(4 * M_PI * j / n);
            o.rpmSpeed.push_back(word(lap.ratio * kmh, kmh));
        }
    }
    steady();
    return o;
}

// A compare started with its Compare commands, printed through the print button, and its page read back.
class PrintedCompare : public browsertest::LoadedRunTest {
  protected:
    static int gp() { return graph::graphState.graphPanel; }
    static platform::detail::GraphWidget& lapGraph() {
        return *static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(gp(), PANEL_GRAPH));
    }

    // Run 1 opened from the browser on its best lap; run 2 stored beside it.
    void openRun1(bool distanceBase) {
        run1Name = graph::runFileTitleOf(
            storeRun(2014, "RING", "07-OCT", "DRIVER1", 1, waveRun({{20, 120, 50, 60}, {22, 100, 60, 50}})));
        run2Name = graph::runFileTitleOf(
            storeRun(2014, "RING", "07-OCT", "DRIVER1", 2, waveRun({{21, 140, 40, 45}, {24, 90, 30, 70}})));
        writeRingMap("RING", 600.0, 30, 60);
        openBrowser();
        chooseCell(1, 1);
        user.doubleClick(panel(), DATA_DRIVERS);
        ASSERT_TRUE(panelShown(gp()));
        ASSERT_TRUE(circuit::circuitLoaded());
        if (distanceBase) user.click(gp(), PANEL_TLABELS_2);
        ASSERT_EQ(graph::graphState.xAxisDistance, distanceBase ? 1 : 0);
    }
    // Run 1 compared with its other lap or with run 2.
    void startCompare(bool twoRuns, bool distanceBase) {
        openRun1(distanceBase);
        if (HasFatalFailure()) return;
        if (twoRuns) {
            user.click(gp(), PANEL_COMPFILE);
            chooseCell(1, 2);
            user.doubleClick(panel(), DATA_DRIVERS);
        } else {
            user.click(gp(), PANEL_COMP);
            user.commit(gp(), PANEL_LAPPLUS);
            user.click(gp(), PANEL_COMP);
        }
        ASSERT_EQ(core::compare.compareStage, 2);
        ASSERT_EQ(core::compare.overlayActive, 1);
        ASSERT_EQ(core::compare.twoRunCompare, twoRuns ? 1 : 0);
        ASSERT_GT(laps::sameRun.deltaTracePlot, 0) << "the laps' difference is drawn";
    }
    std::string run1Name, run2Name;

    // A trace of the lap graph as the page shows it: its colour and a few of its points, in pixels of
    // the graph panel, that no floating panel covers.
    struct Trace {
        int colour = 0;
        std::vector<QPoint> points;
    };
    static Trace traceAsShown(int handle) {
        Trace trace;
        auto& graph = lapGraph();
        const Plot* plot = graph.model().findPlot(handle);
        if (plot == nullptr || plot->colour == platform::TRANSPARENT) return trace;
        trace.colour = plot->colour;
        const platform::detail::Transform t = graph.transform();
        auto* window = static_cast<QWidget*>(platform::testing::panelWidget(gp()));
        auto* map = static_cast<QWidget*>(platform::testing::panelWidget(circuit::mapState.cmapPanel));
        const QRect covered =
            map && map->isVisible() ? QRect(map->mapTo(window, QPoint()), map->size()) : QRect();
        for (int k = 0; k < 24; ++k) {
            const int i = (plot->count() - 1) * (2 * k + 1) / 48;
            const QPointF at(t.px(plot->xs()[i]), t.py(plot->ys()[i]));
            if (at.x() < t.left || at.x() >= t.left + t.width || at.y() < t.top || at.y() >= t.top + t.height)
                continue;
            const QPoint inPanel = graph.mapTo(window, at.toPoint());
            if (!covered.contains(inPanel)) trace.points.push_back(inPanel);
        }
        return trace;
    }
    static bool near(int a, int b, int tolerance) {
        for (int shift : {16, 8, 0})
            if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > tolerance) return false;
        return true;
    }
    // The page of the graph panel, and where a point of the panel lies on it.
    struct PanelPage {
        const testsupport::PdfPicture& page;
        testsupport::PageBox box = testsupport::printedBox(page);
        QWidget* window = static_cast<QWidget*>(platform::testing::panelWidget(gp()));
        QPoint at(QPoint inPanel) const {
            const testsupport::PagePoint pt = testsupport::pagePoint(box, gp(), inPanel.x(), inPanel.y());
            return {pt.x, pt.y};
        }
    };
    // The points of `trace` near which the page shows its colour.
    static int pointsShown(const PanelPage& p, const Trace& trace) {
        int shown = 0;
        for (const QPoint& point : trace.points) {
            const QPoint c = p.at(point);
            bool found = false;
            for (int y = c.y() - 4; y <= c.y() + 4 && !found; ++y)
                for (int x = c.x() - 4; x <= c.x() + 4 && !found; ++x)
                    found = x >= 0 && y >= 0 && x < p.page.width && y < p.page.height &&
                            near(p.page.at(x, y), trace.colour, 24);
            shown += found;
        }
        return shown;
    }
    // Pixels near `colour` where the page shows the lap graph.
    static int colourInGraph(const PanelPage& p, int colour) {
        auto& graph = lapGraph();
        const QPoint from = p.at(graph.mapTo(p.window, QPoint())),
                     to = p.at(graph.mapTo(p.window, QPoint(graph.width(), graph.height())));
        int n = 0;
        for (int y = std::max(0, from.y()); y < std::min(p.page.height, to.y()); ++y)
            for (int x = std::max(0, from.x()); x < std::min(p.page.width, to.x()); ++x)
                n += near(p.page.at(x, y), colour, 60);
        return n;
    }
};

// Both laps' traces and their difference on paper: every one dark enough to read on the light plot area,
// the two laps in colours told apart, the difference over the sector bands; the graph a sharp lossless
// picture; the readout and its DiffS or DiffT bar inside the panel's edge; the screen as it was after.
TEST_F(PrintedCompare, BothLapsAndTheirDifferenceReadSharpOnPaperInsideThePanel) {
    struct Case {
        const char* what;
        bool twoRuns, distanceBase;
        int screenWidth, screenHeight;
        const char* differenceRow;
    };
    const Case cases[] = {
        {"laps of one run, time base", false, false, 1366, 768, "DiffS"},
        {"two runs, distance base", true, true, 1366, 768, "DiffT"},
        {"two runs, time base, large screen", true, false, 1920, 1080, "DiffS"},
        {"laps of one run, distance base, large screen", false, true, 1920, 1080, "DiffT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetState();
        resetLapState();
        platform::testing::setScreenArea(c.screenWidth, c.screenHeight);
        startCompare(c.twoRuns, c.distanceBase);
        if (HasFatalFailure()) break;
        auto& g = graph::graphState;
        const auto& compared = c.twoRuns ? laps::twoRun.cmpTracePlot : laps::sameRun.compareTracePlot;
        const auto colours = [](const graph::TraceInts& handles) {
            std::vector<int> out;
            for (int h : handles)
                if (const Plot* p = lapGraph().model().findPlot(h); h > 0 && p) out.push_back(p->colour);
            return out;
        };
        const std::vector<int> run1OnScreen = colours(g.tracePlot), run2OnScreen = colours(compared);
        ASSERT_FALSE(run1OnScreen.empty());
        ASSERT_FALSE(run2OnScreen.empty());

        // What the page is drawn from, as it stands while the print draws it.
        std::vector<Trace> run1, run2;
        Trace difference;
        int paper = -1;
        platform::testing::observePrints([&](int) {
            platform::getGraphAttr(gp(), PANEL_GRAPH, GraphAttr::PlotBgColour, paper);
            for (int h : g.tracePlot) run1.push_back(traceAsShown(h));
            for (int h : compared) run2.push_back(traceAsShown(h));
            difference = traceAsShown(laps::sameRun.deltaTracePlot);
        });
        const std::string pdf = testsupport::scratchPath("graph_print_compare.pdf");
        std::remove(pdf.c_str());
        popups.expectPrint(pdf);
        user.click(gp(), PANEL_PRINTGRAPH);
        platform::testing::observePrints({});
        ASSERT_TRUE(popups.allUsed());

        const auto page = pdfPicture(pdf, 200);
        ASSERT_GT(page.width, 0);
        const PanelPage onPage{page};
        std::erase_if(run1, [](const Trace& t) { return t.points.empty(); });
        std::erase_if(run2, [](const Trace& t) { return t.points.empty(); });
        ASSERT_FALSE(run1.empty());
        ASSERT_FALSE(run2.empty());
        ASSERT_FALSE(difference.points.empty());
        // Each colour on paper reads against the plot area and is found along its traces.
        const auto expectShown = [&](const std::vector<Trace>& traces, const std::string& whose) {
            std::map<int, int> shown;  // points found by colour
            for (const Trace& t : traces) shown[t.colour] += pointsShown(onPage, t);
            for (const auto& [colour, points] : shown) {
                EXPECT_GE(graph::contrastRatio(colour, paper), graph::kPaperContrast)
                    << whose << std::hex << " colour " << colour;
                EXPECT_GE(points, 3) << whose << std::hex << " colour " << colour << " on the page";
            }
        };
        expectShown(run1, "run 1's lap");
        expectShown(run2, c.twoRuns ? "run 2's lap" : "the compared lap");
        expectShown({difference}, "the difference");
        for (const Trace& a : run1)
            for (const Trace& b : run2) {
                const int apart = std::max({std::abs(((a.colour >> 16) & 0xFF) - ((b.colour >> 16) & 0xFF)),
                                            std::abs(((a.colour >> 8) & 0xFF) - ((b.colour >> 8) & 0xFF)),
                                            std::abs((a.colour & 0xFF) - (b.colour & 0xFF))});
                EXPECT_GE(apart, 100) << std::hex << a.colour << " and " << b.colour << " are told apart";
            }
        // The screen's faint green stays off the lap graph's paper.
        EXPECT_EQ(colourInGraph(onPage, makeColor(0, 255, 0)), 0);

        // The graphs as sharp lossless pictures.
        const auto images = testsupport::pdfImages(pdf);
        ASSERT_FALSE(images.empty());
        EXPECT_EQ(
            std::count_if(images.begin(), images.end(), [](const auto& i) { return i.encoding == "jpeg"; }),
            0)
            << "lossy pictures";
        const auto largest = std::max_element(images.begin(), images.end(), [](const auto& a, const auto& b) {
            return a.width * a.height < b.width * b.height;
        });
        EXPECT_GE(largest->width, lapGraph().width() * 2) << "the lap graph";
        EXPECT_GE(largest->xPpi, 200);

        // The panel's edge is the right end of its bottom row, the panel's own background: nothing on the
        // page lies beyond it.
        const testsupport::PageBox& box = onPage.box;
        int edge = -1;
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, box.top + box.height - 1) != 0xFFFFFF) edge = x;
        EXPECT_EQ(box.left + box.width - 1, edge) << "drawn past the panel's right edge";
        EXPECT_NE(words(pdfText(pdf)).find(c.differenceRow), std::string::npos);

        // The screen: the traces in their own colours, the difference white over the bands again.
        EXPECT_EQ(colours(g.tracePlot), run1OnScreen);
        EXPECT_EQ(colours(compared), run2OnScreen);
        const auto& plots = lapGraph().model().plots();
        const auto delta = std::find_if(plots.begin(), plots.end(), [](const Plot& p) {
            return p.handle == laps::sameRun.deltaTracePlot;
        });
        ASSERT_NE(delta, plots.end());
        EXPECT_EQ(delta->colour, 0xFFFFFF);
        EXPECT_TRUE(std::none_of(std::next(delta), plots.end(), [](const Plot& p) {
            return p.kind == PlotKind::Rectangle;
        })) << "a band drawn over the difference";
        testsupport::saveScreenshot(gp(), std::string("analysis_printed_compare_") +
                                              (c.twoRuns ? "two_runs_" : "one_run_") +
                                              std::to_string(c.screenWidth));
    }
    platform::testing::setScreenArea(0, 0);
}

// The heading a page prints above the panel names each run once, run 1 first: a lap alone, two laps of
// one run, and two runs.
TEST_F(PrintedCompare, ThePageHeadingNamesEachRunOnceRunOneFirst) {
    const struct {
        const char* what;
        int runs;  // 1 alone, 2 two laps of run 1, 3 run 1 and run 2
    } cases[] = {{"a lap alone", 1}, {"two laps of one run", 2}, {"two runs", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetState();
        resetLapState();
        if (c.runs == 1)
            openRun1(false);
        else
            startCompare(c.runs == 3, false);
        if (HasFatalFailure()) break;
        ASSERT_FALSE(run1Name.empty());
        ASSERT_NE(run1Name, run2Name);
        const std::string pdf = testsupport::scratchPath("graph_print_heading.pdf");
        std::remove(pdf.c_str());
        popups.expectPrint(pdf);
        user.click(gp(), PANEL_PRINTGRAPH);
        ASSERT_TRUE(popups.allUsed());
        // The page's first line is its heading.
        std::istringstream text(pdfText(pdf));
        std::string heading;
        while (std::getline(text, heading) && words(heading).find_first_not_of(' ') == std::string::npos) {
        }
        heading = words(heading);
        heading.erase(0, heading.find_first_not_of(' '));
        heading.erase(heading.find_last_not_of(' ') + 1);
        EXPECT_EQ(heading, "Data File: " + run1Name + (c.runs == 3 ? " / " + run2Name : ""));
    }
}

}  // namespace
}  // namespace analysistest
