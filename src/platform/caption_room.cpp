#include "platform/caption_room.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <tuple>

#include "platform/graph_raster.h"
#include "platform/ui.h"

namespace platform::detail {

namespace {

constexpr int kFree = 0, kPlotted = 1, kMarked = 2;  // what a pixel of the room holds
// As drawn: the first plot of a stretch kept clear (the next one 4, and so on), held as kPlotted.
constexpr int kStretch = 3;
// What a stretch kept clear weighs when a caption hides the whole of it, spread evenly over its pixels: a
// short sector hidden whole weighs more than a third of a long one.
constexpr int kWholeStretch = 1000;
constexpr int kFatLine = 3;                          // pixels, as a fat line is painted
constexpr int kAsteriskReach = 3;
constexpr double kTrackClearance = 2;   // pixels kept between a caption and the plots
constexpr double kMarkerClearance = 1;  // and between a caption and a marker or another caption
// How far from its point a caption may go looking for room, and in how many directions.
constexpr double kGaps[] = {3, 5, 8, 12, 17, 23, 30, 38, 48};
// How far a caption's edge may lie past its point: where marks crowd, the ground nearer a point than any
// other can be smaller than half a box, and only a box over the edge of its point has its centre there.
constexpr double kOverEdge = 3;
constexpr int kDirections = 32;
// Where along its side a place slid beside the anchor faces it (its middle is the place centred on the
// direction).
constexpr double kSlides[] = {0, 0.25, 0.75, 1};
// Steps a pixel along a caption's line where it is walked: it ends within a quarter pixel of a marker, and
// no corner of a marker it passes is stepped over.
constexpr int kStepsPerPixel = 4;

bool shown(int colour) { return colour != TRANSPARENT; }

QRectF spaced(const QRectF& box, double by) { return box.adjusted(-by, -by, by, by); }
double length(QPointF d) { return std::hypot(d.x(), d.y()); }
double squared(QPointF d) { return d.x() * d.x() + d.y() * d.y(); }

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
    // The arrangement last placed over the same transform is kept, for the captions whose places still
    // keep every rule in the room built now.
    if (!built_ || !(t == transform_)) {
        previous_ = {};
    } else if (!placed_.captions.empty()) {
        previous_ = std::move(placed_);
        previous_.pixels = std::move(pixels_);  // what the room held where it was placed
    }
    transform_ = t;
    placed_ = {};
    width_ = std::max(t.width, 1);
    height_ = std::max(t.height, 1);
    // The room is drawn at the widget's pixels: soft plots first, the stretches kept clear over them (so
    // that the plain track beside a sector does not hide its ends), markers over both.
    QImage image(t.left + width_, t.top + height_, QImage::Format_RGB32);
    image.fill(0);
    const QRect area(t.left, t.top, width_, height_);
    std::vector<PixelPoint> points;
    int stretches = 0;  // the plots of stretches kept clear drawn
    {
        PixelPen plainPen(image, area, 1.0, kPlotted, 1);
        PixelPen plainFat(image, area, 1.0, kPlotted, kFatLine);
        PixelPen stretchPen(image, area, 1.0, kStretch, 1);
        PixelPen stretchFat(image, area, 1.0, kStretch, kFatLine);
        const auto draw = [&](const Plot& plot, PixelPen& pen, PixelPen& fat) {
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
        };
        for (const Plot& plot : model.plots())
            if (!plot.keptClear) draw(plot, plainPen, plainFat);
        model.forEachDot([&](const Dot& d) {
            if (!shown(d.colour)) return;
            const double x = t.px(d.cx), y = t.py(d.cy);
            const double rx = d.rx * t.xScale(), ry = d.ry * t.yScale();
            plainPen.fillEllipse(x - rx, y - ry, 2 * rx, 2 * ry);
        });
        for (const Plot& plot : model.plots()) {
            if (!plot.keptClear) continue;
            stretchPen.setColour(kStretch + stretches);
            stretchFat.setColour(kStretch + stretches);
            draw(plot, stretchPen, stretchFat);
            ++stretches;
        }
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
    // Each pixel of a stretch weighs its share of the whole stretch, as much of it as the markers leave.
    std::vector<int> stretchWeight(static_cast<std::size_t>(stretches), 0);
    if (stretches > 0) {
        for (int y = 0; y < height_; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(t.top + y)) + t.left;
            for (int x = 0; x < width_; ++x) {
                const int v = static_cast<int>(line[x] & 0xFFFFFF);
                if (v >= kStretch && v < kStretch + stretches)
                    ++stretchWeight[static_cast<std::size_t>(v - kStretch)];
            }
        }
        for (int& w : stretchWeight) w = w > 0 ? std::max(1, kWholeStretch / w) : 0;
        stretchSum_.assign(hardSum_.size(), 0);
    } else {
        stretchSum_.clear();
    }
    pixels_.assign(static_cast<std::size_t>(width_) * height_, kFree);
    for (int y = 0; y < height_; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(t.top + y)) + t.left;
        int hardRow = 0, softRow = 0, stretchRow = 0;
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
            if (stretches > 0) {
                if (v >= kStretch && v < kStretch + stretches)
                    stretchRow += stretchWeight[static_cast<std::size_t>(v - kStretch)];
                stretchSum_[at] = stretchSum_[at - w] + stretchRow;
            }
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
// covered, points that other captions name covered, captions covered, lines through captions or across
// lines (or through a marker that would take it for its own), anchors of other captions nearer than its
// own; then how much of the stretches kept clear it covers (its own stretch too), pixels of plots covered and
// crossed, and the distance from its preferred place.
struct CaptionRoom::Score {
    int outside = 0, marked = 0, named = 0, clashes = 0, tangles = 0, strays = 0, stretch = 0, plotted = 0,
        crossed = 0;
    double distance = 0;
    auto key() const {
        return std::make_tuple(outside, marked, named, clashes, tangles, strays, stretch, plotted, crossed,
                               distance);
    }
    bool operator<(const Score& other) const { return key() < other.key(); }
    Score& operator+=(const Score& o) {
        outside += o.outside, marked += o.marked, named += o.named, clashes += o.clashes,
            tangles += o.tangles, strays += o.strays, stretch += o.stretch;
        plotted += o.plotted, crossed += o.crossed, distance += o.distance;
        return *this;
    }
    // Whole inside, over nothing, tangled with nothing and nearest its own anchor.
    bool sound() const { return outside + marked + named + clashes + tangles + strays == 0; }
};

struct CaptionRoom::Spot {
    QRectF box;
    QLineF leader;  // from where it ends at the anchor to the box; null when the box holds the anchor
    QRectF reach;   // what box and line take, with the room kept about them
    Score alone;    // what it covers and crosses whatever the other captions do
};

// How many other anchors lie as near a box centred there as its own.
int CaptionRoom::anchorsAsNear(QPointF centre, QPointF anchor, const std::vector<Caption>& all) {
    const double own = squared(centre - anchor);
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const Caption& other) {
        return other.anchor != anchor && squared(centre - other.anchor) <= own;
    }));
}

