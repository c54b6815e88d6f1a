// Controls: values and attributes set from code raise nothing, values read back exactly, list items by
// position, and real mouse clicks on the widgets raise the events users expect.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <cctype>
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

// Panel resource id given to both addPanelDef and loadPanel; the control ids below are looked up
// only within this panel.
constexpr int CT_PANEL = 9010;
// Control ids start at 1 and rise by one in declaration order, so CT_BUTTON is 1 and CT_DISPLAY is
// 17; Seen.control holds these same values, which is how the expected event lists name their
// controls.
enum : int {
    CT_BUTTON = 1,
    CT_TOGGLE,
    CT_CHECK,
    CT_LED,
    CT_INT_BOX,
    CT_GAIN,
    CT_SLIDE,
    CT_KNOB,
    CT_STRING,
    CT_MESSAGE,
    CT_TEXTBOX,
    CT_RING,
    CT_PICRING,
    CT_LIST,
    CT_PICTURE,
    CT_DECORATION,
    CT_DISPLAY,
};

// One recorded callback, as a control id and an event code. The defaulted == lets a test compare
// whole vectors with EXPECT_EQ, and operator<< makes gtest print a differing vector as readable
// pairs instead of raw bytes.
struct Seen {
    int control, event;
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
        return os << "{" << s.control << ", " << s.event << "}";
    }
};
// Events in the order the callback received them. It is shared by every test, so SetUp clears it
// before each one.
std::vector<Seen> seen;
// Optional hook a test sets to act inside the callback, for example to open a popup or read the
// current index. SetUp resets it to null, because several hooks capture a test's locals by
// reference and must not outlive that test.
std::function<void(int panel, int control, int event)> onEvent;

// Registered as "ctRecord" and named by every control on the panel. It appends the event before
// calling the hook, so seen already holds the event being handled while the hook runs. It ignores
// the remaining arguments and always returns 0.
int record(int panel, int control, int event, void*, int, int) {
    seen.push_back({control, event});
    if (onEvent) onEvent(panel, control, event);
    return 0;
}

