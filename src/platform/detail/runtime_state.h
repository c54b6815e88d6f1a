// Internal to the platform layer: the live objects of the panel run-time (panels, controls, menu bars,
// bitmaps) and the dispatch bookkeeping shared by its source files. One thread; nothing here is locked.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "platform/ui.h"

class QLabel;
class QTimer;
class QMenuBar;
class QAction;
class QEventLoop;

namespace platform::detail {

constexpr int CAPTION_HEIGHT = 16;  // a caption sits this far above its control

struct ListItem {
    std::string label;
    int value = 0;
    std::string text;
    bool hasText = false;  // the item carries a text value instead of an int
};

struct Control {
    int panel = 0;
    int id = 0;
    Kind kind = Kind::CommandButton;
    const CtrlDef* def = nullptr;  // points into the panel's own copy of its definition
    QPointer<QWidget> widget;
    QPointer<QLabel> caption;  // label shown above controls that have no text of their own
    CtrlCallback callback;
    void* callbackData = nullptr;

    bool visible = true;
    bool dimmed = false;
    bool indicator = false;
    double number = 0.0;                    // numerics, check boxes, toggles, LEDs: the exact value set
    std::string text;                       // strings, text messages, text boxes: the exact text
    std::string label;                      // button text or caption
    std::vector<ListItem> items;            // rings, picture rings, list boxes
    int pictureIndex = -1;                  // picture rings: current item (-1 when empty)
    std::string bitmapSource;               // pictures: the file shown
    std::map<CtrlAttr, double> numbers;     // attributes read back as set (colours, ranges, ...)
    std::map<CtrlAttr, std::string> texts;  // tooltip, a switch's state texts
    QRect layoutRect;                       // the geometry as the program set it, in layout units

    QPointer<QTimer> timer;  // timer controls
    double interval = 0.0;
    bool enabled = false;
    bool ticking = false;  // inside its own tick: further ticks are dropped
};

struct Panel {
    int handle = 0;
    int resourceId = 0;
    int parent = 0;
    std::shared_ptr<const PanelDef> def;
    QPointer<QWidget> window;     // top-level window, or the frame of a child panel
    QPointer<QWidget> content;    // client area: the controls and child panels live here
    QPointer<QLabel> titleStrip;  // child panels: the strip the user drags
    std::map<int, std::unique_ptr<Control>> controls;
    std::vector<int> children;
    int menuBar = 0;
    PanelCallback callback;
    int activeCtrl = 0;
    bool popup = false;
    bool titleBarVisible = true;
    bool menuBarVisible = true;
    std::string title;
    // Pixels per layout unit: below 1 when the panel, as laid out, is larger than the screen area. The
    // program keeps its own coordinates; only the widgets are scaled. Child panels take their parent's.
    double scale = 1.0;
};

struct MenuEntry {
    int id = 0;
    QPointer<QAction> action;  // the item, the submenu's action, or the bar's own command
    std::string name;
    std::string callbackName;
    MenuCallback callback;
    int parentId = 0;  // 0: on the bar itself
    bool dimmed = false;
    bool checked = false;
};

struct MenuBar {
    int handle = 0;
    int panel = 0;
    QPointer<QMenuBar> bar;
    std::map<int, MenuEntry> entries;
};

struct Bitmap {
    QPixmap pixmap;
    std::string source;
};

struct Runtime {
    std::map<int, std::unique_ptr<Panel>> panels;
    std::map<int, MenuBar> menuBars;
    std::map<int, Bitmap> bitmaps;
    std::vector<QPointer<QWidget>> pendingDelete;
    std::vector<int> popupStack;
    int nextHandle = 1;
    int dispatchDepth = 0;   // callbacks running (nested through dialogs)
    int qtDelivery = 0;      // inside an event or signal delivered by Qt
    int directDelivery = 0;  // inside an event raised by the test hooks
    int modalRuns = 0;       // standard dialogs shown so far
    bool timersSuspended = false;
    bool quitRequested = false;
    int quitCode = 0;
    QEventLoop* mainLoop = nullptr;
    std::map<std::string, CtrlCallback, std::less<>> ctrlCallbacks;
    std::map<std::string, PanelCallback, std::less<>> panelCallbacks;
    std::map<std::string, MenuCallback, std::less<>> menuCallbacks;
};

Runtime& runtime();
int newHandle();
Panel* findPanel(int handle);
Control* findControl(int panel, int control);
// To be called when a panel (with its controls) is discarded: forgets the control last found.
void panelDiscarded();

// Runs a program callback with the dispatch bookkeeping: widgets of panels discarded meanwhile are
// destroyed once the outermost callback has returned.
int runCallback(const std::function<int()>& call);
// Marks the scope as a delivery from Qt (event filter, signal, timer): widgets then go through deleteLater.
struct QtDelivery {
    QtDelivery() { ++runtime().qtDelivery; }
    ~QtDelivery() { --runtime().qtDelivery; }
    QtDelivery(const QtDelivery&) = delete;
    QtDelivery& operator=(const QtDelivery&) = delete;
};
struct DirectDelivery {
    DirectDelivery() { ++runtime().directDelivery; }
    ~DirectDelivery() { --runtime().directDelivery; }
    DirectDelivery(const DirectDelivery&) = delete;
    DirectDelivery& operator=(const DirectDelivery&) = delete;
};
// Hides a discarded panel's widget and destroys it once no callback or event delivery can still use it.
void destroyWidgetSoon(QWidget* widget);
void flushPendingDeletes();

// Controls (controls.cpp).
QWidget* createControlWidget(Panel& panel, Control& control);
void applyLook(Control& control);
QRect controlLayoutRect(const Control& control);          // in its panel's layout units
void placeControl(Control& control, const QRect& units);  // geometry, caption and font at the panel's scale
int currentIndex(const Control& control);                 // -1 when empty
void selectIndex(Control& control, int index);

// Timers (timers.cpp).
void setupTimer(Control& control);
void stopTimer(Control& control);
int setTimerAttr(Control& control, CtrlAttr attr, double value);  // Interval or Enabled
int tickTimer(int panel, int control);                            // one tick through the re-entrancy guard

// Menu bars (menus.cpp).
void discardMenuBar(int handle);

// Panels (panels.cpp).
void discardAllPanels();

// Dialogs (dialogs.cpp): Qt's own texts of the next dialog in the program's language, as far as Qt's
// translations are installed.
void followDialogLanguage();
// The narrowest top-level window whose title bar shows `title` whole.
int titleBarWidth(const QString& title);

// The part of the primary screen windows may take (a test may set a smaller one).
QRect screenArea();

// Layout units to pixels and back on a panel, and the factor of the panel a widget lives on.
int toPixels(const Panel& panel, int units);
int toUnits(const Panel& panel, int pixels);
QRect toPixels(const Panel& panel, const QRect& units);
double panelScaleOf(const QWidget* widget);

QString toQString(std::string_view text);
QString shownAsTyped(std::string_view text);  // for buttons and menus: '&' is shown, not a shortcut mark
std::string toStdString(const QString& text);

}  // namespace platform::detail