// A caption over the point another one names hides what that one names, and would be taken to name it.
int CaptionRoom::othersNamed(const QRectF& box, QPointF anchor, const std::vector<Caption>& all) {
    const QRectF near = spaced(box, kMarkerClearance);
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const Caption& other) {
        return other.anchor != anchor && near.contains(other.anchor);
    }));
}

std::vector<CaptionRoom::Spot> CaptionRoom::spots(const Caption& caption,
                                                  const std::vector<Caption>& all) const {
    const QRectF area(transform_.left, transform_.top, width_, height_);
    const QPointF anchor = caption.anchor;
    const auto strays = [&](QPointF centre) { return anchorsAsNear(centre, anchor, all); };
    std::vector<QRectF> boxes;
    // Each place, and where it pokes out of the area, that place moved inside as far as the area is large
    // enough: near an edge the room that is left may lie only along it. With `nearestOwn`, only where its
    // centre lies nearer its own anchor than any other.
    auto add = [&](const QRectF& box, bool nearestOwn = false) {
        const QRectF inside = pushedInside(box, area);
        if (!nearestOwn || strays(box.center()) == 0) boxes.push_back(box);
        if (inside != box && (!nearestOwn || strays(inside.center()) == 0)) boxes.push_back(inside);
    };
    add(caption.preferred);
    const double w = caption.preferred.width(), h = caption.preferred.height();
    // The box's side towards the anchor `gap` pixels from it, on each direction.
    const auto around = [&](double gap, bool nearestOwn) {
        for (int k = 0; k < kDirections; ++k) {
            const double a = 2 * M_PI * k / kDirections, ux = std::cos(a), uy = std::sin(a);
            const double reach = gap + std::fabs(ux) * w / 2 + std::fabs(uy) * h / 2;
            QRectF box(0, 0, w, h);
            box.moveCenter(anchor + QPointF(ux * reach, uy * reach));
            add(box, nearestOwn);
        }
    };
    // Beside the anchor, the side towards it `gap` pixels off, slid along that side so that the anchor
    // faces a quarter or three quarters of it, or a corner: in a crowd the place centred on a direction
    // may be taken where the one slid beside it is free.
    const auto beside = [&](double gap, bool nearestOwn) {
        for (double along : kSlides) {
            const double across = along * w, down = along * h;
            for (const QPointF corner : {QPointF(gap, -down), QPointF(-gap - w, -down), QPointF(-across, gap),
                                         QPointF(-across, -gap - h)})
                add(QRectF(anchor + corner, QSizeF(w, h)), nearestOwn);
        }
    };
    for (double gap : kGaps) around(gap, false);
    for (double gap : kGaps) beside(gap, false);
    // Over the edge of the anchor last, and only where that is nearer its own anchor than any other's: the
    // one thing such a place, over what it names, is for.
    around(-kOverEdge, true);
    beside(-kOverEdge, true);
    // Whether a place lies inside and how much it covers of the markers and of the points the others name
    // does not hang on where the other captions go: one that fares worse there than another never serves,
    // and is weighed no further.
    std::vector<Spot> out(boxes.size());
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        out[k].box = boxes[k];
        out[k].alone.outside = area.contains(boxes[k]) ? 0 : 1;
        out[k].alone.marked = hard(spaced(boxes[k], kMarkerClearance));
        out[k].alone.named = othersNamed(boxes[k], anchor, all);
    }
    auto first = [](const Spot& s) {
        return std::make_tuple(s.alone.outside, s.alone.marked, s.alone.named);
    };
    auto least = first(out.front());
    for (const Spot& s : out) least = std::min(least, first(s));
    out.erase(std::remove_if(out.begin(), out.end(), [&](const Spot& s) { return least < first(s); }),
              out.end());
    for (Spot& s : out) weigh(s, caption, all);
    return out;
}

