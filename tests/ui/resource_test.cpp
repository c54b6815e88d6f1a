#include "ui/resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <set>
#include <vector>

#include "app/registration.h"
#include "platform/named_pictures.h"
#include "platform/resource.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/graph_panel.h"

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

// A screen reader or an automation tool finds every control of the map panels by a name of its own.
TEST(Resource, MapPanelControlsHaveAccessibleNames) {
    registerEverything();
    using platform::Kind;
    for (int id : {ui::CMAP, ui::PANEL_8}) {
        const int panel = platform::loadPanel(0, id);
        ASSERT_GT(panel, 0);
        for (const auto& c : platform::findPanelDef(id)->controls) {
            if (c.kind == Kind::Decoration || c.kind == Kind::TextMessage || c.kind == Kind::Picture ||
                c.kind == Kind::Timer || c.indicator)
                continue;
            const auto* w = static_cast<const QWidget*>(platform::testing::controlWidget(panel, c.id));
            ASSERT_NE(w, nullptr);
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w));
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                << "panel " << id << " control " << c.id;
        }
        platform::discardPanel(panel);
    }
}

// Every screen opens whole on a small laptop, a laptop and a desktop monitor: each control of each panel
// lies inside the screen area, however large the panel was laid out.
TEST(Resource, EveryPanelFitsTheCommonScreens) {
    registerEverything();
    const QSize screens[] = {{1024, 768}, {1366, 768}, {1920, 1080}};
    for (const QSize screen : screens) {
        SCOPED_TRACE(::testing::Message() << screen.width() << " x " << screen.height());
        platform::testing::setScreenArea(screen.width(), screen.height());
        const QRect area(QPoint(0, 0), screen);
        const int graph = platform::loadPanel(0, ui::PANEL);
        platform::displayPanel(graph);
        for (int id : ui::panelIds()) {
            // The overlays float inside the graph panel, as the program loads them.
            const bool child = id == ui::CMAP || id == ui::PANEL_9 || id == ui::VISIO || id == ui::VTPMS;
            const int panel = platform::loadPanel(child ? graph : 0, id);
            ASSERT_GT(panel, 0) << "panel " << id;
            platform::displayPanel(panel);
            for (const auto& c : platform::findPanelDef(id)->controls) {
                if (c.kind == platform::Kind::Timer) continue;
                auto* w = static_cast<QWidget*>(platform::testing::controlWidget(panel, c.id));
                ASSERT_NE(w, nullptr);
                const QRect rect(w->mapToGlobal(QPoint(0, 0)), w->size());
                EXPECT_TRUE(area.contains(rect))
                    << "panel " << id << " control " << c.id << " at " << rect.x() << "," << rect.y() << " "
                    << rect.width() << " x " << rect.height();
            }
            if (id == ui::PANEL) {  // the graph panel's way out
                auto* exit =
                    static_cast<QWidget*>(platform::testing::controlWidget(panel, ui::PANEL_EXITDATA));
                EXPECT_TRUE(area.contains(QRect(exit->mapToGlobal(QPoint(0, 0)), exit->size())));
                EXPECT_FALSE(exit->visibleRegion().isEmpty());
            }
            platform::discardPanel(panel);
        }
        platform::discardPanel(graph);
    }
    platform::testing::resetRuntime();
}

}  // namespace
