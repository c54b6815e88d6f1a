/*
 * Tests the user's ways of loading and saving a channel configuration. These are the load of the
 * last recorded configuration when a run is loaded, the load from the configuration panel, the
 * load from the graph (which depends on the comparison state), and the save of the table with its
 * names file. The fixture registers the program, gives run 1 a short lap and displays the graph
 * panel. It then marks the graph state, so seen() reports which effects a call had: clearing
 * marks, resetting flags, redrawing or showing a name. Dialogs are answered by the popup script,
 * whose teardown checks that every expected popup was used.
 */
#include "channels/config_loading.h"

#include <fstream>
#include <ostream>

#include "app/registration.h"
#include "channel_fixture.h"
#include "channels/channel_types.h"
#include "channels/config_files.h"
#include "channels/config_table.h"
#include "channels/settings_unpack.h"
#include "core/compare_state.h"
#include "core/settings.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace channeltest {
namespace {

using namespace channels;

constexpr char kFolder[] = "c:\\MORVEX\\QUORVIST\\Chncfg";
constexpr char kRaceCfg[] = "c:\\MORVEX\\QUORVIST\\Chncfg\\Race1.cfg";
constexpr char kLastList[] = "c:\\MORVEX\\QUORVIST\\Last.lst";

class ConfigLoading : public ChannelTest {
  protected:
    void SetUp() override {
        ChannelTest::SetUp();
        // With the flag at 1 the messages come in the texts most tests expect.
        // FailedSaveIsReportedAndKeepsThePath sets 0 and gets the other language's texts.
        core::settings.uiFlags = 1;
        platform::makeFolders(kFolder);
        platform::testing::resetRuntime();
        app::registerProgram();
        core::compare = {};
        // Run 1 gets a lap, so a redraw can plot it and set lapPlotted.
        makeShortLap();
        graphPanel = graph::loadGraphPanel();
        platform::displayPanel(graphPanel);
        // Marking comes after the panel is shown, since the name field lives on that panel.
        markGraph();
    }
    void TearDown() override {
        platform::testing::resetRuntime();
        // The comparison state and the flag are cleared before the base teardown checks the
        // popups.
        core::compare = {};
        core::settings.uiFlags = 0;
        ChannelTest::TearDown();
    }

    // What the graph panel shows of a configuration load.
    struct Seen {
        bool marksCleared = false;  // row states and band dragging
        bool flagsReset = false;    // the value table's steering and pressure rows looked for again
        bool lapDrawn = false;
        std::string name;  // the configuration name, when shown
        bool operator==(const Seen&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Seen& s) {
            return out << "marks cleared " << s.marksCleared << ", flags reset " << s.flagsReset
                       << ", lap drawn " << s.lapDrawn << ", name \"" << s.name << "\"";
        }
    };
    // A row marked, a band being dragged, the steering row found, no lap drawn and no name shown.
    void markGraph() {
        graph::GraphState& g = graph::graphState;
        // Each value is one a load is expected to change. Row state 3 and drag mode 1 should be
        // cleared, steerFound reset, and lapPlotted set by a redraw.
        g.tableRowState[1] = 3;
        g.stripDragMode = 1;
        g.steerFound = 1;
        g.lapPlotted = 0;
        platform::setCtrlVal(graphPanel, ui::PANEL_CONFIGF, "");
        // The name field is left empty and hidden, so only a name that a load shows counts.
        platform::setCtrlAttr(graphPanel, ui::PANEL_CONFIGF, platform::CtrlAttr::Visible, 0);
    }
    // What changed since markGraph(), which is called again.
    Seen seen() {
        const graph::GraphState& g = graph::graphState;
        Seen s;
        // Both the row state and the drag mode must be zero to count as cleared.
        s.marksCleared = g.tableRowState[1] == 0 && g.stripDragMode == 0;
        s.flagsReset = g.steerFound == 0;
        s.lapDrawn = g.lapPlotted == 1;
        int visible = 0;
        platform::getCtrlAttr(graphPanel, ui::PANEL_CONFIGF, platform::CtrlAttr::Visible, visible);
        // A hidden field reads as an empty name, whatever text it holds.
        if (visible) platform::getCtrlVal(graphPanel, ui::PANEL_CONFIGF, s.name);
        // Marking again makes each call report only what changed since the previous one.
        markGraph();
        return s;
    }
    static void compareAs(const CompareView& v) {
        core::compare.overlayActive = v.overlayActive;
        core::compare.compareStage = v.compareStage;
        core::compare.twoRunCompare = v.twoRunCompare;
        core::compare.browserRequester = v.browserRequester;
    }

