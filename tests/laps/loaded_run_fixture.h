// The base of the tests on a run loaded the way the user loads it, through the data browser: the lap,
// graph, analysis view, channel and map state starts and ends clean around each test.
#pragma once

#include "analysis/analysis_state.h"
#include "channels/channel_state.h"
#include "circuit/map_loading.h"
#include "core/browser_fixture.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "laps/lap_state.h"
#include "laps/two_run_compare.h"

namespace browsertest {

class LoadedRunTest : public BrowserTest {
  protected:
    void SetUp() override {
        BrowserTest::SetUp();
        resetLapState();
    }
    void TearDown() override {
        BrowserTest::TearDown();
        resetLapState();
    }
    static void resetLapState() {
        analysis::viewState = {};
        graph::resetGraphState();
        channels::resetChannelState();
        circuit::mapState = {};
        graph::runLoad = {};
        laps::nav = {};
        laps::twoRun.run2Ready = false;
    }
    static int graphPanel() { return graph::graphState.graphPanel; }
};

}  // namespace browsertest
