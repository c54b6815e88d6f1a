// Draws long solid polylines and small dots straight into a 32-bit image. A general stroker spends most of a
// replot on the many short segments of reduced traces (and far more on wide pens); writing the pixels of each
// segment directly keeps a replot of a whole lap within a frame. Maps of many thousand dots gain
// the same way.
#pragma once

#include <QImage>
#include <QRect>

#include "platform/graph_model.h"

namespace platform::detail {

class PixelPen {
  public:
    // `clip` is in logical pixels; `scale` maps them to the image's device pixels. `thickness` is the
    // side of the square brush in logical pixels (1 for a thin line).
    PixelPen(QImage& image, QRect clip, double scale, int rgb, int thickness);

    void setColour(int rgb) { colour_ = 0xFF000000u | static_cast<QRgb>(rgb); }
    void polyline(const PixelPoint* points, std::size_t n);
    // A solid ellipse in the box (logical pixels), at least one pixel, by rows of pixels.
    void fillEllipse(double left, double top, double width, double height);

  private:
    void segment(double x0, double y0, double x1, double y1);
    void plot(int x, int y);
    void column(int x, int y0, int y1);
    void span(int y, int x0, int x1);

    QRgb* bits_;
    qsizetype stride_;                 // pixels per line
    int left_, top_, right_, bottom_;  // device-pixel clip, inclusive
    double scale_;
    QRgb colour_;
    int before_, after_;  // brush extent around the centre pixel
};

}  // namespace platform::detail
