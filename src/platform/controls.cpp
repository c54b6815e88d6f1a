// Control widgets: one fitting Qt widget per kind, the user's actions on it turned into the program's
// events. Values set from code go through setters that block the widgets' signals, so only the user
// (or a timer) ever raises an event.
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <cmath>

#include "platform/detail/control_numbers.h"
#include "platform/detail/control_widgets.h"
#include "platform/gauge_dial.h"
#include "platform/detail/host.h"
#include "platform/detail/named_pictures.h"
#include "platform/detail/runtime_state.h"
#include "platform/detail/web_view_widget.h"
#include "platform/text.h"

namespace platform::detail {

namespace {

constexpr int UNLIMITED_ENTRY_LENGTH = 32767;

// A user action on a live control: keep the stored value in step with the widget, then raise events.
void userEvents(int panel, int control, std::initializer_list<int> events) {
    QtDelivery delivery;
    for (int event : events) {
        if (!findControl(panel, control)) return;  // discarded by the previous event's callback
        dispatchCtrlEvent(panel, control, event, 0, 0);
    }
}

bool isPressOrRelease(QEvent::Type t) {
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
           t == QEvent::MouseButtonDblClick;
}

// Kinds whose value the user changes by mouse or keys; as indicators they keep their value.
bool lockedIndicator(const Control& c) {
    if (!c.indicator) return false;
    switch (c.kind) {
        case Kind::Numeric:
        case Kind::Ring:
        case Kind::PictureRing:
        case Kind::CheckBox:
        case Kind::Toggle:
        case Kind::ListBox:
            return true;
        default:
            return false;
    }
}

// A passing wheel changes no value: rings, numerics and slides change only by a click or a key. The open
// list of a ring still scrolls.
bool wheelRefused(const Control& c, QObject* watched) {
    switch (c.kind) {
        case Kind::Ring:
            if (auto* ring = qobject_cast<QComboBox*>(c.widget.data());
                ring && watched == ring->view()->viewport())
                return false;
            return true;
        case Kind::PictureRing:
        case Kind::Numeric:
            return true;
        default:
            return lockedIndicator(c);
    }
}

// Enter on a focused button presses it, as Space does.
bool enterPresses(const Control& c, const QKeyEvent* key) {
    const bool button =
        c.kind == Kind::CommandButton || c.kind == Kind::PictureButton || c.kind == Kind::Toggle;
    if (!button || key->isAutoRepeat() || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
        return false;
    static_cast<QAbstractButton*>(c.widget.data())->click();  // may discard the control
    return true;
}

QWidget* makeButton(Control& c, QWidget* parent, bool checkable) {
    auto* b = new QPushButton(parent);
    b->setCheckable(checkable);
    const int panel = c.panel, id = c.id;
    QObject::connect(b, &QPushButton::clicked, b, [panel, id, checkable](bool checked) {
        if (Control* c = findControl(panel, id); c && checkable) {
            c->number = checked ? 1 : 0;
            showValue(*c);
            applyLook(*c);
        }
        userEvents(panel, id, {EVENT_COMMIT});
    });
    return b;
}

QWidget* makeCheckBox(Control& c, QWidget* parent) {
    auto* b = new QCheckBox(parent);
    const int panel = c.panel, id = c.id;
    QObject::connect(b, &QCheckBox::clicked, b, [panel, id](bool checked) {
        if (Control* c = findControl(panel, id)) c->number = checked ? 1 : 0;
        userEvents(panel, id, {EVENT_COMMIT});
    });
    return b;
}

QWidget* makeNumeric(Control& c, QWidget* parent) {
    const int panel = c.panel, id = c.id;
    const CtrlDef& def = *c.def;
    if (def.numStyle == NumStyle::Box) {
        if (usesDoubleBox(c)) {
            auto* box = new QDoubleSpinBox(parent);
            box->setKeyboardTracking(false);
            QObject::connect(box, &QDoubleSpinBox::valueChanged, box, [panel, id](double v) {
                if (Control* c = findControl(panel, id)) c->number = coerceNumber(*c, v);
                userEvents(panel, id, {EVENT_VAL_CHANGED, EVENT_COMMIT});
            });
            return box;
        }
        auto* box = new QSpinBox(parent);
        box->setKeyboardTracking(false);
        QObject::connect(box, &QSpinBox::valueChanged, box, [panel, id](int v) {
            if (Control* c = findControl(panel, id)) c->number = coerceNumber(*c, v);
            userEvents(panel, id, {EVENT_VAL_CHANGED, EVENT_COMMIT});
        });
        return box;
    }
    QAbstractSlider* slider = nullptr;
    if (def.numStyle == NumStyle::Slide)
        slider = new QSlider(def.rect.height > def.rect.width ? Qt::Vertical : Qt::Horizontal, parent);
    else if (def.numStyle == NumStyle::Gauge)
        slider = new GaugeDial(parent);
    else {
        auto* dial = new QDial(parent);
        dial->setNotchesVisible(true);
        slider = dial;
    }
    // Known to assistive technology as a number from the start, before the first number is shown.
    slider->setProperty(SLIDER_STEP_PROPERTY, 1.0);
    // Slides and knobs report every step of a drag; the commit comes with the release.
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [panel, id, slider](int pos) {
        if (Control* c = findControl(panel, id)) {
            c->number = numberFromSlider(*c, pos);
            showSliderNumber(*c);
        }
        if (slider->isSliderDown())
            userEvents(panel, id, {EVENT_VAL_CHANGED});
        else
            userEvents(panel, id, {EVENT_VAL_CHANGED, EVENT_COMMIT});
    });
    QObject::connect(slider, &QAbstractSlider::sliderReleased, slider,
                     [panel, id] { userEvents(panel, id, {EVENT_COMMIT}); });
    return slider;
}

QWidget* makeString(Control& c, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    const int panel = c.panel, id = c.id;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [panel, id](const QString& text) {
        if (Control* c = findControl(panel, id)) c->text = toStdString(text);
        userEvents(panel, id, {EVENT_VAL_CHANGED});
    });
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [panel, id, edit] {
        if (!edit->isModified()) return;
        edit->setModified(false);
        userEvents(panel, id, {EVENT_COMMIT});
    });
    return edit;
}

