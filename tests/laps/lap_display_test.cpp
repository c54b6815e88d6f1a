/*
 * Checks the graph panel's lap display through the LapsTest fixture: the lap label (out lap,
 * numbered laps, in lap, each over a lap count), the current lap and its three-part time, and, in
 * a compare, the second time on the compare colour. Each test sets run, graph and compare state
 * directly, then calls laps::updateLapDisplay or laps::formatLapTime, or commits a control as a
 * user would, and reads the controls back. The last two tests look at the real Qt widgets: the
 * fonts of the padded lists and tables, and the geometry of the time labels at three screen sizes.
 */
#include "laps/lap_display.h"

#include <QLabel>
#include <QTableWidget>

#include "laps_fixture.h"
#include "platform/testing.h"
#include "support/screenshot.h"

namespace lapstest {
namespace {

using LapDisplay = LapsTest;

TEST_F(LapDisplay, OneRunShowsTheLabelAndTheTimeAndReplots) {
    // Twelve laps; the lap lists tests below expect curLap to still be 4 after openRun(12, 4) with
    // nothing else done.
    openRun(12, 4);
    struct Case {
        int curLap;
        const char* label;
        int shown;
    };
    // The label names position p as p-1, so position 2 reads "1/12", position 1 is "Out" and
    // position 12 is "In". Lap 15 lies past the count, so it is shown as lap 12.
    for (const Case& c : {Case{1, "Out/12", 1}, Case{2, "1/12", 2}, Case{11, "10/12", 11},
                          Case{12, "In/12", 12}, Case{15, "In/12", 12}}) {
        graph::graphState.curLap = c.curLap;
        laps::updateLapDisplay(0);
        EXPECT_EQ(text(PANEL_LAP), c.label);
        EXPECT_EQ(curLap(), c.shown);
        // The time is the clamped lap's, so the case with curLap 15 expects lap 12's time.
        EXPECT_EQ(mainTime(), timeOf(core::run1, c.shown));
        EXPECT_EQ(laps::nav.lapCountText, "12");
        // With one run the time has no background colour and the compare time stays hidden.
        EXPECT_EQ(attr(PANEL_LAPTIME1, CtrlAttr::TextBgColour), platform::TRANSPARENT);
        EXPECT_TRUE(visible(PANEL_LAP));
        EXPECT_FALSE(visible(PANEL_LAPTIME1C));
    }
}

TEST_F(LapDisplay, FormatLapTimeTakesTheOutLapForNoLap) {
    openRun(12, 4);
    graph::graphState.curLap = 0;
    // Lap 0 is taken as lap 1; the three time texts joined give that lap's whole time.
    laps::formatLapTime();
    EXPECT_EQ(curLap(), 1);
    EXPECT_EQ(laps::nav.lapTimeText[0] + laps::nav.lapTimeText[1] + laps::nav.lapTimeText[2],
              timeOf(core::run1, 1));
}

TEST_F(LapDisplay, SameRunCompareShowsTheChosenLapOnTheCompareColour) {
    struct Case {
        int toneFlag;
        int outdoor;
        int colour;
    };
    // With toneFlag set, the colour is the same whatever outdoorColours is; without it,
    // outdoorColours chooses between two colours.
    for (const Case& c :
         {Case{0, 0, 0x00FF00}, Case{0, 1, 0x008000}, Case{1, 1, 0x0066FF}, Case{1, 0, 0x0066FF}}) {
        openRun(12, 4);
        core::settings.toneFlag = c.toneFlag;
        core::settings.outdoorColours = c.outdoor;
        const std::string shownTime = mainTime();
        core::compare.overlayActive = 1;
        core::compare.compareStage = 1;
        // Cleared so that the check below proves the commit writes the count again.
        laps::nav.lapCountText = "";
        // The run opens at lap 4, labelled "3/12"; the plus button moves the compared lap to 5,
        // labelled "4/12", and leaves the reference lap alone.
        user.commit(panel(), PANEL_LAPPLUS);
        EXPECT_EQ(text(PANEL_LAP), "4/12");
        EXPECT_EQ(compareTime(), timeOf(core::run1, 5)) << "minutes, seconds, milliseconds left to right";
        EXPECT_EQ(mainTime(), shownTime) << "the reference's time stays";
        for (int control : {PANEL_LAPTIME1C, PANEL_LAPTIME2C, PANEL_LAPTIME3C}) {
            EXPECT_TRUE(visible(control));
            EXPECT_EQ(attr(control, CtrlAttr::TextBgColour), c.colour);
        }
        EXPECT_FALSE(visible(PANEL_PRINTGRAPH)) << "no replot";
        EXPECT_EQ(laps::nav.lapCountText, "12") << "what the Compare button composes its label with";
        EXPECT_EQ(core::compare.compareStage, 1);
        resetState();
        // Each case reopens the run after resetState, with uiFlags set back to 1.
        core::settings.uiFlags = 1;
    }
}

TEST_F(LapDisplay, TwoRunCompareCountsRun2UntilBothAreDrawn) {
    openRun(12, 4);
    // Run 2 has nine laps and opens at lap 3, whose label is "2/9".
    openRun2(9, 3, 1);
    core::compare.browserRequester = 0;
    laps::updateLapDisplay(0);
    EXPECT_EQ(text(PANEL_LAP), "2/9");
    EXPECT_EQ(compareTime(), timeOf(core::run2, 3));
    EXPECT_EQ(laps::nav.lapCountText, "9");

    // Once both runs are drawn, run 2's lap is counted over run 1's twelve laps instead of its own
    // nine.
    core::compare.twoRunDrawn = 1;
    laps::updateLapDisplay(0);
    EXPECT_EQ(laps::nav.lapLabelText, "2/12") << "run 2's lap over run 1's count";
    EXPECT_EQ(text(PANEL_LAP), "2/12");

    // At stage 2 the text is still built from curLap2 (5 gives "4/12"), but it is not written into
    // PANEL_LAP, so the text set by hand stays.
    core::compare.compareStage = 2;
    setText(PANEL_LAP, "3/12");
    graph::graphState.curLap2 = 5;
    laps::updateLapDisplay(0);
    EXPECT_EQ(laps::nav.lapLabelText, "4/12");
    EXPECT_EQ(text(PANEL_LAP), "3/12") << "from stage 2 run 2's label stays off the lap label";
}

// The three texts of a lap time, as drawn: one line with no gap between the parts and none cut short.
std::string timeAsDrawn(int panel, const std::array<int, 3>& parts) {
    std::string line;
    const QLabel* before = nullptr;
    for (int part : parts) {
        // controlWidget gives an untyped pointer; these three controls are used as QLabels.
        const auto* label = static_cast<const QLabel*>(platform::testing::controlWidget(panel, part));
        const QRect r = label->geometry();
        // A label narrower than its text's advance would clip the last digits.
        EXPECT_GE(r.width(), label->fontMetrics().horizontalAdvance(label->text())) << "cut short";
        if (before) {
            EXPECT_EQ(r.top(), before->geometry().top());
            // QRect::right() is left + width - 1, so right() + 1 is the first pixel after the
            // previous label. A tolerance of 1 allows for rounding.
            EXPECT_NEAR(r.left(), before->geometry().right() + 1, 1) << "a gap or an overlap";
        }
        line += label->text().toStdString();
        before = label;
    }
    return line;
}

// Texts padded into columns line up only when every character is as wide as the next.
TEST_F(LapDisplay, PaddedColumnsAreInAFixedWidthFont) {
    openRun(12, 4);
    auto fixed = [](const QFont& font) {
        const QFontMetrics fm(font);
        // In a proportional font four '1's are narrower than four 'W's; equal advances mark a
        // fixed-width font.
        return fm.horizontalAdvance(QStringLiteral("1111")) == fm.horizontalAdvance(QStringLiteral("WWWW"));
    };
    for (int list : {PANEL_LAPLIST, PANEL_LAPLIST2})
        EXPECT_TRUE(fixed(static_cast<QWidget*>(platform::testing::controlWidget(panel(), list))->font()))
            << list;
    for (int table : {PANEL_TLABELS, PANEL_TLABELS_2}) {
        const auto* cells = static_cast<QTableWidget*>(platform::testing::controlWidget(panel(), table));
        // item(0, 0) is only read once the table is known to have a row.
        ASSERT_GT(cells->rowCount(), 0) << table;
        EXPECT_TRUE(fixed(cells->item(0, 0)->font())) << table;
    }
}

TEST_F(LapDisplay, LapTimesReadAsOneLineOnEveryScreen) {
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
        platform::testing::setScreenArea(screen.width(), screen.height());
        openRun(12, 4);
        openRun2(9, 3, 1);
        core::compare.browserRequester = 0;
        laps::updateLapDisplay(0);
        // Run 1's time is read from left to right as LAPTIME3, LAPTIME1, LAPTIME2, so LAPTIME3
        // holds the leftmost part.
        EXPECT_EQ(timeAsDrawn(panel(), {PANEL_LAPTIME3, PANEL_LAPTIME1, PANEL_LAPTIME2}),
                  timeOf(core::run1, 4));
        EXPECT_EQ(timeAsDrawn(panel(), {PANEL_LAPTIME1C, PANEL_LAPTIME2C, PANEL_LAPTIME3C}),
                  timeOf(core::run2, 3));
        testsupport::saveScreenshot(
            panel(), "graph_lap_" + std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        resetState();
        core::settings.uiFlags = 1;
    }
    // The screen area is set back to 0 x 0 so that later tests do not keep the last size.
    platform::testing::setScreenArea(0, 0);
}

}  // namespace
}  // namespace lapstest
