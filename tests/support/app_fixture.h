// The base of every test that runs panels: a fresh drive c:, a clean run-time before and after the test,
// the popup script answering every dialog, and the user's hands.
#pragma once

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "support/drives.h"
#include "support/popups.h"
#include "support/user.h"

namespace testsupport {

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::testing::resetRuntime();
        popups.install();
    }
    void TearDown() override {
        popups.verifyAllUsed();
        platform::testing::resetRuntime();
        PopupScript::uninstall();
    }

    // The program asked the loop to end (its quit control, or the main window's close box).
    static bool loopEnded() { return platform::testing::quitRequested(); }

    TempDrives drives;
    PopupScript popups;
    User user;
};

}  // namespace testsupport
