// The Bluetooth name and PIN through the simulator: the popup, the prompt served inside the link tick,
// the form check, the 16-byte field and its echo.
#include <gtest/gtest.h>

#include "devices/logger_fixture.h"
#include "support/screenshot.h"

namespace {

using namespace ui;
using platform::CtrlAttr;
using testsupport::Bytes;

class LoggerBluetooth : public testsupport::LoggerTest {
  protected:
    // clearLog after connecting leaves only the frames sent once the link is up.
    int connected() {
        startLogger();
        const int p = connect();
        sim->clearLog();
        return p;
    }
    // Opens BLUETOOTH SETUP from the CONNECT panel.
    int openSetup(int p) {
        popups.expectMessage("Bluetooth Setting can conly be modified through cable connection");
        user.click(p, PANEL_6_BT);
        return devices::loggerLink.btSetupPanel;
    }
    // Sixteen zero bytes with the characters at the front: a shorter entry is zero-padded, and a
    // 16-character one has no terminator.
    static Bytes field(std::string_view chars) {
        Bytes f(16, 0);
        std::copy(chars.begin(), chars.end(), f.begin());
        return f;
    }
};

TEST_F(LoggerBluetooth, ThePopupSetsARequestThatTheNextTickServes) {
    const int p = connected();
    const int bt = openSetup(p);
    ASSERT_TRUE(platform::panelExists(bt));
    std::string label;
    platform::getCtrlAttr(bt, BTSETUP_CHGNAME, CtrlAttr::LabelText, label);
    EXPECT_EQ(label, "NAME");
    testsupport::saveScreenshot(bt, "logger_bluetooth_setup");

    // Both clicks only set requests; this tick serves the PIN, and the name waits for the next
    // tick.
    user.click(bt, BTSETUP_CHGPIN);
    user.click(bt, BTSETUP_CHGNAME);
    popups.expectPrompt("1234", "").expectMessage("New Pin 1234");
    tick();
    EXPECT_EQ(sim->frames().back(), (Bytes{0xFF, 0xE9, 0xFA, 0xE7, 0xF0, 0x7A}));
    EXPECT_EQ(sim->lastBtField(), field("1234"));
    EXPECT_EQ(sim->params().btPin, "1234");
    EXPECT_EQ(devices::loggerLink.loggerRequest[devices::kNameRequest], 1);  // a later tick
    EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));

    // The logger echoes a different name, and the message shows the echo as it came.
    sim->setBtEcho("SOMETHINGELSE");
    popups.expectPrompt("Kart7").expectMessage("New Name SOMETHINGELSE");  // shown, not compared
    tick();
    EXPECT_EQ(sim->frames().back(), (Bytes{0xFF, 0xE9, 0xFA, 0xE7, 0xF1, 0x7D}));
    EXPECT_EQ(sim->lastBtField(), field("Kart7"));
    EXPECT_EQ(devices::loggerLink.loggerRequest[devices::kNameRequest], 0);

    // Exit discards the setup panel.
    user.click(bt, BTSETUP_EXIT);
    EXPECT_FALSE(platform::panelExists(bt));
}

TEST_F(LoggerBluetooth, EntriesAreCheckedBeforeAnythingIsSent) {
    const struct {
        const char* typed;
        const char* sent;  // nullptr: refused with the format message
    } cases[] = {
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},  // sixteen characters, no terminating zero
        {"A", nullptr},
        {"A#bc", nullptr},
        {"AB#c", "AB"},
        {"  NEW NAME", "NEW"},
    };
    const int p = connected();
    // The cases fit these rules: leading blanks are skipped, the entry is cut at the first # or
    // blank, and fewer than two characters left is refused, as with "A" and "A#bc".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sim->clearLog();
        // Setting the request by hand skips the popup, so the tick alone opens the prompt.
        devices::loggerLink.loggerRequest[devices::kNameRequest] = 1;
        popups.expectPrompt(c.typed);
        if (c.sent)
            popups.expectMessage(std::string("New Name ") + c.sent);
        else
            popups.expectMessage("NAME FORMAT IS INVALID");
        tick();
        ASSERT_TRUE(popups.allUsed());
        if (c.sent) {
            EXPECT_EQ(sim->lastBtField(), field(c.sent));
            EXPECT_EQ(sim->frameCount(0x7D), 1);
        } else {
            // A refused entry leaves only the 0x7C frame in the log; no field goes out.
            EXPECT_EQ(sim->frameCodes(), std::vector<int>{0x7C});
        }
        // The request is cleared whether the entry was sent or refused, and the timer is running
        // again.
        EXPECT_EQ(devices::loggerLink.loggerRequest[devices::kNameRequest], 0);
        EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));
    }
}

TEST_F(LoggerBluetooth, ACancelledPromptSendsNothing) {
    connected();
    devices::loggerLink.loggerRequest[devices::kPinRequest] = 1;
    // Cancelling ends like a refused entry: only 0x7C is logged and the request is cleared.
    popups.cancelPrompt();
    tick();
    EXPECT_EQ(sim->frameCodes(), std::vector<int>{0x7C});
    EXPECT_EQ(devices::loggerLink.loggerRequest[devices::kPinRequest], 0);
}

TEST_F(LoggerBluetooth, ALoggerWithoutAnswerIsReported) {
    const int p = connected();
    devices::loggerLink.loggerRequest[devices::kPinRequest] = 1;
    // Noise comes in place of the answer to 0x7A.
    sim->noiseFor(0x7A, 30);
    popups.expectPrompt("1234").expectMessage("PIN ERROR");
    tick();
    // The frame is sent once, with no retry, before PIN ERROR.
    EXPECT_EQ(sim->frameCount(0x7A), 1);
    EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));

    // An echo cut short is no new value: the same message, and nothing of the echo is shown.
    sim->noiseFor(0x7A, -1);
    // The 0x7D echo stops after 6 bytes.
    sim->cutEchoFor(0x7D, 6);
    devices::loggerLink.loggerRequest[devices::kNameRequest] = 1;
    popups.expectPrompt("Kart7").expectMessage("NAME ERROR");
    tick();
    // The typed name was still sent whole.
    EXPECT_EQ(sim->lastBtField(), field("Kart7"));
    EXPECT_EQ(devices::loggerLink.loggerRequest[devices::kNameRequest], 0);
    EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));
}

TEST_F(LoggerBluetooth, TheTickCannotOpenASecondPromptWhileTheFirstIsOpen) {
    const int p = connected();
    devices::loggerLink.loggerRequest[devices::kPinRequest] = 1;
    int prompts = 0;
    // The handler fires the timer while the prompt is open; the nested tick must not open a second
    // prompt.
    platform::testing::setDialogHandler([&](const platform::testing::DialogRequest& r) {
        if (r.kind == platform::testing::DialogRequest::Prompt) {
            ++prompts;
            platform::testing::tickTimer(p, PANEL_6_UTIMER);  // the timer fires while the prompt is open
            return platform::testing::DialogAnswer{0, "4321"};
        }
        return platform::testing::DialogAnswer{};
    });
    tick();
    // Restores the fixture's popup handler, which the handler above replaced.
    popups.install();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(sim->lastBtField(), field("4321"));
}

}  // namespace
