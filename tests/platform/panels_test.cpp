// Panels: close boxes, geometry of top-level and child panels, the user moving a child, popups that
// stack and end with their panel, and repaints that run no loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/resource.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

constexpr int PN_MAIN = 9050;
constexpr int PN_OTHER = 9051;
constexpr int PN_CHILD = 9052;
constexpr int PN_QUIT = 1;
constexpr int PN_TIMER = 2;
constexpr int PN_NAME = 3;

// Shared with the callbacks registered in SetUp, which capture nothing and so record here; SetUp
// clears both before each test.
std::vector<int> panelEvents;
int timerTicks = 0;

// The widget behind a panel handle, for a top-level panel and for a child floating in its parent
// alike.
QWidget* window(int panel) { return static_cast<QWidget*>(pt::panelWidget(panel)); }

class Panels : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        panelEvents.clear();
        timerTicks = 0;
        // Quits only on a commit, so clicks and other events on the quit buttons do nothing here.
        registerCallback("pnQuit", [](int, int, int event, void*, int, int) {
            if (event == EVENT_COMMIT) quitUserInterface(0);
            return 0;
        });
        registerCallback("pnTick", [](int, int, int, void*, int, int) {
            ++timerTicks;
            return 0;
        });
        registerPanelCallback("pnMoved", [](int, int event, void*, int, int) {
            panelEvents.push_back(event);
            return 0;
        });
        // The main menu: its close box counts as its quit control, and its timer has a very short
        // interval, so its ticks show whether anything ran the event loop.
        addPanelDef(
            {.id = PN_MAIN,
             .title = "QUORVIST",
             .width = 640,
             .height = 300,
             .controls = {{PN_QUIT, Kind::PictureButton, "QUIT", {432, 107, 80, 80}, "pnQuit"},
                          {.id = PN_TIMER, .kind = Kind::Timer, .callback = "pnTick", .interval = 0.001},
                          {.id = PN_NAME, .kind = Kind::String, .rect = {10, 40, 100, 22}}},
             .closeQuits = true,
             .closeControl = PN_QUIT});
        addPanelDef({.id = PN_OTHER,
                     .title = "Data",
                     .width = 400,
                     .height = 300,
                     .controls = {{PN_QUIT, Kind::CommandButton, "EXIT", {10, 10, 60, 24}, "pnQuit"}}});
        // A panel with no controls whose panel callback records each panel event; loaded with a
        // parent it becomes a child, with parent 0 a top-level window.
        addPanelDef({.id = PN_CHILD, .title = "Map", .width = 200, .height = 120, .callback = "pnMoved"});
    }
};

TEST_F(Panels, OnlyTheMainMenusCloseBoxActsAsItsQuit) {
    const int other = loadPanel(0, PN_OTHER);
    displayPanel(other);
    window(other)->close();
    EXPECT_TRUE(panelExists(other));
    EXPECT_TRUE(window(other)->isVisible()) << "a close request on another screen is ignored";
    EXPECT_FALSE(pt::quitRequested());

    // Only now is the main menu closed, so the quit flag checked last can come from nothing else.
    const int main = loadPanel(0, PN_MAIN);
    displayPanel(main);
    window(main)->close();
    EXPECT_TRUE(pt::quitRequested()) << "the main menu's close box quits, as its QUIT button";
}

TEST_F(Panels, EscapeActsAsTheExitOfPanelsThatNameOne) {
    // PN_OTHER is defined again here with an escape control; the panel loaded from it below is the
    // one expected to quit on Escape.
    addPanelDef({.id = PN_OTHER,
                 .title = "Help",
                 .width = 400,
                 .height = 300,
                 .controls = {{PN_QUIT, Kind::CommandButton, "Exit", {10, 10, 60, 24}, "pnQuit"},
                              {.id = PN_NAME, .kind = Kind::String, .rect = {10, 40, 100, 22}}},
                 .escapeControl = PN_QUIT});
    const int help = loadPanel(0, PN_OTHER);
    const int main = loadPanel(0, PN_MAIN);
    // The main menu goes first: once the help panel quits, the flag stays set, so the reverse
    // order could not show that the main menu ignores Escape.
    for (int panel : {main, help}) {
        displayPanel(panel);
        auto* name = static_cast<QWidget*>(pt::controlWidget(panel, PN_NAME));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Escape);  // from the focused control up to its window
        EXPECT_EQ(pt::quitRequested(), panel == help) << "Escape only where the panel names its exit";
    }
}

