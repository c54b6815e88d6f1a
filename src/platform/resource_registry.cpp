// The registry of panel and menu-bar definitions, and the check that every callback they name is bound.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/detail/resource_defs.h"
#include "platform/resource.h"
#include "platform/ui.h"

namespace platform {
namespace {

// A function-local static, so the map is built on first use whatever the order of static start-up;
// keyed by id, so each id holds at most one panel definition.
std::map<int, std::shared_ptr<const PanelDef>>& panelDefs() {
    static std::map<int, std::shared_ptr<const PanelDef>> defs;
    return defs;
}

std::map<int, std::shared_ptr<const MenuBarDef>>& menuBarDefs() {
    static std::map<int, std::shared_ptr<const MenuBarDef>> defs;
    return defs;
}

// Walks the menu tree depth first, recursing into every item's sub-items, and tags each line with
// the bar's id at any depth, so an unbound "onOpen" under bar 3 gives "3: onOpen"; an empty
// callback name counts as none.
void collectMenuNames(const std::vector<MenuItemDef>& items, int barId, std::deque<std::string>& out) {
    for (const auto& item : items) {
        if (!item.callback.empty() && !isCallbackRegistered(item.callback))
            out.push_back(std::to_string(barId) + ": " + std::string(item.callback));
        collectMenuNames(item.items, barId, out);
    }
}

}  // namespace

// An id already present is replaced; once no shared holder remains, the old definition is freed
// and a raw pointer from findPanelDef for it is no longer valid.
void addPanelDef(const PanelDef& def) { panelDefs()[def.id] = std::make_shared<const PanelDef>(def); }
void addMenuBarDef(const MenuBarDef& def) { menuBarDefs()[def.id] = std::make_shared<const MenuBarDef>(def); }

const PanelDef* findPanelDef(int id) {
    auto it = panelDefs().find(id);
    return it == panelDefs().end() ? nullptr : it->second.get();
}

const MenuBarDef* findMenuBarDef(int id) {
    auto it = menuBarDefs().find(id);
    return it == menuBarDefs().end() ? nullptr : it->second.get();
}

namespace detail {
// Unlike findPanelDef, this hands out shared ownership, so the definition stays alive through a
// later replacement by addPanelDef.
std::shared_ptr<const PanelDef> sharedPanelDef(int id) {
    auto it = panelDefs().find(id);
    return it == panelDefs().end() ? nullptr : it->second;
}
std::shared_ptr<const MenuBarDef> sharedMenuBarDef(int id) {
    auto it = menuBarDefs().find(id);
    return it == menuBarDefs().end() ? nullptr : it->second;
}
}  // namespace detail

std::vector<std::string_view> unboundCallbacks() {
    // The returned views stay valid until the next call.
    static std::deque<std::string> lines;
    lines.clear();
    // std::map yields panels in ascending id order: each panel's own callback comes before its
    // controls', and all panels come before the menu bars.
    for (const auto& [id, def] : panelDefs()) {
        const std::string prefix = std::to_string(id) + ": ";
        if (!def->callback.empty() && !isCallbackRegistered(def->callback))
            lines.push_back(prefix + std::string(def->callback));
        for (const auto& ctrl : def->controls)
            if (!ctrl.callback.empty() && !isCallbackRegistered(ctrl.callback))
                lines.push_back(prefix + std::string(ctrl.callback));
    }
    for (const auto& [id, def] : menuBarDefs()) collectMenuNames(def->menus, id, lines);
    // An empty vector means every named callback is bound.
    return {lines.begin(), lines.end()};
}

}  // namespace platform
