// Zeroing, resetting and calibrating the J-box's sensors by double click, and the exchanges that carry
// them to the J-box.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "jbox_fixture.h"

namespace {

using namespace testsupport;
using devices::jbox;
using namespace ui;

// capture queues a position question but answers it only after the simulated J-box has reported
// volts on input n and one poll has run. The panel therefore captures exactly that reading.
class JboxCalibration : public JboxTest {
  protected:
    // Answers a five-position question after the J-box reported `volts` on input n in a poll.
    void capture(int n, int volts, const std::string& question, int answer = 1) {
        popups.expectConfirm(answer, question).beforeAnswer([this, n, volts] {
            sim->setVolts(n, volts);
            tick();
        });
    }
};

TEST_F(JboxCalibration, ZeroingSendsTheInputAndTheReadingInTheJboxsUnits) {
    struct Case {
        int flip, position, type, raw;
        const char* question;
        Bytes body;  // kind - 1, input index, raw reading
    };
    // Position is the display the user double-clicks. With flip 1 it reads input 5 - position, so
    // position 1 is input 4, as the question says. The body's input index counts from 0.
    const Case cases[] = {
        {0, 3, 4, 55, "CONFIRM ZERO INPUT 3 ?", {0x02, 0x02, 0x37}},   // steering showing -5
        {1, 1, 14, 105, "CONFIRM ZERO INPUT 4 ?", {0x05, 0x03, 105}},  // torque showing 10
        {0, 2, 15, 120, "CONFIRM ZERO INPUT 2 ?", {0x06, 0x01, 120}},  // gyro showing -3
        {0, 1, 1, 0, "CONFIRM ZERO INPUT 1 ?", {0x00, 0x00, 0x00}},    // pedal showing 0
        {0, 4, 0, 7, "CONFIRM ZERO INPUT 4 ?", {0xFF, 0x03, 0x07}},    // no sensor type: kind 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // The simulator goes idle and gets its flip before each connect, so every case starts from
        // a fresh connection.
        sim->goIdle();
        sim->setFlip(c.flip);
        // Every input gets a type-1 sensor except the one under test, which sits at the input its
        // position maps to.
        std::array<Sim::Input, 4> inputs = {sensor(1), sensor(1), sensor(1), sensor(1)};
        inputs[(c.flip ? 5 - c.position : c.position) - 1] = sensor(c.type, 0, c.raw);
        connectWith(104, inputs);
        tick();
        popups.expectConfirm(1, c.question);
        // The double click only records the request. The command goes out on the next tick, so the
        // completion message is queued before that tick.
        user.doubleClick(panel(), serialReadingCtrl(c.position));
        EXPECT_EQ(jbox.zeroRequest, c.position);
        popups.expectMessage("ZEROING INPUT COMPLETED");
        tick();
        Bytes expected = {0xFF, 0xFD, 0xFC, 0xFB, 0xFA, 0x8C};
        expected.insert(expected.end(), c.body.begin(), c.body.end());
        // Exactly one command goes out: the fixed header followed by the case's body.
        EXPECT_EQ(sim->commands(), std::vector<Bytes>{expected});
        EXPECT_EQ(jbox.zeroRequest, 0);
        EXPECT_TRUE(timerOn());
        // Leaving the panel lets the next case connect again.
        user.commit(panel(), SERIAL_EXIT);
    }
}

TEST_F(JboxCalibration, RealDoubleClicksOnTheDisplaysAskTheirQuestions) {
    connectWith(104, {sensor(1, 0, 5), kNone, kNone, kNone});
    tick();
    // Returns the real widget behind a control, so QTest's mouse events pass through Qt as a
    // user's would.
    auto widget = [this](int control) {
        return static_cast<QWidget*>(platform::testing::controlWidget(panel(), control));
    };
    // V displays ask about zeroing and T displays about calibration. Answering 0 sends nothing.
    popups.expectConfirm(0, "CONFIRM ZERO INPUT 1 ?");
    QTest::mouseDClick(widget(SERIAL_V1), Qt::LeftButton);
    popups.expectConfirm(0, "PROCEED WITH SENSOR CALIBRATION ?");
    QTest::mouseDClick(widget(SERIAL_T1), Qt::LeftButton);
    EXPECT_TRUE(popups.allUsed());
    QTest::mouseDClick(widget(SERIAL_V2), Qt::LeftButton);  // dimmed: no sensor there
    // The click on dimmed V2 shows no question, so the count stays at the two shown before.
    EXPECT_EQ(popups.shown().size(), 2u);
}

TEST_F(JboxCalibration, ResetOfTheZeroNamesTheFlippedInput) {
    // With flip 1, display V2 is input 3, which is index 2 of zeroResets.
    sim->setFlip(1);
    connectWith(104, {sensor(1), sensor(1), sensor(1), sensor(1)});
    tick();
    popups.expectConfirm(1, "RESET ZERO ON THIS INPUT ?");
    user.rightDoubleClick(panel(), SERIAL_V2);
    EXPECT_EQ(jbox.zeroRequest, 7);
    popups.expectMessage("ZERO RESET COMPLETED");
    tick();
    // The reset command is the header alone, with no body.
    EXPECT_EQ(sim->commands(), (std::vector<Bytes>{{0xFF, 0xFD, 0xFC, 0xFB, 0xFA, 0x93}}));
    EXPECT_EQ(sim->zeroResets()[2], 1);
    EXPECT_EQ(jbox.zeroRequest, 0);
}

TEST_F(JboxCalibration, TemperatureSensorsAreRefusedAndNoSetsNothing) {
    connectWith(104, {sensor(6), sensor(1), kNone, kNone});
    tick();
    // Each refusal message follows a confirm answered yes.
    popups.expectConfirm(1, "CONFIRM ZERO INPUT 1 ?").expectMessage("THIS SENSOR CANNOT BE ZEROED");
    user.doubleClick(panel(), SERIAL_V1);
    popups.expectConfirm(1, "RESET ZERO ON THIS INPUT ?").expectMessage("RESET NOT REQUIRED FOR THIS SENSOR");
    user.rightDoubleClick(panel(), SERIAL_V1);
    popups.expectConfirm(1, "PROCEED WITH SENSOR CALIBRATION ?")
        .expectMessage("CANNOT CALIBRATE THIS SENSOR");
    user.doubleClick(panel(), SERIAL_T1);
    // Answering 0 for a sensor that accepts these actions also leaves both requests at 0.
    popups.expectConfirm(0, "CONFIRM ZERO INPUT 2 ?");
    user.doubleClick(panel(), SERIAL_V2);
    popups.expectConfirm(0, "PROCEED WITH SENSOR CALIBRATION ?");
    user.doubleClick(panel(), SERIAL_T2);
    EXPECT_EQ(jbox.zeroRequest, 0);
    EXPECT_EQ(jbox.calibrateRequest, 0);
    // Every popup here, questions and refusals alike, has the title MESSAGE. The unanswered zero
    // shows ERROR instead.
    for (const auto& shown : popups.shown()) EXPECT_EQ(shown.title, "MESSAGE");
    tick();
    EXPECT_TRUE(sim->commands().empty());
}

TEST_F(JboxCalibration, APendingZeroKeepsItsOwnKindAndInput) {
    connectWith(104, {sensor(4, 0, 50), sensor(14), kNone, kNone});
    tick();
    popups.expectConfirm(1, "CONFIRM ZERO INPUT 1 ?");
    user.doubleClick(panel(), SERIAL_V1);  // steering, showing -10
    // The J-box falls silent, and meanwhile a calibration of the torque input is asked and ends.
    sim->silencePolls(1);
    tick();
    popups.expectConfirm(1, "PROCEED WITH SENSOR CALIBRATION ?");
    user.doubleClick(panel(), SERIAL_T2);
    popups.expectMessage("ZEROING INPUT COMPLETED");
    tick();
    // The zero sent still carries the steering input's kind 0x02, input 0 and reading 50, all
    // taken before the calibration ran.
    EXPECT_EQ(sim->commands(), (std::vector<Bytes>{{0xFF, 0xFD, 0xFC, 0xFB, 0xFA, 0x8C, 0x02, 0x00, 50}}));
}

TEST_F(JboxCalibration, AnUnansweredZeroIsReportedAndCleared) {
    connectWith(104, {sensor(1, 0, 5), kNone, kNone, kNone});
    tick();
    // The simulator stops confirming zero commands, so the tick ends in an error popup.
    sim->setAnswer(Sim::Answer::Zero, false);
    popups.expectConfirm(1, "CONFIRM ZERO INPUT 1 ?");
    user.doubleClick(panel(), SERIAL_V1);
    popups.expectMessage("ZEROING ERROR");
    tick();
    EXPECT_EQ(popups.shown().back().title, "ERROR");
    EXPECT_EQ(jbox.zeroRequest, 0);
    // After the error the request is cleared and the poll timer runs again.
    EXPECT_TRUE(timerOn());
}

TEST_F(JboxCalibration, FivePositionCaptures) {
    struct Case {
        const char* name;
        int type;
        std::vector<int> volts;
        int errorAt;  // the step that ends with POSITION ERROR, 0 when accepted
        int descending;
    };
    // volts holds the reading at each position. errorAt 2 comes from no movement between the first
    // two readings, and errorAt 3 from a series that turns back. descending is 1 only for a series
    // that falls throughout.
    const Case cases[] = {
        {"pedal without movement", 1, {40, 40}, 2, 0},
        {"falling valve", 3, {200, 160, 120, 80, 30}, 0, 1},
        {"valve turning back", 3, {200, 160, 170}, 3, 0},
        {"rising steering", 4, {20, 60, 100, 140, 180}, 0, 0},
    };
    const char* percent[] = {"SET POSITION TO 0%", "SET POSITION TO 25%", "SET POSITION TO 50%",
                             "SET POSITION TO 75%", "SET POSITION TO 100%"};
    const char* angles[] = {"SET POSITION TO 60 DEGREES LEFT", "SET POSITION TO 30 DEGREES LEFT",
                            "SET POSITION TO 0 deg", "SET POSITION TO 30 DEGREES RIGHT",
                            "SET POSITION TO 60 DEGREES RIGHT"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->goIdle();
        connectWith(104, {kNone, sensor(c.type), kNone, kNone});
        tick();
        popups.expectConfirm(1, "PROCEED WITH SENSOR CALIBRATION ?");
        // One capture is queued per reading. Steering (type 4) asks in angles, and the other types
        // ask in percent.
        for (std::size_t k = 0; k < c.volts.size(); ++k)
            capture(2, c.volts[k], c.type == 4 ? angles[k] : percent[k]);
        // A position error shows during the double click, before any tick, and leaves the request
        // at 0.
        if (c.errorAt) popups.expectMessage("POSITION ERROR");
        user.doubleClick(panel(), SERIAL_T2);
        EXPECT_EQ(jbox.calibrateRequest, c.errorAt ? 0 : 1);
        if (!c.errorAt) {
            popups.expectMessage("CALIBRATION COMPLETED");
            tick();
            // Sensor type 1 goes as kind 0, type 3 as kind 1 and type 4 as kind 2.
            const int kind = c.type == 1 ? 0 : c.type == 3 ? 1 : 2;
            // The header's fourth byte differs from the zero command's. After it come the kind,
            // 0x01, the five readings and the descending flag.
            Bytes expected = {0xFF, 0xFD, 0xFC, 0xF9, 0xFA, 0x78, std::uint8_t(kind), 0x01};
            for (int v : c.volts) expected.push_back(std::uint8_t(v));
            expected.push_back(std::uint8_t(c.descending));
            EXPECT_EQ(sim->commands(), std::vector<Bytes>{expected});
            EXPECT_EQ(jbox.calibrateRequest, 0);
        } else {
            tick();
            EXPECT_TRUE(sim->commands().empty());
        }
        user.commit(panel(), SERIAL_EXIT);
    }
}

TEST_F(JboxCalibration, ACaptureFromAPollWithoutItsVoltageIsAPositionError) {
    connectWith(104, {sensor(1, 40), kNone, kNone, kNone});
    tick();
    popups.expectConfirm(1, "PROCEED WITH SENSOR CALIBRATION ?");
    capture(1, 40, "SET POSITION TO 0%");
    popups.expectConfirm(1, "SET POSITION TO 25%").beforeAnswer([this] {
        // The second capture's poll brings no voltage, so that step fails.
        sim->cutPollReply(1);  // the poll's FF alone
        tick();
    });
    popups.expectMessage("POSITION ERROR");
    user.doubleClick(panel(), SERIAL_T1);
    EXPECT_EQ(jbox.calibrateRequest, 0);
}

TEST_F(JboxCalibration, NoOrNothingToCalibrateSendsNothing) {
    connectWith(104, {sensor(1), sensor(14), sensor(0, 0, 0, 1), kNone});
    tick();
    popups.expectConfirm(1, "PROCEED WITH SENSOR CALIBRATION ?");
    // Answering 0 at the second position abandons the calibration with nothing queued.
    capture(1, 10, "SET POSITION TO 0%");
    capture(1, 20, "SET POSITION TO 25%", 0);
    user.doubleClick(panel(), SERIAL_T1);
    popups.expectConfirm(1, "PROCEED WITH SENSOR CALIBRATION ?");
    user.doubleClick(panel(), SERIAL_T2);  // torque: nothing after the question
    popups.expectConfirm(1, "PROCEED WITH SENSOR CALIBRATION ?")
        .expectMessage("NO SENSOR CONNECTED TO THIS INPUT");
    // The third input is reported as holding no sensor once the question is answered.
    user.doubleClick(panel(), SERIAL_T3);
    EXPECT_EQ(jbox.calibrateRequest, 0);
    tick();
    EXPECT_TRUE(sim->commands().empty());
}

TEST_F(JboxCalibration, DetonationLevels) {
    struct Case {
        const char *high, *low;
        std::vector<const char*> messages;
        int sentHigh, sentLow;  // -1: refused
    };
    // high and low are the texts typed at the two prompts, and sentHigh and sentLow are the bytes
    // the command must carry. A high of 64 shows HIGH LEVEL DISABLED and is sent as 250. An empty,
    // zero, negative or non-numeric high is refused before the low is asked.
    const Case cases[] = {
        {"64", "10", {"HIGH LEVEL DISABLED"}, 250, 30},
        {"63", "3", {}, 208, 13},
        {"20", "70", {}, 63, 62},
        {"5", "10", {"LEVEL ERROR"}, -1, -1},
        {"", nullptr, {"LEVEL ERROR"}, -1, -1},  // no upper level: refused before the lower one is asked
        {"0", nullptr, {"LEVEL ERROR"}, -1, -1},
        {"-5", nullptr, {"LEVEL ERROR"}, -1, -1},
        {"x", nullptr, {"LEVEL ERROR"}, -1, -1},
    };
    // With flip 1, the sensor on input 4 sits behind display T1.
    sim->setFlip(1);
    sim->setDetLevels(63, 30);
    connectWith(105, {kNone, kNone, kNone, sensor(12, 0, 0, 5)});
    tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.high) + "/" + (c.low ? c.low : "-"));
        // Kept so a refused case can be shown to change neither level.
        const int high = jbox.detLevelHigh, low = jbox.detLevelLow;
        popups.expectConfirm(1, "PROCEED WITH NEW SETTING ?");
        popups.expectPrompt(c.high, "ENTER LEVEL HIGH (MAX=63)");
        // Popups are queued in the order they appear. The disabled warning falls between the two
        // prompts, and a refusal comes after the last prompt given.
        if (c.sentHigh >= 250) popups.expectMessage(c.messages[0]);
        if (c.low) popups.expectPrompt(c.low, "ENTER LEVEL LOW (MIN=5)");
        if (c.sentHigh < 0) popups.expectMessage(c.messages[0]);
        user.doubleClick(panel(), SERIAL_T1);
        if (c.sentHigh < 0) {
            EXPECT_EQ(jbox.calibrateRequest, 0);
            EXPECT_EQ(jbox.detLevelHigh, high) << "a refused entry changes no level";
            EXPECT_EQ(jbox.detLevelLow, low);
            continue;
        }
        popups.expectMessage("CALIBRATION COMPLETED");
        tick();
        const auto commands = sim->commands();
        ASSERT_FALSE(commands.empty());
        // Only the last command is compared. clearLog empties the log after each case, so that
        // command belongs to this case.
        EXPECT_EQ(commands.back(), (Bytes{0xFF, 0xFD, 0xFC, 0xF9, 0xFA, 0x78, 0x04, 0x03,
                                          std::uint8_t(c.sentHigh), std::uint8_t(c.sentLow), 0, 0, 0, 0x01}));
        EXPECT_EQ(jbox.detLevelHigh, c.sentHigh);
        sim->clearLog();
    }
}

