// The CHANNEL CONFIG panel opened from the graph panel: the fill in both modes and in imperial units, the
// row layout, the limit of 14 shown rows, NEW and EXIT, and Apply and Save reading the panel back into the
// rows, the table, Last.lst and the .cfg and .nam files.
#include "channels/config_panel.h"

#include <QWidget>
#include <fstream>
#include <iterator>
#include <utility>

#include "app/registration.h"
#include "channel_fixture.h"
#include "channels/channel_types.h"
#include "channels/config_files.h"
#include "channels/config_loading.h"
#include "channels/config_table.h"
#include "circuit/circuit_panel.h"
#include "core/settings.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "laps/laps_registration.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "support/screenshot.h"
#include "ui/panels/channel_config.h"
#include "ui/panels/graph_panel.h"
#include "ui/resource.h"

namespace channeltest {
namespace {

using namespace channels;
using platform::CtrlAttr;
using ui::ConfigColumn;

constexpr char kFolder[] = "c:\\MORVEX\\QUORVIST\\Chncfg";
constexpr char kLastList[] = "c:\\MORVEX\\QUORVIST\\Last.lst";

class ConfigPanel : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        app::registerProgram();
        resetChannelState();
        graph::resetGraphState();
        configPanel = ConfigPanelState{};
        setRowNames(offloadNames());
        core::run1.chanPresent.fill(1);
        core::settings.uiFlags = 1;
        platform::makeFolders(kFolder);
        makeShortLap();
        graphPanel = graph::loadGraphPanel();
        ASSERT_GT(graphPanel, 0);
        platform::displayPanel(graphPanel);
    }
    void TearDown() override {
        AppTest::TearDown();
        core::settings.uiFlags = 0;
    }

    // A table whose rows 1..shownRows (by type order of the offload names) are on.
    void tableShowing(std::initializer_list<int> types) {
        channelState.chnCfgTable.fill(0);
        for (int type : types) channelState.chnCfgTable[cfgIndex(kBlockEnable, type)] = 1;
    }
    void setTable(int block, int type, int value) { channelState.chnCfgTable[cfgIndex(block, type)] = value; }
    int table(int block, int type) const { return channelState.chnCfgTable[cfgIndex(block, type)]; }

    void open() {
        user.click(graphPanel, ui::PANEL_CFG);
        panel = configPanel.chnCfgPanel;
        ASSERT_GT(panel, 0);
    }
    int value(ConfigColumn column, int row) const {
        int v = -99999;
        platform::getCtrlVal(panel, ui::configRowControl(column, row), v);
        return v;
    }
    void enter(ConfigColumn column, int row, int v) {
        user.enterNumber(panel, ui::configRowControl(column, row), v);
    }
    std::string label(int row) const {
        std::string text;
        platform::getCtrlVal(panel, ui::configRowControl(ConfigColumn::Label, row), text);
        return text;
    }
    int attr(int row, CtrlAttr a, ConfigColumn column = ConfigColumn::Shown) const {
        int v = -1;
        platform::getCtrlAttr(panel, ui::configRowControl(column, row), a, v);
        return v;
    }
    std::string lastListText() const {
        std::ifstream in(platform::hostPath(kLastList), std::ios::binary);
        std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return image.substr(0, image.find('\0'));
    }

    // The graph drew the lap again since the last call.
    static bool lapRedrawn() { return std::exchange(graph::graphState.lapPlotted, 0) == 1; }

    int graphPanel = 0;
    int panel = 0;
};

