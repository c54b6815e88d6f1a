// Callbacks bound by name, handles, stale handles and the deferred discard of a panel from its own callback.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/resource.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

// Definition ids of the panels, then control ids inside them; RT_BUTTON is used in both the main
// and the child definition.
constexpr int RT_PANEL = 9001;
constexpr int RT_UNBOUND = 9002;
constexpr int RT_CHILD = 9003;
constexpr int RT_BUTTON = 1;
constexpr int RT_TEXT = 2;
constexpr int RT_LIST = 3;
constexpr int RT_TIMER = 4;

// One recorded callback call; == and << let gtest compare and print recorded sequences.
struct Seen {
    int panel, control, event;
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
        return os << "{" << s.panel << ", " << s.control << ", " << s.event << "}";
    }
};
std::vector<Seen> seen;
// Optional hook that a test sets to act from inside a callback; SetUp resets it and clears seen.
std::function<void(int panel, int control, int event)> onEvent;

// The callback bound as rtRecord: it records first, then runs the hook, so a call appears in seen
// even when the hook discards the panel.
int recordEvent(int panel, int control, int event, void*, int, int) {
    seen.push_back({panel, control, event});
    if (onEvent) onEvent(panel, control, event);
    return 0;
}

class Runtime : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        seen.clear();
        onEvent = nullptr;
        registerCallback("rtRecord", recordEvent);
        // Positional fields are id, title, width and height, then the controls; the timer starts
        // disabled, so it raises nothing on its own.
        addPanelDef({RT_PANEL,
                     "Runtime",
                     300,
                     200,
                     {
                         {RT_BUTTON, Kind::CommandButton, "Go", {10, 10, 80, 24}, "rtRecord"},
                         {.id = RT_TEXT,
                          .kind = Kind::String,
                          .label = "Name",
                          .rect = {10, 60, 120, 22},
                          .callback = "rtRecord",
                          .maxLength = 8},
                         {.id = RT_LIST,
                          .kind = Kind::ListBox,
                          .rect = {150, 10, 120, 100},
                          .callback = "rtRecord",
                          .items = {{"a", 1}, {"b", 2}}},
                         {.id = RT_TIMER,
                          .kind = Kind::Timer,
                          .callback = "rtRecord",
                          .interval = 0.05,
                          .enabled = false},
                     }});
        // A small child definition whose button also reports through rtRecord.
        addPanelDef({RT_CHILD,
                     "Child",
                     120,
                     80,
                     {{RT_BUTTON, Kind::CommandButton, "Close", {5, 5, 60, 24}, "rtRecord"}}});
    }
};

TEST_F(Runtime, AnUnregisteredCallbackNameFailsTheLoadAndIsListed) {
    addPanelDef({RT_UNBOUND,
                 "Unbound",
                 100,
                 100,
                 {{RT_BUTTON, Kind::CommandButton, "x", {0, 0, 10, 10}, "rtNotYetBound"}}});
    // Menu bar definition 9004, whose one item names a menu callback not yet registered.
    addMenuBarDef({9004, {{1, "File", {}, {{2, "Open", "rtMenuNotYetBound"}}}}});

    // Both loads fail while a name is unbound; each unbound name is listed as the definition id, a
    // colon and the name.
    EXPECT_LT(loadPanel(0, RT_UNBOUND), 0);
    const int panel = loadPanel(0, RT_PANEL);
    EXPECT_LT(loadMenuBar(panel, 9004), 0);
    auto missing = unboundCallbacks();
    EXPECT_NE(std::ranges::find(missing, "9002: rtNotYetBound"), missing.end());
    EXPECT_NE(std::ranges::find(missing, "9004: rtMenuNotYetBound"), missing.end());

    // Registering the names afterwards is enough: the same definitions now load, and the 9002
    // entry leaves the list.
    registerCallback("rtNotYetBound", recordEvent);
    registerMenuCallback("rtMenuNotYetBound", [](int, int, void*, int) {});
    EXPECT_GT(loadPanel(0, RT_UNBOUND), 0);
    EXPECT_GT(loadMenuBar(panel, 9004), 0);
    missing = unboundCallbacks();
    EXPECT_EQ(std::ranges::find(missing, "9002: rtNotYetBound"), missing.end());
    EXPECT_LT(loadPanel(0, 123456), 0) << "an unknown definition";
}