// A place that lies inside or not and covers what it covers of the markers, weighed for the rest: the
// captions it keeps off, the plots under it, its line (walked from the anchor) and the anchors it lies near.
void CaptionRoom::weigh(Spot& s, const Caption& caption, const std::vector<Caption>& all) const {
    const QPointF anchor = caption.anchor;
    const QRectF& box = s.box;
    const QRectF near = spaced(box, kMarkerClearance);
    for (const QRectF& other : caption.clearOf) s.alone.clashes += near.intersects(other) ? 1 : 0;
    s.alone.stretch = stretched(spaced(box, kMarkerClearance));
    s.alone.plotted = soft(spaced(box, kTrackClearance));
    if (!box.contains(anchor)) {
        const QPointF edge(std::clamp(anchor.x(), box.left(), box.right()),
                           std::clamp(anchor.y(), box.top(), box.bottom()));
        // Walked from the anchor: the plots there (the track it names, the marker on it) are left
        // first; the plots met after that the line crosses, and a marker met after that would take
        // the line for its own. The line ends short of the marker nearest the box, so that it crosses
        // no marker, or at the anchor.
        const QPointF d = edge - anchor;
        const int steps =
            static_cast<int>(std::ceil(kStepsPerPixel * std::max(std::fabs(d.x()), std::fabs(d.y()))));
        const auto step = [&](int i) { return anchor + d * (double(i) / steps); };
        bool awayFromTrack = false, awayFromMarker = false, foreign = false;
        int lastMarked = at(anchor) == kMarked ? 0 : -1;
        for (int i = 1; i <= steps; ++i) {
            const int pixel = at(step(i));
            if (pixel == kFree)
                awayFromTrack = true;
            else if (awayFromTrack && i % kStepsPerPixel == 0)
                ++s.alone.crossed;
            if (pixel != kMarked)
                awayFromMarker = true;
            else if (awayFromMarker)
                foreign = true;
            if (pixel == kMarked && i < steps) lastMarked = i;
        }
        const QPointF end = lastMarked < 0 || steps == 0 ? anchor
                            : lastMarked + 1 == steps    ? edge
                                                         : step(lastMarked + 1);
        s.leader = QLineF(end, edge);
        s.alone.tangles += foreign ? 1 : 0;
        for (const QRectF& other : caption.clearOf)
            s.alone.tangles += meets(s.leader, spaced(other, kMarkerClearance));
    }
    const QPointF centre = box.center();
    s.alone.strays = anchorsAsNear(centre, anchor, all);
    s.alone.distance = length(centre - caption.preferred.center());
    s.reach = spaced(s.leader.isNull() ? box : box | QRectF(s.leader.p1(), s.leader.p2()).normalized(),
                     2 * kMarkerClearance);
}

// The captions' places weighed together. Each caption may take one of its places or, where none keeps off
// the markers and the captions that stay where they are, none at all (left out). What an arrangement
// breaks is counted as one number, the rules ranked: a caption left out outweighs every line through a
// caption or across a line, each of those outweighs every anchor that a caption lies nearer than its own,
// and each of those all of the stretches kept clear that a caption covers.
struct CaptionRoom::Search {
    // (What a caption covers of the stretches is counted up to kStretchMost, so that that of a hundred
    // captions weighs less than one anchor.)
    static constexpr long long kStretchMost = 9'999;
    static constexpr long long kOut = 10'000'000'000'000'000LL, kTangle = 100'000'000'000LL, kStray = 1'000'000;
    static constexpr std::uint8_t kClash = 0x80;  // in a pair's weight: the boxes too near
    static constexpr int kNone = -1;              // a caption left out, or not placed yet
    static constexpr int kLeftOut = -2;           // while searching: a caption placed, left out
    // The most places tried in the search for a sound arrangement of a group of captions that reach each
    // other (far above what maps of twenty marks that have one take), and the most pairs of places weighed
    // in the search for the best of a crowd beyond help, after which it keeps the best it found.
    static constexpr long kTries = 5000;
    static constexpr long kWeighings = 300000, kBestTries = 2000;
    long weighings = 0, budget = 0;

