// J-box requests that the J-box does not answer: each ends with its message, its request cleared and the
// poll running again.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "devices/jbox_copy.h"
#include "jbox_fixture.h"

namespace {

using namespace testsupport;
using devices::jbox;
using namespace ui;

class JboxUnanswered : public JboxTest {};

TEST_F(JboxUnanswered, EachRequestReportsItsFailure) {
    connectWith(104, {sensor(1), sensor(1), kNone, kNone});
    tick();
    platform::makeFolders("c:\\MORVEX\\QUORVIST");
    {
        // Writes a default calibration file of 100 lines, 0 to 99, each ended by CRLF, ahead of
        // the default programming case.
        std::ofstream deft(platform::hostPath(devices::defaultCalibrationFile()), std::ios::binary);
        for (int i = 0; i < 100; ++i) deft << i << "\r\n";
    }

    const struct {
        const char* what;
        Sim::Answer withheld;
        std::function<void()> ask;
        const char* message;
    } cases[] = {
        {"copy", Sim::Answer::Copy, [&] { user.chooseMenuItem(bar(), copyMenuItem(1, 1, 2)); },
         "CALIBRATION COPY ERROR"},
        {"default programming", Sim::Answer::Program,
         [&] {
             popups.expectConfirm(1, "Load Default Calibration?");
             user.chooseMenuItem(bar(), MENUBAR_3_MENU1_Program);
         },
         "CALIBRATION DATA UPDATE ERROR"},
        {"zero reset", Sim::Answer::ZeroReset,
         [&] {
             popups.expectConfirm(1, "RESET ZERO ON THIS INPUT ?");
             user.rightDoubleClick(panel(), SERIAL_V1);
         },
         "ZERO RESET ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the request under test goes unanswered. The answer is restored at the end of the
        // loop, so the next case starts with a J-box that answers.
        sim->setAnswer(c.withheld, false);
        c.ask();
        popups.expectMessage(c.message);
        // The tick serves the request, and the failure message comes from it.
        tick();
        EXPECT_TRUE(popups.allUsed());
        EXPECT_EQ(popups.shown().back().title, "ERROR");
        EXPECT_TRUE(timerOn());
        // All three request fields are checked each round, so a failed case leaves no request
        // behind for the next one.
        EXPECT_EQ(jbox.copyRequest, 0);
        EXPECT_EQ(jbox.programDefaultRequest, 0);
        EXPECT_EQ(jbox.zeroRequest, 0);
        sim->setAnswer(c.withheld, true);
    }
}

}  // namespace
