// Numeric controls: boxes hold the value itself; slides and knobs move in steps of the increment from
// the minimum. The exact value set from code is kept and read back, whatever the widget can show.
#include "platform/detail/control_numbers.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/detail/runtime_state.h"

namespace platform::detail {

namespace {

constexpr double UNBOUNDED = 1e12;
constexpr int UNBOUNDED_SLIDER_STEPS = 100;

struct Range {
    double min;
    double max;
    bool bounded;
};

Range rangeOf(const Control& c) {
    auto get = [&](CtrlAttr a) {
        auto it = c.numbers.find(a);
        return it == c.numbers.end() ? 0.0 : it->second;
    };
    const double lo = get(CtrlAttr::MinValue), hi = get(CtrlAttr::MaxValue);
    if (lo == hi) return {-UNBOUNDED, UNBOUNDED, false};
    return {std::min(lo, hi), std::max(lo, hi), true};
}

double incrementOf(const Control& c) {
    auto it = c.numbers.find(CtrlAttr::Increment);
    const double inc = it == c.numbers.end() ? 1.0 : std::fabs(it->second);
    return inc > 0 ? inc : 1.0;
}

int precisionOf(const Control& c) {
    auto it = c.numbers.find(CtrlAttr::Precision);
    return it == c.numbers.end() ? 0 : std::clamp(int(it->second), 0, 15);
}

int sliderSteps(const Control& c) {
    const Range r = rangeOf(c);
    if (!r.bounded) return UNBOUNDED_SLIDER_STEPS;
    return int(std::min(std::lround((r.max - r.min) / incrementOf(c)), long(INT_MAX / 2)));
}

}  // namespace

bool usesDoubleBox(const Control& c) { return c.def->isDouble || c.def->precision > 0; }

double coerceNumber(const Control& c, double value) {
    if (!std::isfinite(value)) value = 0.0;
    // A gauge shows whatever number it is given; only its needle stops at the ends of its scale.
    if (c.def->numStyle != NumStyle::Gauge) {
        const Range r = rangeOf(c);
        value = std::clamp(value, r.min, r.max);
    }
    if (!c.def->isDouble) value = std::round(std::clamp(value, double(INT_MIN), double(INT_MAX)));
    return value;
}

double numberFromSlider(const Control& c, int position) {
    const Range r = rangeOf(c);
    const double min = r.bounded ? r.min : 0.0;
    return coerceNumber(c, min + position * incrementOf(c));
}

void configureNumeric(Control& c) {
    QWidget* w = c.widget;
    const QSignalBlocker block(w);
    const Range r = rangeOf(c);
    if (auto* box = qobject_cast<QDoubleSpinBox*>(w)) {
        box->setDecimals(precisionOf(c));
        box->setRange(r.min, r.max);
        box->setSingleStep(incrementOf(c));
    } else if (auto* box = qobject_cast<QSpinBox*>(w)) {
        box->setRange(int(std::max(r.min, double(INT_MIN))), int(std::min(r.max, double(INT_MAX))));
        box->setSingleStep(std::max(1, int(std::lround(incrementOf(c)))));
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        slider->setRange(0, sliderSteps(c));
        slider->setSingleStep(1);
        slider->setPageStep(std::max(1, sliderSteps(c) / 10));
    }
    c.number = coerceNumber(c, c.number);
    showNumber(c);
}

void showNumber(Control& c) {
    QWidget* w = c.widget;
    const QSignalBlocker block(w);
    if (auto* box = qobject_cast<QDoubleSpinBox*>(w))
        box->setValue(c.number);
    else if (auto* box = qobject_cast<QSpinBox*>(w))
        box->setValue(int(c.number));
    else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        const Range r = rangeOf(c);
        const double min = r.bounded ? r.min : 0.0;
        const double steps = std::clamp((c.number - min) / incrementOf(c), 0.0, double(slider->maximum()));
        slider->setValue(int(std::lround(steps)));
        showSliderNumber(c);
    }
}

// A slide or knob shows the number it sets beside its label, and gives it to assistive technology as
// its value (not the step the handle stands on).
void showSliderNumber(Control& c) {
    if (!c.widget) return;
    const QString text = c.def->isDouble ? QString::number(c.number, 'f', precisionOf(c))
                                         : QString::number(static_cast<long long>(std::llround(c.number)));
    const Range r = rangeOf(c);
    c.widget->setProperty(SLIDER_TEXT_PROPERTY, text);
    c.widget->setProperty(SLIDER_NUMBER_PROPERTY, c.number);
    c.widget->setProperty(SLIDER_MIN_PROPERTY, r.bounded ? r.min : 0.0);
    c.widget->setProperty(SLIDER_STEP_PROPERTY, incrementOf(c));
    c.widget->update();
    if (c.caption)
        c.caption->setText(c.label.empty() ? text : toQString(c.label) + QStringLiteral("  ") + text);
    QAccessibleValueChangeEvent event(c.widget, c.number);
    QAccessible::updateAccessibility(&event);
}

}  // namespace platform::detail
