#include "platform/caption_room.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numeric>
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
// Once all are placed, how many times each is moved to a better place at most, and how many places that
// other captions must leave are tried for one left without a sound place (the best few). And how many
// times, at most, captions are weighed against each other in all, so that a map crowded beyond help
// costs little more than one that is not.
constexpr int kRounds = 8;
constexpr std::size_t kMovePlaces = 12;
constexpr long kWeighings = 300000;

bool shown(int colour) { return colour != TRANSPARENT; }

QRectF spaced(const QRectF& box, double by) { return box.adjusted(-by, -by, by, by); }
double length(QPointF d) { return std::hypot(d.x(), d.y()); }

// The line passes through the box, or ends in it.
int meets(const QLineF& line, const QRectF& box) {
    if (line.isNull()) return 0;
    if (box.contains(line.p1()) || box.contains(line.p2())) return 1;
    const QPointF corner[4] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    for (int k = 0; k < 4; ++k)
        if (line.intersects(QLineF(corner[k], corner[(k + 1) % 4]), nullptr) == QLineF::BoundedIntersection)
            return 1;
    return 0;
}

}  // namespace

void CaptionRoom::build(const GraphModel& model, const Transform& t) {
    transform_ = t;
    placed_.clear();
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
    pixels_.assign(static_cast<std::size_t>(width_) * height_, kFree);
    for (int y = 0; y < height_; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(t.top + y)) + t.left;
        int hardRow = 0, softRow = 0;
        for (int x = 0; x < width_; ++x) {
            const int v = static_cast<int>(line[x] & 0xFFFFFF);
            pixels_[static_cast<std::size_t>(y) * width_ + x] = v == kMarked ? kMarked
                                                                : v != kFree ? kPlotted
                                                                             : kFree;
            hardRow += v == kMarked;
            softRow += v != kFree;
            const std::size_t at = static_cast<std::size_t>(y + 1) * w + (x + 1);
            hardSum_[at] = hardSum_[at - w] + hardRow;
            softSum_[at] = softSum_[at - w] + softRow;
        }
    }
    built_ = true;
}

QRectF pushedInside(QRectF box, const QRectF& area) {
    box.moveLeft(std::max(area.left(), std::min(box.left(), area.right() - box.width())));
    box.moveTop(std::max(area.top(), std::min(box.top(), area.bottom() - box.height())));
    return box;
}