    const std::vector<Caption>& captions;
    std::vector<std::vector<Spot>> options;  // each caption's places, best by itself first
    std::vector<std::vector<int>> usable;    // of those, the ones inside and over nothing they keep off
    std::vector<std::vector<std::size_t>> neighbours;
    std::vector<std::vector<int>> slot;  // where caption j is among caption i's neighbours, or -1
    // Caption i at place a against each place of its k-th neighbour, worked out when first asked.
    std::vector<std::vector<std::vector<std::vector<std::uint8_t>>>> rows;
    std::vector<int> chosen;
    std::vector<bool> fixed;  // captions kept where they stand, which the search never leaves out
    long tries = 0;

    explicit Search(const std::vector<Caption>& c) : captions(c) {}

    static std::uint8_t weigh(const Spot& s, const Spot& o, bool sameAnchor) {
        if (!s.reach.intersects(o.reach)) return 0;
        const QRectF near = spaced(s.box, kMarkerClearance);
        int tangles = meets(s.leader, spaced(o.box, kMarkerClearance)) + meets(o.leader, near);
        if (!sameAnchor && !s.leader.isNull() && !o.leader.isNull() &&
            s.leader.intersects(o.leader, nullptr) == QLineF::BoundedIntersection)
            ++tangles;
        return static_cast<std::uint8_t>((near.intersects(o.box) ? kClash : 0) | tangles);
    }
    const std::vector<std::uint8_t>& row(std::size_t i, int a, std::size_t j) {
        auto& perPlace = rows[i][static_cast<std::size_t>(a)];
        if (perPlace.empty()) perPlace.resize(neighbours[i].size());
        auto& r = perPlace[static_cast<std::size_t>(slot[i][j])];
        if (r.empty()) {
            const Spot& s = options[i][static_cast<std::size_t>(a)];
            const bool same = captions[i].anchor == captions[j].anchor;
            r.resize(options[j].size());
            for (std::size_t b = 0; b < options[j].size(); ++b) r[b] = weigh(s, options[j][b], same);
            weighings += static_cast<long>(options[j].size());
        }
        return r;
    }
    // Caption i at a and caption j at b (j not a neighbour of i: nothing).
    std::uint8_t pair(std::size_t i, int a, std::size_t j, int b) {
        if (a < 0 || b < 0 || slot[i][j] < 0) return 0;
        const auto& perPlace = rows[i][static_cast<std::size_t>(a)];
        if (!perPlace.empty() && !perPlace[static_cast<std::size_t>(slot[i][j])].empty())
            return perPlace[static_cast<std::size_t>(slot[i][j])][static_cast<std::size_t>(b)];
        const auto& back = rows[j][static_cast<std::size_t>(b)];  // the pair weighs the same both ways
        if (!back.empty() && !back[static_cast<std::size_t>(slot[j][i])].empty())
            return back[static_cast<std::size_t>(slot[j][i])][static_cast<std::size_t>(a)];
        ++weighings;
        return weigh(options[i][static_cast<std::size_t>(a)], options[j][static_cast<std::size_t>(b)],
                     captions[i].anchor == captions[j].anchor);
    }
    static long long pairCost(std::uint8_t w) { return (w & ~kClash) * kTangle; }
    // The caption rules a place breaks by itself (its line tangled, another's anchor as near).
    static long long captionRules(const Score& s) { return s.tangles * kTangle + s.strays * kStray; }
    static long long rules(const Score& s) {
        return captionRules(s) + std::min<long long>(s.stretch, kStretchMost);
    }
    bool stretches = true;  // whether the stretches a caption covers are weighed, after the caption rules
    long long alone(std::size_t i, int a) const {
        if (a < 0) return kOut;
        const Score& s = options[i][static_cast<std::size_t>(a)].alone;
        return stretches ? rules(s) : captionRules(s);
    }