TEST_F(JboxCalibration, TheDetonationQuestionShowsTheLevelsInForce) {
    sim->setDetLevels(63, 30);
    connectWith(105, {sensor(12, 0, 0, 5), kNone, kNone, kNone});
    tick();
    // The simulator was given 63 and 30, yet the question quotes HIGH=20 LOW=10.
    popups.expectConfirm(0, "CURRENT LEVELS: HIGH=20  LOW=10\nPROCEED WITH NEW SETTING ?");
    user.doubleClick(panel(), SERIAL_T1);
    // Setting jbox.detLevelHigh to 250 by hand makes the question read HIGH=0, so the text comes
    // from jbox's levels.
    jbox.detLevelHigh = 250;
    popups.expectConfirm(1, "CURRENT LEVELS: HIGH=0  LOW=10\n").cancelPrompt("ENTER LEVEL HIGH");
    user.doubleClick(panel(), SERIAL_T1);
    // Cancelling the high prompt leaves no request.
    EXPECT_EQ(jbox.calibrateRequest, 0);
}

TEST_F(JboxCalibration, AnEchoWithoutItsConfirmationIsACalibrationError) {
    connectWith(104, {kNone, sensor(1), kNone, kNone});
    tick();
    // The simulator receives the calibration command but does not confirm it.
    sim->setAnswer(Sim::Answer::Calibration, false);
    popups.expectConfirm(1, "PROCEED WITH SENSOR CALIBRATION ?");
    const int volts[] = {10, 20, 30, 40, 50};
    const char* questions[] = {"0%", "25%", "50%", "75%", "100%"};
    for (int k = 0; k < 5; ++k) capture(2, volts[k], questions[k]);
    user.doubleClick(panel(), SERIAL_T2);
    popups.expectMessage("CALIBRATION ERROR");
    tick();
    EXPECT_EQ(jbox.calibrateRequest, 0);
    EXPECT_TRUE(timerOn());
    // The body still reached the simulator: kind 0 for the pedal, 0x01, the five readings and
    // descending 0.
    EXPECT_EQ(sim->calibrationBody(), (Bytes{0x00, 0x01, 10, 20, 30, 40, 50, 0x00}));
}

}  // namespace
