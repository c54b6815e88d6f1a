// Menu bars: items, nested submenus, commands on the bar itself, dimming, names set at run time.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <vector>

#include "platform/resource.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

constexpr int MN_PANEL = 9040;
constexpr int MN_BAR = 9041;
// Item ids count up from 1; the item definitions below refer to each item only by these values.
enum : int { MN_FILE = 1, MN_SAVE, MN_LOAD, MN_COPY, MN_IN1, MN_PEDAL, MN_HELP, MN_EXIT };

struct Chosen {
    int bar, item, panel;
    bool operator==(const Chosen&) const = default;
};
// The registered lambda captures nothing, so each choice is recorded here in firing order; SetUp
// clears it so every test starts empty.
std::vector<Chosen> chosen;

class Menus : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        chosen.clear();
        // Items name this callback by the string "mnChoose"; items given {} instead (File, Copy,
        // Input 1) run nothing when fired.
        registerMenuCallback("mnChoose", [](int bar, int item, void*, int panel) {
            chosen.push_back({bar, item, panel});
        });
        addPanelDef({MN_PANEL, "Menus", 300, 200});
        // File holds Save, Load (dimmed from the start) and Copy, which nests Input 1 and then
        // Pedal; Help and Exit sit directly on the bar.
        addMenuBarDef(
            {MN_BAR,
             {
                 {MN_FILE,
                  "File",
                  {},
                  {
                      {MN_SAVE, "Save", "mnChoose"},
                      {.id = MN_LOAD, .label = "Load", .callback = "mnChoose", .dimmed = true},
                      {MN_COPY, "Copy", {}, {{MN_IN1, "Input 1", {}, {{MN_PEDAL, "Pedal", "mnChoose"}}}}},
                  }},
                 {MN_HELP, "Help", "mnChoose"},
                 {MN_EXIT, "Exit", "mnChoose"},
             }});
        panel = loadPanel(0, MN_PANEL);
        bar = loadMenuBar(panel, MN_BAR);
        ASSERT_GT(bar, 0);
    }

    // Scans every QAction under the panel's widget and returns the first whose text matches
    // exactly, or nullptr.
    QAction* actionNamed(const QString& text) {
        for (auto* a : static_cast<QWidget*>(pt::panelWidget(panel))->findChildren<QAction*>())
            if (a->text() == text) return a;
        return nullptr;
    }

    int panel = 0, bar = 0;
};

TEST_F(Menus, ChoicesRunTheirCallbackUnlessDimmed) {
    // Load is dimmed and File has no callback, so only Save, Pedal and Help are recorded, in that
    // order.
    for (int item : {MN_SAVE, MN_LOAD, MN_PEDAL, MN_HELP, MN_FILE}) pt::fireMenuItem(bar, item);
    EXPECT_EQ(chosen,
              (std::vector<Chosen>{{bar, MN_SAVE, panel}, {bar, MN_PEDAL, panel}, {bar, MN_HELP, panel}}));

    chosen.clear();
    // Dimming Copy blocks Pedal two levels below it, while undimming Load lets Load fire again.
    setMenuBarAttr(bar, MN_COPY, MenuAttr::Dimmed, 1);
    setMenuBarAttr(bar, MN_LOAD, MenuAttr::Dimmed, 0);
    pt::fireMenuItem(bar, MN_PEDAL);
    pt::fireMenuItem(bar, MN_LOAD);
    EXPECT_EQ(chosen, (std::vector<Chosen>{{bar, MN_LOAD, panel}}))
        << "an item inside a dimmed submenu raises nothing";
    int dimmed = 0;
    getMenuBarAttr(bar, MN_COPY, MenuAttr::Dimmed, dimmed);
    EXPECT_EQ(dimmed, 1);
    EXPECT_FALSE(actionNamed("Copy")->isEnabled());
}

TEST_F(Menus, TheBarsOwnCommandsAreActionsOnTheBar) {
    auto* menuBar = static_cast<QWidget*>(pt::panelWidget(panel))->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    QStringList onBar;
    for (auto* a : menuBar->actions()) onBar << a->text();
    EXPECT_EQ(onBar, (QStringList{"File", "Help", "Exit"}));
    // Index 2 is Exit, given the bar order checked just above.
    EXPECT_EQ(menuBar->actions()[2]->menu(), nullptr) << "Exit is a command, not a menu";
    menuBar->actions()[2]->trigger();
    EXPECT_EQ(chosen, (std::vector<Chosen>{{bar, MN_EXIT, panel}}));
}

TEST_F(Menus, NamesAndChecksSetFromCodeRaiseNothing) {
    // Setting a name or a check state returns 0 and must not run the item's callback.
    EXPECT_EQ(setMenuBarAttr(bar, MN_SAVE, MenuAttr::ItemName, "Salva"), 0);
    EXPECT_EQ(setMenuBarAttr(bar, MN_SAVE, MenuAttr::Checked, 1), 0);
    std::string name;
    getMenuBarAttr(bar, MN_SAVE, MenuAttr::ItemName, name);
    EXPECT_EQ(name, "Salva");
    ASSERT_NE(actionNamed("Salva"), nullptr);
    EXPECT_TRUE(actionNamed("Salva")->isChecked());
    EXPECT_TRUE(chosen.empty());
    // Id 99 is not in the bar definition, so the call returns a negative value.
    EXPECT_LT(setMenuBarAttr(bar, 99, MenuAttr::Dimmed, 1), 0);
    setMenuBarAttr(bar, MN_LOAD, MenuAttr::ItemName, "Load & Go");
    getMenuBarAttr(bar, MN_LOAD, MenuAttr::ItemName, name);
    EXPECT_EQ(name, "Load & Go");
    // The stored name keeps a single '&', but the action text doubles it so Qt shows it literally
    // instead of treating it as a shortcut.
    EXPECT_NE(actionNamed("Load && Go"), nullptr) << "the '&' shown, not a shortcut";
}

TEST_F(Menus, TheBarGoesWithItsPanel) {
    // The popup's parent is the first panel, and it loads its own copy of the same bar, so the
    // callback reports the popup's bar and panel handles.
    const int popup = loadPanel(panel, MN_PANEL);
    const int popupBar = loadMenuBar(popup, MN_BAR);
    installPopup(popup);
    pt::fireMenuItem(popupBar, MN_SAVE);
    EXPECT_EQ(chosen, (std::vector<Chosen>{{popupBar, MN_SAVE, popup}})) << "menus work on a popup";
    // Discarding the parent also invalidates the popup's bar, so both bars fail below and nothing
    // new is recorded.
    discardPanel(panel);
    int v = 0;
    for (int b : {bar, popupBar}) {
        EXPECT_LT(getMenuBarAttr(b, MN_SAVE, MenuAttr::Dimmed, v), 0);
        EXPECT_LT(pt::fireMenuItem(b, MN_SAVE), 0);
    }
    EXPECT_EQ(chosen.size(), 1u);
}

}  // namespace