    void prepare() {
        const std::size_t n = captions.size();
        usable.assign(n, {});
        std::vector<QRectF> span(n);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t a = 0; a < options[i].size(); ++a) {
                const Score& s = options[i][a].alone;
                if (s.outside + s.marked + s.named + s.clashes > 0) continue;
                usable[i].push_back(static_cast<int>(a));
                span[i] |= options[i][a].reach;
            }
        neighbours.assign(n, {});
        slot.assign(n, std::vector<int>(n, -1));
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                if (j != i && !usable[i].empty() && !usable[j].empty() && span[i].intersects(span[j])) {
                    slot[i][j] = static_cast<int>(neighbours[i].size());
                    neighbours[i].push_back(j);
                }
        rows.assign(n, {});
        for (std::size_t i = 0; i < n; ++i) rows[i].resize(options[i].size());
        chosen.assign(n, kNone);
    }

    // The groups of captions whose places may meet, each searched apart.
    std::vector<std::vector<std::size_t>> groups() const {
        const std::size_t n = captions.size();
        std::vector<int> group(n, -1);
        std::vector<std::vector<std::size_t>> out;
        for (std::size_t start = 0; start < n; ++start) {
            if (group[start] >= 0 || usable[start].empty()) continue;
            out.emplace_back();
            std::vector<std::size_t> stack = {start};
            group[start] = static_cast<int>(out.size() - 1);
            while (!stack.empty()) {
                const std::size_t i = stack.back();
                stack.pop_back();
                out.back().push_back(i);
                for (std::size_t j : neighbours[i])
                    if (group[j] < 0) group[j] = group[start], stack.push_back(j);
            }
        }
        return out;
    }

    // The places still open to each caption of a group as the search goes: `cut[i][p]` is the depth at
    // which usable place p of caption i was ruled out, or -1.
    struct Open {
        std::vector<std::vector<int>> cut;
        std::vector<int> left;
    };
    // With `cheapest`, each caption's places that break the fewest rules by themselves (none, where it
    // has such places), the others ruled out from the start.
    Open openAll(const std::vector<std::size_t>& members, bool cheapest) const {
        Open o;
        o.cut.resize(captions.size());
        o.left.assign(captions.size(), 0);
        for (std::size_t i : members) {
            o.cut[i].assign(usable[i].size(), -1);
            const long long least = alone(i, usable[i].front());  // they come best by themselves first
            for (std::size_t p = 0; p < usable[i].size(); ++p)
                if (cheapest && alone(i, usable[i][p]) > least)
                    o.cut[i][p] = 0;
                else
                    ++o.left[i];
        }
        return o;
    }
    // Caption v at place a rules out its free neighbours' places that it would clash with (and, with
    // `tangled`, those it would tangle with). False when one of them is left without a place.
    bool narrow(Open& o, std::size_t v, int a, int depth, bool tangled) {
        bool fine = true;
        for (std::size_t j : neighbours[v]) {
            if (chosen[j] != kNone || o.cut[j].empty()) continue;
            const auto& r = row(v, a, j);
            for (std::size_t p = 0; p < usable[j].size(); ++p) {
                if (o.cut[j][p] >= 0) continue;
                const std::uint8_t w = r[static_cast<std::size_t>(usable[j][p])];
                if (w == 0 || (!tangled && !(w & kClash))) continue;
                o.cut[j][p] = depth;
                --o.left[j];
            }
            if (o.left[j] == 0) fine = false;
        }
        return fine;
    }
    void widen(Open& o, std::size_t v, int depth) {
        for (std::size_t j : neighbours[v]) {
            if (chosen[j] != kNone || o.cut[j].empty()) continue;
            for (std::size_t p = 0; p < usable[j].size(); ++p)
                if (o.cut[j][p] == depth) o.cut[j][p] = -1, ++o.left[j];
        }
    }
    // The free caption of the group with the fewest places left (the first of the group on a tie).
    std::size_t tightest(const Open& o, const std::vector<std::size_t>& members) const {
        std::size_t best = members.size();
        for (std::size_t k = 0; k < members.size(); ++k)
            if (chosen[members[k]] == kNone && (best == members.size() || o.left[members[k]] < o.left[members[best]]))
                best = k;
        return best == members.size() ? captions.size() : members[best];
    }

    // Places for all of the group where each is whole inside, over nothing, tangled with nothing and
    // nearest its own anchor (or, for one that has no such place, breaking no more than it must by
    // itself): tried from the caption with the fewest places left, each place ruling out those of the
    // others it would clash or tangle with, each caption's places best by themselves first. What it finds
    // breaks no rule that could be kept.
    bool sound(Open& o, const std::vector<std::size_t>& members, int depth) {
        const std::size_t v = tightest(o, members);
        if (v == captions.size()) return true;
        for (std::size_t p = 0; p < usable[v].size(); ++p) {
            if (o.cut[v][p] >= 0) continue;
            if (++tries > kTries) return false;
            const int a = usable[v][p];
            chosen[v] = a;
            const bool fine = narrow(o, v, a, depth, true);
            if (fine && sound(o, members, depth + 1)) return true;
            widen(o, v, depth);
            chosen[v] = kNone;
            if (tries > kTries) return false;
        }
        return false;
    }

    // Where the group cannot have that: the places that break the fewest rules, the first ones weighing
    // most, with no caption over another. Branch and bound: each caption's places in the order of what
    // they add, a branch left once what it has broken and the least each free caption must add reach the
    // best found.
    long long least = 0;
    std::vector<int> best;
    void fewest(Open& o, const std::vector<std::size_t>& members, int depth, long long sofar) {
        const std::size_t v = tightest(o, members);
        if (v == captions.size()) {
            if (sofar < least) least = sofar, best = chosen;  // left out: kLeftOut
            return;
        }
        long long bound = sofar;
        for (std::size_t i : members) {
            if (chosen[i] != kNone || i == v) continue;
            long long lo = kOut;
            for (std::size_t p = 0; p < usable[i].size(); ++p)
                if (o.cut[i][p] < 0) {
                    lo = std::min(lo, alone(i, usable[i][p]));
                    break;  // the places come best by themselves first
                }
            bound += lo;
        }
        if (bound >= least) return;
        // v's open places with what each adds to those placed, cheapest first; leaving it out last.
        std::vector<std::pair<long long, int>> order;
        for (std::size_t p = 0; p < usable[v].size(); ++p) {
            if (o.cut[v][p] >= 0) continue;
            const int a = usable[v][p];
            long long add = alone(v, a);
            for (std::size_t j : neighbours[v])
                if (chosen[j] != kNone) add += pairCost(pair(v, a, j, chosen[j]));
            order.emplace_back(add, static_cast<int>(p));
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        if (v >= fixed.size() || !fixed[v]) order.emplace_back(kOut, -1);
        for (const auto& [add, p] : order) {
            // The first arrangement is always finished, however long the search has taken.
            if (bound + add >= least || ((weighings > budget || tries > kBestTries) && !best.empty())) break;
            ++tries;
            const int a = p < 0 ? kLeftOut : usable[v][static_cast<std::size_t>(p)];
            chosen[v] = a;
            if (a >= 0) narrow(o, v, a, depth, false);
            fewest(o, members, depth + 1, sofar + add);
            if (a >= 0) widen(o, v, depth);
            chosen[v] = kNone;
        }
    }

    // What caption i at a adds, with the others where they are; -1 when it would clash with one.
    long long cost(std::size_t i, int a) {
        long long c = alone(i, a);
        if (a < 0) return c;
        for (std::size_t j : neighbours[i]) {
            const std::uint8_t w = pair(i, a, j, chosen[j]);
            if (w & kClash) return -1;
            c += pairCost(w);
        }
        return c;
    }
    // Each caption moved, while one can be, to the place where it breaks no more rules with the others
    // where they are and covers less of the plots, crosses less of them or lies nearer its preferred place.
    void improve() {
        constexpr int kRounds = 8;
        auto lower = [](const Score& s) { return std::make_tuple(s.plotted, s.crossed, s.distance); };
        for (int round = 0; round < kRounds; ++round) {
            bool moved = false;
            for (std::size_t i = 0; i < captions.size(); ++i) {
                int at = chosen[i];
                long long now = cost(i, at);
                for (int a : usable[i]) {
                    if (a == at) continue;
                    const long long c = cost(i, a);
                    if (c < 0 || c > now) continue;
                    if (c == now && at != kNone &&
                        !(lower(options[i][static_cast<std::size_t>(a)].alone) <
                          lower(options[i][static_cast<std::size_t>(at)].alone)))
                        continue;
                    at = a, now = c;
                }
                if (at != chosen[i]) chosen[i] = at, moved = true;
            }
            if (!moved) break;
        }
    }

    // What caption i breaks where it is, by itself and with its neighbours after it (so that each pair is
    // weighed once over the whole).
    long long brokenBy(std::size_t i) {
        long long t = alone(i, chosen[i]);
        for (std::size_t j : neighbours[i])
            if (j > i) t += pairCost(pair(i, chosen[i], j, chosen[j]));
        return t;
    }
    // What the whole arrangement breaks.
    long long total() {
        long long t = 0;
        for (std::size_t i = 0; i < captions.size(); ++i) t += brokenBy(i);
        return t;
    }
    // A caption over a stretch kept clear moved to a place of its own over less of it though one or two
    // others stand in the way, those moved to their best places round it, wherever the whole then breaks
    // less: where the captions crowd, one alone seldom has a better place free.
    bool clearStretches() {
        constexpr std::size_t kInTheWay = 4;
        bool better = false;
        for (std::size_t i = 0; i < captions.size(); ++i) {
            if (chosen[i] == kNone || options[i][static_cast<std::size_t>(chosen[i])].alone.stretch == 0) continue;
            const long long before = total();
            for (int a : usable[i]) {
                if (alone(i, a) >= alone(i, chosen[i])) break;  // best by themselves first
                std::vector<std::size_t> inTheWay;
                for (std::size_t j : neighbours[i])
                    if (chosen[j] != kNone && pair(i, a, j, chosen[j]) != 0) inTheWay.push_back(j);
                if (inTheWay.empty() || inTheWay.size() > kInTheWay) continue;
                const std::vector<int> was = chosen;
                chosen[i] = a;
                bool placed = true;
                for (std::size_t j : inTheWay) {
                    long long least = -1;
                    for (int b : usable[j]) {
                        const long long c = cost(j, b);
                        if (c >= 0 && (least < 0 || c < least)) least = c, chosen[j] = b;
                    }
                    placed = placed && least >= 0;
                }
                placed = placed && cost(i, a) >= 0 &&
                         std::all_of(inTheWay.begin(), inTheWay.end(),
                                     [&](std::size_t j) { return cost(j, chosen[j]) >= 0; });
                if (placed && total() < before) {
                    better = true;
                    break;
                }
                chosen = was;
            }
        }
        return better;
    }

    // The arrangement of the group that breaks the fewest rules, or the best found when the search stops
    // short, better than `best` (breaking `least`) where that is set.
    void fewestFrom(const std::vector<std::size_t>& members) {
        tries = 0;
        budget = weighings + kWeighings;
        Open all = openAll(members, false);
        fewest(all, members, 1, 0);
        for (std::size_t i : members) chosen[i] = best.empty() || best[i] < 0 ? kNone : best[i];
    }

    bool coversStretches(const std::vector<std::size_t>& members) const {
        return std::any_of(members.begin(), members.end(), [&](std::size_t i) {
            return std::any_of(usable[i].begin(), usable[i].end(), [&](int a) {
                return options[i][static_cast<std::size_t>(a)].alone.stretch > 0;
            });
        });
    }

    void run() {
        prepare();
        for (const std::vector<std::size_t>& members : groups()) {
            // First each caption at a place that keeps the caption rules and covers the least of the
            // stretches it can by itself. Where those do not go together, the captions are placed for the
            // caption rules alone, and that arrangement is then bettered where the stretches can be kept
            // clearer with no caption rule broken more: the search for a crowd's arrangement stops short
            // on a large one, and should not give up a rule for a stretch.
            const bool covers = coversStretches(members);
            if (covers) {
                tries = 0;
                Open o = openAll(members, true);
                if (sound(o, members, 1)) continue;
                for (std::size_t i : members) chosen[i] = kNone;
            }
            stretches = false;
            tries = 0;
            Open o = openAll(members, true);
            if (!sound(o, members, 1)) {
                for (std::size_t i : members) chosen[i] = kNone;
                least = std::numeric_limits<long long>::max();
                best.clear();
                fewestFrom(members);
            }
            stretches = true;
            if (!covers) continue;
            least = 0;
            for (std::size_t i : members) least += brokenBy(i);
            best = chosen;
            for (std::size_t i : members) chosen[i] = kNone;
            fewestFrom(members);
        }
        improve();
        constexpr int kRounds = 4;
        for (int round = 0; round < kRounds && clearStretches(); ++round) improve();
    }
};

