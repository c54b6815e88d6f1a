#include "platform/caption_room.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/graph_raster.h"
#include "platform/ui.h"

namespace platform::detail {

namespace {

constexpr int kFree = 0, kPlotted = 1, kMarked = 2;  // what a pixel of the room holds
constexpr int kFatLine = 3;                          // pixels, as a fat line is painted
constexpr int kAsteriskReach = 3;
constexpr double kTrackClearance = 2;   // pixels kept between a caption and the plots
constexpr double kMarkerClearance = 1;  // and between a caption and a marker or another caption
// How far from its point a caption may go looking for room, and in how many directions.
constexpr double kGaps[] = {3, 5, 8, 12, 17, 23, 30, 38, 48};
constexpr int kDirections = 16;

bool shown(int colour) { return colour != TRANSPARENT; }

}  // namespace

void CaptionRoom::build(const GraphModel& model, const Transform& t) {
    transform_ = t;
    width_ = std::max(t.width, 1);
    height_ = std::max(t.height, 1);
    // The room is drawn at the widget's pixels: soft plots first, markers over them.
    QImage image(t.left + width_, t.top + height_, QImage::Format_RGB32);
    image.fill(0);
    const QRect area(t.left, t.top, width_, height_);
    std::vector<PixelPoint> points;
    {
        PixelPen pen(image, area, 1.0, kPlotted, 1);
        PixelPen fat(image, area, 1.0, kPlotted, kFatLine);
        for (const Plot& plot : model.plots()) {
            switch (plot.kind) {
                case PlotKind::XY: {
                    if (!shown(plot.colour) || plot.count() < 1) break;
                    if (plot.plotStyle == PlotStyle::Asterisks) {
                        for (int i = 0; i < plot.count(); ++i) {
                            const int x = static_cast<int>(std::lround(t.px(plot.xs()[i])));
                            const int y = static_cast<int>(std::lround(t.py(plot.ys()[i])));
                            pen.fillBox(x - kAsteriskReach, y - kAsteriskReach, x + kAsteriskReach,
                                        y + kAsteriskReach);
                        }
                        break;
                    }
                    if (plot.plotStyle == PlotStyle::HorizontalBars) break;
                    const std::vector<PixelPoint>* line = &plot.reduced;
                    if (!plot.reducedValid || !(plot.reducedFor == t)) {
                        points.clear();
                        reducePolyline(plot.xs(), plot.ys(), static_cast<std::size_t>(plot.count()), t,
                                       points, plot.orderedX);
                        line = &points;
                    }
                    (plot.plotStyle == PlotStyle::FatLine ? fat : pen).polyline(line->data(), line->size());
                    break;
                }
                case PlotKind::Line: {
                    if (!shown(plot.colour)) break;
                    const PixelPoint ends[2] = {{t.px(plot.xs()[0]), t.py(plot.ys()[0])},
                                                {t.px(plot.xs()[1]), t.py(plot.ys()[1])}};
                    pen.polyline(ends, 2);
                    break;
                }
                case PlotKind::Rectangle: {
                    const double x0 = t.px(plot.xs()[0]), x1 = t.px(plot.xs()[1]);
                    const double y0 = t.py(plot.ys()[0]), y1 = t.py(plot.ys()[1]);
                    if (shown(plot.fillColour)) {
                        pen.fillBox(static_cast<int>(std::floor(std::min(x0, x1))),
                                    static_cast<int>(std::floor(std::min(y0, y1))),
                                    static_cast<int>(std::ceil(std::max(x0, x1))),
                                    static_cast<int>(std::ceil(std::max(y0, y1))));
                    } else if (shown(plot.colour)) {
                        const PixelPoint frame[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
                        pen.polyline(frame, 5);
                    }
                    break;
                }
                default:
                    break;
            }
        }
        model.forEachDot([&](const Dot& d) {
            if (!shown(d.colour)) return;
            const double x = t.px(d.cx), y = t.py(d.cy);
            const double rx = d.rx * t.xScale(), ry = d.ry * t.yScale();
            pen.fillEllipse(x - rx, y - ry, 2 * rx, 2 * ry);
        });
    }
    {
        QPainter painter(&image);
        painter.setPen(QColor::fromRgb(kMarked));
        painter.setBrush(QColor::fromRgb(kMarked));
        painter.setClipRect(area);
        for (const Plot& plot : model.plots()) {
            if (plot.kind != PlotKind::Polygon || (!shown(plot.colour) && !shown(plot.fillColour))) continue;
            QPolygonF shape;
            for (int i = 0; i < plot.count(); ++i) shape << QPointF(t.px(plot.xs()[i]), t.py(plot.ys()[i]));
            painter.drawPolygon(shape);
        }
    }
    {
        PixelPen marker(image, area, 1.0, kMarked, 1);
        for (const Plot& plot : model.plots()) {
            double size = 0;
            if (plot.kind == PlotKind::Marker && (shown(plot.colour) || shown(plot.fillColour)))
                size = plot.pixels + 1.0;  // its frame's pen reaches half a pixel out
            else if (plot.kind == PlotKind::Point && shown(plot.colour))
                size = kPointSize;
            if (size <= 0) continue;
            const double x = t.px(plot.xs()[0]), y = t.py(plot.ys()[0]);
            marker.fillBox(
                static_cast<int>(std::floor(x - size / 2)), static_cast<int>(std::floor(y - size / 2)),
                static_cast<int>(std::ceil(x + size / 2)), static_cast<int>(std::ceil(y + size / 2)));
        }
    }
    const int w = width_ + 1;
    hardSum_.assign(static_cast<std::size_t>(w) * (height_ + 1), 0);
    softSum_.assign(hardSum_.size(), 0);
    for (int y = 0; y < height_; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(t.top + y)) + t.left;
        int hardRow = 0, softRow = 0;
        for (int x = 0; x < width_; ++x) {
            const int v = static_cast<int>(line[x] & 0xFFFFFF);
            hardRow += v == kMarked;
            softRow += v != kFree;
            const std::size_t at = static_cast<std::size_t>(y + 1) * w + (x + 1);
            hardSum_[at] = hardSum_[at - w] + hardRow;
            softSum_[at] = softSum_[at - w] + softRow;
        }
    }
    built_ = true;
}

int CaptionRoom::count(const std::vector<int>& sum, const QRectF& box) const {
    const int x0 = std::clamp(static_cast<int>(std::floor(box.left())) - transform_.left, 0, width_);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.right())) - transform_.left, 0, width_);
    const int y0 = std::clamp(static_cast<int>(std::floor(box.top())) - transform_.top, 0, height_);
    const int y1 = std::clamp(static_cast<int>(std::ceil(box.bottom())) - transform_.top, 0, height_);
    if (x0 >= x1 || y0 >= y1) return 0;
    const std::size_t w = static_cast<std::size_t>(width_) + 1;
    return sum[y1 * w + x1] - sum[y0 * w + x1] - sum[y1 * w + x0] + sum[y0 * w + x0];
}

