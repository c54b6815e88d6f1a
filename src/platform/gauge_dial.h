// Internal to the platform layer: the gauge style of a numeric control, a dial we paint ourselves.
#pragma once

#include <QAbstractSlider>

namespace platform::detail {

// A round gauge: a scale over three quarters of a circle with round ticks and their numbers, a needle
// at the control's number and the number itself written under the hub. It reads the number, its text
// and the scale from the properties every slide and knob carries, so assistive technology and the
// program see the same value a slide would give them.
class GaugeDial : public QAbstractSlider {
    Q_OBJECT  // its own class name, so assistive technology asks our factory for it first

  public:
    explicit GaugeDial(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform::detail
