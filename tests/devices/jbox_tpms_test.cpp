// The tyre-pressure monitor over a J-box that carries the receiver: opening, filling, the unit toggle,
// sensor learning and closing.
#include <gtest/gtest.h>

#include "jbox_fixture.h"
#include "support/screenshot.h"
#include "ui/panels/tpms.h"

namespace {

using namespace testsupport;
using devices::jbox;
using platform::CtrlAttr;
using namespace ui;

class JboxTpms : public JboxTest {
  protected:
    // Starts with no TPMS flag and four wheels with distinct pressures, temperatures and LED
    // states, then connects with 105 and one sensor, so each test begins with a connected J-box.
    void SetUp() override {
        JboxTest::SetUp();
        sim->setTpmsFlag(0);
        sim->setWheel(1, {.pressure = 0x1E, .temperature = 65, .ledOn = 1, .ledShown = 0});
        sim->setWheel(2, {.pressure = 0x5E, .temperature = 0, .ledOn = 1, .ledShown = 1});
        sim->setWheel(3, {.pressure = 0x9E, .temperature = 41, .ledOn = 0, .ledShown = 1});
        sim->setWheel(4, {.pressure = 0xDE, .temperature = 90, .ledOn = 0, .ledShown = 0});
        connectWith(105, {sensor(1), kNone, kNone, kNone});
    }
    // One tick runs the poll before the TPMS button is clicked; the click must open the monitor.
    void openMonitor() {
        tick();
        saveScreenshot(panel(), "jbox_tool_with_tpms");
        user.click(panel(), SERIAL_TPMS);
        ASSERT_EQ(jbox.tpmsMonitorShown, 1);
    }
    int monitor() const { return jbox.tpmsDbPanel; }
    std::string shown(int control) const {
        std::string v;
        platform::getCtrlVal(monitor(), control, v);
        return v;
    }
    int ledAttr(int w, CtrlAttr a) const { return attrOf(monitor(), tpmsLedCtrl(w), a); }
    // -1 stays in place if the read fails.
    int led(int w) const {
        int v = -1;
        platform::getCtrlVal(monitor(), tpmsLedCtrl(w), v);
        return v;
    }
    // A failing attribute read counts as hidden.
    static bool panelShown(int panel) {
        int visible = 0;
        return platform::getPanelAttr(panel, platform::PanelAttr::Visible, visible) >= 0 && visible == 1;
    }
};

TEST_F(JboxTpms, TheMonitorShowsEachWheelAfterTheNextTick) {
    openMonitor();
    EXPECT_FALSE(panelShown(panel())) << "the J-box panel is hidden, its poll goes on";
    EXPECT_TRUE(panelShown(monitor()));
    EXPECT_EQ(shown(TPMS_FL), "FL bar") << "the resource's text until a tick fills it";
    // Imperial, so temperatures read in degF; each wheel's pressure unit comes from its own byte,
    // not from this setting.
    core::settings.uiFlags = 3;
    tick();
    // 0x1E and 0x9E both hold 30 in the low six bits. The top bit switches to bar, so 30 psi gives
    // 2.07 bar, and bit 6 adds a half, so 0x5E shows 30.50. A temperature byte less 40 is degC, so
    // 65 gives 25 degC, 77 degF.
    const char* pressures[] = {"30.00 psi", "30.50 psi", "2.07 bar", "2.10 bar"};
    const char* temperatures[] = {"77 degF", "-40 degF", "33 degF", "122 degF"};
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(shown(tpmsPressureCtrl(w)), pressures[w]);
        EXPECT_EQ(shown(tpmsTemperatureCtrl(w)), temperatures[w]);
    }
    // Wheel 1 is on with ledShown 0, so its value is 1 but the LED is hidden; wheel 2 has ledShown
    // 1.
    EXPECT_EQ(led(0), 1);
    EXPECT_EQ(ledAttr(0, CtrlAttr::Visible), 0) << "on but hidden";
    EXPECT_EQ(ledAttr(1, CtrlAttr::Visible), 1);
    saveScreenshot(monitor(), "tpms_monitor");

    // Closing the monitor shows the J-box panel again.
    user.commit(monitor(), TPMS_EXITTPMS);
    EXPECT_EQ(jbox.tpmsMonitorShown, 0);
    EXPECT_TRUE(panelShown(panel()));
}

TEST_F(JboxTpms, TwoPressesOfBarPsiSendOneToggle) {
    openMonitor();
    // Two commits on the unit button before any tick send only one toggle frame on that tick.
    user.commit(monitor(), TPMS_UNITM);
    user.commit(monitor(), TPMS_UNITM);
    tick();
    EXPECT_EQ(sim->commands(), (std::vector<Bytes>{{0xFF, 0xFD, 0xFC, 0xFB, 0xE8, 0xDF}}));
    // The display changes only on the following tick, when the J-box reports its new unit bit.
    tick();
    EXPECT_EQ(shown(TPMS_FL), "2.07 bar") << "the J-box's unit bit, once it sends it";
    EXPECT_EQ(sim->unitToggles(), 1);
    EXPECT_TRUE(timerOn());
}