TEST_F(Panels, GeometryOfTopLevelAndChildPanels) {
    const int main = loadPanel(0, PN_MAIN);
    const int child = loadPanel(main, PN_CHILD);
    struct Case {
        int panel;
        PanelAttr attr;
        int value;
    };
    // Each attribute set from code must read back unchanged, for a top-level and a child panel
    // alike.
    for (auto c : {Case{main, PanelAttr::Left, 120}, Case{main, PanelAttr::Top, 80},
                   Case{main, PanelAttr::Width, 500}, Case{main, PanelAttr::Height, 250},
                   Case{child, PanelAttr::Left, 30}, Case{child, PanelAttr::Top, 40},
                   Case{child, PanelAttr::Width, 150}, Case{main, PanelAttr::TitleBarVisible, 0}}) {
        EXPECT_EQ(setPanelAttr(c.panel, c.attr, c.value), 0);
        int back = -1;
        getPanelAttr(c.panel, c.attr, back);
        EXPECT_EQ(back, c.value) << "attribute " << int(c.attr);
    }
    setPanelAttr(child, PanelAttr::Title, "Mugello");
    std::string title;
    getPanelAttr(child, PanelAttr::Title, title);
    EXPECT_EQ(title, "Mugello");

    // The main panel is now 500 by 250 from the cases above, so a window 150 wide centres at left
    // (500 - 150) / 2 = 175.
    centerPanel(child);
    int left = 0, top = 0;
    getPanelAttr(child, PanelAttr::Left, left);
    getPanelAttr(child, PanelAttr::Top, top);
    EXPECT_EQ(left, (500 - window(child)->width()) / 2) << "a child centres in its parent";
    EXPECT_EQ(top, (250 - window(child)->height()) / 2);
    EXPECT_TRUE(window(main)->isAncestorOf(window(child))) << "a child floats inside its parent";
}

TEST_F(Panels, TheUserDraggingAChildRaisesPanelMovedOnce) {
    const int main = loadPanel(0, PN_MAIN);
    const int child = loadPanel(main, PN_CHILD);
    setPanelAttr(child, PanelAttr::Left, 20);
    setPanelAttr(child, PanelAttr::Top, 20);
    displayPanel(main);
    displayPanel(child);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window(main)));
    EXPECT_TRUE(panelEvents.empty()) << "moves from code raise nothing";

    // The child's drag strip is taken as a direct QLabel child of its widget.
    auto* strip = window(child)->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(strip, nullptr);
    // Press at (10, 5), move to (60, 35): the pointer moves by (50, 30), so the child at (20, 20)
    // ends at (70, 50).
    QTest::mousePress(strip, Qt::LeftButton, {}, {10, 5});
    QTest::mouseMove(strip, {60, 35});
    QTest::mouseRelease(strip, Qt::LeftButton, {}, {10, 5});  // the strip went along with the pointer
    // One event for the whole press, move and release.
    EXPECT_EQ(panelEvents, std::vector<int>{EVENT_PANEL_MOVED});
    int left = 0, top = 0;
    getPanelAttr(child, PanelAttr::Left, left);
    getPanelAttr(child, PanelAttr::Top, top);
    EXPECT_EQ(left, 70);
    EXPECT_EQ(top, 50);
}

TEST_F(Panels, TheWindowSystemMovingOrResizingAScreenRaisesPanelMovedAtTheEnd) {
    // Parent 0 makes the child definition a top-level window, so the window system can move it.
    const int panel = loadPanel(0, PN_CHILD);  // as a top-level window
    displayPanel(panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window(panel)));
    setPanelAttr(panel, PanelAttr::Left, 50);
    setPanelAttr(panel, PanelAttr::Width, 260);
    QTest::qWait(400);
    EXPECT_TRUE(panelEvents.empty()) << "moves from code raise nothing";

    QWindow* handle = window(panel)->windowHandle();
    // Two moves and a resize in quick succession, like a drag; after the wait a single event is
    // expected, and the readings come from the last move and the resize.
    handle->setPosition(300, 200);  // as a user's drag reaches the window
    handle->setPosition(310, 210);
    handle->resize(320, 150);
    QTest::qWait(400);
    EXPECT_EQ(panelEvents, std::vector<int>{EVENT_PANEL_MOVED}) << "once, at the end";
    int left = 0, width = 0, height = 0;
    getPanelAttr(panel, PanelAttr::Left, left);
    getPanelAttr(panel, PanelAttr::Width, width);
    getPanelAttr(panel, PanelAttr::Height, height);
    EXPECT_EQ(left, 310);
    EXPECT_EQ(width, 320) << "the client area follows the window";
    EXPECT_EQ(height, 150);
}

