/*
 * Paints lines, ellipses and boxes in one opaque colour straight into the pixels of a 32-bit
 * image, from positions in logical pixels multiplied by a device scale. PixelPen keeps the clip
 * area in device pixels and a square brush. polyline rounds the points and passes each segment to
 * line, clipping first any segment that reaches past the area. line walks the segment step by step
 * and either stamps the brush through plot or writes single pixels directly. Fills go row by row
 * through span, which cuts each row to the area; EllipseStamps caches an ellipse's rows per size
 * and quarter-pixel centre offset, so many equal dots are painted by shifting stored rows.
 */
#include "platform/graph_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::detail {

namespace {

// Nearest pixel, halves up, without a library call per point. A position no int can hold (or NaN) is
// taken as one far off every image, so that the conversion is always defined.
int nearest(double v) {
    constexpr double kFarOff = 1 << 30;
    // NaN fails both comparisons and becomes -2^30.
    const double r = (v > -kFarOff ? (v < kFarOff ? v : kFarOff) : -kFarOff) + 0.5;
    const int i = static_cast<int>(r);
    // The cast truncates toward zero, which is one too high for a negative r with a fraction,
    // hence the step down: -1.3 gives r = -0.8, i = 0, result -1; -1.5 gives r = -1.0, result -1
    // (halves up).
    return r < i ? i - 1 : i;
}

}  // namespace

