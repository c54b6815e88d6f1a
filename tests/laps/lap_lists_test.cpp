/*
 * Drives the lap lists of the graph panel through the LapsTest fixture. List entry i stands for
 * lap position i+1; after the laps come one empty entry and then action entries (SPLIT LAPS,
 * MAX-AVG-MIN, and DATA FILE in a two-run compare), so for twelve laps index 12 is empty and index
 * 13 is the first action. Double clicks act according to laps::nav's mark state and
 * core::compare's stage. Right clicks mark up to two laps, which rewrites entries. Message boxes
 * are scripted with popups.expectMessage before the click that raises them.
 */
#include "laps/lap_lists.h"

#include "circuit/map_loading.h"
#include "graph/graph_opening.h"
#include "laps_fixture.h"
#include "support/real_display.h"
#include "support/screenshot.h"
#include "support/title_bars.h"
#include "ui/panels/circuit_map.h"

namespace lapstest {
namespace {

using LapLists = LapsTest;

// The text colour the one-run lap list is expected to use.
constexpr int kOrange = 0xFF6600;

// Run 1's entry text for position p as the run loader writes it.
std::string plain(int p) { return core::lapEntryText(core::run1, p); }

TEST_F(LapLists, DoubleClickActsOnTheEntryByTheCompareState) {
    openRun(12, 4);
    user.click(panel(), PANEL_TEXTMSG_6);
    ASSERT_TRUE(visible(PANEL_LAPLIST));

    // Index 6 is lap 7, labelled "6/12"; picking a lap also hides the list.
    doubleClickEntry(PANEL_LAPLIST, 6);
    EXPECT_EQ(curLap(), 7);
    EXPECT_EQ(text(PANEL_LAP), "6/12");
    EXPECT_EQ(mainTime(), timeOf(core::run1, 7));
    EXPECT_FALSE(visible(PANEL_LAPLIST));
    EXPECT_EQ(laps::nav.lapListShown, 0);

    // The empty entry past the in lap is clamped to the in lap.
    doubleClickEntry(PANEL_LAPLIST, 12);  // the empty entry after the in lap
    EXPECT_EQ(curLap(), 12);
    EXPECT_EQ(text(PANEL_LAP), "In/12");

    doubleClickEntry(PANEL_LAPLIST, 0);
    EXPECT_EQ(text(PANEL_LAP), "Out/12");
}

TEST_F(LapLists, SplitLapsChecksTheSpeedBeforeTheCircuit) {
    // The speed channel is checked first: a lap that never exceeds 15 km/h stops at the speed
    // message, and the current lap stays 4.
    openRun(12, 4, 15);  // a lap never faster than 15 km/h
    popups.expectMessage("'Speed' channel value error");
    doubleClickEntry(PANEL_LAPLIST, 13);
    EXPECT_EQ(popups.shown().back().title, "Info");
    EXPECT_EQ(curLap(), 4);

    openRun(12, 4, 80);
    popups.expectMessage("Circuit");
    doubleClickEntry(PANEL_LAPLIST, 13);

    // With uiFlags at 0, the missing-circuit message comes in the other language.
    core::settings.uiFlags = 0;
    popups.expectMessage("Circuito");
    doubleClickEntry(PANEL_LAPLIST, 13);
    EXPECT_EQ(curLap(), 4);
}

// The box about the missing circuit is as wide as its title needs in either language: a window manager
// leaves out the title of a narrower box. Read from the real box on an X server of a laptop's size.
TEST_F(LapLists, TheMissingCircuitBoxShowsItsWholeTitle) {
    // Without a real X display at this size the test returns and passes.
    if (!testsupport::goOnRealDisplay(1366, 768)) return;
    openRun(12, 4, 80);
    // The script is removed so that a real box is shown and its title bar can be read.
    testsupport::PopupScript::uninstall();
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Italian");
        core::settings.uiFlags = english ? 1 : 0;
        platform::setDialogLanguageEnglish(english);
        testsupport::TitleBarReader boxes;
        doubleClickEntry(PANEL_LAPLIST, 13);
        ASSERT_EQ(boxes.shown().size(), 1u);
        const testsupport::TitleBar& box = boxes.shown().front();
        EXPECT_EQ(box.title, "Info");
        EXPECT_EQ(box.text, english ? "Circuit" : "Circuito");
        EXPECT_GE(box.width, box.needed);
        EXPECT_EQ(curLap(), 4);
    }
}

TEST_F(LapLists, DataFileReopensTheBrowserOnRun1OnlyInADrawnTwoRunCompare) {
    openRun(12, 4);
    openRun2(9, 3);
    // This index is what the DATA FILE entry copies into selection.browserIndex. The map panel is
    // loaded first so the test can see the entry discard it.
    core::compare.run1BrowserIndex = 7;
    circuit::mapState.cmapPanel = platform::loadPanel(panel(), ui::CMAP);
    const int map = circuit::mapState.cmapPanel;
    user.click(panel(), PANEL_TEXTMSG_6);
    EXPECT_EQ(entries(PANEL_LAPLIST).at(15), "DATA FILE");
    popups.expectMessage("No Year Directory Available");  // no run store to show
    doubleClickEntry(PANEL_LAPLIST, 15);
    EXPECT_EQ(core::selection.browserIndex, 7);
    EXPECT_FALSE(platform::panelExists(map));

    // Run 1 picked again: its load gives the graph panel a floating map again.
    core::compare.browserRequester = 1;
    // With browserRequester at 1, opening the graph panel loads run 1 and creates a new floating
    // map.
    graph::openGraphPanel(true);
    EXPECT_TRUE(platform::panelExists(circuit::mapState.cmapPanel));
    core::compare.browserRequester = 0;

    core::selection.browserIndex = 0;
    // Stage 1 is not a drawn two-run compare, so DATA FILE leaves browserIndex at 0.
    core::compare.compareStage = 1;
    doubleClickEntry(PANEL_LAPLIST, 15);
    EXPECT_EQ(core::selection.browserIndex, 0);
}

TEST_F(LapLists, OnePressShowsTheListAgainAfterAGraphClickHidIt) {
    openRun(12, 4);
    user.click(panel(), PANEL_TEXTMSG_6);
    ASSERT_TRUE(visible(PANEL_LAPLIST));
    // A drag of the graph cursor hides the list; the check after it shows that one press of the
    // list button brings it back.
    dragGraphCursor(panel(), 1.0);
    EXPECT_FALSE(visible(PANEL_LAPLIST));
    user.click(panel(), PANEL_TEXTMSG_6);
    EXPECT_TRUE(visible(PANEL_LAPLIST));
}

TEST_F(LapLists, LapEntryInATwoRunCompareLabelsRun1) {
    openRun(12, 4);
    openRun2(9, 3);
    core::compare.twoRunDrawn = 1;
    doubleClickEntry(PANEL_LAPLIST, 2);
    EXPECT_EQ(curLap(), 3);
    EXPECT_EQ(core::compare.browserRequester, 1);
    EXPECT_EQ(text(PANEL_LAP), "2/12");
}

TEST_F(LapLists, RightClicksMarkTwoLapsAndTheButtonClearsThem) {
    openRun(12, 4);
    user.click(panel(), PANEL_TEXTMSG_6);

    rightClickEntry(PANEL_LAPLIST, 2);
    EXPECT_EQ(laps::nav.lapMarkState, 1);
    EXPECT_EQ(laps::nav.markedLap1, 3);
    // A marked entry shows its lap in the " -NN-  " form with the mark number appended.
    EXPECT_EQ(entries(PANEL_LAPLIST)[2], " -02-  " + timeOf(core::run1, 3) + "-1");

    // With one lap marked, a right click on an entry that is not a lap changes nothing.
    rightClickEntry(PANEL_LAPLIST, 13);  // not a lap: nothing marked
    EXPECT_EQ(laps::nav.lapMarkState, 1);

    doubleClickEntry(PANEL_LAPLIST, 6);  // one lap marked: double clicks do nothing
    EXPECT_EQ(curLap(), 4);
    EXPECT_TRUE(visible(PANEL_LAPLIST));

    // The second mark replaces entries 13 and 14 with COMPARELAP and a blank.
    rightClickEntry(PANEL_LAPLIST, 4);
    EXPECT_EQ(laps::nav.lapMarkState, 2);
    EXPECT_EQ(laps::nav.markedLap2, 5);
    std::vector<std::string> list = entries(PANEL_LAPLIST);
    EXPECT_EQ(list[4], " -04-  " + timeOf(core::run1, 5) + "-2");
    EXPECT_EQ(list[13], "COMPARELAP");
    EXPECT_EQ(list[14], " ");
    testsupport::saveScreenshot(panel(), "laps_two_marked");

    // A third mark clears both earlier marks, restores their texts and starts again as mark 1. The
    // out lap marked shows as "-00-".
    rightClickEntry(PANEL_LAPLIST, 0);  // a third mark starts again from the out lap
    EXPECT_EQ(laps::nav.lapMarkState, 1);
    list = entries(PANEL_LAPLIST);
    EXPECT_EQ(list[2], plain(3));
    EXPECT_EQ(list[4], plain(5));
    EXPECT_EQ(list[0], " -00-  " + timeOf(core::run1, 1) + "-1");

    rightClickEntry(PANEL_LAPLIST, 11);
    EXPECT_EQ(laps::nav.lapMarkState, 2);
    // With both laps marked, a right click off the laps clears both marks and gives every entry
    // its plain text back.
    rightClickEntry(PANEL_LAPLIST, 13);  // both marked, not a lap: both cleared
    EXPECT_EQ(laps::nav.lapMarkState, 0);
    list = entries(PANEL_LAPLIST);
    EXPECT_EQ(list[0], plain(1)) << "the out lap gets its own text back";
    EXPECT_EQ(list[11], plain(12)) << "the in lap too";

    rightClickEntry(PANEL_LAPLIST, 3);
    rightClickEntry(PANEL_LAPLIST, 11);
    // The list button also ends marking and puts the action entries back.
    user.click(panel(), PANEL_TEXTMSG_6);  // the list button ends the marking
    EXPECT_EQ(laps::nav.lapMarkState, 0);
    list = entries(PANEL_LAPLIST);
    EXPECT_EQ(list[3], plain(4));
    EXPECT_EQ(list[11], plain(12));
    EXPECT_EQ(list[13], "SPLIT LAPS");
    EXPECT_EQ(list[14], "MAX-AVG-MIN");
}

TEST_F(LapLists, WithBothMarkedOnlyCompareLapActs) {
    openRun(12, 4);
    user.click(panel(), PANEL_TEXTMSG_6);
    rightClickEntry(PANEL_LAPLIST, 2);
    rightClickEntry(PANEL_LAPLIST, 4);
    doubleClickEntry(PANEL_LAPLIST, 7);
    // With two marks, a lap entry only hides the list; only index 13, COMPARELAP, leads on, here
    // to the missing-circuit message.
    EXPECT_EQ(curLap(), 4) << "a lap only hides the list";
    EXPECT_FALSE(visible(PANEL_LAPLIST));
    user.click(panel(), PANEL_TEXTMSG_6);
    rightClickEntry(PANEL_LAPLIST, 2);
    rightClickEntry(PANEL_LAPLIST, 4);
    popups.expectMessage("Circuit");
    doubleClickEntry(PANEL_LAPLIST, 13);
}

TEST_F(LapLists, RightClicksAreIgnoredDuringACompare) {
    openRun(12, 4);
    // In a same-run compare with the overlay active, right clicks mark nothing.
    core::compare.compareStage = 1;
    core::compare.overlayActive = 1;
    rightClickEntry(PANEL_LAPLIST, 2);
    EXPECT_EQ(laps::nav.lapMarkState, 0);
    EXPECT_EQ(entries(PANEL_LAPLIST)[2], plain(3));
}

TEST_F(LapLists, ListButtonsShowOneListAtATimeInItsColour) {
    openRun(12, 4);
    user.click(panel(), PANEL_TEXTMSG_6);
    EXPECT_TRUE(visible(PANEL_LAPLIST));
    // The list opens with the current lap selected: curLap 4 is index 3.
    EXPECT_EQ(current(PANEL_LAPLIST), 3);
    EXPECT_EQ(attr(PANEL_LAPLIST, CtrlAttr::TextColour), kOrange);
    user.click(panel(), PANEL_TEXTMSG_6);
    EXPECT_FALSE(visible(PANEL_LAPLIST));

    // A right click on the button opens the help panel instead of the list.
    user.rightClick(panel(), PANEL_TEXTMSG_6);  // the help picture, the list left alone
    EXPECT_TRUE(platform::panelExists(core::app.helpPanel));
    EXPECT_FALSE(visible(PANEL_LAPLIST));
    platform::discardPanel(core::app.helpPanel);

    openRun2(9, 3);
    core::settings.toneFlag = 1;
    // Run 2's list is filled by hand so that it has entries to show.
    platform::insertListItem(panel(), PANEL_LAPLIST2, -1, "-Out- 0:01:000", 1);
    platform::insertListItem(panel(), PANEL_LAPLIST2, -1, " -01-  0:02:000", 2);
    platform::insertListItem(panel(), PANEL_LAPLIST2, -1, " -02-  0:02:000", 3);
    user.click(panel(), PANEL_TEXTMSG_6);
    EXPECT_EQ(attr(PANEL_LAPLIST, CtrlAttr::TextColour), 0xFF0000);
    user.click(panel(), PANEL_TEXTMSG_7);
    EXPECT_TRUE(visible(PANEL_LAPLIST2));
    EXPECT_FALSE(visible(PANEL_LAPLIST));
    // Run 2 is at lap 3, so its list opens at index 2; showing one list hides the other.
    EXPECT_EQ(current(PANEL_LAPLIST2), 2);
    EXPECT_EQ(attr(PANEL_LAPLIST2, CtrlAttr::TextColour), 0x0066FF);
    testsupport::saveScreenshot(panel(), "laps_run2_list");
    user.click(panel(), PANEL_TEXTMSG_6);
    EXPECT_FALSE(visible(PANEL_LAPLIST2));
    EXPECT_TRUE(visible(PANEL_LAPLIST));
}

TEST_F(LapLists, ListButtonInATwoRunCompareAddsDataFileOnce) {
    openRun(12, 4);
    openRun2(9, 3);
    // Five presses still leave a single DATA FILE entry, 17 entries in all.
    for (int k = 0; k < 5; ++k) user.click(panel(), PANEL_TEXTMSG_6);
    const std::vector<std::string> list = entries(PANEL_LAPLIST);
    ASSERT_EQ(list.size(), 17u);
    EXPECT_EQ(list[13], "SPLIT LAPS");
    EXPECT_EQ(list[14], "MAX-AVG-MIN");
    EXPECT_EQ(list[15], "DATA FILE");
    EXPECT_EQ(list[16], " ");
}

TEST_F(LapLists, Run2ListPicksRun2Laps) {
    openRun(12, 4);
    openRun2(9, 3);
    core::compare.run2BrowserIndex = 5;
    // Fills run 2's list the way the loader builds it for the second run.
    for (const auto& item : core::lapListItems(core::run2, {.secondRun = true}).items)
        platform::insertListItem(panel(), PANEL_LAPLIST2, -1, item.text, item.value);
    struct Case {
        int index;
        int curLap2;
        const char* label;
    };
    // Index 4 is lap 5, labelled "4/9". Index 9, past nine laps, is clamped to the in lap. Run 1's
    // curLap stays 4 throughout.
    for (const Case& c : {Case{4, 5, "4/9"}, Case{9, 9, "In/9"}, Case{0, 1, "Out/9"}}) {
        doubleClickEntry(PANEL_LAPLIST2, c.index);
        EXPECT_EQ(curLap2(), c.curLap2);
        EXPECT_EQ(text(PANEL_LAP_2), c.label);
        EXPECT_EQ(curLap(), 4);
    }
    popups.expectMessage("No Year Directory Available");  // no run store to show
    // With nine laps, index 9 is the empty entry and index 12 is DATA FILE. From run 2's list it
    // copies run2BrowserIndex.
    doubleClickEntry(PANEL_LAPLIST2, 12);  // DATA FILE
    EXPECT_EQ(core::selection.browserIndex, 5);
}

}  // namespace
}  // namespace lapstest