// A left-button event at a point of the screen, with the user's own timing (the toolkit's test clicks
// are spaced apart and its double click sends the second press alone).
void sendLeft(QWidget* to, QEvent::Type type, QPoint global, quint64 time) {
    // The local position comes from the global one, so the widget and the screen agree on where
    // the click lands. A release carries no held buttons, while press and double click carry the
    // left button.
    QMouseEvent event(type, to->mapFromGlobal(global), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // The toolkit pairs presses into double clicks by their timestamps, so explicit times keep the
    // pairing the same however long the test itself takes.
    event.setTimestamp(time);
    // sendEvent delivers at once rather than through the event queue, so the callbacks have
    // already run when this returns.
    QApplication::sendEvent(to, &event);
}

// A double click as the window system delivers it to a widget: press, release, double click, release.
void doubleClick(QWidget* to, QPoint local) {
    // Static so the clock keeps rising across calls and one double click never appears to happen
    // before the previous one.
    static quint64 time = 100000;
    const QPoint global = to->mapToGlobal(local);
    // The four events are 50 apart; on the first call they carry 100050, 100100, 100150 and
    // 100200.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                      QEvent::MouseButtonRelease})
        sendLeft(to, type, global, time += 50);
    // The jump of 5000 puts the next call's first press 5050 after this call's last release, so
    // that press is not paired with this call's presses.
    time += 5000;
}

// Value 1 appears twice, at index 1 and index 3, so tests can tell items apart only by position.
// Setting value 1 picks index 1, the first match; selecting index 3 reads value 1 with label
// "again 1". With four items, index 4 is out of range.
const std::vector<ItemDef> ringItems = {{"OFF", 0}, {"COM1", 1}, {"COM2", 2}, {"again 1", 1}};

// Each test gets a freshly loaded panel on top of AppTest. Tests that send real input call show()
// first, while the others work on a panel that is never displayed.
class Controls : public testsupport::AppTest {
  protected:
    // The base class is set up first, then the shared recording state is reset, then the callback
    // is registered under the name that every control definition uses.
    void SetUp() override {
        AppTest::SetUp();
        seen.clear();
        onEvent = nullptr;
        registerCallback("ctRecord", record);
        const std::string_view cb = "ctRecord";
        // Rects are {left, top, width, height}, as the geometry check in
        // AttributesReadBackAndMoveTheWidget confirms. Some values exist for specific checks: the
        // gain's initial value has more digits than its precision of 2, so a test can see it kept
        // exactly. The string's maximum length of 11 cuts "ROSSI ALESSANDRO" to "ROSSI ALESS", and
        // the text box's 20 cuts typing. The int box is limited to 1..4. The display is an
        // indicator with no range given.
        addPanelDef(
            {CT_PANEL,
             "Controls",
             640,
             480,
             {
                 {CT_BUTTON, Kind::CommandButton, "Go", {10, 10, 80, 24}, cb},
                 {CT_TOGGLE, Kind::Toggle, "Tone", {100, 10, 80, 24}, cb},
                 {CT_CHECK, Kind::CheckBox, "Use", {190, 10, 80, 24}, cb},
                 {CT_LED, Kind::Led, "", {280, 10, 20, 20}, cb},
                 {.id = CT_INT_BOX,
                  .kind = Kind::Numeric,
                  .label = "Div",
                  .rect = {10, 60, 80, 24},
                  .callback = cb,
                  .minValue = 1,
                  .maxValue = 4,
                  .initial = 2},
                 {.id = CT_GAIN,
                  .kind = Kind::Numeric,
                  .label = "Gain",
                  .rect = {100, 60, 200, 24},
                  .callback = cb,
                  .isDouble = true,
                  .numStyle = NumStyle::Slide,
                  .minValue = 0.2,
                  .maxValue = 1.8,
                  .increment = 0.01,
                  .precision = 2,
                  .initial = 1.0044692737430168},
                 {.id = CT_SLIDE,
                  .kind = Kind::Numeric,
                  .label = "Play",
                  .rect = {310, 60, 200, 24},
                  .callback = cb,
                  .numStyle = NumStyle::Slide,
                  .minValue = 0,
                  .maxValue = 100},
                 {.id = CT_KNOB,
                  .kind = Kind::Numeric,
                  .label = "Head",
                  .rect = {520, 40, 60, 60},
                  .callback = cb,
                  .numStyle = NumStyle::Knob,
                  .minValue = 0,
                  .maxValue = 359},
                 {.id = CT_STRING,
                  .kind = Kind::String,
                  .label = "Driver",
                  .rect = {10, 120, 120, 24},
                  .callback = cb,
                  .maxLength = 11},
                 {.id = CT_MESSAGE,
                  .kind = Kind::TextMessage,
                  .rect = {140, 120, 200, 24},
                  .callback = cb,
                  .text = " lap 3"},
                 {.id = CT_TEXTBOX,
                  .kind = Kind::TextBox,
                  .label = "Comment",
                  .rect = {350, 120, 200, 60},
                  .callback = cb,
                  .maxLength = 20},
                 {.id = CT_RING,
                  .kind = Kind::Ring,
                  .label = "Port",
                  .rect = {10, 200, 100, 24},
                  .callback = cb,
                  .items = ringItems},
                 {.id = CT_PICRING,
                  .kind = Kind::PictureRing,
                  .rect = {120, 200, 60, 60},
                  .callback = cb,
                  .pictures = {"italian", "english"}},
                 {.id = CT_LIST,
                  .kind = Kind::ListBox,
                  .label = "Laps",
                  .rect = {200, 200, 150, 120},
                  .callback = cb,
                  .items = {{"lap 1", 1}, {"lap 2", 2}, {"lap 3", 3}}},
                 {.id = CT_PICTURE, .kind = Kind::Picture, .rect = {360, 200, 60, 60}, .callback = cb},
                 {.id = CT_DECORATION, .kind = Kind::Decoration, .rect = {430, 200, 60, 60}, .callback = cb},
                 {.id = CT_DISPLAY,
                  .kind = Kind::Numeric,
                  .label = "AX",
                  .rect = {500, 200, 80, 24},
                  .callback = cb,
                  .indicator = true,
                  .isDouble = true,
                  .precision = 2},
             }});
        // A positive handle is required. The ASSERT ends SetUp on failure, so a test body never
        // runs with panel 0.
        panel = loadPanel(0, CT_PANEL);
        ASSERT_GT(panel, 0);
    }

    // Casts the untyped handle returned by the testing helper so a test can drive the toolkit
    // widget directly.
    QWidget* widget(int control) { return static_cast<QWidget*>(pt::controlWidget(panel, control)); }
    void show() {
        displayPanel(panel);
        // Waits until the panel's window is actually exposed, so clicks, key presses and grabs
        // reach a window that is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(static_cast<QWidget*>(pt::panelWidget(panel))));
    }

    // Handle from loadPanel; it stays 0 until SetUp loads the panel.
    int panel = 0;
};

// Covers value setters, index setters, list edits and attribute changes. Each must leave seen
// empty.
TEST_F(Controls, ChangesFromCodeRaiseNoEvent) {
    show();
    // The order matters: the ring is cleared and then given COM3, and the slide's value of 40 and
    // the int box's value of 3 are set before their new limits pull them back into range.
    const std::vector<std::function<int()>> changes = {
        [&] { return setCtrlVal(panel, CT_TOGGLE, 1); },
        [&] { return setCtrlVal(panel, CT_CHECK, 1); },
        [&] { return setCtrlVal(panel, CT_LED, 1); },
        [&] { return setCtrlVal(panel, CT_INT_BOX, 3); },
        [&] { return setCtrlVal(panel, CT_GAIN, 1.5); },
        [&] { return setCtrlVal(panel, CT_SLIDE, 40); },
        [&] { return setCtrlVal(panel, CT_KNOB, 90); },
        [&] { return setCtrlVal(panel, CT_STRING, "BIANCHI"); },
        [&] { return setCtrlVal(panel, CT_MESSAGE, "lap 4"); },
        [&] { return setCtrlVal(panel, CT_TEXTBOX, "wet track"); },
        [&] { return setCtrlVal(panel, CT_RING, 2); },
        [&] { return setCtrlIndex(panel, CT_RING, 1); },
        [&] { return setCtrlIndex(panel, CT_PICRING, 1); },
        [&] { return setCtrlIndex(panel, CT_LIST, 2); },
        [&] { return insertListItem(panel, CT_LIST, 0, "lap 0", 0); },
        [&] { return deleteListItem(panel, CT_LIST, 0, 2); },
        [&] { return clearListCtrl(panel, CT_RING); },
        [&] { return insertListItem(panel, CT_RING, -1, "COM3", 3); },
        [&] { return setCtrlAttr(panel, CT_SLIDE, CtrlAttr::MaxValue, 10); },  // moves the value into range
        [&] { return setCtrlAttr(panel, CT_INT_BOX, CtrlAttr::MinValue, 4); },
        [&] { return setCtrlAttr(panel, CT_STRING, CtrlAttr::MaxEntryLength, 3); },
        [&] { return setCtrlAttr(panel, CT_TEXTBOX, CtrlAttr::MaxEntryLength, 3); },
        [&] { return setCtrlAttr(panel, CT_BUTTON, CtrlAttr::LabelText, "Stop"); },
        [&] { return setCtrlAttr(panel, CT_BUTTON, CtrlAttr::Dimmed, 1); },
        [&] { return setCtrlAttr(panel, CT_LIST, CtrlAttr::Visible, 0); },
        [&] { return setCtrlAttr(panel, CT_RING, CtrlAttr::TextBgColour, TRANSPARENT); },
    };
    // Each change must also succeed. Otherwise an absent event might only mean that the call was
    // refused.
    for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_GE(changes[i](), 0) << "change " << i;
    // Spins the event loop for 20 ms, so any event that was queued rather than sent directly would
    // be recorded before the check.
    QTest::qWait(20);
    // gtest evaluates the streamed message only when the expectation fails, so seen.front() is
    // never reached on an empty vector.
    EXPECT_TRUE(seen.empty()) << seen.size() << " events, the first on control " << seen.front().control;
}

// Runs without show(): reading and writing values does not need the window on screen.
TEST_F(Controls, ValuesReadBackAsSet) {
    double d = 0;
    int i = 0;
    std::string s;
    // 0 is success here; other calls in these tests report failure as a negative status.
    EXPECT_EQ(getCtrlVal(panel, CT_GAIN, d), 0);
    EXPECT_EQ(d, 1.0044692737430168) << "the initial value is kept exactly, not rounded to the display";
    EXPECT_EQ(getCtrlVal(panel, CT_INT_BOX, i), 0);
    EXPECT_EQ(i, 2);

    struct Case {
        int control;
        double set, expect;
    };
    // Traces: int box 9 becomes 4 (its maximum), -3 becomes 1 (its minimum), and 2.6 becomes 3
    // (rounded to nearest). Gain 0.123456 becomes 0.2, its minimum, while 1.23456 stays exact
    // despite the display precision of 2. Slide 250 becomes 100. The indicator keeps -7.125.
    for (auto c : {Case{CT_INT_BOX, 9, 4}, Case{CT_INT_BOX, -3, 1}, Case{CT_INT_BOX, 2.6, 3},
                   Case{CT_GAIN, 0.123456, 0.2}, Case{CT_GAIN, 1.23456, 1.23456}, Case{CT_SLIDE, 250, 100},
                   Case{CT_DISPLAY, -7.125, -7.125}}) {
        // The statuses go unchecked here; the read-back value is what each case tests.
        setCtrlVal(panel, c.control, c.set);
        getCtrlVal(panel, c.control, d);
        EXPECT_EQ(d, c.expect) << "control " << c.control << " set to " << c.set;
    }

    // Leading and trailing spaces must both survive the round trip.
    setCtrlVal(panel, CT_MESSAGE, " lap 7 ");
    getCtrlVal(panel, CT_MESSAGE, s);
    EXPECT_EQ(s, " lap 7 ") << "a text message reads back exactly what was written";
    EXPECT_EQ(static_cast<QLabel*>(widget(CT_MESSAGE))->textFormat(), Qt::PlainText)
        << "a name like <b>x</b> from a file is shown as typed, never as markup";
    // Sixteen characters are offered and the first 11 are kept.
    setCtrlVal(panel, CT_STRING, "ROSSI ALESSANDRO");
    getCtrlVal(panel, CT_STRING, s);
    EXPECT_EQ(s, "ROSSI ALESS") << "a string holds at most its maximum length";
    EXPECT_EQ(static_cast<QLineEdit*>(widget(CT_STRING))->text(), "ROSSI ALESS");
    EXPECT_LT(getCtrlVal(panel, CT_STRING, i), 0) << "a string has no int value";
    EXPECT_LT(setCtrlVal(panel, CT_BUTTON, 1), 0) << "a button has no value";
}

TEST_F(Controls, RingsAndListsTellItemsApartByPosition) {
    int v = -1, index = -1, count = 0;
    std::string label;
    // Value 1 first matches index 1, not index 3.
    EXPECT_EQ(setCtrlVal(panel, CT_RING, 1), 0);
    getCtrlIndex(panel, CT_RING, index);
    EXPECT_EQ(index, 1) << "the first item with the value";
    // 9 is no item's value, 4 is past the last index and -1 is negative. All three are refused,
    // and the check below confirms the ring still shows index 1.
    EXPECT_LT(setCtrlVal(panel, CT_RING, 9), 0);
    EXPECT_LT(setCtrlIndex(panel, CT_RING, 4), 0);
    EXPECT_LT(setCtrlIndex(panel, CT_RING, -1), 0);
    getCtrlIndex(panel, CT_RING, index);
    EXPECT_EQ(index, 1) << "a refused choice leaves the current item";
    // Index 3 has the same value as index 1; only the label read next tells the two apart.
    setCtrlIndex(panel, CT_RING, 3);
    getCtrlVal(panel, CT_RING, v);
    getLabelFromIndex(panel, CT_RING, 3, label);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(label, "again 1");

    // The list holds indexes 0 to 2, so index 3 does not exist.
    EXPECT_LT(replaceListItemLabel(panel, CT_LIST, 3, "lap 4"), 0) << "a missing index is skipped";
    getNumListItems(panel, CT_LIST, count);
    EXPECT_EQ(count, 3);
    setCtrlIndex(panel, CT_LIST, 1);
    // Inserting at 0 moves "lap 2" from index 1 to 2, and the current item follows it.
    insertListItem(panel, CT_LIST, 0, "out lap", 0);
    getCtrlIndex(panel, CT_LIST, index);
    EXPECT_EQ(index, 2) << "the current item stays current when an item goes in before it";
    replaceListItemLabel(panel, CT_LIST, 2, "* lap 2");
    EXPECT_EQ(static_cast<QListWidget*>(widget(CT_LIST))->item(2)->text(), "* lap 2");
    // A count of -1 deletes from index 1 to the end: of "out lap", "lap 1", "* lap 2" and "lap 3",
    // only "out lap" remains.
    deleteListItem(panel, CT_LIST, 1, -1);
    getNumListItems(panel, CT_LIST, count);
    EXPECT_EQ(count, 1);
    // This item's value is a string, so the same list can be looked up by string value next.
    insertListItem(panel, CT_LIST, -1, "by name", "BIANCHI");
    EXPECT_EQ(getValueFromIndex(panel, CT_LIST, 1, label), 0);
    EXPECT_EQ(label, "BIANCHI");
    EXPECT_EQ(setCtrlVal(panel, CT_LIST, "BIANCHI"), 0);
    getCtrlIndex(panel, CT_LIST, index);
    EXPECT_EQ(index, 1);
    // Once cleared, the list has no current item, which reads as index -1.
    clearListCtrl(panel, CT_LIST);
    getCtrlIndex(panel, CT_LIST, index);
    EXPECT_EQ(index, -1);
    EXPECT_LT(getCtrlVal(panel, CT_LIST, v), 0) << "an empty list has no value";
}

TEST_F(Controls, RealClicksRaiseTheUsersEvents) {
    show();
    // A single left click gives the click event, on the press, before the commit.
    QTest::mouseClick(widget(CT_BUTTON), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<Seen>{{CT_BUTTON, EVENT_LEFT_CLICK}, {CT_BUTTON, EVENT_COMMIT}}));

    seen.clear();
    // The first press and release give the click and the commit. The double-click event gives only
    // the double click, and the final release adds no second commit.
    doubleClick(widget(CT_BUTTON), widget(CT_BUTTON)->rect().center());
    EXPECT_EQ(seen, (std::vector<Seen>{{CT_BUTTON, EVENT_LEFT_CLICK},
                                       {CT_BUTTON, EVENT_COMMIT},
                                       {CT_BUTTON, EVENT_LEFT_DOUBLE_CLICK}}))
        << "the second press gives the double click alone, its release no commit";

    seen.clear();
    // Neither control takes input, yet both must still report clicks.
    QTest::mouseClick(widget(CT_MESSAGE), Qt::RightButton);
    QTest::mouseClick(widget(CT_DISPLAY), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<Seen>{{CT_MESSAGE, EVENT_RIGHT_CLICK}, {CT_DISPLAY, EVENT_LEFT_CLICK}}))
        << "texts and indicators still raise mouse events";

    seen.clear();
    // The check box goes from 0 to 1. Only the last event is checked, so events raised before the
    // commit do not matter here.
    QTest::mouseClick(widget(CT_CHECK), Qt::LeftButton);
    int v = 0;
    getCtrlVal(panel, CT_CHECK, v);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(seen.back(), (Seen{CT_CHECK, EVENT_COMMIT}));

    seen.clear();
    // Dimming must stop both a real click and an event fired directly through the testing helper.
    setCtrlAttr(panel, CT_BUTTON, CtrlAttr::Dimmed, 1);
    QTest::mouseClick(widget(CT_BUTTON), Qt::LeftButton);
    pt::fireCtrlEvent(panel, CT_BUTTON, EVENT_COMMIT);
    EXPECT_TRUE(seen.empty()) << "a dimmed control raises nothing";
}