QWidget* makeTextBox(Control& c, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    const int panel = c.panel, id = c.id;
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [panel, id, edit] {
        Control* c = findControl(panel, id);
        if (!c) return;
        QString text = edit->toPlainText();
        const int max = int(c->numbers[CtrlAttr::MaxEntryLength]);
        if (max > 0 && text.size() > max) {
            // Typing beyond the maximum length is refused.
            text.truncate(max);
            const QSignalBlocker block(edit);
            edit->setPlainText(text);
            edit->moveCursor(QTextCursor::End);
        }
        c->text = toStdString(text);
        userEvents(panel, id, {EVENT_VAL_CHANGED});
    });
    return edit;
}

QWidget* makeRing(Control& c, QWidget* parent) {
    auto* ring = new QComboBox(parent);
    const int panel = c.panel, id = c.id;
    QObject::connect(ring, &QComboBox::activated, ring, [panel, id](int) {
        userEvents(panel, id, {EVENT_VAL_CHANGED, EVENT_COMMIT});
    });
    return ring;
}

QWidget* makeListBox(Control& c, QWidget* parent) {
    auto* list = new QListWidget(parent);
    const int panel = c.panel, id = c.id;
    // Mouse choices are made by the filter; this is a choice made with the keys.
    QObject::connect(list, &QListWidget::currentRowChanged, list,
                     [panel, id](int) { userEvents(panel, id, {EVENT_COMMIT}); });
    return list;
}

QWidget* makeWidget(Panel& p, Control& c) {
    QWidget* parent = p.content;
    const CtrlDef& def = *c.def;
    switch (c.kind) {
        case Kind::CommandButton:
        case Kind::PictureButton:
            return makeButton(c, parent, false);
        case Kind::Toggle:
            return makeButton(c, parent, true);
        case Kind::CheckBox:
            return makeCheckBox(c, parent);
        case Kind::Led:
            return new LedWidget(parent);
        case Kind::Numeric:
            return makeNumeric(c, parent);
        case Kind::String:
            return makeString(c, parent);
        case Kind::TextMessage: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);  // texts from files and devices are shown as they are
            return label;
        }
        case Kind::TextBox:
            return makeTextBox(c, parent);
        case Kind::Ring:
            return makeRing(c, parent);
        case Kind::PictureRing:
            return new PictureRingWidget(parent);
        case Kind::ListBox:
            return makeListBox(c, parent);
        case Kind::Table:
            return createTableWidget(parent, def, p.handle, c.id);
        case Kind::Graph:
            return createGraphWidget(parent, def, p.handle, c.id);
        case Kind::Picture:
        case Kind::Canvas: {
            auto* label = new QLabel(parent);
            label->setScaledContents(true);
            return label;
        }
        case Kind::Decoration: {
            auto* frame = new QFrame(parent);
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            return frame;
        }
        case Kind::WebView:
            return createWebView(parent);
        case Kind::Timer:
        case Kind::MediaPlayer:
            return new QWidget(parent);
    }
    return new QWidget(parent);
}

