// The user-interface run-time: start-up, the event loop, callbacks bound by name, panels, controls,
// list items, pictures, timers, menu bars, standard dialogs, date, time and delays.
//
// Guarantees (the program relies on each):
// - Handles of panels, menu bars and bitmaps are > 0, unique for the life of the process and never
//   reused. A call on a stale or unknown handle does nothing and returns a negative status.
// - Setting a value, an index, an attribute or list items from code never fires a callback.
// - A panel discarded from inside its own callback (or a child's) is dead at once and destroyed after
//   the callback returns. Discarding a panel discards its children, its timers and its menu bar.
// - Message, confirm, prompt and file dialogs block the caller in a nested loop in which timers keep
//   ticking; each timer is guarded against re-entering its own tick. installPopup returns at once.
// - delaySeconds() sleeps without processing any event.
// Every call returns an int status: >= 0 success, < 0 failure. Nothing throws.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Events, numbered as the program's callbacks expect them.
enum Event {
    EVENT_NONE = 0,
    EVENT_COMMIT = 1,
    EVENT_VAL_CHANGED = 2,
    EVENT_LEFT_CLICK = 3,
    EVENT_LEFT_DOUBLE_CLICK = 4,
    EVENT_RIGHT_CLICK = 5,
    EVENT_RIGHT_DOUBLE_CLICK = 6,
    EVENT_PANEL_MOVED = 13,
    EVENT_TIMER_TICK = 15,
    EVENT_ACTIVE_CELL_CHANGE = 28,
    EVENT_LEFT_CLICK_UP = 29,
};