TEST_F(Controls, APressThatOpensAPopupLeavesTheButtonUp) {
    show();
    // A second copy of the same panel definition serves as the popup.
    const int popup = loadPanel(0, CT_PANEL);
    // The popup opens inside the press's callback, before the release is delivered.
    onEvent = [popup](int, int control, int event) {
        if (control == CT_BUTTON && event == EVENT_LEFT_CLICK) installPopup(popup);
    };
    auto* button = static_cast<QPushButton*>(widget(CT_BUTTON));
    QTest::mouseClick(button, Qt::LeftButton);
    // Because the release went to the popup, the button is not left pressed and raises no commit.
    EXPECT_FALSE(button->isDown()) << "its release went to the popup";
    EXPECT_EQ(seen, (std::vector<Seen>{{CT_BUTTON, EVENT_LEFT_CLICK}}));
}

TEST_F(Controls, ARightClickOnAListMakesTheItemUnderThePointerCurrentFirst) {
    show();
    auto* list = static_cast<QListWidget*>(widget(CT_LIST));
    int currentSeen = -1;
    // Reads the current index from inside the right-click callback, so the check sees what a
    // handler would see at that moment.
    onEvent = [&](int p, int control, int event) {
        if (control == CT_LIST && event == EVENT_RIGHT_CLICK) getCtrlIndex(p, CT_LIST, currentSeen);
    };
    // visualItemRect is in viewport coordinates, which is why the clicks go to the viewport and
    // not to the list widget.
    const QPoint onThird = list->visualItemRect(list->item(2)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, onThird);
    EXPECT_EQ(currentSeen, 2);
    EXPECT_EQ(seen, (std::vector<Seen>{{CT_LIST, EVENT_RIGHT_CLICK}}));

    seen.clear();
    const QPoint onFirst = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onFirst);
    int index = -1;
    getCtrlIndex(panel, CT_LIST, index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(seen, (std::vector<Seen>{{CT_LIST, EVENT_LEFT_CLICK}, {CT_LIST, EVENT_COMMIT}}));

    seen.clear();
    const QPoint onSecond = list->visualItemRect(list->item(1)).center();
    // The same four-event sequence as on the button: the click and commit come from the first
    // press and release, and the double click after them.
    doubleClick(list->viewport(), onSecond);
    getCtrlIndex(panel, CT_LIST, index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(seen,
              (std::vector<Seen>{
                  {CT_LIST, EVENT_LEFT_CLICK}, {CT_LIST, EVENT_COMMIT}, {CT_LIST, EVENT_LEFT_DOUBLE_CLICK}}));
}

TEST_F(Controls, UserChangesOfValueControlsRaiseTheirEvents) {
    show();
    auto* ring = static_cast<QComboBox*>(widget(CT_RING));
    ring->setFocus();
    // One step down from index 0 selects COM1, whose value is 1.
    QTest::keyClick(ring, Qt::Key_Down);  // a choice made with the keys
    int v = -1;
    getCtrlVal(panel, CT_RING, v);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(seen, (std::vector<Seen>{{CT_RING, EVENT_VAL_CHANGED}, {CT_RING, EVENT_COMMIT}}));

    seen.clear();
    auto* edit = static_cast<QLineEdit*>(widget(CT_STRING));
    edit->setFocus();
    // Sixteen characters are typed, 11 are accepted, and each accepted key raises one
    // value-changed event; Return then commits.
    QTest::keyClicks(edit, "ROSSI ALESSANDRO");
    QTest::keyClick(edit, Qt::Key_Return);
    std::string s;
    getCtrlVal(panel, CT_STRING, s);
    EXPECT_EQ(s, "ROSSI ALESS");
    EXPECT_EQ(std::ranges::count(seen, Seen{CT_STRING, EVENT_VAL_CHANGED}), 11) << "one per accepted key";
    EXPECT_EQ(seen.back(), (Seen{CT_STRING, EVENT_COMMIT}));

    seen.clear();
    auto* box = static_cast<QPlainTextEdit*>(widget(CT_TEXTBOX));
    box->setFocus();
    // The text box keeps the first 20 characters, "a comment far longer".
    QTest::keyClicks(box, "a comment far longer than twenty");
    getCtrlVal(panel, CT_TEXTBOX, s);
    EXPECT_EQ(s, "a comment far longer") << "typing beyond the maximum is refused";

    seen.clear();
    // With two pictures, one click moves the ring from index 0 to 1.
    QTest::mouseClick(widget(CT_PICRING), Qt::LeftButton);
    getCtrlVal(panel, CT_PICRING, v);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(seen.back(), (Seen{CT_PICRING, EVENT_COMMIT}));

    seen.clear();
    auto* slider = static_cast<QAbstractSlider*>(widget(CT_GAIN));
    slider->setFocus();
    // The slider counts increments from the minimum: 1.0044692737430168 sits at position 80 (80.4
    // rounded), one step gives 81, and 0.2 + 81 × 0.01 = 1.01. EXPECT_NEAR allows for that sum not
    // being exact in binary.
    QTest::keyClick(slider, Qt::Key_Right);
    double d = 0;
    getCtrlVal(panel, CT_GAIN, d);
    EXPECT_NEAR(d, 1.01, 1e-9) << "one step of the increment from the minimum";
    EXPECT_EQ(seen, (std::vector<Seen>{{CT_GAIN, EVENT_VAL_CHANGED}, {CT_GAIN, EVENT_COMMIT}}));
}

TEST_F(Controls, ADoubleClickOnALiveRingIsADoubleClickNotAChoice) {
    show();
    auto* ring = static_cast<QComboBox*>(widget(CT_RING));
    QWidget* list = ring->view()->viewport();
    const QPoint global = ring->mapToGlobal(ring->rect().center());
    // The press goes to the ring itself; the later events go to its popup list at the same screen
    // point.
    sendLeft(ring, QEvent::MouseButtonPress, global, 1000);  // opens the list over the ring
    ASSERT_TRUE(list->isVisible());
    sendLeft(list, QEvent::MouseButtonRelease, global, 1080);
    // This second press comes 200 after the first at the same spot, so it pairs with the first as
    // a double click.
    sendLeft(list, QEvent::MouseButtonPress, global, 1200);  // the second press lands on the list
    sendLeft(list, QEvent::MouseButtonRelease, global, 1280);
    // The list closes without choosing an item, so no value-changed or commit event appears.
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(seen, (std::vector<Seen>{{CT_RING, EVENT_LEFT_CLICK}, {CT_RING, EVENT_LEFT_DOUBLE_CLICK}}));
}

TEST_F(Controls, TypingThroughTheUserHelperMeetsACallbackThatRewritesTheText) {
    // Writes the text back in capitals. Writes from code raise no event, so the hook does not run
    // again for its own change.
    onEvent = [](int p, int control, int event) {
        if (control != CT_STRING || event != EVENT_VAL_CHANGED) return;
        std::string text;
        getCtrlVal(p, CT_STRING, text);
        for (char& ch : text) ch = char(std::toupper((unsigned char)ch));
        setCtrlVal(p, CT_STRING, text);  // written back from code: no further event
    };
    // Sixteen lower-case characters go through the user helper; 11 are kept and end up in
    // capitals.
    user.typeText(panel, CT_STRING, "rossi alessandro");
    std::string text;
    getCtrlVal(panel, CT_STRING, text);
    EXPECT_EQ(text, "ROSSI ALESS");
    EXPECT_EQ(std::ranges::count(seen, Seen{CT_STRING, EVENT_VAL_CHANGED}), 11);
    EXPECT_EQ(seen.back(), (Seen{CT_STRING, EVENT_COMMIT}));
    setCtrlAttr(panel, CT_STRING, CtrlAttr::Dimmed, 1);
    // The helper refuses a dimmed control just as the window does.
    EXPECT_LT(user.typeText(panel, CT_STRING, "x"), 0);
}

TEST_F(Controls, IndicatorsKeepTheirValueAgainstTheUser) {
    show();
    // With mode 0 the ring is an indicator: the key press below must leave index 0 and raise
    // nothing.
    setCtrlAttr(panel, CT_RING, CtrlAttr::CtrlMode, 0);
    auto* ring = static_cast<QComboBox*>(widget(CT_RING));
    ring->setFocus();
    QTest::keyClick(ring, Qt::Key_Down);
    int index = -1;
    getCtrlIndex(panel, CT_RING, index);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_LT(user.selectRingIndex(panel, CT_RING, 1), 0) << "the user helper cannot change it either";
}

TEST_F(Controls, AttributesReadBackAndMoveTheWidget) {
    struct Case {
        CtrlAttr attr;
        int value;
    };
    // Each attribute must read back the exact value it was given.
    for (auto c :
         {Case{CtrlAttr::Left, 33}, Case{CtrlAttr::Top, 44}, Case{CtrlAttr::Width, 55},
          Case{CtrlAttr::Height, 21}, Case{CtrlAttr::TextColour, 0xFF0000},
          Case{CtrlAttr::TextBgColour, TRANSPARENT}, Case{CtrlAttr::Visible, 0}, Case{CtrlAttr::Dimmed, 1}}) {
        EXPECT_EQ(setCtrlAttr(panel, CT_RING, c.attr, c.value), 0);
        int back = -1;
        getCtrlAttr(panel, CT_RING, c.attr, back);
        EXPECT_EQ(back, c.value) << "attribute " << int(c.attr);
    }
    // Left, Top, Width and Height land on the widget as x, y, width and height.
    EXPECT_EQ(widget(CT_RING)->geometry(), QRect(33, 44, 55, 21));
    std::string tip;
    setCtrlAttr(panel, CT_RING, CtrlAttr::TooltipText, "Serial port\nof the logger");
    getCtrlAttr(panel, CT_RING, CtrlAttr::TooltipText, tip);
    EXPECT_EQ(tip, "Serial port\nof the logger");
    // A button has no interval, so setting one is refused.
    EXPECT_LT(setCtrlAttr(panel, CT_BUTTON, CtrlAttr::Interval, 0.5), 0) << "only timers have an interval";

    std::string label;
    setCtrlAttr(panel, CT_BUTTON, CtrlAttr::LabelText, "Save & Exit");
    getCtrlAttr(panel, CT_BUTTON, CtrlAttr::LabelText, label);
    EXPECT_EQ(label, "Save & Exit");
    // The widget holds a doubled ampersand, so the toolkit draws one '&' instead of taking it as a
    // mnemonic, while the attribute reads back the single one.
    EXPECT_EQ(static_cast<QPushButton*>(widget(CT_BUTTON))->text(), "Save && Exit")
        << "the '&' shown, not a shortcut";
}

TEST_F(Controls, PicturesFromFiles) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The file is saved as help.png under the host directory of drives and then opened as
    // c:\HELP.PNG. The test expects that path to find the file despite the different case.
    ASSERT_TRUE(image.save(QString::fromStdString(drives.host() + "/help.png")));
    int bitmap = 0, missing = 0;
    EXPECT_EQ(getBitmapFromFile("c:\\HELP.PNG", bitmap), 0);
    EXPECT_LT(getBitmapFromFile("c:\\none.jpg", missing), 0);
    // Even with a negative status, the missing file yields a nonzero handle to an empty bitmap.
    EXPECT_GT(missing, 0) << "a missing file still gives a bitmap, an empty one";
    EXPECT_TRUE(bitmapIsEmpty(missing));
    EXPECT_FALSE(bitmapIsEmpty(bitmap));
    EXPECT_EQ(setCtrlBitmap(panel, CT_PICTURE, bitmap), 0);
    EXPECT_EQ(pt::bitmapSource(panel, CT_PICTURE), "c:\\HELP.PNG");
    EXPECT_EQ(setCtrlBitmap(panel, CT_PICTURE, missing), 0);
    // An empty bitmap has no source path.
    EXPECT_EQ(pt::bitmapSource(panel, CT_PICTURE), "");
    discardBitmap(bitmap);
    // Once discarded, the handle is refused.
    EXPECT_LT(setCtrlBitmap(panel, CT_PICTURE, bitmap), 0);
}