// Kinds that show their label themselves; the others get a caption above them.
bool labelOnWidget(Kind kind) {
    switch (kind) {
        case Kind::CommandButton:
        case Kind::PictureButton:
        case Kind::Toggle:
        case Kind::CheckBox:
        case Kind::TextMessage:
        case Kind::Timer:
        case Kind::Graph:
        case Kind::Table:
            return true;
        default:
            return false;
    }
}

// The items of the definition onto a new ring, list box or picture ring, the first one current.
void fillItems(Control& c) {
    const QSignalBlocker block(c.widget.data());
    if (auto* ring = qobject_cast<QComboBox*>(c.widget.data()))
        for (const auto& item : c.items) ring->addItem(toQString(item.label));
    else if (auto* list = qobject_cast<QListWidget*>(c.widget.data()))
        for (const auto& item : c.items) list->addItem(toQString(item.label));
    if (!c.items.empty()) selectIndex(c, 0);
}

void installFilter(Control& c) {
    auto* filter = new ControlFilter(c.panel, c.id, c.widget);
    c.widget->installEventFilter(filter);
    for (QWidget* inner : c.widget->findChildren<QWidget*>())
        if (!qobject_cast<QScrollBar*>(inner)) inner->installEventFilter(filter);
    if (auto* ring = qobject_cast<QComboBox*>(c.widget.data()))
        ring->view()->viewport()->installEventFilter(filter);
}

// A text message sized to its text, and the texts that read on from it moved flush against its right
// edge, so that a value shown in parts ("2", ":18", ":300") reads as one.
void fitToText(Control& c) {
    if (!c.def->sizeToText || !c.widget) return;
    Panel* p = findPanel(c.panel);
    if (!p) return;
    auto* label = static_cast<QLabel*>(c.widget.data());
    const QMargins m = label->contentsMargins();
    const int pixels =
        label->fontMetrics().horizontalAdvance(label->text()) + m.left() + m.right() + 2 * label->margin();
    QRect units = controlLayoutRect(c);
    units.setWidth(std::max(1, toUnits(*p, pixels)));
    if (const Control* lead = findControl(c.panel, c.def->flushAfter); lead && lead->widget) {
        const QRect l = controlLayoutRect(*lead);
        units.moveTo(l.left() + l.width(), l.top());
    }
    if (units != controlLayoutRect(c)) placeControl(c, units);
    for (auto& [id, next] : p->controls)
        if (next->def->flushAfter == c.id) fitToText(*next);
}

}  // namespace

namespace {

// Names padded to a column width ("Rpm  ") are read without their padding.
QString nameAfter(const std::string& text, const CtrlDef& def) {
    const QString name = toQString(text).trimmed();
    return def.accessibleName.empty() ? name : name + " " + toQString(def.accessibleName);
}

// The controls named after a text message take its new text.
void nameFromText(const Control& c) {
    Panel* p = findPanel(c.panel);
    if (!p) return;
    for (auto& [id, named] : p->controls)
        if (named->def->nameFrom == c.id && named->widget)
            named->widget->setAccessibleName(nameAfter(c.text, *named->def));
}

// A slide or knob as assistive technology sees it: named by its label, valued by the number it sets.
class NumberSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit NumberSliderAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Slider) {}
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return widget()->property(SLIDER_TEXT_PROPERTY).toString();
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return widget()->property(SLIDER_NUMBER_PROPERTY); }
    QVariant minimumValue() const override { return numberAt(slider()->minimum()); }
    QVariant maximumValue() const override { return numberAt(slider()->maximum()); }
    QVariant minimumStepSize() const override { return widget()->property(SLIDER_STEP_PROPERTY); }
    void setCurrentValue(const QVariant& value) override {  // as the user moving the handle there
        const double step = widget()->property(SLIDER_STEP_PROPERTY).toDouble();
        if (step > 0)
            slider()->setValue(int(
                std::lround((value.toDouble() - widget()->property(SLIDER_MIN_PROPERTY).toDouble()) / step)));
    }

  private:
    QAbstractSlider* slider() const { return static_cast<QAbstractSlider*>(widget()); }
    double numberAt(int position) const {
        return widget()->property(SLIDER_MIN_PROPERTY).toDouble() +
               position * widget()->property(SLIDER_STEP_PROPERTY).toDouble();
    }
};

