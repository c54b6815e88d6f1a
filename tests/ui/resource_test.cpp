#include "ui/resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/registration.h"
#include "platform/named_pictures.h"
#include "platform/resource.h"
#include "platform/ui.h"

namespace {

// What the program registers at start-up: every panel definition and every subsystem's callbacks.
void registerEverything() { app::registerProgram(); }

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

// A picture button, toggle or picture that names a picture must find it, or it would show its label in
// a box; a picture button must name one.
TEST(Resource, EveryPictureControlHasItsPicture) {
    registerEverything();
    for (int id : ui::panelIds()) {
        const platform::PanelDef* def = platform::findPanelDef(id);
        ASSERT_NE(def, nullptr);
        for (const auto& c : def->controls) {
            if (c.kind == platform::Kind::PictureButton) {
                EXPECT_FALSE(c.image.empty()) << "panel " << id << " control " << c.id << " has no picture";
            }
            if (!c.image.empty()) {
                EXPECT_TRUE(platform::namedPictureExists(c.image))
                    << "panel " << id << " control " << c.id << ": no picture \"" << c.image << "\"";
            }
            for (auto name : c.pictures)
                EXPECT_TRUE(platform::namedPictureExists(name))
                    << "panel " << id << " control " << c.id << ": no picture \"" << name << "\"";
        }
    }
}

}  // namespace