// A control brought to front lies over the child panels floating on its panel, until a child is displayed
// again; a stale panel or an unknown control is refused.
TEST_F(Panels, AControlBroughtToFrontLiesOverTheChildPanels) {
    // PN_OTHER is defined again with a list box under PN_NAME, as the panel the child floats on.
    addPanelDef({.id = PN_OTHER,
                 .title = "Laps",
                 .width = 400,
                 .height = 300,
                 .controls = {{.id = PN_NAME, .kind = Kind::ListBox, .rect = {10, 10, 150, 250}}}});
    const int main = loadPanel(0, PN_OTHER);
    const int child = loadPanel(main, PN_CHILD);
    setPanelAttr(child, PanelAttr::Left, 100);
    setPanelAttr(child, PanelAttr::Top, 150);
    displayPanel(main);
    displayPanel(child);
    auto* list = static_cast<QWidget*>(pt::controlWidget(main, PN_NAME));
    QWidget* top = window(main)->window();
    // (120, 200) in the list, which starts at (10, 10), is (130, 210) on the panel, inside the
    // child placed at (100, 150) with its 200 by 120 size; childAt gives the frontmost widget at
    // that point.
    auto onTop = [&] { return top->childAt(list->mapTo(top, QPoint(120, 200))); };  // under both
    EXPECT_TRUE(window(child)->isAncestorOf(onTop())) << "a child panel floats over the controls";

    EXPECT_EQ(bringCtrlToFront(main, PN_NAME), 0);
    EXPECT_TRUE(list->isAncestorOf(onTop()));
    displayPanel(child);
    EXPECT_TRUE(window(child)->isAncestorOf(onTop())) << "displayed again, the child is in front again";

    // Refused: an unknown control id, then the same call once its panel is discarded.
    EXPECT_LT(bringCtrlToFront(main, 99), 0);
    discardPanel(main);
    EXPECT_LT(bringCtrlToFront(main, PN_NAME), 0);
}

TEST_F(Panels, PopupsStackReturnAtOnceAndEndWithTheirPanel) {
    // tool and help are two top-level panels from the same definition; detail is a child of tool.
    const int tool = loadPanel(0, PN_OTHER);
    const int help = loadPanel(0, PN_OTHER);
    const int detail = loadPanel(tool, PN_CHILD);
    displayPanel(tool);
    setPanelAttr(detail, PanelAttr::Left, 25);
    // Each installed popup becomes Qt's active modal widget, the newest in front.
    EXPECT_EQ(installPopup(help), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), window(help));
    EXPECT_EQ(installPopup(detail), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), window(detail)) << "the newest popup takes input";
    int left = 0;
    getPanelAttr(detail, PanelAttr::Left, left);
    EXPECT_EQ(left, 25) << "a child popup keeps its place in its parent";
    hidePanel(tool);
    EXPECT_TRUE(window(detail)->isVisible()) << "a child popup stays up when its parent is hidden";
    displayPanel(tool);
    // Removed, the child popup stops being its own window, keeps its left of 25, and input returns
    // to help, the popup below.
    EXPECT_EQ(removePopup(detail), 0);
    EXPECT_FALSE(window(detail)->isWindow()) << "a removed child popup goes back inside its parent";
    getPanelAttr(detail, PanelAttr::Left, left);
    EXPECT_EQ(left, 25);
    EXPECT_EQ(QApplication::activeModalWidget(), window(help));
    // Installed again so that discarding tool must also end a popup that is still up.
    installPopup(detail);

    discardPanel(tool);  // takes its child popup along
    EXPECT_FALSE(panelExists(detail));
    EXPECT_EQ(QApplication::activeModalWidget(), window(help)) << "input goes back to the popup below";
    discardPanel(help);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Panels, RepaintsRunNoLoopAndHiddenPanelsKeepTheirState) {
    const int main = loadPanel(0, PN_MAIN);
    displayPanel(main);
    setCtrlVal(main, PN_NAME, "ROSSI");
    // Twenty rounds of control and panel repaints; had any of them run the event loop, the
    // short-interval timer would have ticked.
    for (int i = 0; i < 20; ++i) {
        repaintCtrl(main, PN_NAME);
        repaintPanel(main);
    }
    EXPECT_EQ(timerTicks, 0) << "a repaint must not run the event loop";
    // Hiding and showing again keep the string's value and leave the panel reported visible.
    hidePanel(main);
    displayPanel(main);
    std::string name;
    getCtrlVal(main, PN_NAME, name);
    EXPECT_EQ(name, "ROSSI");
    int visible = 0;
    getPanelAttr(main, PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 1);
    const int next = loadPanel(0, PN_MAIN);
    // A second main menu, given its active control while still unshown; once shown, that control
    // holds the focus.
    EXPECT_EQ(setActiveCtrl(next, PN_NAME), 0);  // before the panel shows
    displayPanel(next);
    int active = 0;
    getActiveCtrl(next, active);
    EXPECT_EQ(active, PN_NAME);
    EXPECT_EQ(static_cast<QWidget*>(pt::panelWidget(next))->focusWidget(), pt::controlWidget(next, PN_NAME));
}

}  // namespace