TEST_F(JboxTpms, LearningStartsBlinksAndStops) {
    openMonitor();
    // The click only marks the start as pending (state 1) and blanks the wheels; the tick sends
    // it.
    user.click(monitor(), TPMS_LEARN);
    EXPECT_EQ(jbox.tpmsLearnState, 1);
    EXPECT_EQ(shown(TPMS_FR), "--,--");
    EXPECT_EQ(shown(TPMS_TRR), "---");
    EXPECT_EQ(ledAttr(2, CtrlAttr::Visible), 0);
    user.click(monitor(), TPMS_LEARN);
    EXPECT_EQ(jbox.tpmsLearnState, 1) << "a click while the start is pending does nothing";
    user.commit(monitor(), TPMS_UNITM);  // waits until learning has stopped

    tick();
    // The start was answered: state 2.
    EXPECT_EQ(jbox.tpmsLearnState, 2);
    EXPECT_TRUE(sim->learning());
    std::string learnLabel;
    platform::getCtrlAttr(monitor(), TPMS_LEARN, CtrlAttr::LabelText, learnLabel);
    EXPECT_EQ(learnLabel, "LEARNING");
    EXPECT_EQ(shown(TPMS_FL), "30.00 psi") << "the next tick fills the wheels again";
    // Three ticks red, three grey.
    std::vector<int> colours;
    // Six ticks cover one whole blink period.
    for (int i = 0; i < 6; ++i) {
        tick();
        colours.push_back(attrOf(monitor(), TPMS_LEARN, CtrlAttr::ButtonColour));
    }
    EXPECT_EQ(colours, (std::vector<int>{0xFF0000, 0xFF0000, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xFF0000}));

    // Closing and opening the monitor again goes on blinking.
    user.commit(monitor(), TPMS_EXITTPMS);
    tick();
    user.click(panel(), SERIAL_TPMS);
    tick();
    EXPECT_EQ(attrOf(monitor(), TPMS_LEARN, CtrlAttr::ButtonColour), 0xFF0000);

    user.click(monitor(), TPMS_LEARN);
    // State 3: the stop is pending.
    EXPECT_EQ(jbox.tpmsLearnState, 3);
    // The next stop goes unanswered, so state 3 stays and the stop is sent again.
    sim->failLearnStops(1);
    tick();
    EXPECT_EQ(jbox.tpmsLearnState, 3) << "an unanswered stop is sent again";
    tick();
    EXPECT_EQ(jbox.tpmsLearnState, 0);
    EXPECT_FALSE(sim->learning());
    platform::getCtrlAttr(monitor(), TPMS_LEARN, CtrlAttr::LabelText, learnLabel);
    EXPECT_EQ(learnLabel, "LEARN ID");
    std::vector<std::uint8_t> sent;
    for (const Bytes& c : sim->commands()) sent.push_back(c[5]);
    // These are the sixth bytes of each logged command: one first frame, then the same stop twice
    // because of the resend.
    EXPECT_EQ(sent, (std::vector<std::uint8_t>{0xDF, 0xE0, 0xE0}));
    // The unit toggle queued during learning goes out only now.
    tick();
    EXPECT_EQ(sim->unitToggles(), 1) << "the unit toggle once learning ended";
}

TEST_F(JboxTpms, AnUnansweredLearningStartLeavesTheButtonIdle) {
    openMonitor();
    sim->setAnswer(Sim::Answer::LearnStart, false);
    user.click(monitor(), TPMS_LEARN);
    tick();
    // A single unanswered start returns to state 0, with no resend, unlike the stop.
    EXPECT_EQ(jbox.tpmsLearnState, 0);
    std::string learnLabel;
    platform::getCtrlAttr(monitor(), TPMS_LEARN, CtrlAttr::LabelText, learnLabel);
    EXPECT_EQ(learnLabel, "LEARN ID");
    EXPECT_EQ(attrOf(monitor(), TPMS_LEARN, CtrlAttr::ButtonColour), 0xC0C0C0);
    EXPECT_TRUE(popups.shown().empty()) << "the monitor shows no message";
    EXPECT_TRUE(timerOn());
    // The next click asks again.
    sim->setAnswer(Sim::Answer::LearnStart, true);
    user.click(monitor(), TPMS_LEARN);
    tick();
    EXPECT_EQ(jbox.tpmsLearnState, 2);
}

TEST_F(JboxTpms, AJboxWithoutTheBlockClosesTheMonitor) {
    openMonitor();
    // Flag 2 is neither 0 nor 1: the monitor stays open and keeps what it showed.
    sim->setTpmsFlag(2);
    tick();
    EXPECT_EQ(jbox.tpmsMonitorShown, 1) << "another flag keeps the last values";
    sim->setTpmsFlag(1);
    // Flag 1 closes the monitor, brings back the J-box panel and hides its TPMS button.
    tick();
    EXPECT_EQ(jbox.tpmsMonitorShown, 0);
    EXPECT_TRUE(panelShown(panel()));
    EXPECT_EQ(attr(SERIAL_TPMS, CtrlAttr::Visible), 0);
}

TEST_F(JboxTpms, ALostJboxLeavesTheMonitorWithItsLastValues) {
    openMonitor();
    tick();
    // Twenty silent polls, the limit the poll test uses, drop the connection.
    sim->silencePolls(20);
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_EQ(devices::jbox.jboxConnected, 0);
    // The monitor stays open after the link is lost.
    EXPECT_EQ(jbox.tpmsMonitorShown, 1);
    EXPECT_EQ(shown(TPMS_FL), "30.00 psi");
}

}  // namespace
