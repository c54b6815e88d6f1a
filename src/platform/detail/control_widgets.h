// Internal to the platform layer: the few control widgets that no stock Qt widget fits, and the event
// filter that turns presses, releases and double clicks on a control into the program's events.
#pragma once

#include <QColor>
#include <QEvent>
#include <QFrame>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QWidget>

class QComboBox;
class QMouseEvent;

namespace platform::detail {

struct Control;

// An indicator lamp: a round light in its on or off colour.
class LedWidget : public QWidget {
  public:
    using QWidget::QWidget;
    bool on = false;
    QColor onColour{0, 220, 0};
    QColor offColour{70, 70, 70};

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A ring of pictures: shows the current item; a click on a live ring moves to the next item.
class PictureRingWidget : public QFrame {
  public:
    explicit PictureRingWidget(QWidget* parent);
    QString shown;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// Installed on a control's widget and its inner widgets: raises left and right clicks on press, double
// clicks per the press/release order users know, and swallows context menus.
class ControlFilter : public QObject {
  public:
    ControlFilter(int panel, int control, QObject* parent)
        : QObject(parent), panel_(panel), control_(control) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool press(Control& c, QWidget* watched, QEvent* event);
    bool release(Control& c, QWidget* watched, QEvent* event);
    bool ringListPress(QComboBox& ring, const QMouseEvent& mouse);
    int panel_;
    int control_;
    bool pressOnItem_ = false;
    bool afterDouble_ = false;
    quint64 ringPressTime_ = 0;  // the last left press on a ring, to tell a double click on its list
    QPointF ringPressAt_;
};

}  // namespace platform::detail
