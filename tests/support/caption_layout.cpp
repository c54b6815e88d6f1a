#include "support/caption_layout.h"

#include <gtest/gtest.h>

#include <QPolygonF>
#include <cmath>
#include <sstream>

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

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

}  // namespace

std::vector<CaptionShown> captionsShown(const platform::detail::GraphWidget& graph) {
    const platform::detail::Transform t = graph.transform();
    const std::vector<QRectF> boxes = graph.captionBoxes();
    const std::vector<QLineF> leaders = graph.captionLeaders();
    std::vector<CaptionShown> out;
    std::size_t k = 0;
    for (const auto& a : graph.model().annotations()) {
        if (!a.visible || a.caption.empty() || !std::isfinite(a.x) || !std::isfinite(a.y)) continue;
        if (k >= boxes.size() || k >= leaders.size()) break;
        out.push_back({a.caption, QPointF(t.px(a.x), t.py(a.y)), boxes[k], leaders[k], a.keepClear});
        ++k;
    }
    EXPECT_EQ(out.size(), boxes.size());
    return out;
}

void expectCaptionsNameTheirMarks(const platform::detail::GraphWidget& graph) {
    const platform::detail::Transform t = graph.transform();
    const QRectF area(t.left, t.top, t.width, t.height);
    const std::vector<CaptionShown> all = captionsShown(graph);
    std::vector<CaptionShown> captions;
    for (const CaptionShown& c : all)
        if (c.keepClear) captions.push_back(c);
    ASSERT_FALSE(captions.empty());
    const std::vector<QPolygonF> marks = markers(graph);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const CaptionShown& c = captions[i];
        SCOPED_TRACE("\"" + c.text + "\" at " + describe(c.box) + " for its mark at " + describe(c.mark));
        EXPECT_TRUE(area.contains(c.box)) << "outside the plot area " << describe(area);
        for (const QPolygonF& m : marks)
            EXPECT_FALSE(QPolygonF(c.box).intersects(m))
                << "over the marker at " << describe(m.boundingRect());
        if (!c.leader.isNull()) {
            // The line ends at the mark, or by the edge of the marker that stands there.
            constexpr double kBy = 3;
            bool toItsMark = distance(c.leader.p1(), c.mark) <= kBy;
            for (const QPolygonF& m : marks)
                if (m.boundingRect().contains(c.mark) &&
                    m.boundingRect().adjusted(-kBy, -kBy, kBy, kBy).contains(c.leader.p1()))
                    toItsMark = true;
            EXPECT_TRUE(toItsMark) << "its line ends at " << describe(c.leader.p1());
        }
        const double own = distance(c.box.center(), c.mark);
        for (std::size_t j = 0; j < captions.size(); ++j) {
            if (j == i) continue;
            const CaptionShown& o = captions[j];
            EXPECT_FALSE(c.box.intersects(o.box)) << "over \"" << o.text << "\" at " << describe(o.box);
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

}  // namespace testsupport
