// The places of a circuit map's track where its captions stand: what a caption may hide.
#pragma once

#include <QRectF>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/graph_widget.h"

namespace trackgeometry {

// The pixels of the track's points (x, y, n of them) that lie under a caption of the graph or within two
// pixels of one, and the points the "S" captions name.
inline std::vector<std::pair<int, int>> trackUnderCaptions(const platform::detail::GraphWidget& graph, const double* x,
                                                           const double* y, int n) {
    const platform::detail::Transform t = graph.transform();
    std::vector<std::pair<int, int>> out;
    auto pixel = [&](double px, double py) {
        return std::pair{static_cast<int>(std::lround(t.px(px))), static_cast<int>(std::lround(t.py(py)))};
    };
    for (const auto& a : graph.model().annotations())
        if (!a.caption.empty() && a.caption[0] == 'S') out.push_back(pixel(a.x, a.y));
    const std::vector<QRectF> boxes = graph.captionBoxes();
    for (int i = 0; i < n; ++i) {
        const auto [px, py] = pixel(x[i], y[i]);
        for (const QRectF& box : boxes)
            if (box.adjusted(-2, -2, 2, 2).contains(px, py)) {
                out.emplace_back(px, py);
                break;
            }
    }
    return out;
}

}  // namespace trackgeometry