int CaptionRoom::at(QPointF p) const {
    const int x = static_cast<int>(std::floor(p.x())) - transform_.left;
    const int y = static_cast<int>(std::floor(p.y())) - transform_.top;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kFree;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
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

// What a caption's place covers and crosses, in the order of what matters: outside the area, markers
// covered, captions covered, lines through captions or across lines (or through a marker that would take
// it for its own), anchors of other captions nearer than its own; then pixels of plots covered and
// crossed, and the distance from its preferred place.
struct CaptionRoom::Score {
    int outside = 0, marked = 0, clashes = 0, tangles = 0, strays = 0, plotted = 0, crossed = 0;
    double distance = 0;
    auto key() const {
        return std::make_tuple(outside, marked, clashes, tangles, strays, plotted, crossed, distance);
    }
    bool operator<(const Score& other) const { return key() < other.key(); }
    Score& operator+=(const Score& o) {
        outside += o.outside, marked += o.marked, clashes += o.clashes, tangles += o.tangles,
            strays += o.strays;
        plotted += o.plotted, crossed += o.crossed, distance += o.distance;
        return *this;
    }
    // Whole inside, over nothing, tangled with nothing and nearest its own anchor.
    bool sound() const { return outside + marked + clashes + tangles + strays == 0; }
};

struct CaptionRoom::Spot {
    QRectF box;
    QLineF leader;  // from where it ends at the anchor to the box; null when the box holds the anchor
    QRectF reach;   // what box and line take, with the room kept about them
    Score alone;    // what it covers and crosses whatever the other captions do
};

std::vector<CaptionRoom::Spot> CaptionRoom::spots(const Caption& caption,
                                                  const std::vector<Caption>& all) const {
    const QRectF area(transform_.left, transform_.top, width_, height_);
    const QPointF anchor = caption.anchor;
    std::vector<QRectF> boxes;
    // Each place, and where it pokes out of the area, that place moved inside as far as the area is large
    // enough: near an edge the room that is left may lie only along it.
    auto add = [&](const QRectF& box) {
        const QRectF inside = pushedInside(box, area);
        boxes.push_back(box);
        if (inside != box) boxes.push_back(inside);
    };
    add(caption.preferred);
    const double w = caption.preferred.width(), h = caption.preferred.height();
    for (double gap : kGaps)
        for (int k = 0; k < kDirections; ++k) {
            const double a = 2 * M_PI * k / kDirections, ux = std::cos(a), uy = std::sin(a);
            // The box's side towards the anchor lies `gap` pixels from it.
            const double reach = gap + std::fabs(ux) * w / 2 + std::fabs(uy) * h / 2;
            QRectF box(0, 0, w, h);
            box.moveCenter(anchor + QPointF(ux * reach, uy * reach));
            add(box);
        }
    std::vector<Spot> out;
    out.reserve(boxes.size());
    for (const QRectF& box : boxes) {
        Spot s;
        s.box = box;
        s.alone.outside = area.contains(box) ? 0 : 1;
        const QRectF near = spaced(box, kMarkerClearance);
        s.alone.marked = hard(near);
        for (const QRectF& other : caption.clearOf) s.alone.clashes += near.intersects(other) ? 1 : 0;
        s.alone.plotted = soft(spaced(box, kTrackClearance));
        if (!box.contains(anchor)) {
            const QPointF edge(std::clamp(anchor.x(), box.left(), box.right()),
                               std::clamp(anchor.y(), box.top(), box.bottom()));
            s.leader = QLineF(leaderEnd(edge, anchor), edge);
            // Walked from the anchor: the plots there (the track it names, the marker on it) are left
            // first; the plots met after that the line crosses, and a marker met after that would take
            // the line for its own.
            const QPointF d = edge - anchor;
            const int steps = static_cast<int>(std::ceil(std::max(std::fabs(d.x()), std::fabs(d.y()))));
            bool awayFromTrack = false, awayFromMarker = false, foreign = false;
            for (int i = 1; i <= steps; ++i) {
                const int pixel = at(anchor + d * (double(i) / steps));
                if (pixel == kFree)
                    awayFromTrack = true;
                else if (awayFromTrack)
                    ++s.alone.crossed;
                if (pixel != kMarked)
                    awayFromMarker = true;
                else if (awayFromMarker)
                    foreign = true;
            }
            s.alone.tangles += foreign ? 1 : 0;
            for (const QRectF& other : caption.clearOf)
                s.alone.tangles += meets(s.leader, spaced(other, kMarkerClearance));
        }
        const QPointF centre = box.center();
        const double own = length(centre - anchor);
        for (const Caption& other : all)
            if (other.anchor != anchor && length(centre - other.anchor) <= own) ++s.alone.strays;
        s.alone.distance = length(centre - caption.preferred.center());
        s.reach = spaced(s.leader.isNull() ? box : box | QRectF(s.leader.p1(), s.leader.p2()).normalized(),
                         2 * kMarkerClearance);
        out.push_back(s);
    }
    // Whether a place lies inside and how much marker it covers does not hang on the other captions: one
    // that fares worse there than another never serves.
    auto first = [](const Spot& s) { return std::make_pair(s.alone.outside, s.alone.marked); };
    auto least = first(out.front());
    for (const Spot& s : out) least = std::min(least, first(s));
    out.erase(std::remove_if(out.begin(), out.end(), [&](const Spot& s) { return least < first(s); }),
              out.end());
    return out;
}

void CaptionRoom::place(std::vector<Caption>& captions) const {
    const std::size_t n = captions.size();
    const bool same =
        placed_.size() == n &&
        std::equal(captions.begin(), captions.end(), placed_.begin(), [](const Caption& a, const Caption& b) {
            return a.anchor == b.anchor && a.preferred == b.preferred && a.clearOf == b.clearOf;
        });
    if (same) {
        captions = placed_;
        return;
    }
    std::vector<std::vector<Spot>> options(n);
    for (std::size_t i = 0; i < n; ++i) {
        options[i] = spots(captions[i], captions);
        std::stable_sort(options[i].begin(), options[i].end(),
                         [](const Spot& a, const Spot& b) { return a.alone < b.alone; });
    }
    std::vector<const Spot*> chosen(n, nullptr);
    // For each caption, those whose places may come near any of its own.
    std::vector<QRectF> span(n);
    for (std::size_t i = 0; i < n; ++i)
        for (const Spot& s : options[i]) span[i] |= s.reach;
    std::vector<std::vector<std::size_t>> neighbours(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (j != i && span[i].intersects(span[j])) neighbours[i].push_back(j);
    // Caption i at spot s against caption j where it is: boxes too near, and lines through a box or across.
    long weighings = 0;
    auto against = [&](std::size_t i, const Spot& s, std::size_t j) {
        ++weighings;
        Score with;
        const Spot& o = *chosen[j];
        if (!s.reach.intersects(o.reach)) return with;
        const QRectF near = spaced(s.box, kMarkerClearance);
        with.clashes = near.intersects(o.box) ? 1 : 0;
        with.tangles = meets(s.leader, spaced(o.box, kMarkerClearance)) + meets(o.leader, near);
        if (captions[i].anchor != captions[j].anchor && !s.leader.isNull() && !o.leader.isNull() &&
            s.leader.intersects(o.leader, nullptr) == QLineF::BoundedIntersection)
            ++with.tangles;
        return with;
    };
    // Caption i at spot s, with the others where they are now.
    auto score = [&](std::size_t i, const Spot& s) {
        Score total = s.alone;
        for (std::size_t j : neighbours[i])
            if (chosen[j]) total += against(i, s, j);
        return total;
    };
    // The other captions only add to what a place covers and crosses by itself: taken from the best by
    // itself, the places after one that fares no better by itself than the best so far need no look.
    auto best = [&](std::size_t i) {
        const Spot* found = &options[i].front();
        Score least = score(i, *found);
        for (const Spot& s : options[i]) {
            if (!(s.alone < least)) break;
            const Score key = score(i, s);
            if (key < least) found = &s, least = key;
        }
        return found;
    };
    // The captions of `group` where they are, with each pair of captions they make counted from both sides.
    auto group = [&](const std::vector<std::size_t>& members) {
        Score sum;
        for (std::size_t a : members) {
            sum += score(a, *chosen[a]);
            for (std::size_t b : neighbours[a])
                if (std::find(members.begin(), members.end(), b) == members.end())
                    sum += against(a, *chosen[a], b);
        }
        return sum;
    };
    // How many places of each caption are sound whatever the others do: they come first.
    std::vector<std::size_t> sound(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        while (sound[i] < options[i].size() && options[i][sound[i]].alone.sound()) ++sound[i];
    auto allSound = [&] {
        for (std::size_t i = 0; i < n; ++i)
            if (!score(i, *chosen[i]).sound()) return false;
        return true;
    };
    // Each in turn, in `order`, where those before it leave the most room; then each moved where the others
    // leave it a better place, until none is. One left with no sound place tries the best few places that
    // would be sound but for other captions, which move to the best places left to them, and keeps the
    // first where all of them together fare better. Bounded, so that a crowded map costs little more.
    auto settle = [&](const std::vector<std::size_t>& order) {
        std::fill(chosen.begin(), chosen.end(), nullptr);
        for (std::size_t i : order) chosen[i] = best(i);
        for (int round = 0; round < kRounds && weighings < kWeighings; ++round) {
            bool better = false;
            for (std::size_t i = 0; i < n; ++i) {
                const Spot* other = best(i);
                if (other != chosen[i] && score(i, *other) < score(i, *chosen[i]))
                    chosen[i] = other, better = true;
            }
            for (std::size_t i = 0; i < n && weighings < kWeighings; ++i) {
                if (score(i, *chosen[i]).sound()) continue;
                for (std::size_t k = 0; k < sound[i] && k < kMovePlaces && weighings < kWeighings; ++k) {
                    const Spot* s = &options[i][k];
                    if (s == chosen[i]) continue;
                    std::vector<std::size_t> moved = {i};
                    for (std::size_t j : neighbours[i])
                        if (!against(i, *s, j).sound()) moved.push_back(j);
                    const Score before = group(moved);
                    const std::vector<const Spot*> was = chosen;
                    chosen[i] = s;
                    for (std::size_t j : moved)
                        if (j != i) chosen[j] = best(j);
                    if (group(moved) < before) {
                        better = true;
                        break;
                    }
                    chosen = was;
                }
            }
            if (!better) break;
        }
    };
    // In the graph's order; where that leaves one without a sound place, also with those that have the
    // fewest sound places first, and the better of the two.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    settle(order);
    if (!allSound()) {
        const std::vector<const Spot*> first = chosen;
        const Score firstTotal = group(order);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return sound[a] < sound[b]; });
        settle(order);
        if (!(group(order) < firstTotal)) chosen = first;
    }
    for (std::size_t i = 0; i < n; ++i) {
        captions[i].box = chosen[i]->box;
        captions[i].leaderEnd = chosen[i]->leader.isNull() ? captions[i].anchor : chosen[i]->leader.p1();
    }
    placed_ = captions;
}

QPointF CaptionRoom::leaderEnd(QPointF from, QPointF anchor) const {
    const QPointF d = anchor - from;
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(d.x()), std::fabs(d.y()))));
    QPointF last = from;
    for (int i = 1; i <= steps; ++i) {
        const QPointF at = from + d * (double(i) / steps);
        if (this->at(at) == kMarked) return last;
        last = at;
    }
    return anchor;
}

}  // namespace platform::detail
