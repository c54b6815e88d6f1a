/*
 * Defines the J-box tool panel and its menu bar. The panel has a header row, a pair of pictures,
 * four input columns built by one helper, and the command buttons and timer. In the menu bar, File
 * holds a Copy Calibrations tree nested source, then kind, then target. Its ids come from the
 * header's arithmetic helpers, and its callback names come from a lazily built table.
 */
#include "ui/panels/jbox_tool.h"

#include <array>
#include <string>
#include <string_view>

#include "ui/ids.h"

namespace ui {

using platform::Kind;
using platform::MenuItemDef;

// The ring's item order is the table's order; each entry pairs a label with its sensor kind.
const SensorTypeDef kSensorTypeDefs[kSensorTypes] = {
    {"----------", 0}, {"PED1", 1},  {"PED2", 1}, {"VALVE", 2}, {"STEER", 3},   {"TTRL", 4},
    {"TTFL", 4},       {"TTFR", 4},  {"TTRR", 4}, {"PED ?", 1}, {"VALVE ?", 2}, {"STEER ?", 3},
    {"DET", 5},        {"DET ?", 5}, {"TRQ", 6},  {"GYRO", 7},  {"TRQ ?", 6},   {"GYRO ?", 7},
};

namespace {

// Input columns start at x 30 and step by 150 px; each is 130 px wide.
constexpr int kColumnLeft = 30;
constexpr int kColumnStep = 150;
constexpr int kColumnWidth = 130;

// Builds a new item list from the sensor type table on every call, once for each of the four type
// rings.
std::vector<platform::ItemDef> sensorTypeItems() {
    std::vector<platform::ItemDef> items;
    for (const SensorTypeDef& t : kSensorTypeDefs) items.push_back({t.label, t.kind});
    return items;
}

constexpr std::string_view kTypeLabels[] = {"TYPE 1", "TYPE 2", "TYPE 3", "TYPE 4"};

// One column of inputs: the type ring, the reading (its label is the unit) and the voltage.
void addInputColumn(std::vector<platform::CtrlDef>& controls, int p) {
    // Positions 1 to 4 start at x 30, 180, 330 and 480; p outside 1..4 would index past
    // kTypeLabels.
    const int left = kColumnLeft + (p - 1) * kColumnStep;
    controls.push_back({.id = serialTypeCtrl(p),
                        .kind = Kind::Ring,
                        .label = kTypeLabels[p - 1],
                        .rect = {left, 236, kColumnWidth, 28},
                        .callback = "cal",
                        .indicator = true,
                        .items = sensorTypeItems()});
    // The reading and the voltage both accept the signed 16-bit range -32768..32767.
    controls.push_back({.id = serialReadingCtrl(p),
                        .kind = Kind::Numeric,
                        .label = " ",
                        .rect = {left, 292, kColumnWidth, 30},
                        .callback = "zeroin",
                        .indicator = true,
                        .minValue = -32768,
                        .maxValue = 32767});
    controls.push_back({.id = serialVoltsCtrl(p),
                        .kind = Kind::Numeric,
                        .label = "mV",
                        .rect = {left, 350, kColumnWidth, 30},
                        .indicator = true,
                        .minValue = -32768,
                        .maxValue = 32767});
}

// The copy callbacks are named by the kind's letter, the source and the target: "P12" ... "S43".
const std::string& copyCallbackName(int from, int kind, int to) {
    // The table is built once. There are 16 slots per source and 4 per kind, and 4 × 3 × 4 = 48 of
    // the 64 slots are filled, including source-equals-target names such as "P11". Example: from
    // 2, kind 3, to 1 gives index 16 + 8 + 0 = 24 and name "S21".
    static const auto names = [] {
        std::array<std::string, 64> n;
        for (int f = 1; f <= 4; ++f)
            for (int k = 1; k <= 3; ++k)
                for (int t = 1; t <= 4; ++t)
                    n[(f - 1) * 16 + (k - 1) * 4 + t - 1] =
                        std::string(1, "PVS"[k - 1]) + char('0' + f) + char('0' + t);
        return n;
    }();
    return names[(from - 1) * 16 + (kind - 1) * 4 + to - 1];
}

// Builds one item for each input except the source, so each kind submenu has three targets, whose
// ids come from copyMenuItem.
std::vector<MenuItemDef> copyTargets(int from, int kind) {
    static constexpr std::string_view kTo[] = {"To Input N.1", "To Input N.2", "To Input N.3",
                                               "To Input N.4"};
    std::vector<MenuItemDef> items;
    for (int to = 1; to <= 4; ++to)
        if (to != from)
            items.push_back({copyMenuItem(from, kind, to), kTo[to - 1], copyCallbackName(from, kind, to)});
    return items;
}

// Builds four source submenus, each with three kind submenus of three targets: 36 copy items in
// all. The source and kind menus carry no callback of their own.
std::vector<MenuItemDef> copySources() {
    static constexpr std::string_view kFrom[] = {"From Input N.1", "From Input N.2", "From Input N.3",
                                                 "From Input N.4"};
    static constexpr std::string_view kKinds[] = {"Pedal", "Valve", "Steer"};
    std::vector<MenuItemDef> sources;
    for (int from = 1; from <= 4; ++from) {
        std::vector<MenuItemDef> kinds;
        for (int kind = 1; kind <= 3; ++kind)
            kinds.push_back({copyKindMenu(from, kind), kKinds[kind - 1], {}, copyTargets(from, kind)});
        sources.push_back({copySourceMenu(from), kFrom[from - 1], {}, std::move(kinds)});
    }
    return sources;
}

}  // namespace

platform::PanelDef jboxToolPanel() {
    std::vector<platform::CtrlDef> controls = {
        {.id = SERIAL_SN,
         .kind = Kind::String,
         .label = "SERIAL N.",
         .rect = {30, 30, 120, 26},
         .indicator = true},
        {.id = SERIAL_VN,
         .kind = Kind::String,
         .label = "VERSION",
         .rect = {180, 30, 120, 26},
         .indicator = true},
        {.id = SERIAL_MSG, .kind = Kind::TextMessage, .label = "", .rect = {330, 30, 250, 26}},
        {.id = SERIAL_CANVAS, .kind = Kind::Picture, .rect = {150, 76, 320, 112}, .image = "jbox_inputs"},
        {.id = SERIAL_CANVAS_2,
         .kind = Kind::Picture,
         .rect = {150, 76, 320, 112},
         .image = "jbox_inputs_flipped"},
        {.id = SERIAL_TXT1, .kind = Kind::TextMessage, .label = "SX", .rect = {100, 120, 40, 24}},
        {.id = SERIAL_TXT2, .kind = Kind::TextMessage, .label = "DX", .rect = {490, 120, 40, 24}},
        {.id = SERIAL_TXT3, .kind = Kind::TextMessage, .label = "REAR", .rect = {270, 192, 80, 22}},
    };
    // Appends the type ring, reading and voltage for each of the four inputs.
    for (int p = 1; p <= 4; ++p) addInputColumn(controls, p);
    controls.push_back({.id = SERIAL_SEND,
                        .kind = Kind::CommandButton,
                        .label = "CONNECT",
                        .rect = {30, 404, 130, 36},
                        .callback = "jbconnect"});
    controls.push_back({.id = SERIAL_TPMS,
                        .kind = Kind::PictureButton,
                        .label = "TPMS",
                        .rect = {278, 396, 64, 52},
                        .callback = "tpmson",
                        .image = "tpms"});
    controls.push_back({.id = SERIAL_EXIT,
                        .kind = Kind::CommandButton,
                        .label = "EXIT",
                        .rect = {480, 404, 130, 36},
                        .callback = "exitjbtool"});
    // Polls every 0.2 s once enabled; it starts disabled.
    controls.push_back({.id = SERIAL_TIMER,
                        .kind = Kind::Timer,
                        .label = "SERIAL_TIMER",
                        .callback = "jtmcon",
                        .interval = 0.2,
                        .enabled = false});
    return {.id = SERIAL,
            .title = "JBOX-TOOL",
            .width = 640,
            .height = 464,
            .controls = std::move(controls),
            .closeQuits = true,
            .closeControl = SERIAL_EXIT};
}

// The File items and Flip Position start dimmed. Help and Exit are top-level entries with their
// own callbacks and no submenu.
platform::MenuBarDef jboxMenuBar() {
    return {
        MENUBAR_3,
        {
            {MENUBAR_3_MENU1,
             "File",
             {},
             {
                 {.id = MENUBAR_3_MENU1_Program,
                  .label = "Default Calibrations",
                  .callback = "LoadFile",
                  .dimmed = true},
                 {.id = MENUBAR_3_MENU1_Save,
                  .label = "Save Calibrations as Default",
                  .callback = "SaveFile",
                  .dimmed = true},
                 {.id = MENUBAR_3_MENU1_Copy,
                  .label = "Copy Calibrations",
                  .items = copySources(),
                  .dimmed = true},
             }},
            {MENUBAR_3_MENU2,
             "Setup",
             {},
             {{.id = MENUBAR_3_MENU2_ITEM2, .label = "Flip Position", .callback = "Flip", .dimmed = true}}},
            {MENUBAR_3_MENU1_2, "Help", "helpjb"},
            {MENUBAR_3_Exit, "Exit", "QuitJB"},
        },
    };
}

}  // namespace ui