QRectF CaptionRoom::place(QPointF anchor, const QRectF& preferred, const std::vector<QRectF>& placed) const {
    const QRectF area(transform_.left, transform_.top, width_, height_);
    struct Score {
        int outside = 0, marked = 0, clashes = 0, plotted = 0, crossed = 0;
        double distance = 0;
        auto key() const { return std::make_tuple(outside, marked, clashes, plotted, crossed, distance); }
        bool clear() const {
            return outside == 0 && marked == 0 && clashes == 0 && plotted == 0 && crossed == 0;
        }
    };
    auto score = [&](const QRectF& box) {
        Score s;
        s.outside = area.contains(box) ? 0 : 1;
        const QRectF spaced =
            box.adjusted(-kMarkerClearance, -kMarkerClearance, kMarkerClearance, kMarkerClearance);
        s.marked = hard(spaced);
        for (const QRectF& other : placed) s.clashes += spaced.intersects(other) ? 1 : 0;
        s.plotted = soft(box.adjusted(-kTrackClearance, -kTrackClearance, kTrackClearance, kTrackClearance));
        s.crossed = crossings(anchor, box);
        const QPointF d = box.center() - preferred.center();
        s.distance = std::hypot(d.x(), d.y());
        return s;
    };
    QRectF best = preferred;
    Score bestScore = score(preferred);
    if (bestScore.clear()) return preferred;
    auto consider = [&](const QRectF& box) {
        const Score s = score(box);
        if (s.key() < bestScore.key()) best = box, bestScore = s;
    };
    // The preferred place moved inside the area, as far as the area is large enough.
    QRectF inside = preferred;
    inside.moveLeft(std::max(area.left(), std::min(inside.left(), area.right() - inside.width())));
    inside.moveTop(std::max(area.top(), std::min(inside.top(), area.bottom() - inside.height())));
    consider(inside);
    const double w = preferred.width(), h = preferred.height();
    for (double gap : kGaps)
        for (int k = 0; k < kDirections; ++k) {
            const double a = 2 * M_PI * k / kDirections, ux = std::cos(a), uy = std::sin(a);
            // The box's side towards the anchor lies `gap` pixels from it.
            const double reach = gap + std::fabs(ux) * w / 2 + std::fabs(uy) * h / 2;
            QRectF box(0, 0, w, h);
            box.moveCenter(anchor + QPointF(ux * reach, uy * reach));
            consider(box);
        }
    return best;
}

int CaptionRoom::crossings(QPointF anchor, const QRectF& box) const {
    if (box.contains(anchor)) return 0;
    const QPointF end(std::clamp(anchor.x(), box.left(), box.right()),
                      std::clamp(anchor.y(), box.top(), box.bottom()));
    const QPointF d = end - anchor;
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(d.x()), std::fabs(d.y()))));
    // The plots at the anchor (the track it names) are left first; what the line meets after that it crosses.
    bool away = false;
    int crossed = 0;
    for (int i = 1; i <= steps; ++i) {
        const QPointF at = anchor + d * (double(i) / steps);
        const bool plotted = soft(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1)) > 0;
        if (!plotted)
            away = true;
        else if (away)
            ++crossed;
    }
    return crossed;
}

QPointF CaptionRoom::leaderEnd(QPointF from, QPointF anchor) const {
    const QPointF d = anchor - from;
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(d.x()), std::fabs(d.y()))));
    QPointF last = from;
    for (int i = 1; i <= steps; ++i) {
        const QPointF at = from + d * (double(i) / steps);
        if (hard(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1)) > 0) return last;
        last = at;
    }
    return anchor;
}

}  // namespace platform::detail