PixelPen::PixelPen(QImage& image, QRect clip, double scale, int rgb, int thickness)
    : bits_(reinterpret_cast<QRgb*>(image.bits())),
      stride_(image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
      scale_(scale),
      colour_(0xFF000000u | static_cast<QRgb>(rgb)) {
    // The clip is in logical pixels; scaled and then cut to the image, it bounds every write, with
    // inclusive edges. An empty result leaves left_ > right_, which polyline checks.
    const QRect device(std::lround(clip.left() * scale), std::lround(clip.top() * scale),
                       std::lround(clip.width() * scale), std::lround(clip.height() * scale));
    const QRect area = device.intersected(image.rect());
    left_ = area.left();
    top_ = area.top();
    right_ = area.right();
    bottom_ = area.bottom();
    // The brush is a square of side pixels that reaches before_ pixels up and left and after_ down
    // and right: side 4 gives 1 and 2, side 1 gives 0 and 0.
    const int side = std::max(1, static_cast<int>(std::lround(thickness * scale)));
    before_ = (side - 1) / 2;
    after_ = side - 1 - before_;
}

void PixelPen::polyline(const PixelPoint* points, std::size_t n) {
    if (left_ > right_ || top_ > bottom_ || n == 0) return;
    if (n == 1) {
        plot(nearest(points[0].x * scale_), nearest(points[0].y * scale_));
        return;
    }
    // A point inside the area widened by the brush is rounded once, for both its segments; a segment
    // with an end beyond it is clipped first.
    const double margin = 0.5 + std::max(before_, after_);
    // A brush centred within half a pixel plus its reach of the area may still touch it, so points
    // that far out still count as inside.
    const double xmin = left_ - margin, xmax = right_ + margin, ymin = top_ - margin, ymax = bottom_ + margin;
    struct End {
        double x, y;
        bool inside;
        int px, py;
    };
    auto end = [&](const PixelPoint& p) {
        const double x = p.x * scale_, y = p.y * scale_;
        const bool inside = x >= xmin && x <= xmax && y >= ymin && y <= ymax;
        // Points outside are not rounded here, because they may be far off; their px and py are
        // unused.
        return End{x, y, inside, inside ? nearest(x) : 0, inside ? nearest(y) : 0};
    };
    End a = end(points[0]);
    for (std::size_t i = 1; i < n; ++i) {
        const End b = end(points[i]);
        if (a.inside && b.inside)
            line(a.px, a.py, b.px, b.py);
        else
            segment(a.x, a.y, b.x, b.y);
        a = b;
    }
}

namespace {

// Cuts the segment to the box (Liang-Barsky); false when nothing of it lies inside.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, double xmin, double xmax, double ymin,
                 double ymax) {
    const double dx = x1 - x0, dy = y1 - y0;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge is either wholly outside it or is not limited by it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        // r is where the line crosses this edge. A negative p means the segment enters there and
        // raises t0; a positive p means it leaves and lowers t1. Crossed limits mean nothing is
        // left.
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    // The original start is kept, because x0 and y0 are overwritten before the far end is
    // computed.
    const double sx = x0, sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

}  // namespace

// Clips the segment to the area widened by the brush, then walks it pixel by pixel.
void PixelPen::segment(double x0, double y0, double x1, double y1) {
    const double margin = 0.5 + std::max(before_, after_);
    const double xmin = left_ - margin, xmax = right_ + margin, ymin = top_ - margin, ymax = bottom_ + margin;
    const bool inside = x0 >= xmin && x0 <= xmax && x1 >= xmin && x1 <= xmax && y0 >= ymin && y0 <= ymax &&
                        y1 >= ymin && y1 <= ymax;
    // Both ends inside the widened area need no clip.
    if (!inside && !clipSegment(x0, y0, x1, y1, xmin, xmax, ymin, ymax)) return;
    line(nearest(x0), nearest(y0), nearest(x1), nearest(y1));
}

void PixelPen::line(int ax, int ay, int bx, int by) {
    // A vertical segment is filled as one column run rather than stamped pixel by pixel.
    if (ax == bx) return column(ax, ay, by);
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    const int ddx = std::abs(bx - ax), ddy = -std::abs(by - ay);
    // Bresenham error term over both axes (ddy is negative), so one loop serves every slope and
    // direction.
    int err = ddx + ddy;
    if (before_ == 0 && after_ == 0 && std::min(ax, bx) >= left_ && std::max(ax, bx) <= right_ &&
        std::min(ay, by) >= top_ && std::max(ay, by) <= bottom_) {
        // A thin line whose ends are inside stays inside: its pixels are written without a clip each.
        QRgb* at = bits_ + ay * stride_ + ax;
        // Moving one row in the image is a jump of a whole stride, signed with the direction of y.
        const qsizetype down = sy * stride_;
        for (;;) {
            *at = colour_;
            if (ax == bx && ay == by) return;
            const int e2 = 2 * err;
            if (e2 >= ddy) {
                err += ddy;
                ax += sx;
                at += sx;
            }
            if (e2 <= ddx) {
                err += ddx;
                ay += sy;
                at += down;
            }
        }
    }
    // The general path stamps the clipped brush at every step, so a thick line or one leaving the
    // area never writes outside it.
    for (;;) {
        plot(ax, ay);
        if (ax == bx && ay == by) return;
        const int e2 = 2 * err;
        if (e2 >= ddy) {
            err += ddy;
            ax += sx;
        }
        if (e2 <= ddx) {
            err += ddx;
            ay += sy;
        }
    }
}

void PixelPen::plot(int x, int y) {
    // The brush square is cut to the area, so a pixel near an edge paints only its visible part.
    const int x0 = std::max(left_, x - before_), x1 = std::min(right_, x + after_);
    const int y0 = std::max(top_, y - before_), y1 = std::min(bottom_, y + after_);
    for (int yy = y0; yy <= y1; ++yy) {
        QRgb* line = bits_ + yy * stride_;
        for (int xx = x0; xx <= x1; ++xx) line[xx] = colour_;
    }
}

void PixelPen::column(int x, int y0, int y1) {
    if (y0 > y1) std::swap(y0, y1);
    const int xa = std::max(left_, x - before_), xb = std::min(right_, x + after_);
    // The brush widens the run at both ends as well as sideways.
    const int ya = std::max(top_, y0 - before_), yb = std::min(bottom_, y1 + after_);
    for (int y = ya; y <= yb; ++y) {
        QRgb* line = bits_ + y * stride_;
        for (int xx = xa; xx <= xb; ++xx) line[xx] = colour_;
    }
}

namespace {

// The pixel rows of a solid ellipse about (cx, cy) in device pixels, at least one pixel: row(y, x0, x1).
template <class Row>
void ellipseRows(double cx, double cy, double rx, double ry, Row row) {
    // Rows run from nearest(cy - ry) to nearest(cy + ry) - 1, with at least one: a centre of 10
    // and a radius of 2 give rows 8 to 11.
    const int y0 = nearest(cy - ry), y1 = std::max(y0, nearest(cy + ry) - 1);
    for (int y = y0; y <= y1; ++y) {
        // The height is measured at the row's centre. A radius of half a pixel or less keeps the
        // full width, so a tiny ellipse still shows.
        const double dy = ry > 0.5 ? std::min(1.0, std::fabs(y + 0.5 - cy) / ry) : 0.0;
        const double half = rx * std::sqrt(1.0 - dy * dy);
        const int x0 = nearest(cx - half);
        // In the example, row 8 has dy 0.75 and half 1.32, so it covers x 9 to 10; every row has
        // at least one pixel.
        row(y, x0, std::max(x0, nearest(cx + half) - 1));
    }
}

}  // namespace

void PixelPen::fillEllipse(double left, double top, double width, double height) {
    ellipseRows((left + width / 2) * scale_, (top + height / 2) * scale_, width / 2 * scale_, height / 2 * scale_,
                [this](int y, int x0, int x1) { span(y, x0, x1); });
}

const EllipseStamps::Stamp& EllipseStamps::stamp(Size& size, int qx, int qy) {
    // qx and qy are quarters 0 to 3, giving 16 stamps per size, each built on first use.
    Stamp& s = size.stamps[static_cast<std::size_t>(4 * qy + qx)];
    if (!s.made) {
        // Rows are made about a centre inside pixel (0, 0) and are shifted into place by fill.
        ellipseRows(qx / 4.0, qy / 4.0, size.width / 2, size.height / 2,
                    [&s](int y, int x0, int x1) { s.rows.push_back({y, x0, x1}); });
        s.made = true;
    }
    return s;
}

void EllipseStamps::fill(PixelPen& pen, double left, double top, double width, double height) {
    constexpr double kLargest = 1024;  // device pixels; larger ones are not worth a stamp
    const double scale = pen.scale_;
    const double w = width * scale, h = height * scale;
    // NaN and negative sizes also fail this test and are filled directly.
    if (!(w < kLargest && h < kLargest && w >= 0 && h >= 0)) return pen.fillEllipse(left, top, width, height);
    // Sizes are keyed in 1/1024 device pixels, so nearly equal sizes share stamps made from the
    // first one's exact size.
    const long kw = static_cast<long>(w * 1024 + 0.5), kh = static_cast<long>(h * 1024 + 0.5);
    // last_ spares the search while consecutive dots share one size.
    if (last_ >= sizes_.size() || sizes_[last_].w != kw || sizes_[last_].h != kh) {
        auto it = std::find_if(sizes_.begin(), sizes_.end(), [&](const Size& s) { return s.w == kw && s.h == kh; });
        if (it == sizes_.end()) {
            // Once kMaxSizes sizes are held, any new size is filled without a stamp.
            if (sizes_.size() >= kMaxSizes) return pen.fillEllipse(left, top, width, height);
            it = sizes_.insert(sizes_.end(), Size{kw, kh, w, h, {}});
        }
        last_ = static_cast<std::size_t>(it - sizes_.begin());
    }
    // The centre in quarter pixels, split into its pixel and the quarter within it.
    const int qx = nearest((left + width / 2) * scale * 4), qy = nearest((top + height / 2) * scale * 4);
    // Because the shift and the mask split negative values too, a centre at 10.3 gives qx = 41,
    // pixel 10 and quarter 1.
    const int px = qx >> 2, py = qy >> 2;  // rounds down
    const Stamp& s = stamp(sizes_[last_], qx & 3, qy & 3);
    for (const Row& r : s.rows) pen.span(py + r.dy, px + r.x0, px + r.x1);
}

void PixelPen::fillBox(int x0, int y0, int x1, int y1) {
    // Rows are cut to the area here and columns in span.
    for (int y = std::max(top_, y0), end = std::min(bottom_, y1); y <= end; ++y) span(y, x0, x1);
}

void PixelPen::span(int y, int x0, int x1) {
    // Rows outside the area are dropped whole; x is clipped below, so any span is allowed.
    if (y < top_ || y > bottom_) return;
    QRgb* line = bits_ + y * stride_;
    for (int x = std::max(left_, x0), end = std::min(right_, x1); x <= end; ++x) line[x] = colour_;
}

}  // namespace platform::detail
