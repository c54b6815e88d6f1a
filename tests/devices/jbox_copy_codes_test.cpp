// The 36 calibration copies: menu order, callback names, menu items and the J-box's wire codes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devices/jbox_copy.h"
#include "platform/resource.h"
#include "ui/ids.h"
#include "ui/panels/jbox_tool.h"

namespace {

using namespace devices;

// The copy items in menu order, with their callback names, from the menu bar definition.
std::vector<std::pair<int, std::string>> copyItemsInMenuOrder() {
    // Walks menus → file items → the Copy item → source → kind → target, so the items come out in
    // menu order with their callback names.
    std::vector<std::pair<int, std::string>> items;
    const platform::MenuBarDef bar = ui::jboxMenuBar();
    for (const auto& menu : bar.menus)
        for (const auto& file : menu.items)
            if (file.id == ui::MENUBAR_3_MENU1_Copy)
                for (const auto& source : file.items)
                    for (const auto& kind : source.items)
                        for (const auto& target : kind.items)
                            items.push_back({target.id, std::string(target.callback)});
    return items;
}

// Codes 1 to 36 cover 4 sources × 3 kinds × 3 targets other than the source; each must decode,
// round-trip through copyCode, match its menu item and callback name, and have its own wire byte.
TEST(JboxCopyCodes, EveryItemDecodesToItsSourceKindTargetAndWireByte) {
    const auto items = copyItemsInMenuOrder();
    ASSERT_EQ(items.size(), 36u);
    std::set<int> wires;
    for (int code = 1; code <= 36; ++code) {
        int from = 0, kind = 0, to = 0;
        ASSERT_TRUE(decodeCopyCode(code, from, kind, to));
        EXPECT_NE(from, to);
        EXPECT_EQ(copyCode(from, kind, to), code);
        // The callback name is the kind's letter followed by the source and target digits; for
        // example, code 1 decodes to 1,1,2 and gives "P12".
        const std::string name = std::string(1, "PVS"[kind - 1]) + char('0' + from) + char('0' + to);
        EXPECT_EQ(items[code - 1].second, name) << "code " << code;
        EXPECT_EQ(items[code - 1].first, ui::copyMenuItem(from, kind, to)) << "code " << code;
        wires.insert(copyWireCode(from, kind, to));
    }
    // The 36 wire bytes must all differ, or two copies would send the same request.
    EXPECT_EQ(wires.size(), 36u);
    // Rows of the table: first, a middle one and the last.
    struct Row {
        int code, from, kind, to, wire;
    };
    for (const Row& r :
         {Row{1, 1, 1, 2, 0x01}, Row{13, 2, 2, 1, 0x6E}, Row{27, 3, 3, 4, 0xDF}, Row{36, 4, 3, 3, 0xE8}}) {
        int from = 0, kind = 0, to = 0;
        decodeCopyCode(r.code, from, kind, to);
        EXPECT_EQ(from, r.from);
        EXPECT_EQ(kind, r.kind);
        EXPECT_EQ(to, r.to);
        EXPECT_EQ(copyWireCode(from, kind, to), r.wire) << "code " << r.code;
    }
    int from = 0, kind = 0, to = 0;
    // Codes outside 1 to 36 are refused.
    EXPECT_FALSE(decodeCopyCode(0, from, kind, to));
    EXPECT_FALSE(decodeCopyCode(37, from, kind, to));
}

}  // namespace
