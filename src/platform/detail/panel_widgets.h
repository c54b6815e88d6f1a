// Internal to the platform layer: the windows that carry panels. A top-level panel is a window with an
// optional menu bar above its client area; a child panel is a frame with a title strip that floats
// inside its parent's client area and that the user may drag.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QRect>
#include <QTimer>
#include <QWidget>

class QMenuBar;

namespace platform::detail {

// Lays the menu bar (if any), the title strip (if any) and the client area out inside a panel's window,
// sizing the window to the client area, or the client area to a window the user resized.
void layoutPanel(int handle, bool windowResized = false);

class PanelWindow : public QWidget {
  public:
    explicit PanelWindow(int handle);
    void setGeometryFromCode(const QRect& rect);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void userMoved();
    int handle_;
    QTimer moveEnd_;  // a user move or resize ends when no further step comes for a moment
    QRect lastSetByCode_;
};

class TitleStrip : public QLabel {
  public:
    TitleStrip(int handle, QWidget* frame);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int handle_;
    QPoint grab_;
    bool dragging_ = false;
    bool moved_ = false;
};

constexpr int TITLE_STRIP_HEIGHT = 20;

// Raises the panel-moved event of a panel, as the end of a user move does.
void raisePanelMoved(int handle);

}  // namespace platform::detail