// A turn of the mouse wheel over a widget, as the window system delivers it.
void wheel(QWidget* over, int steps) {
    const QPointF at = over->rect().center();
    // The vertical angle delta is 120 units per notch, the toolkit's unit for one wheel step.
    QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &event);
}

TEST_F(Controls, APassingWheelChangesNoValue) {
    show();
    // A ring's value is its current item; the others hold a number.
    auto valueOf = [this](int control) {
        // For non-ring controls, the comma expression returns value after getCtrlVal has filled
        // it.
        double value = 0;
        int index = 0;
        if (control != CT_RING) return getCtrlVal(panel, control, value), value;
        getCtrlIndex(panel, control, index);
        return double(index);
    };
    for (int control : {CT_RING, CT_INT_BOX, CT_GAIN, CT_SLIDE, CT_KNOB}) {
        const double before = valueOf(control);
        QWidget* w = widget(control);
        w->setFocus();
        // The wheel goes both to the widget and to its focus proxy, if it has one; without a proxy
        // the widget simply receives it twice. Turning -1 and then +2 nets one notch, so a wheel
        // that was obeyed would change the value even where the first turn was clamped at a limit.
        for (QWidget* target : {w, w->focusProxy() ? w->focusProxy() : w}) {
            wheel(target, -1);
            wheel(target, 2);
        }
        EXPECT_EQ(valueOf(control), before) << control;
    }
    EXPECT_TRUE(seen.empty()) << "no callback fires from the wheel";

    // The keys still change a ring, as before.
    widget(CT_RING)->setFocus();
    // The focused ring still answers keys, raising the same two events as before.
    QTest::keyClick(widget(CT_RING), Qt::Key_Down);
    EXPECT_EQ(seen, (std::vector<Seen>{{CT_RING, EVENT_VAL_CHANGED}, {CT_RING, EVENT_COMMIT}}));
}

