// The link timer through the simulator: live accelerometers, the silent-logger count, the order in which
// one tick serves the user's requests, the setup write and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "devices/logger_fixture.h"
#include "support/real_display.h"
#include "support/title_bars.h"

namespace {

using namespace ui;
using platform::CtrlAttr;
using testsupport::Bytes;
using testsupport::LoggerParams;

class LoggerLink : public testsupport::LoggerTest {
  protected:
    // Connected, with the log cleared so that a test sees only its own exchanges.
    int connected(LoggerParams params = today()) {
        startLogger(std::move(params));
        const int p = connect();
        sim->clearLog();
        return p;
    }
    static int colour(int panel, int control) { return attr(panel, control, CtrlAttr::TextBgColour); }
    std::array<int, devices::kLoggerRequests>& requests() { return devices::loggerLink.loggerRequest; }
};

TEST_F(LoggerLink, TheLiveReplyShowsBothAxes) {
    const struct {
        int firmware;
        int bytes[4];
        double ax, ay;
    } cases[] = {
        {207, {100, 120, 147, 120}, 1.294, 0.0},
        {320, {100, 120, 147, 120}, 60.818, 0.0},
        {207, {130, 100, 100, 147}, -30 * 12.94 / 470, 1.294},
    };
    const int p = connected();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        core::logger.deviceFirmware = c.firmware;
        sim->setLive(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]);
        tick();
        EXPECT_NEAR(number(p, PANEL_6_AX), c.ax, 1e-9);
        EXPECT_NEAR(number(p, PANEL_6_AY), c.ay, 1e-9);
    }
    const std::vector<Bytes> frames = sim->frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), (Bytes{0xFF, 0xFD, 0xFC, 0xFB, 0xFA, 0x7C}));
}

TEST_F(LoggerLink, AStrayByteNoLongerShiftsTheReadings) {
    const int p = connected();
    sim->setLive(100, 120, 147, 120);
    sim->inject({0x33});
    tick();
    EXPECT_NEAR(number(p, PANEL_6_AX), 1.294, 1e-9);
    EXPECT_NEAR(number(p, PANEL_6_AY), 0.0, 1e-9);
    // The request itself is unchanged on the wire.
    EXPECT_EQ(sim->fromPc(), (Bytes{0xFF, 0xFD, 0xFC, 0xFB, 0xFA, 0x7C}));
}

TEST_F(LoggerLink, TwentySilentTicksDropTheLinkWithoutAMessage) {
    const int p = connected();
    // Silent ticks wait out the time-out the last exchange left; a short one keeps the test quick.
    platform::SetComTime(testsupport::kLoggerCom, 0.01);
    requests()[devices::kResetRequest] = 1;
    sim->silenceFrames(19);
    for (int i = 0; i < 19; ++i) tick();
    EXPECT_EQ(devices::loggerLink.noAnswerCount, 19);
    EXPECT_EQ(requests()[devices::kResetRequest], 1);  // pending through silent ticks
    sim->cutNextReply(2);                              // a cut live reply is one more silent tick
    tick();
    EXPECT_EQ(devices::loggerLink.noAnswerCount, 20 % 20);
    ASSERT_TRUE(atMainMenu());
    EXPECT_FALSE(platform::panelExists(p));
    EXPECT_FALSE(platform::comIsOpen(testsupport::kLoggerCom));
    EXPECT_EQ(requests()[devices::kResetRequest], 0);  // nothing carried to the next logger
    EXPECT_TRUE(popups.noneShown());
}

TEST_F(LoggerLink, AnAnswerAfterNineteenSilentTicksKeepsTheLink) {
    const int p = connected();
    platform::SetComTime(testsupport::kLoggerCom, 0.01);
    sim->silenceFrames(19);
    for (int i = 0; i < 19; ++i) tick();
    // The answering tick gets a time-out a busy machine cannot miss.
    platform::SetComTime(testsupport::kLoggerCom, 1.0);
    tick();
    EXPECT_EQ(devices::loggerLink.noAnswerCount, 0);
    EXPECT_TRUE(platform::panelExists(p));
    platform::SetComTime(testsupport::kLoggerCom, 0.01);
    sim->silenceFrames(1);
    tick();
    EXPECT_EQ(devices::loggerLink.noAnswerCount, 1);
}