TEST(ImperialDisplay, ConvertsTheRowsThatCarrySpeedOrTemperature) {
    struct Case {
        int row;
        const char* name;
        int stored;
        bool isMin;
        int shown;
    };
    const Case cases[] = {
        {3, "Speed", 300, false, 186}, {3, "Speed", 10, true, 6},      {5, "Ttfr ", 100, false, 212},
        {5, "Ttfr ", 20, true, 68},    {5, "ttfr ", 1, true, 33},      {5, "Ttfr ", 0, true, 0},
        {6, "Ttrl ", -5, true, 0},     {6, "Ttrl ", -5, false, 23},    {9, "Ttfr ", 100, false, 100},
        {5, "Ttfr2", 100, false, 100}, {10, "Ttrr2", 100, false, 212}, {15, "TH20 ", 100, false, 212},
        {16, "Valve", 0, true, 0},     {4, "Valve", 100, false, 100},  {13, "Ax   ", 300, false, 300},
        {5, "Ttfr", 100, false, 100},  // the name is compared with its blanks
        // Scales from a file, beyond any typed value: held at the int's limits, never wrapped.
        {15, "TH20 ", 2000000000, false, INT_MAX}, {15, "TH20 ", -2000000000, false, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaleShown(c.row, c.name, c.stored, c.isMin), c.shown)
            << c.row << " " << c.name << " " << c.stored;

    // Entry converts back and truncates; only a minimum is held at 0.
    const Case back[] = {
        {3, "Speed", 199, false, 124}, {3, "Speed", 299, false, 186}, {5, "Ttfr ", 100, false, 212},
        {5, "Ttfr ", 0, true, 0},      {5, "Ttfr ", -17, false, 0},   {15, "CHT  ", 0, true, 33},
        {5, "Ttfr2", 50, false, 50},   {16, "any  ", 20, true, 68},
    };
    for (const Case& c : back)
        EXPECT_EQ(scaleStored(c.row, c.name, c.shown, c.isMin), c.stored)
            << c.row << " " << c.name << " " << c.shown;
}

TEST_F(ConfigPanel, OpensInPlaceOfTheGraphWithTheConfigurationInForce) {
    // Space and Rpm by position, Speed (type 2) and "Ttfr " (type 9, row 10) by name.
    tableShowing({2, 9});
    channelState.chnCfgTable[0] = 1;
    channelState.chnCfgTable[1] = 1;
    setTable(kBlockScaleMax, 2, 300);
    setTable(kBlockBandMax, 9, 60);
    setTable(kBlockBandMin, 9, 20);
    open();
    int shown = -1;
    platform::getPanelAttr(graphPanel, platform::PanelAttr::Visible, shown);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(channelState.chnCfgMode, 1);
    for (int row = 1; row <= 18; ++row)
        EXPECT_EQ(attr(row, CtrlAttr::Visible), row <= 3 || row == 10 ? 1 : 0) << row;
    EXPECT_EQ(label(1), "Space");
    EXPECT_EQ(label(2), "Rpm  ");
    EXPECT_EQ(label(10), "Ttfr ");
    EXPECT_EQ(value(ConfigColumn::ScaleMax, 3), 300) << "metric units: shown as stored";
    EXPECT_EQ(value(ConfigColumn::BandMax, 10), 60);
    EXPECT_EQ(value(ConfigColumn::BandMin, 10), 20);
    // Shown rows follow each other from 52 down; a hidden row takes the next shown row's top.
    EXPECT_EQ(attr(1, CtrlAttr::Top), 52);
    EXPECT_EQ(attr(2, CtrlAttr::Top, ConfigColumn::FilterFreq), 82);
    EXPECT_EQ(attr(3, CtrlAttr::Top), 112);
    EXPECT_EQ(attr(10, CtrlAttr::Top, ConfigColumn::ScaleMin), 142);
    EXPECT_EQ(attr(4, CtrlAttr::Top), 112);
    // Fields without a caption of their own are named by their row's channel and their column.
    for (const auto& [column, name] : {std::pair{ConfigColumn::Shown, "Rpm shown"},
                                       {ConfigColumn::BandMin, "Rpm Min %"},
                                       {ConfigColumn::ScaleMax, "Rpm Max"},
                                       {ConfigColumn::FilterOrder, "Rpm Filter Order"},
                                       {ConfigColumn::FilterFreq, "Rpm Filter Freq"}})
        EXPECT_EQ(
            static_cast<QWidget*>(platform::testing::controlWidget(panel, ui::configRowControl(column, 2)))
                ->accessibleName()
                .toStdString(),
            name);
    std::string tip;
    platform::getCtrlAttr(panel, ui::PANEL_3_APPLY, CtrlAttr::TooltipText, tip);
    EXPECT_EQ(tip, "Apply Changes without Saving");
}

TEST_F(ConfigPanel, ImperialUnitsShowConvertedAndApplyKeepsWhatWasNotEdited) {
    core::settings.uiFlags = 3;
    tableShowing({2, 8, 14});          // Speed, "Ttrr " on row 9, TH20 on row 15
    setTable(kBlockScaleMax, 2, 300);  // km/h
    setTable(kBlockScaleMin, 2, 10);
    setTable(kBlockScaleMax, 8, 100);  // row 9 converts only the names ending in 2
    setTable(kBlockScaleMin, 8, 0);
    setTable(kBlockScaleMax, 14, 120);  // TH20 on row 15: always converted
    setTable(kBlockScaleMin, 14, -3);
    open();
    EXPECT_EQ(value(ConfigColumn::ScaleMax, 3), 186);
    EXPECT_EQ(value(ConfigColumn::ScaleMin, 3), 6);
    EXPECT_EQ(value(ConfigColumn::ScaleMax, 9), 100);
    EXPECT_EQ(value(ConfigColumn::ScaleMax, 15), 248);
    EXPECT_EQ(value(ConfigColumn::ScaleMin, 15), 0);

    // Opening and applying changes nothing stored; an edited field is converted back.
    enter(ConfigColumn::ScaleMin, 3, 31);
    user.commit(panel, ui::PANEL_3_APPLY);
    EXPECT_EQ(table(kBlockScaleMax, 2), 300);
    EXPECT_EQ(table(kBlockScaleMin, 2), 49);
    EXPECT_EQ(table(kBlockScaleMin, 14), -3);
    EXPECT_EQ(table(kBlockScaleMax, 14), 120);
}

TEST_F(ConfigPanel, AScaleFromAFileBeyondTheFieldIsShownAtItsLimitAndKept) {
    core::settings.uiFlags = 3;
    tableShowing({14});                        // TH20 on row 15, converted to Fahrenheit
    setTable(kBlockScaleMax, 14, 2000000000);  // no one could type it; 1.8 times it is past any int
    open();
    EXPECT_EQ(value(ConfigColumn::ScaleMax, 15), 99999) << "held at the field's range, as a typed value";
    user.commit(panel, ui::PANEL_3_APPLY);
    EXPECT_EQ(table(kBlockScaleMax, 14), 2000000000) << "not edited: stored as read";
}

TEST_F(ConfigPanel, NewTicksEveryRecordedChannelAndTheFifteenthTickIsRefused) {
    tableShowing({2});
    setTable(kBlockBandMax, 4, 0);  // "Ped1 ": a type whose band top is 0 gets the whole graph
    setTable(kBlockBandMax, 3, 40);
    open();
    user.commit(panel, ui::PANEL_3_NEWCFG);
    EXPECT_EQ(channelState.chnCfgMode, 2);
    EXPECT_EQ(configPanel.chnCfgNewUnsaved, 1);
    for (int row = 1; row <= 17; ++row) EXPECT_EQ(value(ConfigColumn::Shown, row), 1) << row;
    EXPECT_EQ(attr(18, CtrlAttr::Visible), 0);
    for (int spare = 1; spare <= kSpareSlots; ++spare) EXPECT_EQ(channelState.rowEnable[spareSlot(spare)], 0);
    EXPECT_EQ(value(ConfigColumn::BandMax, 5), 100);
    EXPECT_EQ(value(ConfigColumn::BandMax, 4), 40);
    EXPECT_EQ(attr(17, CtrlAttr::Top), 22 + 30 * 17);
    testsupport::saveScreenshot(panel, "channel_config_new");

    // From 17 ticked: each click that leaves 15 or more ticked is refused, an untick as well.
    popups.expectMessage("MAX 14 CHANNELS").expectMessage("MAX 14 CHANNELS");
    for (int row : {4, 5, 6}) user.setChecked(panel, ui::configRowControl(ConfigColumn::Shown, row), false);
    popups.verifyAllUsed();
    EXPECT_EQ(channelState.rowEnable[rowSlot(4)] + channelState.rowEnable[rowSlot(5)] +
                  channelState.rowEnable[rowSlot(6)],
              0);
    EXPECT_EQ(attr(4, CtrlAttr::Visible), 1) << "an unticked row stays where it is";
    popups.expectMessage("MAX 14 CHANNELS");
    user.setChecked(panel, ui::configRowControl(ConfigColumn::Shown, 4), true);
    EXPECT_EQ(value(ConfigColumn::Shown, 4), 0);
}

TEST_F(ConfigPanel, ApplyPacksTheTableRecordsLastListAndRedraws) {
    tableShowing({2, 3, 4, kTypeSect});  // Speed, Valve, Ped1, and SECT on rows 17 and 18
    channelState.chnCfgTable[0] = 1;
    setConfigPath("c:\\MORVEX\\QUORVIST\\Chncfg\\Race1.cfg");
    channelState.chnCfgTable[170] = 777;  // an entry without a setting travels unchanged
    graph::graphState.xAxisDistance = 1;
    open();
    EXPECT_EQ(label(1), "Time");
    user.setChecked(panel, ui::configRowControl(ConfigColumn::Shown, 4), false);  // Valve off
    enter(ConfigColumn::BandMin, 5, 10);
    enter(ConfigColumn::FilterOrder, 5, 2);
    enter(ConfigColumn::FilterFreq, 5, 8);
    enter(ConfigColumn::ScaleMax, 18, 55);  // row 18 is never packed: its typing is lost
    user.commit(panel, ui::PANEL_3_APPLY);

    EXPECT_FALSE(platform::panelExists(panel));
    int shown = 0;
    platform::getPanelAttr(graphPanel, platform::PanelAttr::Visible, shown);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(lapRedrawn());
    EXPECT_EQ(table(kBlockEnable, 3), 0);
    EXPECT_EQ(table(kBlockEnable, 4), 1);
    EXPECT_EQ(table(kBlockBandMin, 4), 10);
    EXPECT_EQ(table(kBlockFilterOrder, 4), 2);
    EXPECT_EQ(table(kBlockFilterFreq, 4), 8);
    EXPECT_EQ(channelState.chnCfgTable[170], 777);
    EXPECT_EQ(channelState.rowScaleMax[rowSlot(18)], 0) << "row 18 takes the SECT entry";
    EXPECT_EQ(channelState.rowFilterOrder[rowSlot(5)], 2);
    EXPECT_EQ(lastListText(), "c:\\MORVEX\\QUORVIST\\Chncfg\\Race1.cfg#1");
    EXPECT_EQ(configPath(), "c:\\MORVEX\\QUORVIST\\Chncfg\\Race1.cfg");
}

TEST_F(ConfigPanel, SaveWritesTheConfigurationAndItsNamesThenApplies) {
    tableShowing({2, 3});
    open();
    user.commit(panel, ui::PANEL_3_NEWCFG);
    popups.expectMessage("MAX 14 CHANNELS").expectMessage("MAX 14 CHANNELS");  // rows 6 and 7: still 15+
    for (int row = 6; row <= 17; ++row) {
        if (row == 15) continue;
        user.setChecked(panel, ui::configRowControl(ConfigColumn::Shown, row), false);
    }
    const std::string path = std::string(kFolder) + "\\Race2.cfg";
    popups.expectFile(path, "Name of File to Save").expectMessage("FILE SAVED");
    user.commit(panel, ui::PANEL_3_SAVE2);
    EXPECT_EQ(configPanel.chnCfgNewUnsaved, 0);
    EXPECT_FALSE(platform::panelExists(panel));
    CfgTable written{};
    ASSERT_TRUE(readChannelConfigFile(path, written));
    EXPECT_EQ(written, channelState.chnCfgTable);
    EXPECT_EQ(written[cfgIndex(kBlockEnable, 4)], 1) << "Ped1";
    EXPECT_EQ(written[cfgIndex(kBlockEnable, 14)], 1) << "TH20";
    EXPECT_EQ(written[cfgIndex(kBlockEnable, 5)], 0) << "Ped2 unticked";
    EXPECT_EQ(written[cfgIndex(kBlockEnable, 8)], 0) << "Ttrr unticked";
    std::ifstream nam(platform::hostPath(std::string(kFolder) + "\\Race2.nam"), std::ios::binary);
    const std::string names((std::istreambuf_iterator<char>(nam)), std::istreambuf_iterator<char>());
    EXPECT_EQ(names.size(), 200u);
    EXPECT_EQ(names.substr(0, 17), "Space Rpm   Speed");
    EXPECT_FALSE(platform::fileExists(kLastList)) << "saving leaves Last.lst alone";
    EXPECT_TRUE(lapRedrawn());
}

TEST_F(ConfigPanel, ExitAfterNewBringsTheLastConfigurationBack) {
    tableShowing({2});
    open();
    user.commit(panel, ui::PANEL_3_NEWCFG);
    user.commit(panel, ui::PANEL_3_EXIT3);
    EXPECT_FALSE(platform::panelExists(panel));
    EXPECT_EQ(configPanel.chnCfgNewUnsaved, 0);
    // No Last.lst: the defaults, every present channel shown.
    EXPECT_EQ(channelState.rowEnable[rowSlot(9)], 1);
    int visible = 0;
    platform::getCtrlAttr(graphPanel, ui::PANEL_XY, CtrlAttr::Visible, visible);
    EXPECT_EQ(visible, 1);
    EXPECT_FALSE(lapRedrawn()) << "EXIT draws nothing";
}

TEST_F(ConfigPanel, LoadOfABadFileLeavesPanelAndTableAsTheyWere) {
    tableShowing({2, 3});
    open();
    const auto before = channelState.chnCfgTable;
    const std::string bad = std::string(kFolder) + "\\Bad.cfg";
    std::ofstream(platform::hostPath(bad)) << "1\n2\nthree\n";
    popups.expectFile(bad, "Name of File to Load").expectMessage("NOT A CHANNEL CONFIGURATION FILE");
    user.commit(panel, ui::PANEL_3_LOAD2);
    EXPECT_EQ(channelState.chnCfgTable, before);
    EXPECT_EQ(value(ConfigColumn::Shown, 4), 1);
    EXPECT_EQ(attr(5, CtrlAttr::Visible), 0);
    EXPECT_FALSE(platform::fileExists(kLastList));

    // A good one refills the panel in mode 1 and is recorded.
    const std::string good = std::string(kFolder) + "\\Good.cfg";
    tableShowing({2, 4});
    ASSERT_TRUE(writeChannelConfigFile(good));
    channelState.chnCfgTable = before;
    popups.expectFile(good);
    user.commit(panel, ui::PANEL_3_LOAD2);
    EXPECT_EQ(value(ConfigColumn::Shown, 4), 0);
    EXPECT_EQ(attr(5, CtrlAttr::Visible), 1);
    EXPECT_EQ(lastListText(), good + "#0");
}

}  // namespace
}  // namespace channeltest

namespace channeltest {
namespace {

TEST_F(ConfigPanel, ApplyThatCannotRecordTheConfigurationSaysSo) {
    tableShowing({2});
    platform::makeFolders(kLastList);  // a folder where Last.lst should be
    open();
    popups.expectMessage("CONFIGURATION NOT RECORDED");
    user.commit(panel, ui::PANEL_3_APPLY);
    EXPECT_TRUE(lapRedrawn()) << "applied all the same";
}

}  // namespace
}  // namespace channeltest