TEST_F(Controls, EnterOnAFocusedButtonPressesItAsSpaceDoes) {
    show();
    // Return, keypad Enter and Space each give a commit alone, with no click event, since no mouse
    // is involved.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        seen.clear();
        widget(CT_BUTTON)->setFocus();
        QTest::keyClick(widget(CT_BUTTON), key);
        EXPECT_EQ(seen, (std::vector<Seen>{{CT_BUTTON, EVENT_COMMIT}})) << key;
    }
    seen.clear();
    // The switch goes from 0 to 1.
    QTest::keyClick(widget(CT_TOGGLE), Qt::Key_Return);
    int on = 0;
    getCtrlVal(panel, CT_TOGGLE, on);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(seen, (std::vector<Seen>{{CT_TOGGLE, EVENT_COMMIT}}));

    seen.clear();
    setCtrlAttr(panel, CT_BUTTON, CtrlAttr::Dimmed, 1);
    QTest::keyClick(widget(CT_BUTTON), Qt::Key_Return);
    EXPECT_TRUE(seen.empty());
}

// A switch shows which state it is in: a coloured one keeps a pressed look of its own, one given a colour
// and a text for each state shows that state's; whatever it shows, it is known by its label.
TEST_F(Controls, ASwitchShowsWhichStateItIsIn) {
    show();
    auto* sw = static_cast<QPushButton*>(widget(CT_TOGGLE));
    // Fraction of grabbed pixels whose RGB equals rgb exactly, with alpha masked off; for example,
    // 60 matching pixels out of 100 give 0.6.
    const auto share = [sw](int rgb) {
        const QImage picture = sw->grab().toImage();
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) n += int(picture.pixel(x, y) & 0xFFFFFF) == rgb;
        return double(n) / (picture.width() * picture.height());
    };
    const auto name = [sw] { return QAccessible::queryAccessibleInterface(sw)->text(QAccessible::Name); };
    // A single button colour is set and the off look is grabbed; the click must change the picture
    // even without per-state colours.
    setCtrlAttr(panel, CT_TOGGLE, CtrlAttr::ButtonColour, 0x00FF00);
    const QImage off = sw->grab().toImage();
    QTest::mouseClick(sw, Qt::LeftButton);
    EXPECT_NE(sw->grab().toImage(), off) << "one colour, two states";
    EXPECT_EQ(sw->text(), "Tone");

    EXPECT_EQ(setCtrlAttr(panel, CT_TOGGLE, CtrlAttr::OnText, "Lap 2"), 0);
    setCtrlAttr(panel, CT_TOGGLE, CtrlAttr::OffText, "Lap 1");
    setCtrlAttr(panel, CT_TOGGLE, CtrlAttr::OnColour, 0x0066FF);
    setCtrlAttr(panel, CT_TOGGLE, CtrlAttr::OffColour, 0xFF0000);
    struct State {
        int value;
        QString text;
        int colour, otherColour;
    };
    const State on{1, "Lap 2", 0x0066FF, 0xFF0000}, offState{0, "Lap 1", 0xFF0000, 0x0066FF};
    // The earlier click left the switch on. Each pass checks the state and then clicks, so the
    // states run on, off and on, and after the loop the switch is off.
    for (const State& expected : {on, offState, on}) {
        int v = -1;
        getCtrlVal(panel, CT_TOGGLE, v);
        EXPECT_EQ(v, expected.value);
        EXPECT_EQ(sw->text(), expected.text);
        // More than half the pixels show the state's colour, and none show the other state's
        // colour.
        EXPECT_GT(share(expected.colour), 0.5) << expected.text.toStdString();
        EXPECT_EQ(share(expected.otherColour), 0.0) << expected.text.toStdString();
        EXPECT_EQ(name(), "Tone");
        // Assistive technology reports checked exactly when the value is 1.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(sw)->state().checked, expected.value == 1);
        QTest::mouseClick(sw, Qt::LeftButton);
    }
    setCtrlVal(panel, CT_TOGGLE, 1);  // from code too
    EXPECT_EQ(sw->text(), "Lap 2");
    std::string text;
    getCtrlAttr(panel, CT_TOGGLE, CtrlAttr::OffText, text);
    EXPECT_EQ(text, "Lap 1");
    // An emptied on-text makes the on state show the label.
    setCtrlAttr(panel, CT_TOGGLE, CtrlAttr::OnText, "");
    EXPECT_EQ(sw->text(), "Tone") << "a state without a text of its own shows the label";
    EXPECT_LT(setCtrlAttr(panel, CT_BUTTON, CtrlAttr::OnText, "Lap 2"), 0) << "only switches have states";
}