TEST_F(LoggerLink, OneTickServesAResetThenBothZeroes) {
    const int p = connected();
    user.click(p, PANEL_6_RESET);
    popups.expectConfirm(1, "CONFIRM ZERO AX ?").expectConfirm(1, "CONFIRM ZERO AY ?");
    user.doubleClick(p, PANEL_6_AX);
    user.doubleClick(p, PANEL_6_AY);
    popups.expectMessage("RESET COMPLETED")
        .expectMessage("ACCEL X ZERO COMPLETED")
        .expectMessage("ACCEL Y ZERO COMPLETED");
    tick();
    EXPECT_EQ(sim->frameCodes(), (std::vector<int>{0x7C, 0x80, 0x76, 0x82, 0x84}));
    EXPECT_EQ(requests(), (std::array<int, 7>{}));
    EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));
    EXPECT_EQ(number(p, PANEL_6_TOTRUN), 0);
    const LoggerParams held = sim->params();
    EXPECT_EQ(held.axZero, held.axNow);

    // A refused confirmation asks nothing.
    popups.expectConfirm(0, "CONFIRM ZERO AX ?");
    user.doubleClick(p, PANEL_6_AX);
    EXPECT_EQ(requests()[devices::kZeroAxRequest], 0);
}

TEST_F(LoggerLink, AFailedRequestEndsTheTickAndTheOthersWait) {
    const int p = connected();
    requests()[devices::kResetRequest] = 1;
    requests()[devices::kZeroAxRequest] = 1;
    sim->noiseFor(0x80, 40);  // the reset's whole budget, without its header
    popups.expectMessage("RESET ERROR");
    tick();
    EXPECT_EQ(sim->frameCodes(), (std::vector<int>{0x7C, 0x80}));
    EXPECT_EQ(requests()[devices::kResetRequest], 0);
    EXPECT_EQ(requests()[devices::kZeroAxRequest], 1);
    EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));

    sim->noiseFor(0x82, 60);
    popups.expectMessage("ACCEL X ZERO ERROR");
    tick();
    EXPECT_EQ(requests()[devices::kZeroAxRequest], 0);
    EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));
}

TEST_F(LoggerLink, SetupAndOffloadPendingTogetherTakeTwoTicks) {
    const int p = connected();
    user.typeText(p, PANEL_6_DRIVER, "Anna");
    user.click(p, PANEL_6_UPDATEUBOX);
    user.click(p, PANEL_6_OFFLOADUBOX);
    EXPECT_EQ(attr(p, PANEL_6_OFFLOADUBOX, CtrlAttr::Dimmed), 1);
    tick();
    EXPECT_EQ(sim->frameCodes(), (std::vector<int>{0x7C, 0x78}));
    EXPECT_EQ(requests()[devices::kSetupRequest], 0);
    EXPECT_EQ(requests()[devices::kOffloadRequest], 1);
}

TEST_F(LoggerLink, TypedNamesKeepOnlyLettersAndDigits) {
    const int p = connected();
    popups.expectMessage("Character not allowed");
    user.typeText(p, PANEL_6_DRIVER, "Jo#hn");
    EXPECT_EQ(text(p, PANEL_6_DRIVER), "John");
    EXPECT_EQ(colour(p, PANEL_6_DRIVER), 0xFF0000);
    EXPECT_TRUE(visible(p, PANEL_6_UPDATEUBOX));
    EXPECT_EQ(colour(p, PANEL_6_CIRCUIT), devices::kFieldColour);

    user.selectRingIndex(p, PANEL_6_SAMPLING, 1);
    EXPECT_EQ(colour(p, PANEL_6_SAMPLING), 0xFF0000);
}

TEST_F(LoggerLink, TheSetupWriteSendsTheFirstWordsAndChecksTheEcho) {
    const struct {
        const char* name;
        const char* driver;  // as the panel holds it
        int firmware;
        int ring;
        bool upper, otherCircuit;
        const char* sentDriver;
        int sentSampling;
        int exchanges;
        bool circuitRed;
    } cases[] = {
        {"a name with a blank", "Mario Rossi", 207, 0, false, false, "Mario", 0, 1, false},
        {"an upper-case echo matches", "Anna", 207, 1, true, false, "Anna", 1, 1, false},
        {"GPS firmware samples High", "Anna", 150, 0, false, false, "Anna", 1, 1, false},
        {"an echo that never matches", "Anna", 207, 0, false, true, "Anna", 0, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoggerParams params = today();
        params.firmware = c.firmware;
        sim.reset();
        const int p = connected(params);
        sim->echoUpperCase(c.upper);
        sim->echoOtherCircuit(c.otherCircuit);
        platform::setCtrlVal(p, PANEL_6_DRIVER, c.driver);
        user.typeText(p, PANEL_6_CIRCUIT, "Monza");  // edited: red until the logger confirms it
        platform::setCtrlIndex(p, PANEL_6_SAMPLING, c.ring);
        user.click(p, PANEL_6_UPDATEUBOX);
        tick();
        EXPECT_EQ(sim->frameCount(0x78), c.exchanges);
        Bytes expected(23, 0);
        std::copy_n(c.sentDriver, std::strlen(c.sentDriver), expected.begin());
        std::copy_n("Monza", 5, expected.begin() + 11);
        expected[22] = static_cast<std::uint8_t>(c.sentSampling);
        EXPECT_EQ(sim->lastSetupRecord(), expected);
        EXPECT_EQ(text(p, PANEL_6_DRIVER), c.sentDriver);
        EXPECT_EQ(text(p, PANEL_6_CIRCUIT), "Monza");
        int ring = -1;
        platform::getCtrlIndex(p, PANEL_6_SAMPLING, ring);
        EXPECT_EQ(ring, c.sentSampling);
        EXPECT_EQ(colour(p, PANEL_6_DRIVER), devices::kFieldColour);
        EXPECT_EQ(colour(p, PANEL_6_CIRCUIT), c.circuitRed ? 0xFF0000 : devices::kFieldColour);
        EXPECT_FALSE(visible(p, PANEL_6_UPDATEUBOX));
        EXPECT_EQ(core::logger.loggerDriver, c.sentDriver);
        EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));
        user.click(p, PANEL_6_EXUBC);
    }
}

