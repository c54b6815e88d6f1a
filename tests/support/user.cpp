/*
 * Drives controls as a user would. Most actions set the value with the platform setters, then
 * raise run-time events through fireCtrlEvent in the order a gesture raises them. Table typing,
 * graph clicks and arrow keys instead send real key and mouse events through QTest. Actions that
 * change a value first check changeable, and any status below 0 is returned at once, before the
 * later events fire.
 */
#include "support/user.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/graph_widget.h"
#include "platform/table.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace testsupport {

using namespace platform;
using platform::testing::fireCtrlEvent;

// Only the click's status is reported; the commit's result is dropped, so the call returns
// STATUS_OK even when the click discarded the panel.
int User::click(int panel, int control) const {
    const int status = fireCtrlEvent(panel, control, EVENT_LEFT_CLICK);
    if (status < 0) return status;
    fireCtrlEvent(panel, control, EVENT_COMMIT);  // the first event may have discarded the panel
    return STATUS_OK;
}

// Empty text fails, since the first key is what opens the cell's entry; the remaining keys go to
// the QLineEdit the view then shows for its current cell.
int User::typeIntoCell(int panel, int table, int column, int row, std::string_view text) const {
    auto* view = static_cast<QAbstractItemView*>(platform::testing::controlWidget(panel, table));
    if (!view || text.empty()) return ERR_FAILED;
    if (int status = setActiveTableCell(panel, table, {column, row}); status < 0) return status;
    view->setFocus();
    QTest::keyClick(view, text.front());
    auto* entry = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
    if (!entry) return ERR_FAILED;
    QTest::keyClicks(entry, QString::fromUtf8(text.data() + 1, static_cast<qsizetype>(text.size() - 1)));
    QTest::keyClick(entry, Qt::Key_Return);
    QCoreApplication::processEvents();  // the entry commits from the loop
    return STATUS_OK;
}

int User::commit(int panel, int control) const { return fireCtrlEvent(panel, control, EVENT_COMMIT); }

// Built on click, so a double click raises left click, commit, then double click, and reports only
// the first click's status.
int User::doubleClick(int panel, int control) const {
    const int status = click(panel, control);
    if (status < 0) return status;
    fireCtrlEvent(panel, control, EVENT_LEFT_DOUBLE_CLICK);
    return STATUS_OK;
}

int User::rightClick(int panel, int control) const {
    return fireCtrlEvent(panel, control, EVENT_RIGHT_CLICK);
}

int User::rightDoubleClick(int panel, int control) const {
    const int status = rightClick(panel, control);
    if (status < 0) return status;
    fireCtrlEvent(panel, control, EVENT_RIGHT_DOUBLE_CLICK);
    return STATUS_OK;
}

namespace {
// A user can change neither a dimmed control nor an indicator; < 0 also for a stale control.
int changeable(int panel, int control) {
    // Both start as changeable; only a failed Dimmed read reports an error, while a failed mode
    // read leaves mode at 1.
    int dimmed = 0, mode = 1;
    const int status = getCtrlAttr(panel, control, CtrlAttr::Dimmed, dimmed);
    if (status < 0) return status;
    getCtrlAttr(panel, control, CtrlAttr::CtrlMode, mode);
    return dimmed != 0 || mode == 0 ? ERR_FAILED : STATUS_OK;
}
}  // namespace

int User::selectRingIndex(int panel, int control, int index) const {
    if (int status = changeable(panel, control); status < 0) return status;
    if (int status = setCtrlIndex(panel, control, index); status < 0) return status;
    fireCtrlEvent(panel, control, EVENT_VAL_CHANGED);
    fireCtrlEvent(panel, control, EVENT_COMMIT);
    return STATUS_OK;
}

int User::selectListIndex(int panel, int control, int index) const {
    if (int status = changeable(panel, control); status < 0) return status;
    if (int status = setCtrlIndex(panel, control, index); status < 0) return status;
    // A list fires a left click where a ring fires value changed, before the commit.
    fireCtrlEvent(panel, control, EVENT_LEFT_CLICK);
    fireCtrlEvent(panel, control, EVENT_COMMIT);
    return STATUS_OK;
}

int User::setChecked(int panel, int control, bool on) const {
    if (int status = changeable(panel, control); status < 0) return status;
    if (int status = setCtrlVal(panel, control, on ? 1 : 0); status < 0) return status;
    // Unlike the other setters, this returns the commit's own status.
    return fireCtrlEvent(panel, control, EVENT_COMMIT);
}

int User::enterNumber(int panel, int control, double value) const {
    if (int status = changeable(panel, control); status < 0) return status;
    if (int status = setCtrlVal(panel, control, value); status < 0) return status;
    fireCtrlEvent(panel, control, EVENT_VAL_CHANGED);
    fireCtrlEvent(panel, control, EVENT_COMMIT);
    return STATUS_OK;
}

int User::typeText(int panel, int control, std::string_view text, bool enter) const {
    if (int status = changeable(panel, control); status < 0) return status;
    // The text is cleared first, and max stays 0, meaning no limit, when the attribute cannot be
    // read.
    if (int status = setCtrlVal(panel, control, std::string_view()); status < 0) return status;
    int max = 0;
    getCtrlAttr(panel, control, CtrlAttr::MaxEntryLength, max);
    for (std::size_t at = 0; at < text.size();) {
        // One character (a UTF-8 sequence) a key; each adds to whatever the text is now (a callback may
        // have rewritten it).
        const std::string ch = platform::firstCharacters(text.substr(at), 1);
        at += ch.size();
        std::string now;
        // A control that a callback made stale ends the typing with ERR_INVALID_HANDLE.
        if (getCtrlVal(panel, control, now) < 0) return ERR_INVALID_HANDLE;
        // The limit counts characters, not bytes: with max 3, "abcd" types "abc", and the d raises
        // no event.
        if (max > 0 && int(platform::characterCount(now)) >= max) continue;
        setCtrlVal(panel, control, now + ch);
        fireCtrlEvent(panel, control, EVENT_VAL_CHANGED);
    }
    if (enter) fireCtrlEvent(panel, control, EVENT_COMMIT);
    return STATUS_OK;
}

int User::tick(int panel, int timer) const { return platform::testing::tickTimer(panel, timer); }

double User::clickGraph(int panel, int graph, double x, double y) const {
    auto* widget =
        static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel, graph));
    if (!widget) return std::nan("");
    const platform::detail::Transform t = widget->transform();
    // The point is mapped to pixels and rounded, and the X returned belongs to that pixel, so it
    // may differ from x by up to half a pixel; the result is NaN when the graph has no widget.
    const QPoint pixel(static_cast<int>(std::lround(t.px(x))), static_cast<int>(std::lround(t.py(y))));
    QTest::mouseClick(widget, Qt::LeftButton, {}, pixel);
    return t.dataX(pixel.x());
}

void User::pressArrows(int panel, int graph, int steps) const {
    auto* widget = static_cast<QWidget*>(platform::testing::controlWidget(panel, graph));
    // A missing widget is ignored, and steps of 0 press nothing.
    if (!widget) return;
    for (int k = 0; k < std::abs(steps); ++k)
        QTest::keyClick(widget, steps < 0 ? Qt::Key_Left : Qt::Key_Right);
}

int User::chooseMenuItem(int menuBar, int item) const {
    return platform::testing::fireMenuItem(menuBar, item);
}

}  // namespace testsupport