TEST_F(Controls, TextsAreUtf8BothWays) {
    show();
    setCtrlVal(panel, CT_MESSAGE, "NICOLÒ €");
    EXPECT_EQ(static_cast<QLabel*>(widget(CT_MESSAGE))->text(), QString::fromUtf8("NICOLÒ €"));
    insertListItem(panel, CT_RING, -1, "MONZÀ", 9);
    // The ring starts with four items, so MONZÀ lands at index 4.
    EXPECT_EQ(static_cast<QComboBox*>(widget(CT_RING))->itemText(4), QString::fromUtf8("MONZÀ"));
    // Each character is sent as key text with Key_unknown, because these letters have no key code
    // of their own.
    for (QChar ch : QString::fromUtf8("Nicolò"))
        QTest::sendKeyEvent(QTest::Click, widget(CT_STRING), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    std::string typed;
    getCtrlVal(panel, CT_STRING, typed);
    EXPECT_EQ(typed, "Nicolò");
    // Twelve accented characters, each two bytes in UTF-8. The limit counts characters, so 11 are
    // kept, which is 22 bytes.
    setCtrlVal(panel, CT_STRING, "ÀÉÌÒÙÀÉÌÒÙÀÉ");  // the entry holds 11 characters
    getCtrlVal(panel, CT_STRING, typed);
    EXPECT_EQ(typed, "ÀÉÌÒÙÀÉÌÒÙÀ");
}

}  // namespace

