// Items of rings, picture rings and list boxes, told apart by position. Changes from code raise nothing.
#include <QComboBox>
#include <QListWidget>

#include "platform/detail/control_numbers.h"
#include "platform/detail/runtime_state.h"
#include "platform/ui.h"

namespace platform {
namespace detail {
namespace {

// Only these three kinds carry an item list; any other kind ends in ERR_WRONG_KIND.
bool itemKind(Kind k) { return k == Kind::Ring || k == Kind::ListBox || k == Kind::PictureRing; }

// Runs f on the control after the shared checks and returns its result. A missing control in an
// existing panel gives ERR_INVALID_CONTROL, and a missing panel gives ERR_INVALID_HANDLE. A
// control of another kind, or one without a widget, gives ERR_WRONG_KIND.
template <class F>
int withItems(int panel, int control, F&& f) {
    Control* c = findControl(panel, control);
    if (!c) return findPanel(panel) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    if (!itemKind(c->kind) || !c->widget) return ERR_WRONG_KIND;
    return f(*c);
}

// For a picture ring (neither combo box nor list widget) only pictureIndex moves. The first item
// makes it 0, and an item inserted at or before the shown one pushes it on by one (shown 2, insert
// at 1, shown 3), so the same item stays shown.
void widgetInsert(Control& c, int index, const std::string& label) {
    // The blocker silences the widget's signals while items change, so a change made from code
    // raises no event.
    const QSignalBlocker block(c.widget.data());
    if (auto* ring = qobject_cast<QComboBox*>(c.widget.data()))
        ring->insertItem(index, toQString(label));
    else if (auto* list = qobject_cast<QListWidget*>(c.widget.data())) {
        list->insertItem(index, toQString(label));
        // A list box with no current row takes the first one, so it has a selection once it holds
        // an item.
        if (list->currentRow() < 0) list->setCurrentRow(0);
    } else if (c.pictureIndex < 0)
        c.pictureIndex = 0;
    else if (index <= c.pictureIndex)
        ++c.pictureIndex;
}

// Called after the item is already erased from c.items. For a picture ring, removing an item
// before the shown one moves the index back by one. Removing the shown one when it was last leaves
// the index past the end, so it also steps back: 3 items, shown 2, remove 2, size 2, index 2 >= 2,
// shown 1.
void widgetRemove(Control& c, int index) {
    const QSignalBlocker block(c.widget.data());
    if (auto* ring = qobject_cast<QComboBox*>(c.widget.data()))
        ring->removeItem(index);
    else if (auto* list = qobject_cast<QListWidget*>(c.widget.data()))
        delete list->takeItem(index);
    else if (index < c.pictureIndex || c.pictureIndex >= int(c.items.size()))
        --c.pictureIndex;
}

// The label is read from c.items, so the stored item must be replaced before this is called.
void widgetRelabel(Control& c, int index) {
    const QSignalBlocker block(c.widget.data());
    const QString label = toQString(c.items[index].label);
    if (auto* ring = qobject_cast<QComboBox*>(c.widget.data()))
        ring->setItemText(index, label);
    else if (auto* list = qobject_cast<QListWidget*>(c.widget.data()))
        list->item(index)->setText(label);
}

int insertItem(int panel, int control, int index, ListItem item) {
    return withItems(panel, control, [&](Control& c) {
        const int count = int(c.items.size());
        // -1 appends: with 3 items it becomes 3. Because count itself is accepted, positions 0 to
        // count are valid.
        if (index == -1) index = count;
        if (index < 0 || index > count) return ERR_OUT_OF_RANGE;
        c.items.insert(c.items.begin() + index, std::move(item));
        // The stored item is written before the widget, and the label is read back from it, since
        // item has been moved from.
        widgetInsert(c, index, c.items[index].label);
        showValue(c);
        return STATUS_OK;
    });
}

int replaceItem(int panel, int control, int index, ListItem item, bool labelOnly) {
    return withItems(panel, control, [&](Control& c) {
        if (index < 0 || index >= int(c.items.size())) return ERR_OUT_OF_RANGE;
        // A label-only replace keeps the item's value and whether it holds text.
        if (labelOnly)
            c.items[index].label = std::move(item.label);
        else
            c.items[index] = std::move(item);
        widgetRelabel(c, index);
        showValue(c);
        return STATUS_OK;
    });
}

// read is called only when index is in range; otherwise it is never called.
int itemAt(int panel, int control, int index, const std::function<void(const ListItem&)>& read) {
    return withItems(panel, control, [&](Control& c) {
        if (index < 0 || index >= int(c.items.size())) return ERR_OUT_OF_RANGE;
        read(c.items[index]);
        return STATUS_OK;
    });
}

}  // namespace
}  // namespace detail

using namespace detail;

int insertListItem(int panel, int control, int index, std::string_view label, int value) {
    return insertItem(panel, control, index, {std::string(label), value, {}, false});
}

int insertListItem(int panel, int control, int index, std::string_view label, std::string_view value) {
    return insertItem(panel, control, index, {std::string(label), 0, std::string(value), true});
}

int replaceListItem(int panel, int control, int index, std::string_view label, int value) {
    return replaceItem(panel, control, index, {std::string(label), value, {}, false}, false);
}

int replaceListItem(int panel, int control, int index, std::string_view label, std::string_view value) {
    return replaceItem(panel, control, index, {std::string(label), 0, std::string(value), true}, false);
}

int replaceListItemLabel(int panel, int control, int index, std::string_view label) {
    return replaceItem(panel, control, index, {std::string(label), 0, {}, false}, true);
}

int deleteListItem(int panel, int control, int index, int count) {
    return withItems(panel, control, [&](Control& c) {
        const int size = int(c.items.size());
        if (index < 0 || index >= size) return ERR_OUT_OF_RANGE;
        // A negative count removes everything to the end; otherwise the count is clipped, so size
        // 5, index 3, count 10 removes 2.
        const int n = count < 0 ? size - index : std::min(count, size - index);
        for (int i = 0; i < n; ++i) {
            // Each pass erases at the same index, because the following items shift down into it.
            c.items.erase(c.items.begin() + index);
            widgetRemove(c, index);
        }
        // A control left empty shows no picture.
        if (c.items.empty()) c.pictureIndex = -1;
        showValue(c);
        return STATUS_OK;
    });
}

int clearListCtrl(int panel, int control) {
    return withItems(panel, control, [&](Control& c) {
        c.items.clear();
        c.pictureIndex = -1;
        const QSignalBlocker block(c.widget.data());
        if (auto* ring = qobject_cast<QComboBox*>(c.widget.data())) ring->clear();
        if (auto* list = qobject_cast<QListWidget*>(c.widget.data())) list->clear();
        showValue(c);
        return STATUS_OK;
    });
}

int getNumListItems(int panel, int control, int& count) {
    return withItems(panel, control, [&](Control& c) {
        count = int(c.items.size());
        return STATUS_OK;
    });
}

int setCtrlIndex(int panel, int control, int index) {
    return withItems(panel, control, [&](Control& c) {
        if (index < 0 || index >= int(c.items.size())) return ERR_OUT_OF_RANGE;
        selectIndex(c, index);
        return STATUS_OK;
    });
}

int getCtrlIndex(int panel, int control, int& index) {
    return withItems(panel, control, [&](Control& c) {
        // An empty control gives -1 without asking currentIndex.
        index = c.items.empty() ? -1 : currentIndex(c);
        return STATUS_OK;
    });
}

int getValueFromIndex(int panel, int control, int index, int& value) {
    // status stays out of range unless read runs and overwrites it.
    int status = ERR_OUT_OF_RANGE;
    const int found = itemAt(panel, control, index, [&](const ListItem& item) {
        // A text item has no integer value, so it gives ERR_WRONG_KIND and leaves value untouched.
        status = item.hasText ? ERR_WRONG_KIND : STATUS_OK;
        if (!item.hasText) value = item.value;
    });
    // A negative result from the lookup is passed on ahead of status.
    return found < 0 ? found : status;
}

int getValueFromIndex(int panel, int control, int index, std::string& value) {
    return itemAt(panel, control, index, [&](const ListItem& item) {
        // An integer item is given as its decimal text, so both kinds can be read this way.
        value = item.hasText ? item.text : std::to_string(item.value);
    });
}

int getLabelFromIndex(int panel, int control, int index, std::string& label) {
    return itemAt(panel, control, index, [&](const ListItem& item) { label = item.label; });
}

}  // namespace platform
