#include "support/caption_layout.h"

#include <gtest/gtest.h>

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "platform/caption_room.h"
#include "platform/graph_widget.h"
#include "platform/ui.h"

namespace testsupport {

namespace {

using platform::detail::PlotKind;

std::string describe(const QRectF& r) {
    std::ostringstream s;
    s << r.left() << "," << r.top() << " " << r.width() << "x" << r.height();
    return s.str();
}
std::string describe(QPointF p) {
    std::ostringstream s;
    s << p.x() << "," << p.y();
    return s.str();
}

// What the graph shows of its markers, as the shapes they are painted in.
std::vector<QPolygonF> markers(const platform::detail::GraphWidget& graph) {
    const platform::detail::Transform t = graph.transform();
    std::vector<QPolygonF> out;
    for (const auto& p : graph.model().plots()) {
        const bool shown = p.colour != platform::TRANSPARENT || p.fillColour != platform::TRANSPARENT;
        double side = 0;
        if (p.kind == PlotKind::Marker && shown)
            side = p.pixels;
        else if (p.kind == PlotKind::Point && p.colour != platform::TRANSPARENT)
            side = 5;
        if (side > 0) {
            QRectF square(0, 0, side, side);
            square.moveCenter(QPointF(t.px(p.xs()[0]), t.py(p.ys()[0])));
            out.push_back(QPolygonF(square));
        } else if (p.kind == PlotKind::Polygon && shown) {
            QPolygonF shape;
            for (int i = 0; i < p.count(); ++i) shape << QPointF(t.px(p.xs()[i]), t.py(p.ys()[i]));
            out.push_back(shape);
        }
    }
    return out;
}

bool meets(const QLineF& line, const QRectF& box) {
    if (line.isNull()) return false;
    if (box.contains(line.p1()) || box.contains(line.p2())) return true;
    const QPointF c[4] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    for (int k = 0; k < 4; ++k)
        if (line.intersects(QLineF(c[k], c[(k + 1) % 4]), nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

bool isSquare(const QPolygonF& m) { return m.size() == 5 && m == QPolygonF(m.boundingRect()); }

// The line runs into the shape: an end inside it, or across one of its sides.
bool crosses(const QLineF& line, const QPolygonF& shape) {
    if (shape.containsPoint(line.p1(), Qt::OddEvenFill) || shape.containsPoint(line.p2(), Qt::OddEvenFill))
        return true;
    for (qsizetype k = 0; k + 1 < shape.size(); ++k)
        if (line.intersects(QLineF(shape[k], shape[k + 1]), nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// A caption's line ends at its mark, or by the edge of the marker that stands there; not short of the
// mark at a marker beside it, which the line would name instead.
bool endsAtItsMark(const QLineF& leader, QPointF mark, const std::vector<QPolygonF>& marks) {
    constexpr double kBy = 3;
    if (leader.isNull() || distance(leader.p1(), mark) <= kBy) return true;
    for (const QPolygonF& m : marks)
        if (m.boundingRect().adjusted(-2, -2, 2, 2).contains(mark) &&
            m.boundingRect().adjusted(-kBy, -kBy, kBy, kBy).contains(leader.p1()))
            return true;
    return false;
}

}  // namespace

std::vector<CaptionShown> captionsShown(const platform::detail::GraphWidget& graph) {
    const platform::detail::Transform t = graph.transform();
    const QRectF area(t.left, t.top, t.width, t.height);
    const std::vector<QRectF> boxes = graph.captionBoxes();
    const std::vector<QLineF> leaders = graph.captionLeaders();
    std::vector<CaptionShown> all, inRange;
    for (const auto& a : graph.model().annotations()) {
        if (!a.visible || a.caption.empty() || !std::isfinite(a.x) || !std::isfinite(a.y)) continue;
        const CaptionShown c{a.caption, QPointF(t.px(a.x), t.py(a.y)), {}, {}, a.keepClear};
        all.push_back(c);
        if (area.contains(c.mark)) inRange.push_back(c);
    }
    // The graph shows a box for each caption, or for each whose mark lies in its range.
    std::vector<CaptionShown>& out = boxes.size() == all.size() ? all : inRange;
    if (out.size() != boxes.size() || leaders.size() != boxes.size()) {
        ADD_FAILURE() << boxes.size() << " captions shown of " << all.size() << " (" << inRange.size()
                      << " with their marks in range)";
        return {};
    }
    for (std::size_t k = 0; k < out.size(); ++k) out[k].box = boxes[k], out[k].leader = leaders[k];
    return out;
}

std::vector<CaptionShown> captionsPlaced(const platform::detail::GraphWidget& graph) {
    const platform::detail::Transform t = graph.transform();
    const std::vector<QRectF> boxes = graph.captionBoxesEach();
    const std::vector<QLineF> leaders = graph.captionLeaders();
    const auto& annotations = graph.model().annotations();
    std::vector<CaptionShown> out;
    std::size_t shown = 0;
    for (std::size_t k = 0; k < annotations.size() && k < boxes.size(); ++k) {
        const auto& a = annotations[k];
        const bool painted = !boxes[k].isNull();
        const QLineF leader = painted && shown < leaders.size() ? leaders[shown] : QLineF();
        shown += painted;
        if (!a.visible || a.caption.empty() || !std::isfinite(a.x) || !std::isfinite(a.y)) continue;
        out.push_back({a.caption, QPointF(t.px(a.x), t.py(a.y)), boxes[k], leader, a.keepClear});
    }
    return out;
}

void expectCaptionsNameTheirMarks(const platform::detail::GraphWidget& graph, CaptionRules rules,
                                  bool allShown) {
    const bool all = rules == CaptionRules::All;
    const platform::detail::Transform t = graph.transform();
    const QRectF area(t.left, t.top, t.width, t.height);
    std::vector<CaptionShown> captions;
    for (const CaptionShown& c : allShown ? captionsShown(graph) : captionsPlaced(graph))
        if (c.keepClear && !c.box.isNull()) captions.push_back(c);
    ASSERT_FALSE(captions.empty());
    const std::vector<QPolygonF> marks = markers(graph);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const CaptionShown& c = captions[i];
        SCOPED_TRACE("\"" + c.text + "\" at " + describe(c.box) + " for its mark at " + describe(c.mark));
        EXPECT_TRUE(area.contains(c.box)) << "outside the plot area " << describe(area);
        for (const QPolygonF& m : marks)
            EXPECT_FALSE(QPolygonF(c.box).intersects(m))
                << "over the marker at " << describe(m.boundingRect());
        if (all && !c.leader.isNull()) {
            const bool toItsMark = endsAtItsMark(c.leader, c.mark, marks);
            constexpr double kBy = 3;
            std::string nearest;
            double gap = 1e9;
            for (const QPolygonF& m : marks) {
                const QRectF r = m.boundingRect();
                const double d = distance(r.center(), c.mark);
                if (d < gap) gap = d, nearest = " the nearest marker at " + describe(r);
            }
            EXPECT_TRUE(toItsMark) << "its line ends at " << describe(c.leader.p1()) << nearest;
            // Nor does it run over a marker elsewhere, which would be taken for the one it names (a
            // pixel's brush at the marker's edge aside).
            for (const QPolygonF& m : marks) {
                const QRectF inner = m.boundingRect().adjusted(1, 1, -1, -1);
                if (m.boundingRect().adjusted(-kBy, -kBy, kBy, kBy).contains(c.mark) || inner.isEmpty()) continue;
                EXPECT_FALSE(crosses(c.leader, isSquare(m) ? QPolygonF(inner) : m))
                    << "its line over the marker at " << describe(m.boundingRect());
            }
        }
        const double own = distance(c.box.center(), c.mark);
        for (std::size_t j = 0; j < captions.size(); ++j) {
            if (j == i) continue;
            const CaptionShown& o = captions[j];
            EXPECT_FALSE(c.box.intersects(o.box)) << "over \"" << o.text << "\" at " << describe(o.box);
            // Nor over the mark another caption names, which it would hide with the stretch there.
            if (o.mark != c.mark) {
                EXPECT_FALSE(c.box.adjusted(-1, -1, 1, 1).contains(o.mark))
                    << "over the mark of \"" << o.text << "\" at " << describe(o.mark);
            }
            if (!all) continue;
            EXPECT_FALSE(meets(c.leader, o.box))
                << "its line through \"" << o.text << "\" at " << describe(o.box);
            if (o.mark == c.mark) continue;  // a caption repeated at one point
            if (j > i && !c.leader.isNull() && !o.leader.isNull()) {
                EXPECT_NE(c.leader.intersects(o.leader, nullptr), QLineF::BoundedIntersection)
                    << "its line across that of \"" << o.text << "\"";
            }
            EXPECT_LT(own, distance(c.box.center(), o.mark))
                << own << " px from its mark, nearer that of \"" << o.text << "\" at " << describe(o.mark);
        }
    }
}

namespace {

// A caption's box at its offsets from its point, as the graph lays it: a negative offset puts the box's far
// edge there, a positive one its near edge, zero centres it.
QRectF atOffsets(QPointF at, int xOffset, int yOffset, QSizeF size) {
    auto start = [](double from, int offset, double extent) {
        return offset < 0 ? from + offset - extent : offset > 0 ? from + offset : from - extent / 2;
    };
    return QRectF(start(at.x(), xOffset, size.width()), start(at.y(), yOffset, size.height()), size.width(),
                  size.height());
}

constexpr double kSpare = 1.5;    // pixels a place of the search keeps beyond what the rules ask
constexpr int kSectorRed = 0xFF0000;
constexpr double kFatHalf = 1.5;  // half a fat line's width, pixels

struct Place {
    QRectF box, near;
    QLineF leader;
    int broken = 0;  // the rules it breaks by itself; -1: one a caption never breaks
    int brokenAtMost = 0;  // the same, a mark counted only where it lies no farther than its own
};

// The captions that keep clear as the graph hands them to its placement, where the graph shows each, and
// the places its placement weighs for each that a caption may take (`all`), of which `open` keep the rules
// whatever the others do; false where a caption has none of those.
struct Places {
    std::vector<platform::detail::CaptionRoom::Caption> captions;
    std::vector<CaptionShown> shown;
    std::vector<std::vector<Place>> all, open;
};

// The rules caption i breaks at q by itself, each other caption's mark it lies as near as its own (within
// `spare`) counted apart: its line ending short of its mark, its line over a marker or a caption it keeps
// off, another's mark as near; -1 where it lies outside the area, over a marker, a caption it keeps off or
// another's mark.
int brokenAlone(const Places& p, std::size_t i, const Place& q, const QRectF& area,
                const std::vector<QPolygonF>& marks, double spare) {
    const QPointF mark = p.captions[i].anchor;
    if (!area.contains(q.box)) return -1;
    int broken = endsAtItsMark(q.leader, mark, marks) ? 0 : 1;
    for (const QPolygonF& m : marks) {
        // A marker is painted a pixel or so wider than its side at most.
        const QRectF r = m.boundingRect();
        const QPolygonF painted = isSquare(m) ? QPolygonF(r.adjusted(-1.5, -1.5, 1.5, 1.5)) : m;
        if (QPolygonF(q.near).intersects(painted)) return -1;
        if (!q.leader.isNull() && !r.adjusted(-3, -3, 3, 3).contains(mark)) broken += crosses(q.leader, painted);
    }
    for (const QRectF& other : p.captions[i].clearOf) {
        if (q.near.intersects(other)) return -1;
        broken += meets(q.leader, other.adjusted(-kSpare, -kSpare, kSpare, kSpare));
    }
    const double own = distance(q.box.center(), mark);
    for (const auto& o : p.captions) {
        if (o.anchor == mark) continue;
        if (q.near.contains(o.anchor)) return -1;
        broken += own + spare < distance(q.box.center(), o.anchor) ? 0 : 1;
    }
    return broken;
}
bool placesKeepingTheRules(const platform::detail::GraphWidget& graph, Places& out) {
    using platform::detail::CaptionRoom;
    const platform::detail::Transform t = graph.transform();
    const QRectF area(t.left, t.top, t.width, t.height);
    const std::vector<CaptionShown> shown = captionsShown(graph);
    // The captions with the boxes of the captions shown before them, which they keep off.
    std::vector<CaptionRoom::Caption>& captions = out.captions;
    std::vector<QRectF> before;
    std::size_t k = 0;
    for (const auto& a : graph.model().annotations()) {
        if (!a.visible || a.caption.empty() || !std::isfinite(a.x) || !std::isfinite(a.y)) continue;
        if (k >= shown.size()) return false;
        const CaptionShown& c = shown[k++];
        if (!c.keepClear) {
            if (captions.empty()) before.push_back(c.box);
            continue;
        }
        captions.push_back({c.mark, atOffsets(c.mark, a.xOffset, a.yOffset, c.box.size()), before, {}, {}});
        out.shown.push_back(c);
    }
    if (captions.empty()) return true;
    CaptionRoom room;
    room.build(graph.model(), t);
    std::vector<CaptionRoom::Caption> again = captions;
    room.place(again);
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].box, out.shown[i].box) << "caption " << i << " placed apart from the graph";
    const std::vector<std::vector<CaptionRoom::Candidate>> places = room.candidates(captions);

    const std::vector<QPolygonF> marks = markers(graph);
    const std::size_t n = captions.size();
    out.all.assign(n, {});
    out.open.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF mark = captions[i].anchor;
        for (const CaptionRoom::Candidate& p : places[i]) {
            Place q{p.box, p.box.adjusted(-kSpare, -kSpare, kSpare, kSpare), {}};
            if (!q.box.contains(mark))
                q.leader = QLineF(p.leaderEnd, QPointF(std::clamp(mark.x(), q.box.left(), q.box.right()),
                                                       std::clamp(mark.y(), q.box.top(), q.box.bottom())));
            q.broken = brokenAlone(out, i, q, area, marks, 0.5);
            if (q.broken < 0) continue;
            q.brokenAtMost = brokenAlone(out, i, q, area, marks, 0);
            out.all[i].push_back(q);
            if (q.broken == 0) out.open[i].push_back(q);
        }
    }
    return std::none_of(out.open.begin(), out.open.end(), [](const auto& o) { return o.empty(); });
}

// Caption i at place a and caption j at place b keep the rules between them.
bool agree(const Places& p, std::size_t i, const Place& a, std::size_t j, const Place& b) {
    if (a.near.intersects(b.box) || meets(a.leader, b.near) || meets(b.leader, a.near)) return false;
    return p.captions[i].anchor == p.captions[j].anchor || a.leader.isNull() || b.leader.isNull() ||
           a.leader.intersects(b.leader, nullptr) != QLineF::BoundedIntersection;
}

// The stretches of the marked sectors as the map paints them, as pixel polylines.
std::vector<QPolygonF> sectorStretches(const platform::detail::GraphWidget& graph) {
    const platform::detail::Transform t = graph.transform();
    std::vector<QPolygonF> out;
    for (const auto& p : graph.model().plots()) {
        if (p.kind != PlotKind::XY || p.plotStyle != platform::PlotStyle::FatLine || p.colour != kSectorRed) continue;
        QPolygonF line;
        for (int i = 0; i < p.count(); ++i) line << QPointF(t.px(p.xs()[i]), t.py(p.ys()[i]));
        out.push_back(line);
    }
    return out;
}

// How long a stretch of the polyline lies inside the box (each segment clipped to it, Liang-Barsky).
double lengthInside(const QPolygonF& line, const QRectF& box) {
    double total = 0;
    for (qsizetype k = 0; k + 1 < line.size(); ++k) {
        const QPointF a = line[k], d = line[k + 1] - a;
        double t0 = 0, t1 = 1;
        const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
        const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
        bool out = false;
        for (int e = 0; e < 4 && !out; ++e) {
            if (p[e] == 0) {
                out = q[e] < 0;
                continue;
            }
            const double r = q[e] / p[e];
            if (p[e] < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            out = t0 > t1;
        }
        if (!out) total += (t1 - t0) * std::hypot(d.x(), d.y());
    }
    return total;
}

// How long a stretch the box covers of the sector as painted, with `by` pixels round the box.
double covered(const QPolygonF& stretch, const QRectF& box, double by) {
    const double reach = by + kFatHalf;
    return lengthInside(stretch, box.adjusted(-reach, -reach, reach, reach));
}

}  // namespace

bool captionsCanNameTheirMarks(const platform::detail::GraphWidget& graph, bool everyCombination) {
    Places p;
    if (!placesKeepingTheRules(graph, p)) return false;
    if (!everyCombination) return true;
    const std::size_t n = p.captions.size();
    // Every combination, the caption with the fewest places first, each choice checked against those made.
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p.open[a].size() < p.open[b].size(); });
    std::vector<const Place*> chosen(n, nullptr);
    std::function<bool(std::size_t)> search = [&](std::size_t depth) {
        if (depth == n) return true;
        const std::size_t i = order[depth];
        for (const Place& q : p.open[i]) {
            bool fine = true;
            for (std::size_t d = 0; d < depth && fine; ++d) fine = agree(p, i, q, order[d], *chosen[order[d]]);
            if (!fine) continue;
            chosen[i] = &q;
            if (search(depth + 1)) return true;
        }
        chosen[i] = nullptr;
        return false;
    };
    return search(0);
}

void expectCaptionsClearOfSectors(const platform::detail::GraphWidget& graph) {
    const std::vector<QPolygonF> stretches = sectorStretches(graph);
    ASSERT_FALSE(stretches.empty()) << "the map shows no marked sector";
    Places p;
    placesKeepingTheRules(graph, p);
    const std::size_t n = p.captions.size();
    const platform::detail::Transform t = graph.transform();
    const QRectF area(t.left, t.top, t.width, t.height);
    const std::vector<QPolygonF> marks = markers(graph);
    constexpr double kNear = 1.0;
    const auto clearOfSectors = [&](const QRectF& box, double by) {
        return std::none_of(stretches.begin(), stretches.end(),
                            [&](const QPolygonF& s) { return covered(s, box, by) > 0; });
    };
    // Each caption's places for the search: where it is shown, then those that break no more rules by
    // themselves than that and keep every sector clear (by a pixel and a half more).
    std::vector<std::vector<Place>> places(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QRectF& box = p.shown[i].box;
        if (box.isNull()) continue;
        Place shown{box, box.adjusted(-kNear, -kNear, kNear, kNear), p.shown[i].leader};
        // As the placement weighs another's mark: as near where it is no farther than its own.
        shown.brokenAtMost = std::max(brokenAlone(p, i, shown, area, marks, 0), 0);
        places[i].push_back(shown);
        for (Place q : p.all[i])
            if (q.brokenAtMost <= shown.brokenAtMost && clearOfSectors(q.box, kNear)) {
                q.near = q.box.adjusted(-kNear, -kNear, kNear, kNear);
                places[i].push_back(q);
            }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const CaptionShown& c = p.shown[i];
        if (c.box.isNull() || clearOfSectors(c.box, 0)) continue;
        // Caption i at one of its places clear of the sectors, every other where it is shown or at such a
        // place of its own, all of them keeping the rules between them (the places shown are taken to keep
        // them with each other).
        std::vector<std::size_t> order;
        for (std::size_t j = 0; j < n; ++j)
            if (j != i && !places[j].empty()) order.push_back(j);
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return places[a].size() < places[b].size(); });
        order.insert(order.begin(), i);
        std::vector<int> chosen(n, -1);
        long steps = 0;
        constexpr long kSteps = 200000;  // the search gives up (finding nothing) after as many places tried
        std::function<bool(std::size_t)> search = [&](std::size_t depth) {
            if (depth == order.size()) return true;
            const std::size_t j = order[depth];
            for (std::size_t k = j == i ? 1 : 0; k < places[j].size(); ++k) {
                if (++steps > kSteps) return false;
                bool fine = true;
                for (std::size_t d = 0; d < depth && fine; ++d) {
                    const std::size_t m = order[d];
                    fine = (k == 0 && chosen[m] == 0) ||
                           agree(p, j, places[j][k], m, places[m][static_cast<std::size_t>(chosen[m])]);
                }
                if (!fine) continue;
                chosen[j] = static_cast<int>(k);
                if (search(depth + 1)) return true;
            }
            chosen[j] = -1;
            return false;
        };
        if (!search(0)) continue;
        const QRectF& free = places[i][static_cast<std::size_t>(chosen[i])].box;
        for (std::size_t k = 0; k < stretches.size(); ++k) {
            const double under = covered(stretches[k], c.box, 0);
            EXPECT_EQ(under, 0) << "\"" << c.text << "\" at " << describe(c.box) << " over " << under << " px of "
                                << covered(stretches[k], stretches[k].boundingRect(), 1) << " of sector " << k + 1
                                << " (from " << describe(stretches[k].front()) << "), where at " << describe(free)
                                << " it keeps the rules and every sector clear";
        }
    }
}

void expectEverySectorShows(const platform::detail::GraphWidget& graph) {
    const std::vector<CaptionShown> shown = captionsShown(graph);
    const std::vector<QPolygonF> stretches = sectorStretches(graph);
    for (std::size_t k = 0; k < stretches.size(); ++k) {
        const double whole = covered(stretches[k], stretches[k].boundingRect(), 1);
        double under = 0;  // the boxes keep off each other, so no part is counted twice
        for (const CaptionShown& c : shown)
            if (!c.box.isNull()) under += covered(stretches[k], c.box, 0);
        EXPECT_LT(under, whole - 1) << "sector " << k + 1 << " (from " << describe(stretches[k].front())
                                    << ") lies under the captions: " << under << " of " << whole << " px";
    }
}

double sectorsUnder(const platform::detail::GraphWidget& graph, const std::string& text) {
    double under = 0;
    for (const CaptionShown& c : captionsShown(graph))
        if (c.text == text && !c.box.isNull())
            for (const QPolygonF& s : sectorStretches(graph)) under += covered(s, c.box, 0);
    return under;
}

}  // namespace testsupport