namespace {

// A slide or knob shows the number it sets beside its label and gives it to assistive technology as
// its value, named by its label; the user's drag updates both.
TEST_F(Controls, SlidesShowAndTellTheNumberTheySet) {
    // Runs without show(); the accessible values and the label text are read straight from the
    // widgets.
    auto* gain = static_cast<QAbstractSlider*>(pt::controlWidget(panel, CT_GAIN));
    setCtrlVal(panel, CT_GAIN, 1.5);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(gain);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), "Gain");
    // The value is shown with the gain's precision of 2.
    EXPECT_EQ(a->text(QAccessible::Value), "1.50");
    ASSERT_NE(a->valueInterface(), nullptr);
    EXPECT_DOUBLE_EQ(a->valueInterface()->currentValue().toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(a->valueInterface()->maximumValue().toDouble(), 1.8);
    // Searches the slider's parent for the label that starts with "Gain" and returns an empty
    // string if there is none.
    const auto shown = [&] {
        for (auto* label : gain->parentWidget()->findChildren<QLabel*>())
            if (label->text().startsWith("Gain")) return label->text().toStdString();
        return std::string();
    };
    EXPECT_EQ(shown(), "Gain  1.50");
    // One slider position is one increment of 0.01, so five positions move 1.50 to 1.55.
    gain->setValue(gain->value() + 5);  // the user's step: 0.05 further
    EXPECT_EQ(a->text(QAccessible::Value), "1.55");
    EXPECT_EQ(shown(), "Gain  1.55");
    // The knob is an integer control, so its value text has no decimal point.
    setCtrlVal(panel, CT_KNOB, 90);  // whole numbers show no decimals
    EXPECT_EQ(QAccessible::queryAccessibleInterface(widget(CT_KNOB))->text(QAccessible::Value), "90");
}

}  // namespace