QAccessibleInterface* numberSliderAccessible(const QString&, QObject* object) {
    auto* slider = qobject_cast<QAbstractSlider*>(object);
    if (!slider || !slider->property(SLIDER_STEP_PROPERTY).isValid()) return nullptr;
    return new NumberSliderAccessible(slider);
}

// The system's fixed-width family at the widget's own size, on the widget and on any cells it has.
void useFixedPitch(QWidget& w) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSizeF(w.font().pointSizeF());
    w.setFont(f);
    if (auto* table = qobject_cast<QTableWidget*>(&w))
        for (int r = 0; r < table->rowCount(); ++r)
            for (int col = 0; col < table->columnCount(); ++col)
                if (QTableWidgetItem* it = table->item(r, col)) {
                    QFont cell = it->font();
                    cell.setFamilies(f.families());
                    cell.setFixedPitch(true);
                    it->setFont(cell);
                }
}

// A switch shows the text of its state, or its label where that state has none.
const std::string& switchText(const Control& c) {
    auto it = c.texts.find(c.number != 0 ? CtrlAttr::OnText : CtrlAttr::OffText);
    return it == c.texts.end() || it->second.empty() ? c.label : it->second;
}

}  // namespace

QWidget* createControlWidget(Panel& p, Control& c) {
    static const bool sliderAccessibleInstalled = [] {
        QAccessible::installFactory(numberSliderAccessible);
        return true;
    }();
    (void)sliderAccessibleInstalled;
    const CtrlDef& def = *c.def;
    // A picture button without a label takes its picture's name as its accessible name.
    c.label = std::string(def.label.empty() && c.kind == Kind::PictureButton ? def.image : def.label);
    c.indicator = def.indicator;
    c.numbers[CtrlAttr::MinValue] = def.minValue;
    c.numbers[CtrlAttr::MaxValue] = def.maxValue;
    c.numbers[CtrlAttr::Increment] = def.increment;
    c.numbers[CtrlAttr::Precision] = def.precision;
    c.numbers[CtrlAttr::MaxEntryLength] = def.maxLength;
    if (!def.tooltip.empty()) c.texts[CtrlAttr::TooltipText] = std::string(def.tooltip);
    if (!def.onText.empty()) c.texts[CtrlAttr::OnText] = std::string(def.onText);
    if (!def.offText.empty()) c.texts[CtrlAttr::OffText] = std::string(def.offText);

    c.widget = makeWidget(p, c);
    if (def.fixedPitch) useFixedPitch(*c.widget);
    c.layoutRect = QRect(def.rect.left, def.rect.top, def.rect.width, def.rect.height);
    c.widget->setGeometry(toPixels(p, c.layoutRect));
    if (const Control* source = findControl(p.handle, def.nameFrom))
        c.widget->setAccessibleName(nameAfter(source->text, def));
    else if (!def.accessibleName.empty())
        c.widget->setAccessibleName(toQString(def.accessibleName));
    // Graphs and tables handle the mouse themselves.
    if (c.kind != Kind::Graph && c.kind != Kind::Table) {
        c.widget->setContextMenuPolicy(Qt::NoContextMenu);
        installFilter(c);
    }
    if (!labelOnWidget(c.kind)) {
        c.caption = new QLabel(p.content);
        c.caption->setTextFormat(Qt::PlainText);
    }

    // Initial contents, through the same setters the program uses.
    for (const auto& item : def.items)
        c.items.push_back({std::string(item.label), item.value, std::string(item.text), !item.text.empty()});
    if (c.kind == Kind::PictureRing && c.items.empty())
        for (std::size_t i = 0; i < def.pictures.size(); ++i)
            c.items.push_back({std::string(def.pictures[i]), int(i), {}, false});
    fillItems(c);
    c.text = std::string(def.text.empty() && c.kind == Kind::TextMessage ? def.label : def.text);
    if (c.kind == Kind::Numeric) configureNumeric(c);
    c.number = c.kind == Kind::Numeric ? coerceNumber(c, def.initial) : def.initial;
    if (def.onColour >= 0) c.numbers[CtrlAttr::OnColour] = def.onColour;
    showValue(c);
    if (c.kind == Kind::Picture) showNamedPicture(c);
    applyLook(c);
    if (c.kind == Kind::Timer || !def.visible) {
        c.visible = false;
        c.widget->hide();
        if (c.caption) c.caption->hide();
    }
    if (c.kind == Kind::Timer) setupTimer(c);
    return c.widget;
}

