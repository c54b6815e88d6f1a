// Menu bars: menus with items, nested submenus, and entries on the bar that are commands themselves.
// A bar lives and dies with its panel; only the user's choice runs a menu callback.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <cstdio>

#include "platform/detail/panel_widgets.h"
#include "platform/detail/resource_defs.h"
#include "platform/detail/runtime_state.h"
#include "platform/detail/test_hooks.h"
#include "platform/ui.h"

namespace platform {
namespace detail {
namespace {

// Walks the whole item tree and prints every callback name that is not registered, not just the
// first, so a single run lists all that are missing; true only when none are.
bool menuCallbacksBound(const std::vector<MenuItemDef>& items, int barId) {
    bool ok = true;
    for (const auto& item : items) {
        if (!item.callback.empty() && !runtime().menuCallbacks.contains(item.callback)) {
            std::fprintf(stderr, "menu bar %d: callback \"%.*s\" is not registered\n", barId,
                         int(item.callback.size()), item.callback.data());
            ok = false;
        }
        // The recursive call comes before `&& ok` so that it still runs, and still reports, after
        // an earlier failure.
        ok = menuCallbacksBound(item.items, barId) && ok;
    }
    return ok;
}

// Records one item or submenu under its id on the bar. A later item with the same id replaces the
// earlier record, though both actions stay in the menu.
void addEntry(MenuBar& bar, const MenuItemDef& def, QAction* action, int parentId) {
    MenuEntry entry;
    entry.id = def.id;
    entry.action = action;
    entry.name = std::string(def.label);
    entry.callbackName = std::string(def.callback);
    // This lookup cannot miss: loadMenuBar refuses the bar when menuCallbacksBound finds any name
    // unregistered.
    if (!def.callback.empty()) entry.callback = runtime().menuCallbacks.find(def.callback)->second;
    entry.parentId = parentId;
    entry.dimmed = def.dimmed;
    action->setEnabled(!def.dimmed);
    if (!def.callback.empty()) {
        const int handle = bar.handle, id = def.id;
        // The slot captures the bar handle and item id rather than pointers, so each trigger looks
        // the entry up again through selectMenuItem, which rechecks that it exists and is not
        // dimmed. Using the action as context disconnects the slot when the action is destroyed.
        QObject::connect(action, &QAction::triggered, action, [handle, id] {
            QtDelivery delivery;
            selectMenuItem(handle, id);
        });
    }
    bar.entries[def.id] = std::move(entry);
}

// An item with children becomes a submenu whose own action is also an entry. Its children get the
// submenu's id as parentId, the link entryDimmed follows upward.
void addItems(MenuBar& bar, QMenu* menu, const std::vector<MenuItemDef>& items, int parentId) {
    for (const auto& item : items) {
        if (item.items.empty()) {
            addEntry(bar, item, menu->addAction(shownAsTyped(item.label)), parentId);
            continue;
        }
        QMenu* sub = menu->addMenu(shownAsTyped(item.label));
        addEntry(bar, item, sub->menuAction(), parentId);
        addItems(bar, sub, item.items, item.id);
    }
}

// Null when either the bar handle or the item id is unknown.
MenuEntry* findEntry(int menuBar, int item) {
    auto bar = runtime().menuBars.find(menuBar);
    if (bar == runtime().menuBars.end()) return nullptr;
    auto entry = bar->second.entries.find(item);
    return entry == bar->second.entries.end() ? nullptr : &entry->second;
}

// Dimmed itself or inside a dimmed submenu.
bool entryDimmed(const MenuBar& bar, const MenuEntry& entry) {
    // Climbs parentId links until it reaches 0 (a top-level entry) or an id with no entry. For
    // example, item 12 in submenu 11 in menu 10 counts as dimmed when only 10 has its flag set.
    for (const MenuEntry* e = &entry; e;) {
        if (e->dimmed) return true;
        auto parent = bar.entries.find(e->parentId);
        e = e->parentId != 0 && parent != bar.entries.end() ? &parent->second : nullptr;
    }
    return false;
}

}  // namespace

// The returned codes tell an unknown bar (invalid handle) apart from an unknown item on a known
// bar (invalid control).
int selectMenuItem(int menuBar, int item) {
    auto bar = runtime().menuBars.find(menuBar);
    if (bar == runtime().menuBars.end()) return ERR_INVALID_HANDLE;
    MenuEntry* entry = findEntry(menuBar, item);
    if (!entry) return ERR_INVALID_CONTROL;
    // A dimmed entry, or one without a callback, is accepted with STATUS_OK and does nothing.
    if (entryDimmed(bar->second, *entry) || !entry->callback) return STATUS_OK;
    // Callback and panel are copied first: the callback may load another bar on this panel, which
    // erases this one through discardMenuBar, and `entry` and `bar` would then point at freed
    // records.
    MenuCallback cb = entry->callback;
    const int panel = bar->second.panel;
    runCallback([&] {
        cb(menuBar, item, nullptr, panel);
        return 0;
    });
    return STATUS_OK;
}

// The widget pointer is copied before erase destroys the record that holds it. The panel's link is
// cleared only if it still names this bar.
void discardMenuBar(int handle) {
    auto it = runtime().menuBars.find(handle);
    if (it == runtime().menuBars.end()) return;
    QPointer<QMenuBar> bar = it->second.bar;
    if (Panel* p = findPanel(it->second.panel); p && p->menuBar == handle) p->menuBar = 0;
    runtime().menuBars.erase(it);
    destroyWidgetSoon(bar);
}

}  // namespace detail

using namespace detail;

// Every callback is checked before the old bar is discarded, so a refused load leaves the panel's
// current bar in place.
int loadMenuBar(int panel, int menuBarId) {
    Panel* p = findPanel(panel);
    if (!p || !p->window) return ERR_INVALID_HANDLE;
    auto def = sharedMenuBarDef(menuBarId);
    if (!def) return ERR_NOT_REGISTERED;
    if (!menuCallbacksBound(def->menus, menuBarId)) return ERR_NOT_REGISTERED;
    if (p->menuBar) discardMenuBar(p->menuBar);

    const int handle = newHandle();
    MenuBar& bar = runtime().menuBars[handle];
    bar.handle = handle;
    bar.panel = panel;
    bar.bar = new QMenuBar(p->window);
    // Keeps the bar inside the window, where layoutPanel sets its geometry, instead of handing it
    // to a global menu.
    bar.bar->setNativeMenuBar(false);
    // The bar reads at the panel's scale, also once a child panel shown as a popup takes a window of its
    // own: a bar laid out at one size and drawn at another folds its items behind its extension button.
    if (p->content) bar.bar->setFont(p->content->font());
    for (const auto& menu : def->menus) {
        // A top-level entry with no items but a callback is a command on the bar. One with neither
        // still becomes an empty menu.
        if (menu.items.empty() && !menu.callback.empty()) {
            // A command on the bar itself.
            addEntry(bar, menu, bar.bar->addAction(shownAsTyped(menu.label)), 0);
            continue;
        }
        QMenu* qmenu = bar.bar->addMenu(shownAsTyped(menu.label));
        addEntry(bar, menu, qmenu->menuAction(), 0);
        addItems(bar, qmenu, menu.items, menu.id);
    }
    bar.bar->show();
    // The handle is stored before layoutPanel, which reads p->menuBar to place the bar and push
    // the client area down by its height.
    p->menuBar = bar.handle;
    layoutPanel(panel);
    return bar.handle;
}

int setMenuBarAttr(int menuBar, int item, MenuAttr attr, int value) {
    MenuEntry* e = findEntry(menuBar, item);
    // An unknown item on a known bar is reported as an invalid control, an unknown bar as an
    // invalid handle; the other accessors below do the same.
    if (!e) return runtime().menuBars.contains(menuBar) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    switch (attr) {
        case MenuAttr::Dimmed:
            e->dimmed = value != 0;
            if (e->action) e->action->setEnabled(!e->dimmed);
            return STATUS_OK;
        case MenuAttr::Checked:
            e->checked = value != 0;
            if (e->action) {
                // Blocks the action's signals while its check state changes, so setting it from
                // code sends no change notification. The first call makes the entry checkable.
                const QSignalBlocker block(e->action.data());
                e->action->setCheckable(true);
                e->action->setChecked(e->checked);
            }
            return STATUS_OK;
        case MenuAttr::ItemName:
            return ERR_WRONG_KIND;
    }
    return ERR_WRONG_KIND;
}

int setMenuBarAttr(int menuBar, int item, MenuAttr attr, std::string_view value) {
    MenuEntry* e = findEntry(menuBar, item);
    if (!e) return runtime().menuBars.contains(menuBar) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    if (attr != MenuAttr::ItemName) return ERR_WRONG_KIND;
    e->name = std::string(value);
    if (e->action) e->action->setText(shownAsTyped(value));
    return STATUS_OK;
}

int getMenuBarAttr(int menuBar, int item, MenuAttr attr, int& value) {
    MenuEntry* e = findEntry(menuBar, item);
    if (!e) return runtime().menuBars.contains(menuBar) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    if (attr == MenuAttr::ItemName) return ERR_WRONG_KIND;
    // Reads the entry's own dimmed flag, not the inherited state entryDimmed computes. Checked
    // stays false until set.
    value = attr == MenuAttr::Dimmed ? e->dimmed : e->checked;
    return STATUS_OK;
}

int getMenuBarAttr(int menuBar, int item, MenuAttr attr, std::string& value) {
    MenuEntry* e = findEntry(menuBar, item);
    if (!e) return runtime().menuBars.contains(menuBar) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    if (attr != MenuAttr::ItemName) return ERR_WRONG_KIND;
    // The label from the definition, or the last name set through setMenuBarAttr.
    value = e->name;
    return STATUS_OK;
}

}  // namespace platform
