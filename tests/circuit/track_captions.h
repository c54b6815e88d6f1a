// The places of a circuit map's track where its captions stand: what a caption may hide; and the captions
// as the screen shows them.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRectF>
#include <cmath>
#include <cstdlib>
#include <string>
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

// A caption as the screen shows it: the box the graph paints it in and the box of the pixels of its text's
// colour inside that box, read from a grab of the graph.
struct ShownCaption {
    std::string text;
    QRectF box;
    QRect ink;
};

inline std::vector<ShownCaption> shownCaptions(platform::detail::GraphWidget& graph) {
    const QImage image = graph.grab().toImage();
    const std::vector<QRectF> boxes = graph.captionBoxes();
    std::vector<ShownCaption> out;
    std::size_t k = 0;
    for (const auto& a : graph.model().annotations()) {
        if (!a.visible || a.caption.empty() || !std::isfinite(a.x) || !std::isfinite(a.y)) continue;
        if (k >= boxes.size()) break;
        ShownCaption c{a.caption, boxes[k++], {}};
        const QRect pixels = c.box.toAlignedRect().intersected(image.rect());
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                const int d = std::abs(qRed(p) - ((a.captionColour >> 16) & 255)) +
                              std::abs(qGreen(p) - ((a.captionColour >> 8) & 255)) +
                              std::abs(qBlue(p) - (a.captionColour & 255));
                if (d <= 90) c.ink |= QRect(x, y, 1, 1);
            }
        out.push_back(c);
    }
    return out;
}

// Every caption of the graph whole inside its plot area on the screen: its box inside the area, and its
// text's pixels spanning the text (a caption cut at the graph's edge shows a letter or a sliver of it).
inline void expectCaptionsWhole(platform::detail::GraphWidget& graph) {
    const platform::detail::Transform t = graph.transform();
    const QRectF area(t.left, t.top, t.width, t.height);
    const std::vector<ShownCaption> captions = shownCaptions(graph);
    ASSERT_FALSE(captions.empty());
    for (const ShownCaption& c : captions) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_TRUE(area.contains(c.box))
            << "box " << c.box.left() << "," << c.box.top() << " " << c.box.width() << "x" << c.box.height()
            << " in " << t.left << "," << t.top << " " << t.width << "x" << t.height;
        const double text = c.box.width() - 4;  // the box pads the text by 2 pixels each side
        EXPECT_GE(c.ink.width(), 0.7 * text) << "text pixels " << c.ink.left() << ".." << c.ink.right();
        EXPECT_GE(c.ink.height(), 0.4 * (c.box.height() - 4));
    }
}

}  // namespace trackgeometry