    // A configuration whose every entry is `fill`, with the enables of every type on.
    void writeConfig(const std::string& path, int fill, int count = kCfgEntries) {
        std::ofstream out(platform::hostPath(path));
        for (int entry = 0; entry < count; ++entry) {
            // These entries are block 0 of every type in the file layout (0 to 22, 200, 201, 214
            // to 217), so every type's enable is on. A count below the full length writes a short
            // file that the reader refuses.
            const bool enable = entry <= 22 || entry == 200 || entry == 201 || (entry >= 214 && entry <= 217);
            out << (enable ? 1 : fill) << "\n";
        }
    }
    void writeLastList(const std::string& text) {
        std::string image = text;
        // The record is padded with NULs to the fixed 260 bytes.
        image.resize(260, '\0');
        std::ofstream(platform::hostPath(kLastList), std::ios::binary) << image;
    }
    std::string lastListText() {
        std::ifstream in(platform::hostPath(kLastList), std::ios::binary);
        std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return image.substr(0, image.find('\0'));
    }
    void presetRows() {
        // The 9s, Old.cfg and the name "Old" make a prior state that a refused load must leave
        // intact.
        channelState.chnCfgTable.fill(9);
        setConfigPath("c:\\MORVEX\\QUORVIST\\Chncfg\\Old.cfg");
        platform::copyBounded(channelState.chnCfgName.data(), channelState.chnCfgName.size(), "Old");
    }

