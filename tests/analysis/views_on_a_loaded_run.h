// The base of the analysis view tests on a run loaded the way the user loads it: the view settings back
// to their start and the settings folder in place around each test, the screen size given back, and the
// stored run opened from the data browser with its circuit.
#pragma once

#include <gtest/gtest.h>

#include "analysis/analysis_state.h"
#include "analysis/view_settings.h"
#include "circuit/circuit_map.h"
#include "core/settings.h"
#include "laps/loaded_run_fixture.h"
#include "platform/files.h"
#include "platform/testing.h"

namespace browsertest {

class ViewsOnALoadedRun : public LoadedRunTest {
  protected:
    void SetUp() override {
        LoadedRunTest::SetUp();
        resetViews();
        platform::makeFolders(core::dataFolderPath("Chncfg"));
    }
    void TearDown() override {
        LoadedRunTest::TearDown();
        resetViews();
        platform::testing::setScreenArea(0, 0);
    }
    static void resetViews() {
        analysis::resetViewSettings();
        analysis::viewState = {};
    }

    // The stored run of the first row double-clicked in the browser, on the graph panel with its circuit.
    void openRun() {
        openBrowser();
        chooseCell(1, 1);
        user.doubleClick(panel(), DATA_DRIVERS);
        ASSERT_TRUE(panelShown(graphPanel()));
        ASSERT_EQ(circuit::mapState.circuitLoaded, 1);
    }
};

}  // namespace browsertest