namespace {

bool sameCaption(const CaptionRoom::Caption& a, const CaptionRoom::Caption& b) {
    return a.anchor == b.anchor && a.preferred == b.preferred && a.clearOf == b.clearOf;
}

}  // namespace

std::vector<CaptionRoom::Spot> CaptionRoom::sortedSpots(const Caption& caption,
                                                        const std::vector<Caption>& all) const {
    std::vector<Spot> out = spots(caption, all);
    std::stable_sort(out.begin(), out.end(), [](const Spot& a, const Spot& b) { return a.alone < b.alone; });
    return out;
}

CaptionRoom::Kept::Kept(std::size_t n) : places(n), stays(n, false), out(n, false), comes(n, false), outPlaces(n) {}

// Whether a marker lies on the line drawn from `start` to the box where the room the arrangement was placed
// in held none within a couple of pixels: a dot that moved a pixel or so where the line already met it is
// the same dot.
bool CaptionRoom::newMarkOnLine(QPointF start, const QRectF& box) const {
    constexpr int kSameDot = 2;  // pixels a dot may move and still be the one that was there
    const std::vector<unsigned char>& was = previous_.pixels;
    if (box.contains(start) || was.size() != pixels_.size()) return false;
    const auto markedBefore = [&](QPointF p) {
        const int x = static_cast<int>(std::floor(p.x())) - transform_.left;
        const int y = static_cast<int>(std::floor(p.y())) - transform_.top;
        for (int v = std::max(y - kSameDot, 0); v <= std::min(y + kSameDot, height_ - 1); ++v)
            for (int u = std::max(x - kSameDot, 0); u <= std::min(x + kSameDot, width_ - 1); ++u)
                if (was[static_cast<std::size_t>(v) * width_ + u] == kMarked) return true;
        return false;
    };
    const QPointF edge(std::clamp(start.x(), box.left(), box.right()),
                       std::clamp(start.y(), box.top(), box.bottom()));
    const QPointF d = edge - start;
    const int steps = std::max(
        static_cast<int>(std::ceil(kStepsPerPixel * std::max(std::fabs(d.x()), std::fabs(d.y())))), 1);
    for (int i = 0; i <= steps; ++i) {
        const QPointF p = start + d * (double(i) / steps);
        if (at(p) == kMarked && !markedBefore(p)) return true;
    }
    return false;
}