TEST_F(LoggerLink, ASetupTheLoggerNeverTookKeepsTheNamesItHolds) {
    const int p = connected();
    user.typeText(p, PANEL_6_DRIVER, "Anna");
    user.typeText(p, PANEL_6_CIRCUIT, "Mugello");
    user.click(p, PANEL_6_UPDATEUBOX);
    sim->noiseFor(0x78, 30);
    popups.expectMessage("SETUP ERROR");
    tick();
    EXPECT_EQ(core::logger.loggerDriver, "JOHN");
    EXPECT_EQ(core::logger.loggerCircuit, "MONZA");
    EXPECT_EQ(devices::loggerLink.loggerSampling, 0);
    // The user's entries stay for another try.
    EXPECT_EQ(text(p, PANEL_6_DRIVER), "Anna");
    EXPECT_EQ(text(p, PANEL_6_CIRCUIT), "Mugello");
    EXPECT_TRUE(visible(p, PANEL_6_UPDATEUBOX));
    EXPECT_EQ(requests()[devices::kSetupRequest], 0);
    EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));
}

TEST_F(LoggerLink, RequestsLeftPendingDieWithTheConnection) {
    int p = connected();
    user.click(p, PANEL_6_RESET);
    user.click(p, PANEL_6_OFFLOADUBOX);
    user.click(p, PANEL_6_EXUBC);
    EXPECT_EQ(requests(), (std::array<int, 7>{}));
    ASSERT_TRUE(atMainMenu());

    p = connect();
    sim->clearLog();
    tick();
    EXPECT_EQ(sim->frameCodes(), std::vector<int>{0x7C});
    EXPECT_EQ(attr(p, PANEL_6_OFFLOADUBOX, CtrlAttr::Dimmed), 0);
}

TEST_F(LoggerLink, ARefreshCutShortKeepsTheCountsAndReportsTheReset) {
    const int p = connected();
    user.click(p, PANEL_6_RESET);
    sim->cutFor(0x76, 2 + 23);  // names and sampling, then the counts never come
    popups.expectMessage("NO REFRESH PARAMS").expectMessage("RESET ERROR");
    tick();
    EXPECT_EQ(sim->frameCount(0x76), 4);
    EXPECT_EQ(core::logger.totalRuns, 5);
    EXPECT_EQ(core::logger.runsToOffload, 2);
    EXPECT_EQ(number(p, PANEL_6_TOTRUN), 5);
    EXPECT_EQ(core::logger.loggerDriver, "JOHN");
    EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));
}

// The names a setup write sent stand once the logger has taken the record, even when a later
// exchange of the same request finds no header.
TEST_F(LoggerLink, ASetupErrorAfterAWrittenRecordKeepsTheNamesSent) {
    const int p = connected();
    user.typeText(p, PANEL_6_DRIVER, "Anna");
    user.click(p, PANEL_6_UPDATEUBOX);
    // The first echo comes back short, so the record is sent again; that repeat finds no header.
    sim->cutEchoFor(0x78, 5);
    sim->noiseFor(0x78, 30, 1);
    popups.expectMessage("SETUP ERROR");
    tick();
    EXPECT_EQ(sim->frameCount(0x78), 2);
    EXPECT_EQ(sim->params().driver, "Anna");
    EXPECT_EQ(core::logger.loggerDriver, "Anna");
    EXPECT_EQ(core::logger.loggerCircuit, "MONZA");
    EXPECT_EQ(text(p, PANEL_6_DRIVER), "Anna");
    EXPECT_EQ(requests()[devices::kSetupRequest], 0);
}

