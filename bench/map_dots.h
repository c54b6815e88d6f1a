// Circuit maps drawn as dots: Monza's centre line as a map's points, the dots of a map graph, and the
// bound of such a drawing: every dot filled straight into a blank image of the graph's size by the raster
// alone, with no model, layers or widget around it.
#pragma once

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <vector>

#include "circuit/circuit_map.h"
#include "circuit/track_geometry.h"
#include "platform/graph_raster.h"
#include "platform/graph_widget.h"

namespace mapdots {

struct Line {
    double length = 0;
    circuit::Extents extents;
};

// Monza's centre line in `n` evenly spaced points, each handed to `at(i, x, y)`.
template <typename At>
Line monza(int n, At at) {
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
    circuit::Extents e{-1e12, 1e12, -1e12, 1e12};
    for (int i = 0; i < n; ++i) {
        double x = 0, y = 0;
        trackgeometry::pointAt(line, line.length * i / n, x, y);
        at(i, x, y);
        e.xMin = std::min(e.xMin, x), e.xMax = std::max(e.xMax, x);
        e.yMin = std::min(e.yMin, y), e.yMax = std::max(e.yMax, y);
    }
    return {line.length, e};
}

inline void paint(platform::detail::GraphWidget& graph, QImage& image) {
    QPainter p(&image);
    graph.paint(p);
}

inline int dotCount(platform::detail::GraphWidget& graph) {
    int n = 0;
    graph.model().forEachDot([&](const platform::detail::Dot&) { ++n; });
    return n;
}

inline double rasterSeconds(platform::detail::GraphWidget& graph) {
    using platform::detail::Dot;
    const auto t = graph.transform();
    const double sx = t.xScale(), sy = t.yScale();
    std::vector<Dot> dots;
    graph.model().forEachDot([&](const Dot& d) { dots.push_back(d); });
    QImage bound(graph.size(), QImage::Format_RGB32);
    const auto start = std::chrono::steady_clock::now();
    bound.fill(0xFFFFFF);
    platform::detail::PixelPen pen(bound, QRect(t.left, t.top, t.width, t.height), 1.0, 0, 1);
    for (const Dot& d : dots) {
        const double w = 2 * d.rx * sx, h = 2 * d.ry * sy;
        pen.setColour(d.colour);
        pen.fillEllipse(t.px(d.cx) - w / 2, t.py(d.cy) - h / 2, w, h);
    }
    benchmark::DoNotOptimize(bound.constBits());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace mapdots