// What stays of the arrangement placed before the room was built again (a lap's dots changed, say). A
// caption shown there stays where it is, as it is read, unless the room now holds a marker under its box, a
// marker on its line that was not there before, or its place breaks what no place may: outside the area,
// over the point another names or a caption it keeps off. A dot that only comes near, or moves a pixel or so
// where the line already met it, moves nothing. One left out there stays out while none of the places it was
// weighed at is free: inside, clear of the markers and of the captions that stay or that it keeps off.
CaptionRoom::Kept CaptionRoom::kept(const std::vector<Caption>& captions) const {
    const QRectF area(transform_.left, transform_.top, width_, height_);
    const std::vector<Caption>& before = previous_.captions;
    const std::size_t n = captions.size();
    Kept k(n);
    // The same caption as before, where it stood in the list first.
    std::vector<std::size_t> match(n, before.size());
    std::vector<bool> matched(before.size(), false);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t d = 0; d < before.size() && match[i] == before.size(); ++d) {
            const std::size_t at = (i + d) % before.size();
            if (!matched[at] && sameCaption(before[at], captions[i])) match[i] = at, matched[at] = true;
        }
    std::vector<QRectF> taken;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t m = match[i];
        if (m == before.size() || before[m].box.isNull()) continue;
        Spot s;
        s.box = before[m].box;
        if (!area.contains(s.box) || hard(s.box) > 0 || othersNamed(s.box, captions[i].anchor, captions) > 0 ||
            newMarkOnLine(before[m].leaderEnd, s.box))
            continue;
        weigh(s, captions[i], captions);  // its line starts where the markers at its anchor now end
        if (s.alone.clashes > 0) continue;
        k.places[i].push_back(s);
        k.stays[i] = true;
        taken.push_back(s.box);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t m = match[i];
        if (m == before.size() || !before[m].box.isNull()) continue;
        const auto free = [&](const QRectF& box) {
            const QRectF near = spaced(box, kMarkerClearance);
            if (!area.contains(box) || hard(near) > 0) return false;
            const auto meetsNear = [&](const QRectF& other) { return near.intersects(other); };
            return std::none_of(taken.begin(), taken.end(), meetsNear) &&
                   std::none_of(captions[i].clearOf.begin(), captions[i].clearOf.end(), meetsNear) &&
                   othersNamed(box, captions[i].anchor, captions) == 0;
        };
        k.outPlaces[i] = previous_.outPlaces[m];
        for (const QRectF& box : k.outPlaces[i]) {
            if (!free(box)) continue;
            Spot s;
            s.box = box;
            weigh(s, captions[i], captions);
            k.places[i].push_back(s);
        }
        std::stable_sort(k.places[i].begin(), k.places[i].end(),
                         [](const Spot& a, const Spot& b) { return a.alone < b.alone; });
        (k.places[i].empty() ? k.out : k.comes)[i] = true;
    }
    return k;
}

