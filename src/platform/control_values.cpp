// Control values and attributes set and read by the program. Nothing here raises an event.
#include <QAbstractSlider>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <cmath>
#include <optional>

#include "platform/detail/control_numbers.h"
#include "platform/detail/control_widgets.h"
#include "platform/detail/runtime_state.h"
#include "platform/ui.h"

namespace platform {
namespace detail {
namespace {

// Looks up the control and runs f on it, returning f's status. When the control is missing,
// ERR_INVALID_CONTROL means the panel exists but the id does not, and ERR_INVALID_HANDLE means the
// panel itself is gone.
template <class F>
int withControl(int panel, int control, F&& f) {
    Control* c = findControl(panel, control);
    if (!c) return findPanel(panel) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    return f(*c);
}

// Only these kinds keep their value as text in c.text; the string setter and getter refuse every
// other kind without items.
bool isTextKind(Kind k) { return k == Kind::String || k == Kind::TextMessage || k == Kind::TextBox; }
// Rings and list boxes take their value through an item. Picture rings are left out because they
// are set by index in setIntValue.
bool hasItems(Kind k) { return k == Kind::Ring || k == Kind::ListBox; }

// Reads any stored attribute as an int, truncated toward zero, and is also used for point size and
// boldness. nullopt means the attribute was never stored, which keeps an unset value apart from a
// stored zero.
std::optional<int> attrColour(const Control& c, CtrlAttr a) {
    auto it = c.numbers.find(a);
    if (it == c.numbers.end()) return std::nullopt;
    return int(it->second);
}

// Values at or above TRANSPARENT become the CSS keyword. Any other value keeps only its low 24
// bits as six hex digits, e.g. 0x00DC00 gives "#00dc00".
QString cssColour(int colour) {
    return colour >= TRANSPARENT ? QStringLiteral("transparent")
                                 : QString::asprintf("#%06x", colour & 0xFFFFFF);
}

// What getNumberAttr reports for an attribute never stored on the control. Point size reads the
// widget's real font back in panel units: an 18pt font on a panel of scale 1.5 reports 12.
double defaultAttr(const Control& c, CtrlAttr a) {
    switch (a) {
        case CtrlAttr::TextBgColour:
            return 0xFFFFFF;
        case CtrlAttr::FrameColour:
        case CtrlAttr::ButtonColour:
            return 0xC0C0C0;
        case CtrlAttr::OnColour:
            return 0x00DC00;
        case CtrlAttr::OffColour:
            return 0x464646;
        case CtrlAttr::TextPointSize:
            return c.widget ? std::lround(c.widget->font().pointSizeF() / panelScaleOf(c.widget)) : 0;
        case CtrlAttr::TextBold:
            return c.widget && c.widget->font().bold() ? 1 : 0;
        case CtrlAttr::VertScrollBar:
            return 1;
        default:
            return 0;
    }
}

// The caption sits directly above the widget, CAPTION_HEIGHT tall and at least 80 px wide. It
// shows only while the control is visible and has a label, so call this after any change of
// geometry, visibility or label.
void placeCaption(Control& c) {
    if (!c.caption || !c.widget) return;
    const QRect g = c.widget->geometry();
    c.caption->setGeometry(g.left(), g.top() - CAPTION_HEIGHT, std::max(g.width(), 80), CAPTION_HEIGHT);
    c.caption->setVisible(c.visible && !c.label.empty());
}

// Selects the first matching item, so with duplicate values the earliest one wins. When nothing
// matches, the selection stays as it was and ERR_OUT_OF_RANGE is returned.
int setItemValue(Control& c, auto matches) {
    for (std::size_t i = 0; i < c.items.size(); ++i)
        if (matches(c.items[i])) {
            selectIndex(c, int(i));
            return STATUS_OK;
        }
    return ERR_OUT_OF_RANGE;
}

int setIntValue(Control& c, int v) {
    switch (c.kind) {
        case Kind::Numeric:
            c.number = coerceNumber(c, v);
            showNumber(c);
            return STATUS_OK;
        case Kind::CheckBox:
        case Kind::Toggle:
        case Kind::Led:
            // Any nonzero value is stored as 1, so a read back gives 0 or 1.
            c.number = v != 0 ? 1 : 0;
            showValue(c);
            applyLook(c);
            return STATUS_OK;
        case Kind::Ring:
        case Kind::ListBox:
            // An integer only matches items without text; a text item is reached through the
            // string setter.
            return setItemValue(c, [v](const ListItem& item) { return !item.hasText && item.value == v; });
        case Kind::PictureRing:
            // For a picture ring the value is the index of the picture itself.
            if (v < 0 || v >= int(c.items.size())) return ERR_OUT_OF_RANGE;
            selectIndex(c, v);
            return STATUS_OK;
        default:
            return ERR_WRONG_KIND;
    }
}

int getIntValue(const Control& c, int& value) {
    switch (c.kind) {
        case Kind::Numeric:
            // Rounds half away from zero, so a stored 2.5 reads as 3 and -2.5 as -3.
            value = int(std::lround(c.number));
            return STATUS_OK;
        case Kind::CheckBox:
        case Kind::Toggle:
        case Kind::Led:
            value = c.number != 0 ? 1 : 0;
            return STATUS_OK;
        case Kind::Ring:
        case Kind::ListBox: {
            const int i = currentIndex(c);
            if (i < 0 || i >= int(c.items.size())) return ERR_OUT_OF_RANGE;
            // A text item has no integer value; the string getter reports it instead.
            if (c.items[i].hasText) return ERR_WRONG_KIND;
            value = c.items[i].value;
            return STATUS_OK;
        }
        case Kind::PictureRing:
            // A negative index means no picture is shown.
            if (c.pictureIndex < 0) return ERR_OUT_OF_RANGE;
            value = c.pictureIndex;
            return STATUS_OK;
        default:
            return ERR_WRONG_KIND;
    }
}

// The control's geometry in its panel's layout units: as the program set it, unless the widget has
// since been sized by other means (a list box fitted to its lines).
QRect layoutGeometry(const Control& c) {
    const Panel* p = findPanel(c.panel);
    const QRect g = c.widget->geometry();
    // At scale 1 layout units and pixels are the same.
    if (!p || p->scale == 1.0) return g;
    // While the widget still stands where layoutRect put it, the stored units are returned as they
    // are. Converting the pixels back could round them differently.
    if (g == toPixels(*p, c.layoutRect)) return c.layoutRect;
    return QRect(toUnits(*p, g.left()), toUnits(*p, g.top()), toUnits(*p, g.width()),
                 toUnits(*p, g.height()));
}

void setGeometryAttr(Control& c, CtrlAttr a, int v) {
    // Starts from the current layout geometry, so the three attributes not being set keep their
    // values. moveLeft and moveTop keep the size.
    QRect g = layoutGeometry(c);
    switch (a) {
        case CtrlAttr::Left:
            g.moveLeft(v);
            break;
        case CtrlAttr::Top:
            g.moveTop(v);
            break;
        case CtrlAttr::Width:
            // A negative width or height is stored as 0.
            g.setWidth(std::max(0, v));
            break;
        default:
            g.setHeight(std::max(0, v));
            break;
    }
    // Stored in units before converting, so a later read returns exactly what was set.
    c.layoutRect = g;
    const Panel* p = findPanel(c.panel);
    c.widget->setGeometry(p ? toPixels(*p, g) : g);
    placeCaption(c);
}

int setNumberAttr(Control& c, CtrlAttr a, double v) {
    if (!c.widget) return ERR_FAILED;
    switch (a) {
        case CtrlAttr::Visible:
            c.visible = v != 0;
            // A timer's widget stays hidden, yet its Visible attribute is still stored and read
            // back.
            if (c.kind != Kind::Timer) c.widget->setVisible(c.visible);
            placeCaption(c);
            return STATUS_OK;
        case CtrlAttr::Dimmed:
            c.dimmed = v != 0;
            c.widget->setEnabled(!c.dimmed);
            if (c.caption) c.caption->setEnabled(!c.dimmed);
            return STATUS_OK;
        case CtrlAttr::Left:
        case CtrlAttr::Top:
        case CtrlAttr::Width:
        case CtrlAttr::Height:
            setGeometryAttr(c, a, int(std::lround(v)));
            return STATUS_OK;
        case CtrlAttr::TextColour:
        case CtrlAttr::TextBgColour:
        case CtrlAttr::LabelColour:
        case CtrlAttr::FrameColour:
        case CtrlAttr::ButtonColour:
        case CtrlAttr::OnColour:
        case CtrlAttr::OffColour:
        case CtrlAttr::TextPointSize:
        case CtrlAttr::TextBold:
            // Stored first, because applyLook rebuilds the whole look from every stored attribute.
            c.numbers[a] = v;
            applyLook(c);
            return STATUS_OK;
        case CtrlAttr::MinValue:
        case CtrlAttr::MaxValue:
        case CtrlAttr::Increment:
        case CtrlAttr::Precision:
            // Range attributes apply to numerics only.
            if (c.kind != Kind::Numeric) return ERR_WRONG_KIND;
            c.numbers[a] = v;
            if (auto* box = qobject_cast<QDoubleSpinBox*>(c.widget.data()); box && a == CtrlAttr::Precision)
                box->setDecimals(std::clamp(int(v), 0, 15));
            // Reapplies range and step to the widget and coerces the current value into the new
            // range. Narrowing the range can therefore move the value, with no event raised.
            configureNumeric(c);
            return STATUS_OK;
        case CtrlAttr::MaxEntryLength:
            if (c.kind != Kind::String && c.kind != Kind::TextBox) return ERR_WRONG_KIND;
            // A negative length is stored as 0, which the widgets treat as no limit, since only a
            // positive maximum truncates.
            c.numbers[a] = std::max(0.0, v);
            showValue(c);
            return STATUS_OK;
        case CtrlAttr::CtrlMode:
            // Mode 0 makes the control an indicator; getNumberAttr reports the reverse mapping.
            c.indicator = v == 0;
            applyLook(c);
            return STATUS_OK;
        case CtrlAttr::Interval:
        case CtrlAttr::Enabled:
            // Timer attributes are handled by the timer code, which decides what non-timers get.
            return setTimerAttr(c, a, v);
        case CtrlAttr::VisibleLines:
            if (!hasItems(c.kind)) return ERR_WRONG_KIND;
            c.numbers[a] = v;
            if (auto* ring = qobject_cast<QComboBox*>(c.widget.data()))
                ring->setMaxVisibleItems(std::max(1, int(v)));
            if (auto* list = qobject_cast<QListWidget*>(c.widget.data())) {
                // A list box is as tall as its visible lines.
                const int row = list->count() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height();
                list->resize(list->width(), std::max(1, int(v)) * row + 2 * list->frameWidth());
            }
            return STATUS_OK;
        case CtrlAttr::VertScrollBar:
            if (c.kind != Kind::ListBox) return ERR_WRONG_KIND;
            c.numbers[a] = v;
            applyLook(c);
            return STATUS_OK;
        // Text attributes are refused through the numeric setter; they go through the string
        // overload.
        case CtrlAttr::LabelText:
        case CtrlAttr::TooltipText:
        case CtrlAttr::OnText:
        case CtrlAttr::OffText:
            return ERR_WRONG_KIND;
    }
    return ERR_WRONG_KIND;
}

int getNumberAttr(const Control& c, CtrlAttr a, double& value) {
    if (!c.widget) return ERR_FAILED;
    // Computed once for the four geometry cases.
    const QRect g = layoutGeometry(c);
    switch (a) {
        case CtrlAttr::Visible:
            value = c.visible;
            break;
        case CtrlAttr::Dimmed:
            value = c.dimmed;
            break;
        case CtrlAttr::Left:
            value = g.left();
            break;
        case CtrlAttr::Top:
            value = g.top();
            break;
        case CtrlAttr::Width:
            value = g.width();
            break;
        case CtrlAttr::Height:
            value = g.height();
            break;
        case CtrlAttr::CtrlMode:
            value = c.indicator ? 0 : 1;
            break;
        case CtrlAttr::Interval:
            if (c.kind != Kind::Timer) return ERR_WRONG_KIND;
            value = c.interval;
            break;
        case CtrlAttr::Enabled:
            if (c.kind != Kind::Timer) return ERR_WRONG_KIND;
            value = c.enabled;
            break;
        case CtrlAttr::LabelText:
        case CtrlAttr::TooltipText:
        case CtrlAttr::OnText:
        case CtrlAttr::OffText:
            return ERR_WRONG_KIND;
        default: {
            auto it = c.numbers.find(a);
            // A value stored by a setter or by the definition wins; otherwise the kind-independent
            // default is used.
            value = it == c.numbers.end() ? defaultAttr(c, a) : it->second;
        }
    }
    return STATUS_OK;
}

}  // namespace

// Without a widget there is nothing to measure, so the stored units are used.
QRect controlLayoutRect(const Control& c) { return c.widget ? layoutGeometry(c) : c.layoutRect; }

void placeControl(Control& c, const QRect& units) {
    if (!c.widget) return;
    c.layoutRect = units;
    const Panel* p = findPanel(c.panel);
    // Converts through the control's panel when it still exists, otherwise uses the units as
    // pixels. applyLook then reapplies the scaled font.
    c.widget->setGeometry(p ? toPixels(*p, units) : units);
    placeCaption(c);
    applyLook(c);
}

// Rebuilds the style sheet from scratch on each call, so an attribute never stored leaves the
// style's own look.
void applyLook(Control& c) {
    QWidget* w = c.widget;
    // Graphs, tables and timers are left to their own code.
    if (!w || c.kind == Kind::Graph || c.kind == Kind::Table || c.kind == Kind::Timer) return;
    QString css;
    if (auto colour = attrColour(c, CtrlAttr::TextColour)) css += "color: " + cssColour(*colour) + ";";
    std::optional<int> background;
    switch (c.kind) {
        case Kind::CommandButton:
        case Kind::PictureButton:
            background = attrColour(c, CtrlAttr::ButtonColour);
            break;
        case Kind::Toggle:
            // A toggle's background follows its state, falling back to ButtonColour when that
            // state has no colour.
            background = attrColour(c, c.number != 0 ? CtrlAttr::OnColour : CtrlAttr::OffColour);
            if (!background) background = attrColour(c, CtrlAttr::ButtonColour);
            break;
        case Kind::Decoration:
            background = attrColour(c, CtrlAttr::FrameColour);
            break;
        default:
            background = attrColour(c, CtrlAttr::TextBgColour);
            break;
    }
    if (background) css += "background-color: " + cssColour(*background) + ";";
    // A coloured switch loses the style's own pressed look: it stands out while off and in while on.
    if (c.kind == Kind::Toggle && background)
        css += c.number != 0 ? "border: 3px inset #505050;" : "border: 3px outset #d0d0d0;";
    // Setting an unchanged sheet is skipped, so the widget is not restyled for nothing.
    if (css != w->styleSheet()) w->setStyleSheet(css);

    QFont font = w->font();
    // The size is in panel units and scaled to pixels, e.g. 10 at scale 1.5 gives 15pt. An unset
    // or non-positive size keeps the widget's current font size.
    if (auto size = attrColour(c, CtrlAttr::TextPointSize); size && *size > 0)
        font.setPointSizeF(*size * panelScaleOf(w));
    if (auto bold = attrColour(c, CtrlAttr::TextBold)) font.setBold(*bold != 0);
    w->setFont(font);

    if (auto* led = dynamic_cast<LedWidget*>(w)) {
        if (auto on = attrColour(c, CtrlAttr::OnColour)) led->onColour = QColor::fromRgb(QRgb(*on));
        if (auto off = attrColour(c, CtrlAttr::OffColour)) led->offColour = QColor::fromRgb(QRgb(*off));
        led->update();
    }
    if (auto* list = qobject_cast<QListWidget*>(w))
        list->setVerticalScrollBarPolicy(attrColour(c, CtrlAttr::VertScrollBar).value_or(1) != 0
                                             ? Qt::ScrollBarAsNeeded
                                             : Qt::ScrollBarAlwaysOff);
    // Indicators are read-only, and spin boxes also lose their arrows, so only code can change
    // them.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setReadOnly(c.indicator);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) edit->setReadOnly(c.indicator);
    if (auto* box = qobject_cast<QAbstractSpinBox*>(w)) {
        box->setReadOnly(c.indicator);
        box->setButtonSymbols(c.indicator ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    }
    auto tip = c.texts.find(CtrlAttr::TooltipText);
    // An empty tooltip is set when none is stored, which clears any earlier one.
    w->setToolTip(tip == c.texts.end() ? QString() : toQString(tip->second));
    if (c.caption) {
        auto colour = attrColour(c, CtrlAttr::LabelColour);
        c.caption->setStyleSheet(colour ? "color: " + cssColour(*colour) + ";" : QString());
    }
    placeCaption(c);
}

}  // namespace detail

using namespace detail;

int setCtrlVal(int panel, int control, int value) {
    return withControl(panel, control, [&](Control& c) { return setIntValue(c, value); });
}

int setCtrlVal(int panel, int control, double value) {
    return withControl(panel, control, [&](Control& c) {
        // Other kinds take the rounded value, e.g. 2.5 becomes 3 and selects the item whose value
        // is 3.
        if (c.kind != Kind::Numeric) return setIntValue(c, int(std::lround(value)));
        c.number = coerceNumber(c, value);
        showNumber(c);
        return STATUS_OK;
    });
}

int setCtrlVal(int panel, int control, std::string_view value) {
    return withControl(panel, control, [&](Control& c) {
        // Items are matched by their text; items without text never match a string.
        if (hasItems(c.kind))
            return setItemValue(c,
                                [value](const ListItem& item) { return item.hasText && item.text == value; });
        if (!isTextKind(c.kind)) return ERR_WRONG_KIND;
        c.text = std::string(value);
        showValue(c);
        return STATUS_OK;
    });
}

int getCtrlVal(int panel, int control, int& value) {
    return withControl(panel, control, [&](Control& c) { return getIntValue(c, value); });
}

// Numerics return their exact stored value, not the widget's rounded one.
int getCtrlVal(int panel, int control, double& value) {
    return withControl(panel, control, [&](Control& c) {
        if (c.kind == Kind::Numeric) {
            value = c.number;
            return STATUS_OK;
        }
        int v = 0;
        const int status = getIntValue(c, v);
        // On failure the caller's value is left untouched.
        if (status >= 0) value = v;
        return status;
    });
}

int getCtrlVal(int panel, int control, std::string& value) {
    return withControl(panel, control, [&](Control& c) {
        if (hasItems(c.kind)) {
            const int i = currentIndex(c);
            if (i < 0 || i >= int(c.items.size())) return ERR_OUT_OF_RANGE;
            // An item without text is reported as its number in decimal, e.g. 7 becomes "7".
            value = c.items[i].hasText ? c.items[i].text : std::to_string(c.items[i].value);
            return STATUS_OK;
        }
        if (!isTextKind(c.kind)) return ERR_WRONG_KIND;
        value = c.text;
        return STATUS_OK;
    });
}

int setCtrlAttr(int panel, int control, CtrlAttr attr, int value) {
    // Integer attributes go through the double setter, so both overloads behave the same.
    return setCtrlAttr(panel, control, attr, double(value));
}

int setCtrlAttr(int panel, int control, CtrlAttr attr, double value) {
    return withControl(panel, control, [&](Control& c) { return setNumberAttr(c, attr, value); });
}

int setCtrlAttr(int panel, int control, CtrlAttr attr, std::string_view value) {
    return withControl(panel, control, [&](Control& c) {
        // Any kind may have a tooltip; it is shown by applyLook.
        if (attr == CtrlAttr::TooltipText) {
            c.texts[attr] = std::string(value);
            applyLook(c);
            return STATUS_OK;
        }
        if (attr == CtrlAttr::OnText || attr == CtrlAttr::OffText) {
            // On and off texts belong to toggles only.
            if (c.kind != Kind::Toggle) return ERR_WRONG_KIND;
            c.texts[attr] = std::string(value);
            showValue(c);
            return STATUS_OK;
        }
        if (attr != CtrlAttr::LabelText) return ERR_WRONG_KIND;
        // A text message shows its label as its text.
        if (c.kind == Kind::TextMessage)
            c.text = std::string(value);
        else
            c.label = std::string(value);
        // Refreshes the widget, which for a text message also refits its size and renames the
        // controls named after it.
        showValue(c);
        placeCaption(c);
        return STATUS_OK;
    });
}

int getCtrlAttr(int panel, int control, CtrlAttr attr, int& value) {
    double v = 0;
    const int status = getCtrlAttr(panel, control, attr, v);
    // Rounded to the nearest integer; left untouched on failure.
    if (status >= 0) value = int(std::lround(v));
    return status;
}

int getCtrlAttr(int panel, int control, CtrlAttr attr, double& value) {
    return withControl(panel, control, [&](Control& c) { return getNumberAttr(c, attr, value); });
}

int getCtrlAttr(int panel, int control, CtrlAttr attr, std::string& value) {
    return withControl(panel, control, [&](Control& c) {
        if (attr == CtrlAttr::TooltipText || attr == CtrlAttr::OnText || attr == CtrlAttr::OffText) {
            // A tooltip may be read from any kind. An unset text reads back as an empty string,
            // not as an error.
            if (attr != CtrlAttr::TooltipText && c.kind != Kind::Toggle) return ERR_WRONG_KIND;
            auto it = c.texts.find(attr);
            value = it == c.texts.end() ? std::string() : it->second;
            return STATUS_OK;
        }
        if (attr != CtrlAttr::LabelText) return ERR_WRONG_KIND;
        // Mirrors the setter: a text message's label is its text.
        value = c.kind == Kind::TextMessage ? c.text : c.label;
        return STATUS_OK;
    });
}

int getTextDisplaySize(int panel, int control, std::string_view text, int& width, int& height) {
    return withControl(panel, control, [&](Control& c) {
        if (!c.widget) return ERR_WRONG_KIND;
        const QFontMetrics m = c.widget->fontMetrics();
        const double scale = panelScaleOf(c.widget);
        const QMargins margins = c.widget->contentsMargins();
        // Measured in the widget's current font and with its content margins.
        const int w = m.horizontalAdvance(QString::fromUtf8(text.data(), int(text.size()))) + margins.left() +
                      margins.right();
        // Converted to panel units and rounded up so the text fits, e.g. 61 px at scale 2 gives
        // 31.
        width = int(std::ceil(w / scale));
        height = int(std::ceil((m.height() + margins.top() + margins.bottom()) / scale));
        return STATUS_OK;
    });
}

}  // namespace platform
