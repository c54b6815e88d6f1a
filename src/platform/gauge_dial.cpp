/*
 * Paints a round dial for a slider whose real scale lives in widget properties. The minimum and
 * step turn the slider's integer maximum into a real maximum, the needle shows the number
 * property, and the text property is drawn below the hub. Values map linearly onto a 270-degree
 * arc running clockwise from lower left to lower right, with labelled ticks at a 1, 2 or 5 step.
 */
#include "platform/gauge_dial.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/detail/control_numbers.h"

namespace platform::detail {

namespace {

// Angles run counterclockwise from the positive x axis, so 225 is lower left and 225 - 270 = -45
// is lower right.
constexpr double kStartDeg = 225.0;  // the scale's minimum, clockwise to
constexpr double kSweepDeg = 270.0;  // its maximum at -45 degrees
constexpr int kMaxTicks = 6;

// A step of 1, 2 or 5 times a power of ten that cuts the range into at most kMaxTicks parts.
double roundStep(double range) {
    // Range 100 gives raw 16.67 and power 10; 10 is too small and 20 fits, so ticks fall every 20.
    // A range that is not positive or not finite falls back to 1.
    if (!(range > 0) || !std::isfinite(range)) return 1.0;
    const double raw = range / kMaxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

QString tickText(double v, double step) {
    // A step of 0.2 gives one decimal and 0.05 gives two. A value within a billionth of a step of
    // zero prints as 0, hiding accumulated error.
    const int decimals = step >= 1 ? 0 : std::clamp(int(std::ceil(-std::log10(step))), 0, 6);
    return QString::number(std::abs(v) < step * 1e-9 ? 0.0 : v, 'f', decimals);
}

QPointF onCircle(QPointF centre, double radius, double deg) {
    const double a = deg * std::numbers::pi / 180.0;
    // y is negated because screen y grows downward.
    return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

}  // namespace

GaugeDial::GaugeDial(QWidget* parent) : QAbstractSlider(parent) {
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(60, 60);
}

void GaugeDial::paintEvent(QPaintEvent*) {
    const double min = property(SLIDER_MIN_PROPERTY).toDouble();
    const double step = property(SLIDER_STEP_PROPERTY).toDouble();
    // Minimum 10, step 0.5 and slider maximum 40 give 30. A step of zero or less counts as 1.
    const double max = min + maximum() * (step > 0 ? step : 1.0);
    const double number = property(SLIDER_NUMBER_PROPERTY).toDouble();
    const QString text = property(SLIDER_TEXT_PROPERTY).toString();

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2-pixel margin keeps the 2-pixel outline inside the widget.
    const double side = std::min(width(), height()) - 2.0;
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double r = side / 2.0;
    const QPalette& pal = palette();

    p.setPen(QPen(pal.color(QPalette::Mid), 2));
    p.setBrush(pal.color(QPalette::Base));
    p.drawEllipse(centre, r, r);

    const auto angleOf = [&](double v) {
        // Clamping keeps an out-of-range number on the arc, and an empty range puts everything at
        // the start angle.
        const double share = max > min ? std::clamp((v - min) / (max - min), 0.0, 1.0) : 0.0;
        return kStartDeg - share * kSweepDeg;
    };
    QFont small = font();
    small.setPixelSize(std::max(9, int(r * 0.15)));
    p.setFont(small);
    const double tickStep = roundStep(max - min);
    p.setPen(QPen(pal.color(QPalette::Text), 2));
    // Ticks start at the first multiple of the step at or above min. The tolerance keeps a tick at
    // max despite rounding: 10 to 30 gives step 5 and ticks 10, 15, 20, 25 and 30.
    for (double v = std::ceil(min / tickStep) * tickStep; v <= max + tickStep * 1e-9; v += tickStep) {
        const double deg = angleOf(v);
        p.drawLine(onCircle(centre, r * 0.92, deg), onCircle(centre, r * 0.78, deg));
        const QPointF at = onCircle(centre, r * 0.56, deg);
        const QRectF box(at.x() - r * 0.3, at.y() - r * 0.1, r * 0.6, r * 0.2);
        p.drawText(box, Qt::AlignCenter, tickText(v, tickStep));
    }

    // The needle, then the number under the hub.
    const double deg = angleOf(number);
    p.setPen(QPen(QColor(220, 30, 30), std::max(2.0, r * 0.05), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, onCircle(centre, r * 0.82, deg));
    p.setPen(Qt::NoPen);
    p.setBrush(pal.color(QPalette::Text));
    p.drawEllipse(centre, r * 0.07, r * 0.07);

    QFont big = font();
    big.setPixelSize(std::max(11, int(r * 0.26)));
    big.setBold(true);
    p.setFont(big);
    p.setPen(pal.color(QPalette::Text));
    // The box is 2r wide and 0.4r high, starting 0.3r below the centre.
    p.drawText(QRectF(centre.x() - r, centre.y() + r * 0.3, 2 * r, r * 0.4), Qt::AlignCenter, text);
}

}  // namespace platform::detail
