// The graph panel with channels whose values are set straight into the lap's arrays (and both compared
// laps'), for the steering and tyre-pressure overlays that the channel value table fills.
#pragma once

#include <cmath>
#include <string>

#include "core/app_state.h"
#include "core/main_menu.h"
#include "graph/channel_table.h"
#include "graph/overlay_panels.h"
#include "lap_fixture.h"
#include "platform/ui.h"
#include "support/screenshot.h"
#include "ui/panels/pressure_overlay.h"
#include "ui/panels/steering_overlay.h"

namespace graphtest {

using platform::CtrlAttr;
using platform::PanelAttr;

struct PanelRect {
    int left = 0, top = 0, width = 0, height = 0;
};

class OverlayTest : public LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        core::app = {};
        panel = openGraphPanel();
        graph::compareValues = {};
        graph::compareValues.allocate();
        graph::compareValues.run2ChannelSlot.fill(-1);
        core::settings.uiFlags = 1;  // English
    }

    // Trace k shown with value v at every sample of the lap, v + 1 on the same run's compared lap and
    // v + 2 on the second run's.
    void channel(int k, std::string_view name, double v) {
        showTrace(k, name);
        graph::graphState.chanVal[k].assign(graph::kLapCapacity, v);
        graph::compareValues.refTrace[k].assign(graph::kLapCapacity, v + 1);
        graph::compareValues.cmpChanVal[k].assign(graph::kLapCapacity, v + 2);
    }
    static void refill(int stage = 0, int twoRun = 0, int which = 0) {
        graph::updateChannelTable(stage, twoRun, which);
    }
    // A compare on screen: `stage` reached and a compared lap overlaid from stage 1 on.
    static void compareAt(int stage, int twoRun = 0) {
        core::compare.compareStage = stage;
        core::compare.overlayActive = stage > 0 ? 1 : 0;
        core::compare.twoRunCompare = twoRun;
    }

    static int visioPanel() { return graph::graphState.visioPanel; }
    static int vtpmsPanel() { return graph::graphState.vtpmsPanel; }
    static bool visible(int p, int control) {
        int v = -1;
        platform::getCtrlAttr(p, control, CtrlAttr::Visible, v);
        return v == 1;
    }
    static std::string text(int p, int control) {
        std::string t;
        platform::getCtrlVal(p, control, t);
        return t;
    }
    static double number(int p, int control) {
        double v = NAN;
        platform::getCtrlVal(p, control, v);
        return v;
    }
    static int attr(int p, int control, CtrlAttr a) {
        int v = -1;
        platform::getCtrlAttr(p, control, a, v);
        return v;
    }
    static int ringIndex(int p, int control) {
        int i = -1;
        platform::getCtrlIndex(p, control, i);
        return i;
    }
    static PanelRect rect(int p) {
        PanelRect r;
        platform::getPanelAttr(p, PanelAttr::Left, r.left);
        platform::getPanelAttr(p, PanelAttr::Top, r.top);
        platform::getPanelAttr(p, PanelAttr::Width, r.width);
        platform::getPanelAttr(p, PanelAttr::Height, r.height);
        return r;
    }
    // How many panels of a definition are alive: handles are never reused, so the ones made after the
    // graph panel are all there are.
    int liveCopies(int resourceId) const {
        int n = 0;
        for (int h = panel; h < panel + 100000; ++h) n += platform::panelResourceId(h) == resourceId ? 1 : 0;
        return n;
    }

    int panel = 0;
};

}  // namespace graphtest