// Colours are 0xRRGGBB; TRANSPARENT lies outside that range.
constexpr int TRANSPARENT = 0x1000000;
constexpr int makeColor(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

// Statuses.
constexpr int STATUS_OK = 0;
constexpr int ERR_INVALID_HANDLE = -1;
constexpr int ERR_INVALID_CONTROL = -2;
constexpr int ERR_OUT_OF_RANGE = -3;
constexpr int ERR_WRONG_KIND = -4;
constexpr int ERR_NOT_REGISTERED = -5;
constexpr int ERR_FAILED = -6;

using CtrlCallback =
    std::function<int(int panel, int control, int event, void* callbackData, int eventData1, int eventData2)>;
using PanelCallback =
    std::function<int(int panel, int event, void* callbackData, int eventData1, int eventData2)>;
using MenuCallback = std::function<void(int menuBar, int menuItem, void* callbackData, int panel)>;

// ---- Run-time and loop ----
int initRuntime(int argc, char** argv);  // < 0 when no user interface can be started
void closeRuntime();
int runUserInterface();            // runs until quitUserInterface; returns the quit code
void quitUserInterface(int code);  // the loop ends after the current callback returns
void getScreenSize(int& width, int& height);
void getScreenArea(int& width, int& height);  // what windows may take: the screen less the desktop's bars
void setDialogLanguageEnglish(bool english);  // captions of the standard dialogs' buttons
void setProgramName(std::string_view name);   // the title of a dialog whose caller gives none

int registerCallback(std::string_view name, CtrlCallback cb);
int registerPanelCallback(std::string_view name, PanelCallback cb);
int registerMenuCallback(std::string_view name, MenuCallback cb);
bool isCallbackRegistered(std::string_view name);

// ---- Panels ----
enum class PanelAttr { Title, Left, Top, Width, Height, Visible, TitleBarVisible };

// Loads a new instance of the registered panel definition `resourceId`, hidden. parent 0: a top-level
// window; otherwise a child panel floating inside the parent. Returns the handle (> 0) or < 0 (unknown
// definition, stale parent, or a callback name that is not registered).
int loadPanel(int parent, int resourceId);
int displayPanel(int panel);
int hidePanel(int panel);
int discardPanel(int panel);
int installPopup(int panel);  // modal, returns at once; popups stack
int removePopup(int panel);
bool panelExists(int panel);
int panelResourceId(int panel);  // the definition id of a live panel, < 0 for a stale handle
int setPanelAttr(int panel, PanelAttr attr, int value);
int setPanelAttr(int panel, PanelAttr attr, std::string_view value);
int getPanelAttr(int panel, PanelAttr attr, int& value);
int getPanelAttr(int panel, PanelAttr attr, std::string& value);
int centerPanel(int panel);
int setActiveCtrl(int panel, int control);
int getActiveCtrl(int panel, int& control);
int setCtrlCallbackData(int panel, int control, void* data);
// Paints one control now, without running the loop. On a window shown moments before, which the window
// system has not put on the screen yet, it first waits (at most 2 s after the showing) until it has, and
// then draws the whole window: what a blocking callback shows is on the screen before it goes on.
int repaintCtrl(int panel, int control);
// Brings a control, with its label, in front of everything on its panel, the child panels floating over
// the panel included (a list opened over a floating panel); a child panel displayed later comes in front
// again.
int bringCtrlToFront(int panel, int control);
int repaintPanel(int panel);  // as repaintCtrl, for the whole panel

// ---- Controls ----
enum class CtrlAttr {
    Visible,
    Dimmed,
    Left,
    Top,
    Width,
    Height,
    LabelText,
    TooltipText,
    TextColour,
    TextBgColour,
    LabelColour,
    FrameColour,  // decorations and frames
    ButtonColour,
    TextPointSize,
    TextBold,
    MinValue,  // numeric (int or double)
    MaxValue,
    Increment,
    Precision,
    MaxEntryLength,
    CtrlMode,  // 0 indicator, 1 hot
    OnColour,  // LED, switches
    OffColour,
    OnText,  // switch: the text it shows while on, and while off; empty: its label
    OffText,
    Interval,       // timer, seconds (double)
    Enabled,        // timer
    VisibleLines,   // ring, list box
    VertScrollBar,  // list box
};

int setCtrlVal(int panel, int control, int value);
int setCtrlVal(int panel, int control, double value);
int setCtrlVal(int panel, int control, std::string_view value);
int getCtrlVal(int panel, int control, int& value);
int getCtrlVal(int panel, int control, double& value);
int getCtrlVal(int panel, int control, std::string& value);
int setCtrlAttr(int panel, int control, CtrlAttr attr, int value);
int setCtrlAttr(int panel, int control, CtrlAttr attr, double value);
int setCtrlAttr(int panel, int control, CtrlAttr attr, std::string_view value);
int getCtrlAttr(int panel, int control, CtrlAttr attr, int& value);
int getCtrlAttr(int panel, int control, CtrlAttr attr, double& value);
int getCtrlAttr(int panel, int control, CtrlAttr attr, std::string& value);
// The room `text` takes in the control's font, in panel units (as control sizes are).
int getTextDisplaySize(int panel, int control, std::string_view text, int& width, int& height);

// ---- Rings and list boxes (items told apart by position; index from 0) ----
// index -1 appends. A ring's value is its current item's value; setCtrlVal on a ring selects the first
// item with that value (refused when there is none).
int insertListItem(int panel, int control, int index, std::string_view label, int value);
int insertListItem(int panel, int control, int index, std::string_view label, std::string_view value);
int replaceListItem(int panel, int control, int index, std::string_view label, int value);
int replaceListItem(int panel, int control, int index, std::string_view label, std::string_view value);
int replaceListItemLabel(int panel, int control, int index,
                         std::string_view label);                  // missing index: skipped
int deleteListItem(int panel, int control, int index, int count);  // count -1: to the end
int clearListCtrl(int panel, int control);
int getNumListItems(int panel, int control, int& count);
int setCtrlIndex(int panel, int control, int index);  // outside 0..count-1: refused, index unchanged
int getCtrlIndex(int panel, int control, int& index);
int getValueFromIndex(int panel, int control, int index, int& value);
int getValueFromIndex(int panel, int control, int index, std::string& value);
int getLabelFromIndex(int panel, int control, int index, std::string& label);

// ---- Pictures ----
// Reads a picture file (logical path) into a new bitmap. A missing or unreadable file gives an empty
// bitmap: the handle is valid and the status < 0.
int getBitmapFromFile(std::string_view path, int& bitmap);
int setCtrlBitmap(int panel, int control, int bitmap);  // 0 clears the picture
int discardBitmap(int bitmap);
bool bitmapIsEmpty(int bitmap);
int getBitmapSize(int bitmap, int& width, int& height);  // 0 x 0 for an empty bitmap

// ---- Timers (controls of kind Timer: attributes Interval and Enabled) ----
int suspendTimerCallbacks();
int resumeTimerCallbacks();

// ---- Menu bars ----
enum class MenuAttr { Dimmed, ItemName, Checked };
int loadMenuBar(int panel, int menuBarId);  // the bar lives and dies with its panel
int setMenuBarAttr(int menuBar, int item, MenuAttr attr, int value);
int setMenuBarAttr(int menuBar, int item, MenuAttr attr, std::string_view value);
int getMenuBarAttr(int menuBar, int item, MenuAttr attr, int& value);
int getMenuBarAttr(int menuBar, int item, MenuAttr attr, std::string& value);

// ---- Standard dialogs (block in a nested loop; timers keep ticking) ----
void messagePopup(std::string_view title, std::string_view text);
int confirmPopup(std::string_view title, std::string_view text);  // 1 yes, 0 no
// 0 on OK (the response may be empty), < 0 on cancel with the response set empty. The entry refuses
// typing beyond maxLength characters.
int promptPopup(std::string_view title, std::string_view message, std::string& response, int maxLength);

enum class FileButton { Ok, Save, Select };
struct FileSelect {
    std::string_view startFolder = {};  // logical; empty or missing: the last folder used
    std::string_view defaultSpec = {};  // e.g. "*.cfg"
    std::string_view typeList = {};     // e.g. "*.cfg"
    std::string_view title = {};
    FileButton button = FileButton::Ok;
    bool restrictFolder = false;
    bool restrictExtension = false;  // a typed name without the extension gets it appended
    bool allowCancel = true;
    bool allowNewFolders = false;
    bool mustExist = false;  // load dialogs: only an existing file is accepted
};
// > 0 chosen (path set, logical form), 0 cancelled (path untouched), < 0 error (path untouched).
int fileSelectPopup(const FileSelect& request, std::string& path);
// > 0 chosen (path set, logical form), 0 cancelled (path untouched).
int dirSelectPopup(std::string_view startFolder, std::string_view title, bool allowCancel,
                   bool allowNewFolders, std::string& path);

// ---- Printing ----
// Fitted to one page, or at the size it has on the screen (shrunk only when the page is smaller).
enum class PrintScale { FitPage, ScreenSize };
// Shows the print dialog for the panel: a printer or a PDF file. A panel wider than tall is proposed in
// landscape. > 0 chosen, 0 cancelled, < 0 no such panel.
int choosePrinter(int panel);
// Prints the panel as it shows now, its child panels in place and its texts kept as text, on one page of
// the printer or file chosen last. Runs no events, so what the caller recoloured just before is what
// prints. > 0 printed, < 0 nothing chosen, or the printer or file could not be written.
int printChosenPanel(int panel, PrintScale scale);
// The printer or file chosen last, as its user knows it (for messages).
std::string printTarget();

// ---- Date, time, delays ----
struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
DateTime currentDateTime();   // local time
void delaySeconds(double s);  // plain sleep: processes no events

}  // namespace platform
