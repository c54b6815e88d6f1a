#include "ui/resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/main_menu.h"
#include "graph/graph_registration.h"
#include "laps/laps_registration.h"
#include "platform/resource.h"
#include "platform/ui.h"

namespace {

// What the program registers at start-up: every panel definition and every subsystem's callbacks.
void registerEverything() {
    ui::registerPanels();
    core::registerMainMenuCallbacks();
    graph::registerGraphCallbacks();
    laps::registerLapCallbacks();
}

TEST(Resource, EveryPanelLoadsWithEveryCallbackItNamesBound) {
    registerEverything();
    EXPECT_THAT(platform::unboundCallbacks(), ::testing::IsEmpty());
    const std::vector<int> ids = ui::panelIds();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "two panels share an id";
    for (int id : ids) {
        ASSERT_NE(platform::findPanelDef(id), nullptr) << "panel " << id;
        const int panel = platform::loadPanel(0, id);
        EXPECT_GT(panel, 0) << "panel " << id;
        platform::discardPanel(panel);
    }
}

}  // namespace