int currentIndex(const Control& c) {
    if (auto* ring = qobject_cast<QComboBox*>(c.widget.data())) return ring->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(c.widget.data())) return list->currentRow();
    if (c.kind == Kind::PictureRing) return c.pictureIndex;
    return -1;
}

void selectIndex(Control& c, int index) {
    const QSignalBlocker block(c.widget.data());
    if (auto* ring = qobject_cast<QComboBox*>(c.widget.data()))
        ring->setCurrentIndex(index);
    else if (auto* list = qobject_cast<QListWidget*>(c.widget.data()))
        list->setCurrentRow(index);
    else if (c.kind == Kind::PictureRing) {
        c.pictureIndex = index;
        showValue(c);
    }
}

void showValue(Control& c) {
    QWidget* w = c.widget;
    if (!w) return;
    const QSignalBlocker block(w);
    switch (c.kind) {
        case Kind::CommandButton:
        case Kind::PictureButton:
        case Kind::CheckBox:
            if (!showNamedPicture(c)) static_cast<QAbstractButton*>(w)->setText(shownAsTyped(c.label));
            if (c.kind == Kind::CheckBox) static_cast<QAbstractButton*>(w)->setChecked(c.number != 0);
            break;
        case Kind::Toggle:
            if (!showNamedPicture(c)) {
                static_cast<QAbstractButton*>(w)->setText(shownAsTyped(switchText(c)));
                // Known by its label, whichever state it shows.
                if (c.def->accessibleName.empty()) w->setAccessibleName(toQString(c.label));
            }
            static_cast<QAbstractButton*>(w)->setChecked(c.number != 0);
            break;
        case Kind::Led:
            static_cast<LedWidget*>(w)->on = c.number != 0;
            w->update();
            break;
        case Kind::Numeric:
            showNumber(c);
            break;
        case Kind::String: {
            auto* edit = static_cast<QLineEdit*>(w);
            const int max = int(c.numbers[CtrlAttr::MaxEntryLength]);
            edit->setMaxLength(max > 0 ? max : UNLIMITED_ENTRY_LENGTH);
            if (max > 0) c.text = firstCharacters(c.text, std::size_t(max));
            edit->setText(toQString(c.text));
            break;
        }
        case Kind::TextMessage:
            static_cast<QLabel*>(w)->setText(toQString(c.text));
            fitToText(c);
            nameFromText(c);
            break;
        case Kind::TextBox: {
            const int max = int(c.numbers[CtrlAttr::MaxEntryLength]);
            if (max > 0) c.text = firstCharacters(c.text, std::size_t(max));
            static_cast<QPlainTextEdit*>(w)->setPlainText(toQString(c.text));
            break;
        }
        case Kind::PictureRing:
            static_cast<PictureRingWidget*>(w)->shown =
                c.pictureIndex >= 0 && c.pictureIndex < int(c.items.size())
                    ? toQString(c.items[c.pictureIndex].label)
                    : QString();
            w->update();
            break;
        default:
            break;
    }
    if (c.caption) {
        c.caption->setText(toQString(c.label));
        // A control whose label stands above it is named by that label.
        if (c.def->accessibleName.empty() && c.def->nameFrom == 0)
            c.widget->setAccessibleName(toQString(c.label));
    }
    if (qobject_cast<QAbstractSlider*>(c.widget.data())) showSliderNumber(c);
}

// ---- Painted widgets ----

void LedWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int d = std::max(0, std::min(width(), height()) - 2);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(on ? onColour : offColour);
    painter.drawEllipse((width() - d) / 2, (height() - d) / 2, d, d);
}

PictureRingWidget::PictureRingWidget(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Raised);
}

void PictureRingWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (!paintNamedPicture(painter, contentsRect().adjusted(2, 2, -2, -2), toStdString(shown), !isEnabled()))
        painter.drawText(contentsRect(), Qt::AlignCenter, shown);
}

// ---- The mouse ----

