// Internal to the platform layer: numeric controls (range, increment, precision) and showing a
// control's stored value on its widget.
#pragma once

namespace platform::detail {

struct Control;

bool usesDoubleBox(const Control& c);                 // a box showing digits after the point
double coerceNumber(const Control& c, double value);  // into the range (when bounded), whole for ints
double numberFromSlider(const Control& c, int position);
void showSliderNumber(Control& c);
// What a slide or knob shows, for its accessible interface: the number as text, the number, the
// number at position 0 and the number of one step.
constexpr const char* SLIDER_TEXT_PROPERTY = "quorvistNumberText";
constexpr const char* SLIDER_NUMBER_PROPERTY = "quorvistNumber";
constexpr const char* SLIDER_MIN_PROPERTY = "quorvistNumberMin";
constexpr const char* SLIDER_STEP_PROPERTY = "quorvistNumberStep";
void configureNumeric(Control& c);  // applies range, increment and precision to the widget
void showNumber(Control& c);        // the stored number on the widget, signals blocked
void showValue(Control& c);         // the stored value of any kind on the widget, signals blocked

}  // namespace platform::detail
