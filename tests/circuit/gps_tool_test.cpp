/*
 * Drives the GPS tool through the fixture's simulated logger: the button connects by reading the
 * unit's version and circuit table, takes the port from the logger's link timer and starts the
 * tool's live timer, and each way out shown hands the port back. It also checks that corrupt, cut
 * or silent replies leave the decoded table as it was, that slot writes report echo faults, and
 * that live records fill the readouts while failed ticks since connecting are counted until the
 * twentieth closes the tool.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "circuit/gps_fixture.h"
#include "support/screenshot.h"

namespace testsupport {
namespace {

using namespace ui;
using platform::CtrlAttr;

class GpsTool : public GpsTest {
  protected:
    // Starts from -1 so a failed read counts as off.
    bool ledOn(int n) const {
        int v = -1;
        platform::getCtrlVal(tool(), gpsSatelliteLed(n), v);
        return v == 1;
    }
};

TEST_F(GpsTool, TheButtonReadsTheUnitsCircuitsAndHoldsThePort) {
    startUnit();
    ASSERT_TRUE(visible(logger(), PANEL_6_GPST)) << "firmware 400 carries a GPS unit";
    ASSERT_TRUE(linkTimerOn());
    openTool();
    // Reading the unit hands the port from the logger's link timer to the tool's live timer.
    EXPECT_FALSE(linkTimerOn());
    EXPECT_TRUE(liveTimerOn());
    EXPECT_EQ(text(tool(), GPSTOOL_VN), "GP0123");
    const char* sectors[] = {"3", "2", "-", "-", "-", "-", "-", "-"};
    // Slot 1 has three valid points and slot 2 two; slot 3, whose only point has an out-of-range
    // latitude, shows "-" like the zeroed slots.
    for (int row = 1; row <= 8; ++row) EXPECT_EQ(cell(tool(), GPSTOOL_CIRCLIST, 2, row), sectors[row - 1]) << row;
    std::string label;
    platform::getCtrlAttr(tool(), GPSTOOL_SEND, CtrlAttr::LabelText, label);
    EXPECT_EQ(label, "DISCONNECT");
    EXPECT_EQ(attr(tool(), GPSTOOL_SEND, CtrlAttr::ButtonColour), 0x00FF00);
    EXPECT_FALSE(visible(tool(), GPSTOOL_CANVAS));
    EXPECT_TRUE(visible(tool(), GPSTOOL_CANVAS_2));
    EXPECT_TRUE(visible(tool(), GPSTOOL_CIRCLIST));
    EXPECT_TRUE(visible(tool(), GPSTOOL_CIRDATABASE));
    EXPECT_TRUE(visible(tool(), GPSTOOL_GOOGLE));
    // gpsPoints starts with the first point's latitude, and gpsHeadings[1] is slot 1's second
    // heading.
    EXPECT_NEAR(devices::gpsUnit.gpsPoints[0], 45.123455, 1e-9);
    EXPECT_EQ(devices::gpsUnit.gpsHeadings[1], 90);
    saveScreenshot(tool(), "gps_tool_connected");
}

TEST_F(GpsTool, AUnitAnsweringTheThirdFrameConnectsByTheButtonButNotBySend) {
    startUnit();
    // The first two 0x96 frames go unanswered; the button keeps trying, so the third frame
    // connects.
    sim->silenceFrames(2);
    openTool();
    EXPECT_EQ(sim->frameCount(0x96), 3);

    // A click while the tool is connected disconnects it and leaves it open.
    pressGps();
    ASSERT_TRUE(toolOpen());
    EXPECT_EQ(circuit::gpsTool.gpsConnected, 0);
    EXPECT_FALSE(liveTimerOn());
    EXPECT_TRUE(linkTimerOn());
    EXPECT_TRUE(visible(tool(), GPSTOOL_CANVAS));

    sim->clearLog();
    sim->silenceFrames(2);
    popups.expectMessage("NO ANSWER FROM GPS");
    // SEND makes a single attempt: one frame, no answer, and the tool closes with the port back on
    // the link timer.
    user.click(tool(), GPSTOOL_SEND);
    EXPECT_EQ(sim->frameCount(0x96), 1);
    EXPECT_FALSE(toolOpen());
    EXPECT_TRUE(linkTimerOn());
}

TEST_F(GpsTool, BadRepliesLeaveTheTableAsItWasAndTheNextReadInStep) {
    startUnit();
    // Bytes ahead of the reply are skipped, so the version still reads.
    sim->garbageBeforeNextReply({0x12, 0xFA, 0x00, 0x34});
    openTool();
    EXPECT_EQ(text(tool(), GPSTOOL_VN), "GP0123");
    const auto before = devices::gpsUnit;

    Bytes other = gpsSampleTable();
    other[0] = 0x2E;  // slot 1 now at 46 degrees
    sim->setGpsTable(other);
    pressGps();  // disconnect, the tool stays
    // The reply stops after 100 bytes; the decoded table must not be half replaced.
    sim->cutNextReply(100);
    popups.expectMessage("NO ANSWER FROM GPS");
    user.click(tool(), GPSTOOL_SEND);
    EXPECT_FALSE(toolOpen());
    EXPECT_EQ(devices::gpsUnit.gpsPoints, before.gpsPoints) << "a cut table is no table";
    EXPECT_EQ(devices::gpsUnit.gpsSlotPointCount, before.gpsSlotPointCount);
    EXPECT_TRUE(linkTimerOn());

    // Only the header and then silence: the attempt fails at once instead of decoding time-outs.
    sim->cutNextReply(2);
    popups.expectMessage("NO ANSWER FROM GPS");
    sim->silenceFrames(3);
    pressGps();
    EXPECT_FALSE(toolOpen());
    EXPECT_EQ(devices::gpsUnit.gpsPoints, before.gpsPoints);

    // The failed reads left nothing queued, so this read gets the whole changed table and slot 1
    // is now at 46 degrees.
    openTool();
    EXPECT_NEAR(devices::gpsUnit.gpsPoints[0], 46.123455, 1e-9);
}

TEST_F(GpsTool, EveryWayOutGivesThePortBack) {
    startUnit();
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"EXIT", [&] { user.click(tool(), GPSTOOL_EXIT); }},
        {"DISCONNECT", [&] { user.click(tool(), GPSTOOL_SEND); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openTool();
        EXPECT_FALSE(linkTimerOn());
        c.leave();
        EXPECT_FALSE(toolOpen());
        EXPECT_TRUE(linkTimerOn());
        EXPECT_EQ(circuit::gpsTool.gpsConnected, 0);
    }
    // Leaving the CONNECT panel takes the tool with it.
    openTool();
    // The CONNECT panel's exit closes the tool too and returns to the main menu.
    user.click(logger(), PANEL_6_EXUBC);
    EXPECT_FALSE(toolOpen());
    EXPECT_TRUE(atMainMenu());
}

TEST_F(GpsTool, TheRightClickShowsTheHelpPicture) {
    startUnit();
    devices::loggerLink.offloadFailCount = 3;
    // A right click only shows the help picture and clears offloadFailCount; the tool does not
    // open.
    user.rightClick(logger(), PANEL_6_GPST);
    EXPECT_EQ(devices::loggerLink.offloadFailCount, 0);
    EXPECT_FALSE(toolOpen());
    EXPECT_TRUE(platform::panelExists(core::app.helpPanel));
    EXPECT_NE(core::app.helpImagePath.find("JBOX-UK.jpg"), std::string::npos) << core::app.helpImagePath;
}

// ---- Slot writes ----

TEST_F(GpsTool, ASlotWrittenIsReadBackAtItsOffset) {
    startUnit();
    openTool();
    // A slot record is 30 bytes, three 10-byte points; the second point sits at bytes 10 to 19.
    std::array<std::uint8_t, 30> record{};
    const auto p = devices::encodeGpsPoint(-33.2501, 12.5, 45);  // FF C4 in the body is data
    std::copy(p.begin(), p.end(), record.begin());
    const auto q = devices::encodeGpsPoint(44.5, 11.25, 359);
    std::copy(q.begin(), q.end(), record.begin() + 10);
    EXPECT_EQ(devices::gpsWriteSlot(8, record), 1);
    const Bytes sent = sim->lastGpsWrite();
    // The frame is the 0xD2 command and then the record as it is, 31 bytes; FF C4 from the first
    // point's body goes out unchanged as bytes 3 and 4.
    ASSERT_EQ(sent.size(), 31u);
    EXPECT_EQ(sent[0], 0xD2);
    EXPECT_EQ(sent[3], 0xFF);
    EXPECT_EQ(sent[4], 0xC4);

    ASSERT_TRUE(devices::readGpsTable(0));
    // Six values and three headings per slot: slot 8 is index 7, so its second point's latitude is
    // at 6*7+2 and its second heading at 3*7+1.
    EXPECT_NEAR(devices::gpsUnit.gpsPoints[6 * 7 + 2], 44.5, 1e-9);
    EXPECT_EQ(devices::gpsUnit.gpsHeadings[3 * 7 + 1], 359);
    EXPECT_EQ(devices::gpsUnit.gpsSlotPointCount[7], 1) << "the southern point reads back as no valid point";
}

TEST_F(GpsTool, SlotWriteResults) {
    startUnit();
    openTool();
    const std::array<std::uint8_t, 30> record{0x2D, 0x07};
    struct Case {
        const char* name;
        std::function<void()> fault;
        int result;
        int stored;
    };
    // Each case first undoes the fault before it, so one fault acts at a time; an echo that
    // differs or stops at 29 bytes returns 2 though the unit stored the write, and no header
    // returns 0 with nothing stored.
    const Case cases[] = {
        {"echo differs", [&] { sim->gpsEchoDiffers(true); }, 2, 1},
        {"echo stops at 29", [&] { sim->gpsEchoDiffers(false), sim->cutEchoFor(0x91, 29); }, 2, 1},
        {"no header", [&] { sim->cutEchoFor(0x91, -1), sim->noGpsWriteHeader(1); }, 0, 0},
        {"whole echo", [] {}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = sim->gpsWrites();
        c.fault();
        EXPECT_EQ(devices::gpsWriteSlot(3, record), c.result);
        // settle lets the simulated unit finish storing before the writes are counted.
        sim->settle();
        EXPECT_EQ(sim->gpsWrites() - before, c.stored);
    }
}

// ---- Live position ----

TEST_F(GpsTool, LiveRecordsFillTheReadouts) {
    startUnit();
    // Imperial changes the speed word to mph but keeps 100, and the altitude stays in metres.
    core::settings.uiFlags = 1 | 2;  // imperial: the unit word changes, the number does not
    sim->scriptGpsLive({gpsLiveRecord(1, 9), gpsLiveRecord(0, 9, 'S')});
    openTool();
    liveTick();
    EXPECT_EQ(text(tool(), GPSTOOL_LAT), "Lat:  45.123455  deg N");
    EXPECT_EQ(text(tool(), GPSTOOL_LONG), "Long:   9.281233  deg E");
    EXPECT_EQ(text(tool(), GPSTOOL_GPSSPEED), "Speed:  100  mph");
    EXPECT_EQ(text(tool(), GPSTOOL_HEAD), "Heading:  270  deg");
    EXPECT_EQ(text(tool(), GPSTOOL_ALT), "Alt:  300  m");
    EXPECT_NEAR(circuit::gpsTool.gpsLiveLat, 45.123455, 1e-9);
    // Nine satellites light LEDs 1 to 5 green; the others stay white.
    const bool lit[] = {true, true, true, true, true, false, false};
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(ledOn(n), lit[n - 1]) << n;
        EXPECT_EQ(attr(tool(), gpsSatelliteLed(n), CtrlAttr::OnColour), lit[n - 1] ? 0x00FF00 : 0xFFFFFF) << n;
    }
    EXPECT_EQ(attr(tool(), GPSTOOL_LAT, CtrlAttr::Dimmed), 0);

    liveTick();  // no fix: the values still shown, then dimmed and every LED white
    EXPECT_EQ(text(tool(), GPSTOOL_LAT), "Lat:  45.123455  deg S");
    EXPECT_EQ(attr(tool(), GPSTOOL_LAT, CtrlAttr::Dimmed), 1);
    EXPECT_EQ(attr(tool(), GPSTOOL_ALT, CtrlAttr::Dimmed), 1);
    for (int n = 1; n <= 7; ++n) EXPECT_FALSE(ledOn(n)) << n;
    saveScreenshot(tool(), "gps_tool_no_fix");
}

TEST_F(GpsTool, TheTwentiethFailedTickSinceConnectingClosesTheTool) {
    startUnit();
    // 19 empty answers with a good record after every fourth one (five in all), then a good record
    // and a last empty one: 26 entries.
    std::vector<Bytes> script;
    for (int i = 0; i < 19; ++i) {
        script.push_back({});  // no answer
        if (i % 4 == 0) script.push_back(gpsLiveRecord(1, 5));
    }
    script.push_back(gpsLiveRecord(1, 5));
    script.push_back({});
    sim->scriptGpsLive(script);
    openTool();
    // Every tick but the last; the good records do not reset noAnswerCount, which counts failures
    // since connecting.
    for (std::size_t i = 0; i + 1 < script.size(); ++i) liveTick();
    EXPECT_TRUE(toolOpen()) << "19 failures, good records between them";
    EXPECT_EQ(devices::loggerLink.noAnswerCount, 19);
    popups.expectMessage("NO ANSWER FROM GPS");
    liveTick();
    EXPECT_FALSE(toolOpen());
    EXPECT_TRUE(linkTimerOn());
    EXPECT_EQ(devices::loggerLink.noAnswerCount, 0);
}

TEST_F(GpsTool, ALateRecordIsNotTakenForTheNextOne) {
    startUnit();
    sim->scriptGpsLive({gpsLiveRecord(1, 3, 'N', 50), gpsLiveRecord(1, 3, 'N', 77)});
    // The first record arrives 0.2 s after the tick has given up on it.
    sim->lateNextGpsLive(0.2);
    openTool();
    liveTick();
    EXPECT_EQ(devices::loggerLink.noAnswerCount, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(350));  // the late record has come meanwhile
    liveTick();
    // The late speed-50 record was dropped, so this tick shows 77 and counts no new failure.
    EXPECT_EQ(text(tool(), GPSTOOL_GPSSPEED), "Speed:   77  kph");
    EXPECT_EQ(devices::loggerLink.noAnswerCount, 1);
}

}  // namespace
}  // namespace testsupport
