// The J-box tool as a user meets it: the program started with a J-box port set, a simulated J-box on a
// pseudo-terminal at that port, the virtual clock for the program's pauses, and helpers that read what
// the panel shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/registration.h"
#include "core/app_state.h"
#include "core/main_menu.h"
#include "core/settings.h"
#include "core/system_config.h"
#include "devices/jbox_defaults.h"
#include "devices/jbox_state.h"
#include "devices/jbox_tool.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "support/jbox_sim.h"
#include "support/pty_port.h"
#include "ui/panels/jbox_tool.h"
#include "ui/panels/main_menu.h"
#include "ui/resource.h"

namespace testsupport {

using Sim = JboxSim;

class JboxTest : public AppTest {
  protected:
    static constexpr int kCom = 7;

    void SetUp() override {
        AppTest::SetUp();
        app::registerProgram();
        core::resetSystemSettings();
        core::app = core::AppState{};
        devices::jbox = devices::JboxState{};
        devices::defaultCalBlock = {};
        ports = std::make_unique<TempPorts>();
        sim = std::make_unique<JboxSim>(kCom);
        // Tests tick the poll themselves; the J-box stays connected between their ticks.
        sim->setIdleAfter(60);
        platform::testing::useVirtualClock(true);
        core::settings.jboxComPortSetting = kCom;
        core::settings.uiFlags = 1;  // English
        ASSERT_TRUE(core::writeSystemConfig());
        core::resetSystemSettings();
        ASSERT_EQ(core::startMainMenu(), 0);
    }
    void TearDown() override {
        AppTest::TearDown();
        sim.reset();
        ports.reset();
        core::resetSystemSettings();
        core::app = core::AppState{};
        devices::jbox = devices::JboxState{};
        devices::defaultCalBlock = {};
    }

    // The main menu's J-box button.
    void openTool() { user.click(core::app.mainPanel, ui::PANEL_5_JBT); }
    // A J-box of that version and inputs, ready on the port, and the tool connected to it.
    void connectWith(int version, std::array<Sim::Input, 4> inputs) {
        sim->setVersion(version);
        for (int n = 1; n <= 4; ++n) sim->setInput(n, inputs[n - 1]);
        openTool();
        ASSERT_EQ(devices::jbox.jboxConnected, 1) << popups.lastText();
        sim->clearLog();
    }
    void tick() { user.tick(panel(), ui::SERIAL_TIMER); }
    int panel() const { return devices::jbox.jboxPanel; }
    int bar() const { return devices::jbox.jboxMenuBar; }

    int value(int control) const {
        int v = -9999;
        platform::getCtrlVal(panel(), control, v);
        return v;
    }
    std::string text(int control) const {
        std::string v;
        platform::getCtrlVal(panel(), control, v);
        return v;
    }
    int attr(int control, platform::CtrlAttr a) const { return attrOf(panel(), control, a); }
    static int attrOf(int panel, int control, platform::CtrlAttr a) {
        int v = -9999;
        platform::getCtrlAttr(panel, control, a, v);
        return v;
    }
    std::string label(int control) const {
        std::string v;
        platform::getCtrlAttr(panel(), control, platform::CtrlAttr::LabelText, v);
        return v;
    }
    int ringIndex(int control) const {
        int index = -1;
        platform::getCtrlIndex(panel(), control, index);
        return index;
    }
    int menuDimmed(int item) const {
        int dimmed = -1;
        platform::getMenuBarAttr(bar(), item, platform::MenuAttr::Dimmed, dimmed);
        return dimmed;
    }
    bool timerOn() const { return platform::testing::timerEnabled(panel(), ui::SERIAL_TIMER); }
    // Bytes the program sent to the J-box since the log was last cleared.
    Bytes sentByProgram() const {
        Bytes out;
        for (const auto& b : sim->log())
            if (b.fromProgram) out.push_back(b.byte);
        return out;
    }

    std::unique_ptr<TempPorts> ports;
    std::unique_ptr<JboxSim> sim;
};

// Input presets: status and type byte (type code x 4, plus the two ignored low bits where it matters).
inline Sim::Input sensor(int type, int volts = 0, int reading = 0, int status = 1) {
    return {.volts = volts, .reading = reading, .status = status, .typeByte = type * 4};
}
inline const Sim::Input kNone = {};

}  // namespace testsupport
