// A program at its main menu with a logger simulator on COM5, and the steps a user takes to reach it.
#pragma once

#include <memory>
#include <string>

#include "app/registration.h"
#include "core/app_state.h"
#include "core/device_state.h"
#include "core/main_menu.h"
#include "core/settings.h"
#include "core/system_config.h"
#include "devices/logger.h"
#include "platform/serial.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "support/logger_sim.h"
#include "support/pty_port.h"
#include "ui/ids.h"
#include "ui/panels/logger.h"
#include "ui/panels/main_menu.h"
#include "ui/resource.h"

namespace testsupport {

constexpr int kLoggerCom = 5;

class LoggerTest : public AppTest {
  protected:
    // Each test starts clean: the base fixture first, then the program is registered, settings and
    // the app, logger and link states are reset before pointing the settings at kLoggerCom, and
    // the virtual clock is on before the main panel is loaded and shown.
    void SetUp() override {
        AppTest::SetUp();
        app::registerProgram();
        core::resetSystemSettings();
        core::app = core::AppState{};
        core::logger = core::LoggerState{};
        devices::loggerLink = devices::LoggerLink{};
        core::settings.comPort = kLoggerCom;
        core::settings.uiFlags = 1;  // English
        platform::testing::useVirtualClock(true);
        core::app.mainPanel = platform::loadPanel(0, ui::PANEL_5);
        platform::displayPanel(core::app.mainPanel);
    }
    void TearDown() override {
        // The base teardown runs before the simulator is destroyed, and settings are reset last.
        AppTest::TearDown();
        sim.reset();
        core::resetSystemSettings();
    }

    // A logger whose date is today's, so that connecting asks nothing.
    static LoggerParams today(LoggerParams p = {}) {
        // Only month and day are overwritten; every other field of p is kept.
        const platform::DateTime now = platform::currentDateTime();
        p.month = now.month;
        p.day = now.day;
        return p;
    }
    // The default today() is evaluated on each call, so the date is read when the simulator
    // starts; any earlier simulator in sim is replaced and destroyed.
    LoggerSim& startLogger(LoggerParams p = today(), int com = kLoggerCom) {
        sim = std::make_unique<LoggerSim>(com, std::move(p));
        return *sim;
    }
    void pressLogger() { user.click(core::app.mainPanel, ui::PANEL_5_ECU); }
    // Connects to the running simulator and checks that the CONNECT panel came.
    int connect() {
        pressLogger();
        // The panel handle is read from the link after the click, and EXPECT rather than ASSERT
        // lets the test go on with that handle even when no panel came.
        const int p = devices::loggerLink.loggerPanel;
        EXPECT_TRUE(platform::panelExists(p)) << "no CONNECT panel";
        return p;
    }
    int logger() const { return devices::loggerLink.loggerPanel; }
    int tick() const { return user.tick(logger(), ui::PANEL_6_UTIMER); }
    bool atMainMenu() const {
        // Both checks are needed: the handle must exist and hold the main-menu resource, not just
        // any panel.
        return platform::panelExists(core::app.mainPanel) &&
               platform::panelResourceId(core::app.mainPanel) == ui::PANEL_5;
    }
    static std::string text(int panel, int control) {
        std::string s;
        platform::getCtrlVal(panel, control, s);
        return s;
    }
    static double number(int panel, int control) {
        // The value read stays at -1 unless getCtrlVal writes it.
        double v = -1;
        platform::getCtrlVal(panel, control, v);
        return v;
    }
    static int attr(int panel, int control, platform::CtrlAttr a) {
        int v = -999;
        platform::getCtrlAttr(panel, control, a, v);
        return v;
    }
    static bool visible(int panel, int control) {
        // Only an attribute of exactly 1 counts, so the -999 default from attr reads as hidden.
        return attr(panel, control, platform::CtrlAttr::Visible) == 1;
    }

    TempPorts ports;
    // Null until startLogger and reset in TearDown.
    std::unique_ptr<LoggerSim> sim;
};

}  // namespace testsupport