TEST_F(Runtime, HandlesArePositiveAndNeverReused) {
    std::vector<int> handles;
    // Five rounds each load and discard a panel and a bitmap from a file that does not exist; the
    // test counts on a positive handle even for that bitmap.
    for (int i = 0; i < 5; ++i) {
        const int panel = loadPanel(0, RT_PANEL);
        handles.push_back(panel);
        int bitmap = 0;
        getBitmapFromFile("c:\\missing.png", bitmap);
        handles.push_back(bitmap);
        discardPanel(panel);
        discardBitmap(bitmap);
    }
    // Handles must stay unique even across a reset of the runtime: the eleven handles, sorted,
    // must hold no equal neighbours.
    pt::resetRuntime();
    handles.push_back(loadPanel(0, RT_PANEL));
    EXPECT_TRUE(std::ranges::all_of(handles, [](int h) { return h > 0; }));
    std::ranges::sort(handles);
    EXPECT_EQ(std::ranges::adjacent_find(handles), handles.end()) << "a handle came back";
}

TEST_F(Runtime, CallsOnAStaleOrUnknownHandleAreHarmlessNoOps) {
    const int live = loadPanel(0, RT_PANEL);
    const int stale = loadPanel(0, RT_PANEL);
    const int child = loadPanel(stale, RT_CHILD);
    // Discarding stale also takes child, so both handles are dead for every call below.
    discardPanel(stale);
    ASSERT_FALSE(panelExists(child)) << "children go with their parent";

    int i = 0;
    double d = 0;
    std::string s;
    struct Case {
        const char* what;
        std::function<int(int panel)> call;
    };
    const std::vector<Case> cases = {
        {"display", [](int p) { return displayPanel(p); }},
        {"hide", [](int p) { return hidePanel(p); }},
        {"discard", [](int p) { return discardPanel(p); }},
        {"install popup", [](int p) { return installPopup(p); }},
        {"load child", [](int p) { return loadPanel(p, RT_CHILD); }},
        {"load menu bar", [](int p) { return loadMenuBar(p, 9004); }},
        {"panel attr", [](int p) { return setPanelAttr(p, PanelAttr::Left, 5); }},
        {"panel title", [&](int p) { return getPanelAttr(p, PanelAttr::Title, s); }},
        {"set int", [](int p) { return setCtrlVal(p, RT_TEXT, 3); }},
        {"set text", [](int p) { return setCtrlVal(p, RT_TEXT, "x"); }},
        {"get double", [&](int p) { return getCtrlVal(p, RT_BUTTON, d); }},
        {"ctrl attr", [](int p) { return setCtrlAttr(p, RT_BUTTON, CtrlAttr::Dimmed, 1); }},
        {"get ctrl attr", [&](int p) { return getCtrlAttr(p, RT_BUTTON, CtrlAttr::Visible, i); }},
        {"insert item", [](int p) { return insertListItem(p, RT_LIST, -1, "c", 3); }},
        {"set index", [](int p) { return setCtrlIndex(p, RT_LIST, 0); }},
        {"active ctrl", [](int p) { return setActiveCtrl(p, RT_BUTTON); }},
        {"repaint", [](int p) { return repaintCtrl(p, RT_BUTTON); }},
        {"fire", [](int p) { return pt::fireCtrlEvent(p, RT_BUTTON, EVENT_COMMIT); }},
        {"tick", [](int p) { return pt::tickTimer(p, RT_TIMER); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LT(c.call(stale), 0);
        EXPECT_LT(c.call(child), 0);
        // With parent 0 a child definition loads as a top-level panel, so that call is not
        // expected to fail.
        if (std::string_view(c.what) != "load child") {  // 0 is "no parent" there
            EXPECT_LT(c.call(0), 0);
        }
    }
    EXPECT_LT(setCtrlVal(live, 77, 1), 0) << "an unknown control";
    // panelResourceId gives the definition id for a live handle and a negative value for a dead
    // one.
    EXPECT_LT(panelResourceId(stale), 0);
    EXPECT_EQ(panelResourceId(live), RT_PANEL);
    // No dead-handle call, fire and tick included, may have reached rtRecord.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(pt::panelWidget(stale), nullptr);
}

TEST_F(Runtime, APanelDiscardedInItsOwnCallbackDiesAtOnceAndGoesAfterwards) {
    const int panel = loadPanel(0, RT_PANEL);
    displayPanel(panel);
    QPointer<QWidget> window = static_cast<QWidget*>(pt::panelWidget(panel));
    bool aliveInside = true, widgetInside = false;
    // Runs inside the button's commit callback: the panel is discarded, then both the handle and
    // the widget are probed before the callback returns.
    onEvent = [&](int p, int, int event) {
        if (event != EVENT_COMMIT) return;
        discardPanel(p);
        aliveInside = panelExists(p) || setCtrlVal(p, RT_TEXT, "x") >= 0;
        widgetInside = !window.isNull();
    };
    // The QPointer follows the widget through its deletion, so it reads null once the widget is
    // gone.
    user.click(panel, RT_BUTTON);
    EXPECT_FALSE(aliveInside) << "the handle must be dead at once";
    EXPECT_TRUE(widgetInside) << "the widget must outlive the callback";
    EXPECT_TRUE(window.isNull()) << "the widget must be gone once the callback returned";
}

TEST_F(Runtime, ARealPressThatDiscardsThePanelLeavesTheWidgetToTheLoop) {
    const int panel = loadPanel(0, RT_PANEL);
    displayPanel(panel);
    QPointer<QWidget> window = static_cast<QWidget*>(pt::panelWidget(panel));
    // Discards on the left-click that arrives with the press, before the release.
    onEvent = [](int p, int, int event) {
        if (event == EVENT_LEFT_CLICK) discardPanel(p);  // the way the main menu's buttons leave it
    };
    QTest::mouseClick(static_cast<QWidget*>(pt::controlWidget(panel, RT_BUTTON)), Qt::LeftButton);
    EXPECT_FALSE(panelExists(panel));
    EXPECT_EQ(seen, (std::vector<Seen>{{panel, RT_BUTTON, EVENT_LEFT_CLICK}}))
        << "no commit from a dead panel";
    // The widget is deleted only when deferred deletions are processed, as the event loop would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(Runtime, AChildDiscardingItsParentTakesItselfAlong) {
    const int parent = loadPanel(0, RT_PANEL);
    const int child = loadPanel(parent, RT_CHILD);
    // The child's commit discards its parent, and the child, whose callback is running, must go
    // with it.
    onEvent = [&](int p, int, int event) {
        if (p == child && event == EVENT_COMMIT) discardPanel(parent);
    };
    user.click(child, RT_BUTTON);
    EXPECT_FALSE(panelExists(parent));
    EXPECT_FALSE(panelExists(child));
}

TEST_F(Runtime, QuitEndsTheLoopAfterTheCallback) {
    const int panel = loadPanel(0, RT_PANEL);
    onEvent = [](int, int, int event) {
        if (event == EVENT_COMMIT) quitUserInterface(7);
    };
    user.click(panel, RT_BUTTON);
    EXPECT_TRUE(pt::quitRequested());
    EXPECT_EQ(runUserInterface(), 7) << "a quit requested before the loop runs ends it at once";
}

}  // namespace