void CaptionRoom::place(std::vector<Caption>& captions) const {
    const std::size_t n = captions.size();
    const std::vector<Caption>& last = placed_.captions;
    if (last.size() == n && std::equal(captions.begin(), captions.end(), last.begin(), sameCaption)) {
        captions = last;
        return;
    }
    // Over a room built again, the captions that stay keep their places and are never left out; those that
    // lost theirs (and any new) are placed round them. A map is not placed afresh for marks that changed
    // elsewhere.
    Kept k = previous_.captions.empty() ? Kept(n) : kept(captions);
    std::vector<std::vector<Spot>> coming(n);  // of those left out before, the places come free
    for (std::size_t i = 0; i < n; ++i)
        if (k.comes[i])
            coming[i] = std::move(k.places[i]);
        else if (!k.stays[i] && !k.out[i])
            k.places[i] = sortedSpots(captions[i], captions);
    auto search = std::make_unique<Search>(captions);
    search->options = std::move(k.places);
    search->fixed = k.stays;
    search->run();
    // Then those left out before whose places have come free come in, each only to a place that meets none
    // of the captions placed: one coming in moves no caption shown.
    std::unique_ptr<Search> in;
    if (std::find(k.comes.begin(), k.comes.end(), true) != k.comes.end()) {
        std::vector<std::vector<Spot>> options(n);
        std::vector<bool> placed(n, false);
        for (std::size_t j = 0; j < n; ++j)
            if (search->chosen[j] != Search::kNone) {
                options[j] = {search->options[j][static_cast<std::size_t>(search->chosen[j])]};
                placed[j] = true;
            }
        for (std::size_t i = 0; i < n; ++i) {
            if (!k.comes[i]) continue;
            QRectF span;
            for (const Spot& s : coming[i]) span |= s.reach;
            std::vector<std::size_t> near;
            for (std::size_t j = 0; j < n; ++j)
                if (placed[j] && options[j].front().reach.intersects(span)) near.push_back(j);
            for (const Spot& s : coming[i])
                if (std::all_of(near.begin(), near.end(), [&](std::size_t j) {
                        return Search::weigh(s, options[j].front(), captions[i].anchor == captions[j].anchor) == 0;
                    }))
                    options[i].push_back(s);
        }
        in = std::make_unique<Search>(captions);
        in->options = std::move(options);
        in->fixed = std::move(placed);
        in->run();
    }
    const Search& chosen = in ? *in : *search;
    placed_ = {};
    placed_.outPlaces.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int a = chosen.chosen[i];
        if (a == Search::kNone) {
            captions[i].box = QRectF();
            captions[i].leaderEnd = captions[i].anchor;
            if (k.out[i] || k.comes[i])
                placed_.outPlaces[i] = std::move(k.outPlaces[i]);
            else  // placed afresh and left out: every place it was weighed at
                for (const Spot& s : search->options[i]) placed_.outPlaces[i].push_back(s.box);
            continue;
        }
        const Spot& s = chosen.options[i][static_cast<std::size_t>(a)];
        captions[i].box = s.box;
        captions[i].leaderEnd = s.leader.isNull() ? captions[i].anchor : s.leader.p1();
    }
    placed_.captions = captions;
}

std::vector<std::vector<CaptionRoom::Candidate>> CaptionRoom::candidates(const std::vector<Caption>& captions) const {
    std::vector<std::vector<Candidate>> out;
    for (const Caption& c : captions) {
        out.emplace_back();
        for (const Spot& s : spots(c, captions))
            out.back().push_back({s.box, s.leader.isNull() ? c.anchor : s.leader.p1()});
    }
    return out;
}

}  // namespace platform::detail