bool ControlFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ContextMenu) return true;
    Control* c = findControl(panel_, control_);
    if (!c || c->dimmed) return false;
    if (type == QEvent::Wheel) return wheelRefused(*c, watched);
    if (type == QEvent::KeyPress)
        return enterPresses(*c, static_cast<QKeyEvent*>(event)) || lockedIndicator(*c);
    if (!isPressOrRelease(type)) return false;

    // A press a child left unhandled reaches the control's widget again: raise its events once.
    static struct {
        QEvent::Type type;
        quint64 time;
        QPointF global;
        bool consumed;
    } last{QEvent::None, 0, {}, false};
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (last.type == type && last.time == mouse->timestamp() && last.global == mouse->globalPosition())
        return last.consumed;
    last = {type, mouse->timestamp(), mouse->globalPosition(), false};

    auto* widget = qobject_cast<QWidget*>(watched);
    const bool consumed =
        type == QEvent::MouseButtonRelease ? release(*c, widget, event) : press(*c, widget, event);
    last.consumed = consumed;
    return consumed;
}

bool ControlFilter::press(Control& c, QWidget* watched, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool left = mouse->button() == Qt::LeftButton;
    const bool right = mouse->button() == Qt::RightButton;
    if (!left && !right) return false;
    const int panel = panel_, id = control_;
    auto* list = qobject_cast<QListWidget*>(c.widget.data());
    const bool onListItems = list && watched == list->viewport();
    if (auto* ring = qobject_cast<QComboBox*>(c.widget.data())) {
        if (watched == ring->view()->viewport()) return ringListPress(*ring, *mouse);
        if (left) {
            ringPressTime_ = mouse->timestamp();
            ringPressAt_ = mouse->globalPosition();
        }
    }

    if (event->type() == QEvent::MouseButtonDblClick) {
        // The second press of a double click gives only the double click; its release gives no commit.
        afterDouble_ = true;
        userEvents(panel, id, {left ? EVENT_LEFT_DOUBLE_CLICK : EVENT_RIGHT_DOUBLE_CLICK});
        return true;
    }
    afterDouble_ = false;
    pressOnItem_ = false;
    if (onListItems) {
        // The item under the pointer becomes current before any callback reads it.
        if (QListWidgetItem* item = list->itemAt(mouse->position().toPoint())) {
            if (!c.indicator) {
                const QSignalBlocker block(list);
                list->setCurrentItem(item);
            }
            pressOnItem_ = left;
        }
        list->setFocus(Qt::MouseFocusReason);
    }
    const int dialogsBefore = runtime().modalRuns;
    const std::size_t popupsBefore = runtime().popupStack.size();
    userEvents(panel, id, {left ? EVENT_LEFT_CLICK : EVENT_RIGHT_CLICK});
    if (right || onListItems) return true;
    // When the press opened a dialog or a popup, or hid the control, the release goes elsewhere: the
    // widget must not take a press whose release it never gets (a button would stay down).
    Control* still = findControl(panel, id);
    if (!still || !still->widget || !still->widget->isVisible() || runtime().modalRuns != dialogsBefore ||
        runtime().popupStack.size() != popupsBefore)
        return true;
    return lockedIndicator(*still) || still->kind == Kind::PictureRing;
}

// The first press on a live ring opened its list over it, so the second press of a double click lands on
// the list: it closes the list and gives the double click instead of a choice.
bool ControlFilter::ringListPress(QComboBox& ring, const QMouseEvent& mouse) {
    const bool quick =
        mouse.button() == Qt::LeftButton &&
        mouse.timestamp() - ringPressTime_ <= quint64(QApplication::doubleClickInterval()) &&
        (mouse.globalPosition() - ringPressAt_).manhattanLength() <= QApplication::startDragDistance();
    if (!quick) return false;
    ring.hidePopup();
    afterDouble_ = true;
    userEvents(panel_, control_, {EVENT_LEFT_DOUBLE_CLICK});
    return true;
}

bool ControlFilter::release(Control& c, QWidget* watched, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return mouse->button() == Qt::RightButton;
    const int panel = panel_, id = control_;
    if (afterDouble_) {
        afterDouble_ = false;
        return c.kind == Kind::ListBox || c.kind == Kind::PictureRing || c.kind == Kind::Ring ||
               lockedIndicator(c);
    }
    auto* list = qobject_cast<QListWidget*>(c.widget.data());
    if (list && watched == list->viewport()) {
        if (pressOnItem_ && !c.indicator) userEvents(panel, id, {EVENT_COMMIT});
        pressOnItem_ = false;
        return true;
    }
    if (c.kind == Kind::PictureRing) {
        if (!c.indicator && !c.items.empty() && c.widget->rect().contains(mouse->position().toPoint())) {
            selectIndex(c, (c.pictureIndex + 1) % int(c.items.size()));
            userEvents(panel, id, {EVENT_VAL_CHANGED, EVENT_COMMIT});
        }
        return true;
    }
    return lockedIndicator(c);
}

}  // namespace platform::detail
