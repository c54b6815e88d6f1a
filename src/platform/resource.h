// Declarative description of panels, controls and menu bars. The ui/ folder defines one PanelDef per
// panel and registers them; the run-time builds a fresh instance of a definition on every load.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class Kind {
    CommandButton,
    PictureButton,
    Toggle,    // picture toggle or binary switch, value 0/1
    CheckBox,  // value 0/1
    Led,       // indicator lamp, value 0/1
    Numeric,   // int or double (see CtrlDef::isDouble), drawn as box, slide, knob or gauge
    String,    // one-line text entry or display
    TextMessage,
    TextBox,  // multi-line text
    Ring,
    PictureRing,
    ListBox,
    Table,
    Picture,
    Decoration,
    Canvas,
    Timer,
    Graph,
    MediaPlayer,
    WebView,
};

enum class NumStyle { Box, Slide, Knob, Gauge };

// One item of a ring or list box: a label with an int or a text value.
struct ItemDef {
    std::string_view label;
    int value = 0;
    std::string_view text = {};  // non-empty: the item carries a text value instead of an int
};

struct CtrlDef {
    int id = 0;
    Kind kind = Kind::CommandButton;
    std::string_view label = {};
    Rect rect = {};
    std::string_view callback = {};  // registered control callback name; empty: none

    // Optional settings, by kind.
    std::string_view image = {};  // picture button, picture, toggle: name of a built-in picture
    bool indicator = false;       // read-only display (still raises mouse events)
    bool isDouble = false;        // numeric: double value
    NumStyle numStyle = NumStyle::Box;
    double minValue = 0.0;  // numeric range; min == max means unbounded
    double maxValue = 0.0;
    double increment = 1.0;
    int precision = 0;                            // numeric: digits after the point
    double initial = 0.0;                         // numeric, check box, toggle, LED: initial value
    int onColour = -1;                            // LED: its colour when lit; -1: the usual green
    std::string_view onText = {};                 // switch: the text it shows while on; empty: its label
    std::string_view offText = {};                // switch: the text it shows while off; empty: its label
    int maxLength = 0;                            // string, text box: 0 = unbounded
    std::string_view text = {};                   // initial text of a string, text message or text box
    std::vector<ItemDef> items = {};              // ring, list box: initial items
    std::vector<std::string_view> pictures = {};  // picture ring: built-in picture names, one per item
    double interval = 0.0;                        // timer: seconds
    bool enabled = true;                          // timer: ticking at load
    int cursors = 0;                              // graph: number of cursors
    bool snapCursors = false;  // graph: cursors snap to the points of a plot (maps) instead of free
    bool equalAspect = false;  // graph: a unit is as long across as up (maps); the ranges widen to fit
    int rows = 0;              // table: initial rows
    int columns = 0;           // table: initial columns
    std::string_view tooltip = {};
    bool visible = true;      // false: hidden until the program shows it
    bool sizeToText = false;  // text message: as wide as its text
    int flushAfter = 0;       // text message: kept flush against the right edge of this control
    bool fixedPitch = false;  // texts padded into columns: every character as wide as the next
    // Read by screen readers and automation where the control shows no label of its own.
    std::string accessibleName = {};
    // Non-zero: the accessible name is this text message's text, then accessibleName after a space, kept
    // up to date as the text changes (a row of fields named by the row's own label).
    int nameFrom = 0;
};

struct PanelDef {
    int id = 0;
    std::string_view title = {};
    int width = 0;
    int height = 0;
    std::vector<CtrlDef> controls = {};
    std::string_view callback = {};  // registered panel callback name; empty: none
    bool closeQuits = false;         // the window's close box acts as the given control's commit
    int closeControl = 0;
    int escapeControl = 0;  // non-zero: the Escape key acts as this control's commit
};

struct MenuItemDef {
    int id = 0;
    std::string_view label = {};
    std::string_view callback = {};       // registered menu callback name; empty: a plain submenu
    std::vector<MenuItemDef> items = {};  // non-empty: a submenu
    bool dimmed = false;
};

// A menu bar: its top-level entries are menus (with items) or commands (a callback and no items).
struct MenuBarDef {
    int id = 0;
    std::vector<MenuItemDef> menus = {};
};

// Registers a definition under its id; a second definition with the same id replaces the first.
void addPanelDef(const PanelDef& def);
void addMenuBarDef(const MenuBarDef& def);
const PanelDef* findPanelDef(int id);
const MenuBarDef* findMenuBarDef(int id);

// Checks that every callback named by a registered panel or menu bar is registered with the run-time.
// Returns the names missing, as "PANEL_ID: name" lines; empty when everything is bound.
std::vector<std::string_view> unboundCallbacks();

}  // namespace platform
