/*
 * Checks the graph panel's definition without loading it: each non-timer control fits inside the
 * panel, no two shown non-timer controls overlap (the lap lists excepted), and the 32 picture
 * buttons each have an image and a label. A second part registers the whole program, loads and
 * displays the panel, and checks that the second lap list starts hidden.
 */
#include "ui/panels/graph_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "app/registration.h"
#include "circuit/circuit_panel.h"
#include "graph/graph_registration.h"
#include "graph/run_loading.h"
#include "laps/laps_registration.h"
#include "platform/resource.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "support/screenshot.h"
#include "ui/ids.h"
#include "ui/resource.h"

namespace {

using platform::CtrlDef;
using platform::Kind;

// The rectangles are half-open, so edges that touch do not overlap: a at left 0 width 10 against b
// at left 10 gives 10 < 10, false.
bool overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// The lap list opens over the graph on purpose, as a drop-down would.
bool floatsOverGraph(int id) { return id == ui::PANEL_LAPLIST || id == ui::PANEL_LAPLIST2; }

TEST(GraphPanelLayout, ControlsFitThePanelAndShownOnesNeverOverlap) {
    const platform::PanelDef def = ui::graphPanelDef();
    for (const CtrlDef& c : def.controls) {
        // Timers are left out of both the bounds check and the overlap check.
        if (c.kind == Kind::Timer) continue;
        EXPECT_GE(c.rect.left, 0) << c.id;
        EXPECT_GE(c.rect.top, 0) << c.id;
        EXPECT_LE(c.rect.left + c.rect.width, def.width) << c.id;
        EXPECT_LE(c.rect.top + c.rect.height, def.height) << c.id;
    }
    // j starts after i, so each pair is checked once.
    for (std::size_t i = 0; i < def.controls.size(); ++i)
        for (std::size_t j = i + 1; j < def.controls.size(); ++j) {
            const CtrlDef &a = def.controls[i], &b = def.controls[j];
            if (!a.visible || !b.visible || a.kind == Kind::Timer || b.kind == Kind::Timer) continue;
            if (floatsOverGraph(a.id) || floatsOverGraph(b.id)) continue;
            EXPECT_FALSE(overlap(a.rect, b.rect)) << "controls " << a.id << " and " << b.id;
        }
}

TEST(GraphPanelLayout, ToolbarButtonsShowPicturesAndKeepTheirNames) {
    const platform::PanelDef def = ui::graphPanelDef();
    int tools = 0;
    for (const CtrlDef& c : def.controls) {
        if (c.kind != Kind::PictureButton) continue;
        ++tools;
        EXPECT_FALSE(c.image.empty()) << c.id;
        EXPECT_FALSE(c.label.empty()) << c.id;
    }
    EXPECT_EQ(tools, 32);
}

class GraphPanelScreen : public testsupport::AppTest {};

TEST_F(GraphPanelScreen, LoadsWithEveryCallbackBound) {
    // Registration runs before loadPanel, so the panel's callbacks are bound when it loads; a
    // positive handle means the load succeeded.
    app::registerProgram();
    const int panel = platform::loadPanel(0, ui::PANEL);
    ASSERT_GT(panel, 0);
    int visible = 1;
    platform::getCtrlAttr(panel, ui::PANEL_LAPLIST2, platform::CtrlAttr::Visible, visible);
    EXPECT_EQ(visible, 0);
    platform::displayPanel(panel);
    testsupport::saveScreenshot(panel, "graph_panel_empty");
}

}  // namespace