// Requests that the logger does not answer: each ends with its message, the request cleared and the
// timer on, and the logger's values as they were.
TEST_F(LoggerLink, UnansweredRequestsReportThemselves) {
    const struct {
        const char* what;
        int code;   // the frame answered with noise
        int noise;  // as many bytes as the header search reads
        int request;
        std::vector<const char*> messages;
    } cases[] = {
        {"offload", 0x7A, 60, devices::kOffloadRequest, {"CHECK ID ERROR"}},
        {"zero AY", 0x84, 60, devices::kZeroAyRequest, {"ACCEL Y ZERO ERROR"}},
        {"reset's refresh", 0x76, 10, devices::kResetRequest, {"NO REFRESH PARAMS", "RESET ERROR"}},
        {"Bluetooth name", 0x7D, 30, devices::kNameRequest, {"NAME ERROR"}},
    };
    const int p = connected();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim->noiseFor(c.code, c.noise);
        requests()[c.request] = 1;
        if (c.request == devices::kNameRequest) popups.expectPrompt("Kart7");
        for (const char* m : c.messages) popups.expectMessage(m);
        tick();
        EXPECT_TRUE(popups.allUsed());
        EXPECT_EQ(requests()[c.request], 0);
        EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));
        EXPECT_EQ(attr(p, PANEL_6_OFFLOADUBOX, CtrlAttr::Dimmed), 0);
        EXPECT_EQ(number(p, PANEL_6_TOTRUN), 5);
        EXPECT_EQ(number(p, PANEL_6_ROFF), 2);
        EXPECT_EQ(core::logger.loggerDriver, "JOHN");
        const LoggerParams held = sim->params();
        EXPECT_EQ(held.ayZero, 120);
        EXPECT_EQ(held.btName, "LOGGER");
        sim->noiseFor(c.code, -1);
    }
}

// The fixed pauses of the requests, in the test clock: each tick's live request takes 0.06 s and
// each frame 0.15 s besides them.
// A failure's box shows its whole title in either language: a window manager cuts the title of a box
// narrower than the title needs ("ER...R"). Read from the real boxes on an X server of a laptop's size.
TEST_F(LoggerLink, TheCheckIdErrorBoxShowsItsWholeTitle) {
    if (!testsupport::goOnRealDisplay(1366, 768)) return;
    const struct {
        bool english;
        const char* title;
        const char* text;
    } languages[] = {{true, "ERROR", "CHECK ID ERROR"}, {false, "ERRORE", "ERRORE ID"}};
    const int p = connected();
    testsupport::PopupScript::uninstall();
    for (const auto& language : languages) {
        SCOPED_TRACE(language.title);
        core::settings.uiFlags = language.english ? 1 : 0;
        platform::setDialogLanguageEnglish(language.english);
        testsupport::TitleBarReader boxes;
        sim->noiseFor(0x7A, 60);  // no header after the offload command
        requests()[devices::kOffloadRequest] = 1;
        tick();
        sim->noiseFor(0x7A, -1);
        ASSERT_EQ(boxes.shown().size(), 1u);
        const testsupport::TitleBar& box = boxes.shown().front();
        EXPECT_EQ(box.title, language.title);
        EXPECT_EQ(box.text, language.text);
        EXPECT_GE(box.width, box.needed);
        EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));
    }
}

TEST_F(LoggerLink, TheRequestsKeepTheirFixedPauses) {
    const struct {
        const char* what;
        int request;
        const char* message;
        double pauses;
    } cases[] = {
        {"zero AX", devices::kZeroAxRequest, "ACCEL X ZERO COMPLETED", 0.06 + 0.15 + 0.3},
        {"zero AY", devices::kZeroAyRequest, "ACCEL Y ZERO COMPLETED", 0.06 + 0.15 + 0.3},
        {"reset", devices::kResetRequest, "RESET COMPLETED", 0.06 + 0.15 + 0.15},
        {"Bluetooth PIN", devices::kPinRequest, "New Pin 1234", 0.06 + 0.15 + 2.0},
    };
    const int p = connected();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        requests()[c.request] = 1;
        if (c.request == devices::kPinRequest) popups.expectPrompt("1234");
        popups.expectMessage(c.message);
        const double before = platform::testing::virtualSeconds();
        tick();
        EXPECT_NEAR(platform::testing::virtualSeconds() - before, c.pauses, 1e-9);
    }
    // Leaving: 0.5 s after the port is closed.
    const double before = platform::testing::virtualSeconds();
    user.click(p, PANEL_6_EXUBC);
    EXPECT_NEAR(platform::testing::virtualSeconds() - before, 0.5, 1e-9);
}

}  // namespace
