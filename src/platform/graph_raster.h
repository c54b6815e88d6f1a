// Draws long solid polylines and small dots straight into a 32-bit image. A general stroker spends most of a
// replot on the many short segments of reduced traces (and far more on wide pens); writing the pixels of each
// segment directly keeps a replot of a whole lap within a frame. Maps of many thousand dots gain
// the same way.
#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <vector>

#include "platform/graph_model.h"

namespace platform::detail {

class PixelPen;

// The pixel rows of small solid ellipses, worked out once for each size and for each quarter-pixel
// position of the centre, then copied for every dot of that size: a map's many dots come in a few sizes
// only. A centre off the quarter grid moves to the nearest point on it (an eighth of a pixel at most), and
// sizes within a thousandth of a pixel share one stamp.
class EllipseStamps {
  public:
    // Fills the ellipse of the box (logical pixels) as PixelPen::fillEllipse would at the nearest
    // quarter-pixel centre.
    void fill(PixelPen& pen, double left, double top, double width, double height);

  private:
    struct Row {
        int dy, x0, x1;  // relative to the centre's pixel
    };
    struct Stamp {
        bool made = false;
        std::vector<Row> rows;
    };
    struct Size {
        long w = 0, h = 0;        // device pixels in 1024ths: the key
        double width = 0, height = 0;  // device pixels, as first asked for
        std::array<Stamp, 16> stamps;  // by the centre's quarter position across and down
    };
    static constexpr std::size_t kMaxSizes = 64;  // beyond that the ellipses are filled one by one
    const Stamp& stamp(Size& size, int qx, int qy);
    std::vector<Size> sizes_;
    std::size_t last_ = 0;
};

class PixelPen {
  public:
    // `clip` is in logical pixels; `scale` maps them to the image's device pixels. `thickness` is the
    // side of the square brush in logical pixels (1 for a thin line).
    PixelPen(QImage& image, QRect clip, double scale, int rgb, int thickness);

    void setColour(int rgb) { colour_ = 0xFF000000u | static_cast<QRgb>(rgb); }
    void polyline(const PixelPoint* points, std::size_t n);
    // A solid ellipse in the box (logical pixels), at least one pixel, by rows of pixels.
    void fillEllipse(double left, double top, double width, double height);
    // The device pixels from column x0 to x1 and row y0 to y1 (inclusive), clipped.
    void fillBox(int x0, int y0, int x1, int y1);

  private:
    friend class EllipseStamps;
    void segment(double x0, double y0, double x1, double y1);
    void line(int ax, int ay, int bx, int by);  // device pixels, the ends inside the widened area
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