    int graphPanel = 0;
};

TEST_F(ConfigLoading, FirstUseShowsEveryPresentChannelFullHeightUnfiltered) {
    // Presence entries count sample slots: a channel logged twice as fast shows 2.
    core::run1.chanPresent = {0, 0, 2, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int slot = 0; slot < kRowSlots; ++slot) {
        channelState.rowEnable[slot] = 1;
        channelState.stripBand[slot] = {40, 20};
        channelState.rowScaleMax[slot] = 300;
        channelState.rowFilterOrder[slot] = 4;
    }
    graph::graphState.xAxisDistance = 1;
    setConfigPath("c:\\keep.cfg");

    // No Last.lst exists yet, so this is a first use. The display rows get their enables from the
    // run's presence, a 0 to 100 % band and a scale and filter of 0. The X base and the
    // configuration path are left as they were.
    loadLastChannelConfig();

    const std::array<int, kDisplayRows> expectedShown = {1, 1, 1, 1, 0, 1, 0, 0, 0,
                                                         0, 0, 0, 0, 0, 0, 0, 1, 0};
    for (int row = 1; row <= kDisplayRows; ++row)
        EXPECT_EQ(channelState.rowEnable[rowSlot(row)], expectedShown[row - 1]) << row;
    for (int spare = 1; spare <= kSpareSlots; ++spare) EXPECT_EQ(channelState.rowEnable[spareSlot(spare)], 0);
    for (int slot = 0; slot < kRowSlots; ++slot) {
        // Slots before spareSlot(3) take the defaults. From there on they keep the preset
        // 40/20/300/4.
        const bool kept = slot >= spareSlot(3);  // spare slots 3 to 5 keep their settings
        EXPECT_EQ(channelState.stripBand[slot].maxPct, kept ? 40 : 100) << slot;
        EXPECT_EQ(channelState.stripBand[slot].minPct, kept ? 20 : 0) << slot;
        EXPECT_EQ(channelState.rowScaleMax[slot], kept ? 300 : 0) << slot;
        EXPECT_EQ(channelState.rowFilterOrder[slot], kept ? 4 : 0) << slot;
    }
    // What the configuration panel and Apply take from the table is what the rows hold.
    const auto rows = channelState;
    unpackAllChannelSettings();
    for (int row = 1; row <= kDataRows; ++row)
        EXPECT_EQ(channelState.rowEnable[rowSlot(row)], rows.rowEnable[rowSlot(row)]) << row;
    for (int slot = 0; slot < kRowSlots; ++slot) {
        EXPECT_EQ(channelState.stripBand[slot].maxPct, rows.stripBand[slot].maxPct) << slot;
        EXPECT_EQ(channelState.stripBand[slot].minPct, rows.stripBand[slot].minPct) << slot;
    }
    EXPECT_EQ(channelState.rowScaleMax, rows.rowScaleMax);
    EXPECT_EQ(channelState.rowFilterOrder, rows.rowFilterOrder);
    EXPECT_EQ(channelState.rowColourCode[rowSlot(3)], 3);
    EXPECT_EQ(channelState.rowColourCode[rowSlot(17)], 18);
    EXPECT_EQ(graph::graphState.xAxisDistance, 1);
    EXPECT_EQ(configPath(), "c:\\keep.cfg");
    // A load at run load clears no marks, draws no lap and shows no name.
    EXPECT_EQ(seen(), Seen{});
}

TEST_F(ConfigLoading, UnreadableRecordedConfigGivesDefaultsButKeepsItsPathAndXBase) {
    core::run1.chanPresent[3] = 1;
    for (const std::string content : {"missing", "short"}) {
        // "missing" leaves Race1.cfg absent, and "short" writes 100 entries, which the reader
        // refuses.
        if (content == "short") writeConfig(kRaceCfg, 5, 100);
        writeLastList(std::string(kRaceCfg) + "#1");
        graph::graphState.xAxisDistance = 0;
        channelState.chnCfgTable.fill(9);
        loadLastChannelConfig();
        EXPECT_EQ(configPath(), kRaceCfg) << content;
        // The path and the X base of the record (#1) are still taken, though the file gave no
        // table.
        EXPECT_EQ(graph::graphState.xAxisDistance, 1) << content;
        EXPECT_EQ(channelState.rowEnable[rowSlot(3)], 1) << content;
        // The table holds the defaults shown: unpacked again (as the lap plot does with the enables,
        // and Apply with everything) it gives the same rows, not the 9s of before.
        unpackAllChannelSettings();
        EXPECT_EQ(channelState.rowEnable[rowSlot(3)], 1) << content;
        EXPECT_EQ(channelState.stripBand[rowSlot(3)].maxPct, 100) << content;
        EXPECT_EQ(channelState.stripBand[rowSlot(3)].minPct, 0) << content;
        EXPECT_EQ(channelState.rowScaleMax[rowSlot(3)], 0) << content;
        EXPECT_EQ(channelState.rowFilterOrder[rowSlot(3)], 0) << content;
    }
}

TEST_F(ConfigLoading, RecordedConfigIsAppliedAtRunLoad) {
    writeConfig(kRaceCfg, 30);
    writeLastList(std::string(kRaceCfg) + "#1#0");
    // With "#1#0" the first suffix gives the X base, and the path loses both suffixes.
    loadLastChannelConfig();
    EXPECT_EQ(graph::graphState.xAxisDistance, 1);
    EXPECT_EQ(configPath(), kRaceCfg);
    EXPECT_EQ(channelState.rowEnable[rowSlot(17)], 1);
    EXPECT_EQ(channelState.stripBand[rowSlot(4)].minPct, 30);
    EXPECT_EQ(channelState.rowFilterFreq[rowSlot(kSectorRow)], 30);
    // Row 4 is Valve, which matches type 3, so its colour code is 4.
    EXPECT_EQ(channelState.rowColourCode[rowSlot(4)], 4);
    EXPECT_EQ(std::string(channelState.chnCfgName.data()), "Race1");
    // The name is shown, but a load at run load neither redraws nor clears marks.
    EXPECT_EQ(seen(), (Seen{.name = "Race1"}));
}

TEST_F(ConfigLoading, ConfigPanelLoadAppliesRecordsAndRedraws) {
    writeConfig(kRaceCfg, 25);
    presetRows();
    graph::graphState.xAxisDistance = 1;
    popups.expectFile(kRaceCfg);
    loadConfigFromConfigPanel();

    ASSERT_FALSE(popups.shown().empty());
    EXPECT_EQ(popups.shown()[0].title, "Name of File to Load");
    EXPECT_EQ(popups.shown()[0].startFolder, kFolder);
    // The dialog opens in the Chncfg folder with the *.cfg filter.
    EXPECT_EQ(popups.shown()[0].text, "*.cfg");
    // A panel load sets the mode to 1, while a load from the graph leaves it 0.
    EXPECT_EQ(channelState.chnCfgMode, 1);
    EXPECT_EQ(channelState.chnCfgTable[100], 25);
    EXPECT_EQ(channelState.rowScaleMax[rowSlot(4)], 25);
    EXPECT_EQ(configPath(), kRaceCfg);
    // The record takes the X base in force (1) at the time of the load.
    EXPECT_EQ(lastListText(), std::string(kRaceCfg) + "#1");
    EXPECT_EQ(seen(), (Seen{.marksCleared = true, .flagsReset = true, .lapDrawn = true, .name = "Race1"}));
}

TEST_F(ConfigLoading, NextRunOpensWithTheLoadedConfigurationAndXBase) {
    writeConfig(kRaceCfg, 44);
    graph::graphState.xAxisDistance = 1;
    popups.expectFile(kRaceCfg);
    loadConfigFromConfigPanel();

    resetChannelState();  // as at the next start of the program
    // Only the Last.lst written by the panel load can bring back the path, X base and table after
    // the reset.
    loadLastChannelConfig();
    EXPECT_EQ(graph::graphState.xAxisDistance, 1);
    EXPECT_EQ(configPath(), kRaceCfg);
    EXPECT_EQ(channelState.chnCfgTable[100], 44);
    EXPECT_EQ(channelState.rowScaleMin[rowSlot(3)], 44);
    EXPECT_EQ(std::string(channelState.chnCfgName.data()), "Race1");
}

TEST_F(ConfigLoading, RefusedOrCancelledLoadChangesNothingButStillRedraws) {
    writeConfig("c:\\MORVEX\\QUORVIST\\Chncfg\\short.cfg", 25, 249);
    struct Case {
        const char* what;
        const char* chosen;  // nullptr: cancelled
    };
    for (const Case c :
         {Case{"cancelled", nullptr}, Case{"249 numbers", "c:\\MORVEX\\QUORVIST\\Chncfg\\short.cfg"},
          Case{"typed name of no file", "c:\\MORVEX\\QUORVIST\\Chncfg\\typo.cfg"}}) {
        presetRows();
        markGraph();
        // Clearing the popups makes the shown() indices refer to this case only.
        popups.clear();
        if (c.chosen) {
            popups.expectFile(c.chosen);
            // A chosen file that is refused, being short or absent, brings an ERROR message after
            // the dialog. A cancel brings none.
            popups.expectMessage();
        } else {
            popups.cancelFile();
        }
        loadConfigFromConfigPanel();
        if (c.chosen) {
            ASSERT_EQ(popups.shown().size(), 2u) << c.what;
            EXPECT_EQ(popups.shown()[1].title, "ERROR") << c.what;
            EXPECT_EQ(popups.shown()[1].text, "NOT A CHANNEL CONFIGURATION FILE") << c.what;
        }
        EXPECT_EQ(channelState.chnCfgTable[0], 9) << c.what;
        EXPECT_EQ(configPath(), "c:\\MORVEX\\QUORVIST\\Chncfg\\Old.cfg") << c.what;
        EXPECT_EQ(std::string(channelState.chnCfgName.data()), "Old") << c.what;
        EXPECT_EQ(channelState.chnCfgMode, 0) << c.what;
        EXPECT_FALSE(platform::fileExists(kLastList)) << c.what;
        // Nothing was loaded or recorded, yet the panel load still resets the flags and redraws
        // the lap, with no name shown.
        EXPECT_EQ(seen(), (Seen{.flagsReset = true, .lapDrawn = true, .name = ""})) << c.what;
    }
}

TEST_F(ConfigLoading, GraphLoadWayFollowsTheComparisonState) {
    struct Case {
        CompareView view;
        GraphLoadWay way;
    };
    for (const Case c : {
             // With the overlay off the way is always Single, whatever the other flags hold. With
             // it on, the other flags decide between Single, TwoRun and None.
             Case{{0, 0, 0, 0}, GraphLoadWay::Single},
             Case{{0, 2, 1, 1}, GraphLoadWay::Single},  // no overlay: always the single way
             Case{{1, 0, 0, 0}, GraphLoadWay::Single},  // same-run comparison, no browser request
             Case{{1, 0, 1, 0}, GraphLoadWay::TwoRun},
             Case{{1, 2, 0, 1}, GraphLoadWay::TwoRun},  // second run being chosen
             Case{{1, 1, 0, 1}, GraphLoadWay::None},
         }) {
        EXPECT_EQ(graphLoadWay(c.view), c.way)
            << c.view.overlayActive << c.view.compareStage << c.view.twoRunCompare << c.view.browserRequester;
    }
}

TEST_F(ConfigLoading, GraphLoadEndsASameRunComparisonAndRecords) {
    writeConfig(kRaceCfg, 12);
    compareAs({1, 0, 0, 0});
    popups.expectFile(kRaceCfg);
    loadConfigFromGraph();
    // The mode stays 0, unlike a panel load, and the record takes X base 0.
    EXPECT_EQ(channelState.chnCfgMode, 0);
    EXPECT_EQ(channelState.rowScaleMin[rowSlot(2)], 12);
    EXPECT_EQ(lastListText(), std::string(kRaceCfg) + "#0");
    EXPECT_EQ(seen(), (Seen{.marksCleared = true, .flagsReset = true, .lapDrawn = true, .name = "Race1"}));
}

TEST_F(ConfigLoading, GraphLoadKeepsATwoRunComparison) {
    writeConfig(kRaceCfg, 12);
    compareAs({1, 0, 1, 0});
    popups.expectFile(kRaceCfg);
    loadConfigFromGraph();
    // The compare redraws both runs itself: run 1's lap again as its red reference.
    EXPECT_EQ(seen(), (Seen{.marksCleared = true, .flagsReset = true, .lapDrawn = true, .name = "Race1"}));
    EXPECT_EQ(lastListText(), std::string(kRaceCfg) + "#0");
}

TEST_F(ConfigLoading, GraphLoadCancelledOrRefusedChangesNothing) {
    presetRows();
    popups.cancelFile();
    loadConfigFromGraph();
    // Ten entries make the second load refused, with its message.
    writeConfig(kRaceCfg, 12, 10);
    popups.expectFile(kRaceCfg);
    popups.expectMessage();
    loadConfigFromGraph();
    compareAs({1, 1, 0, 1});  // no way applies: no dialog at all
    loadConfigFromGraph();
    // Unlike the panel load, none of the three graph loads (cancelled, refused, no way) clears,
    // redraws or shows a name.
    EXPECT_EQ(seen(), Seen{});
    EXPECT_EQ(channelState.chnCfgTable[0], 9);
    EXPECT_EQ(configPath(), "c:\\MORVEX\\QUORVIST\\Chncfg\\Old.cfg");
    EXPECT_FALSE(platform::fileExists(kLastList));
}

TEST_F(ConfigLoading, SaveWritesBothFilesAndSaysSo) {
    channelState.chnCfgTable.fill(4);
    initChannelTypeNames();
    buildNamesText();
    popups.expectMessage();
    // The save writes the table and a .nam file beside it and makes the path current. The table
    // read back must equal the one in memory.
    EXPECT_TRUE(saveConfigFiles(kRaceCfg));
    EXPECT_EQ(popups.shown().back().title, "INFO");
    EXPECT_EQ(popups.shown().back().text, "FILE SAVED");
    EXPECT_EQ(configPath(), kRaceCfg);
    EXPECT_TRUE(platform::fileExists("c:\\MORVEX\\QUORVIST\\Chncfg\\Race1.nam"));
    CfgTable read = {};
    ASSERT_TRUE(readChannelConfigFile(kRaceCfg, read));
    EXPECT_EQ(read, channelState.chnCfgTable);
}

TEST_F(ConfigLoading, ASaveThatCannotReplaceEitherFileLeavesBothAsTheyWere) {
    const std::string nam = "c:\\MORVEX\\QUORVIST\\Chncfg\\Race1.nam";
    for (const std::string& refused : {nam, std::string(kRaceCfg)}) {
        SCOPED_TRACE(refused);
        // Refusals are cleared first, so only this case's file refuses writing.
        platform::testing::clearFileRefusals();
        writeConfig(kRaceCfg, 7);
        // Both files already exist with known content, so any replacement would show.
        std::ofstream(platform::hostPath(nam), std::ios::binary) << "OLD NAMES";
        platform::testing::refuseWriting(refused);
        presetRows();
        channelState.chnCfgTable.fill(4);
        initChannelTypeNames();
        buildNamesText();
        popups.expectMessage();

        EXPECT_FALSE(saveConfigFiles(kRaceCfg));

        EXPECT_EQ(popups.shown().back().text, "FILE NOT SAVED");
        CfgTable read = {};
        ASSERT_TRUE(readChannelConfigFile(kRaceCfg, read));
        EXPECT_EQ(read[100], 7) << "the configuration as it was";
        std::ifstream in(platform::hostPath(nam), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "OLD NAMES");
        EXPECT_EQ(platform::listFiles(kFolder, "*.new").size(), 0u) << "no temporary left behind";
        EXPECT_EQ(configPath(), "c:\\MORVEX\\QUORVIST\\Chncfg\\Old.cfg");
    }
    // Cleared again, so later tests can write both files.
    platform::testing::clearFileRefusals();
}

TEST_F(ConfigLoading, FailedSaveIsReportedAndKeepsThePath) {
    presetRows();
    core::settings.uiFlags = 0;
    popups.expectMessage();
    // The folder does not exist, so the save fails. With the flag at 0 the message uses the other
    // language's texts.
    EXPECT_FALSE(saveConfigFiles("c:\\no such folder\\race.cfg"));
    EXPECT_EQ(popups.shown().back().title, "ERRORE");
    EXPECT_EQ(popups.shown().back().text, "FILE NON SALVATO");
    EXPECT_EQ(configPath(), "c:\\MORVEX\\QUORVIST\\Chncfg\\Old.cfg");
}

TEST_F(ConfigLoading, CancelledSaveDialogLeavesThePathAlone) {
    presetRows();
    // The Chncfg folder is removed before the dialog opens.
    platform::deleteFile(kFolder);
    popups.cancelFile();
    std::string chosen = "untouched";
    EXPECT_FALSE(chooseConfigFileToSave(chosen));
    // A cancel returns false and leaves the caller's string as it was.
    EXPECT_EQ(chosen, "untouched");
    EXPECT_EQ(popups.shown().at(0).title, "Name of File to Save");
    // The folder is made again even though the dialog is cancelled.
    EXPECT_TRUE(platform::folderExists(kFolder));
    EXPECT_EQ(configPath(), "c:\\MORVEX\\QUORVIST\\Chncfg\\Old.cfg");
}

}  // namespace
}  // namespace channeltest
