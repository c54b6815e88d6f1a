// The places of a circuit map's track where its captions stand: what a caption may hide; the captions as
// the screen shows them; and points where marks make captions crowd.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRectF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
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

// The leftmost, rightmost, lowest and highest of the n points (x, y).
inline std::array<int, 4> outermostPoints(const double* x, const double* y, int n) {
    std::array<int, 4> out = {};
    for (int i = 1; i < n; ++i) {
        if (x[i] < x[out[0]]) out[0] = i;
        if (x[i] > x[out[1]]) out[1] = i;
        if (y[i] < y[out[2]]) out[2] = i;
        if (y[i] > y[out[3]]) out[3] = i;
    }
    return out;
}

// Eight points of a closed map of n points (x, y) where a user marks sectors whose captions crowd: its four
// outermost points (leftmost, rightmost, lowest, highest), its sharpest corner away from them (of the
// points `corner` allows), and three points within a seventh of the map's width of each other (some 20
// pixels on the Split Lap panel's small map) half way along the longest run of track between the others.
// In order along the track; empty when the outermost points or the corner lie near each other or near
// the start.
inline std::vector<int> crowdedMarks(
    const double* x, const double* y, int n,
    const std::function<bool(int)>& corner = [](int) { return true; }) {
    const int gap = std::max(n / 40, 3);
    const std::array<int, 4> outermost = outermostPoints(x, y, n);
    std::vector<int> marks(outermost.begin(), outermost.end());
    const int reach = std::max(n / 300, 2);
    auto turn = [&](int p) {
        const double a = std::atan2(y[p] - y[p - reach], x[p] - x[p - reach]);
        const double b = std::atan2(y[p + reach] - y[p], x[p + reach] - x[p]);
        return std::fabs(std::remainder(b - a, 2 * M_PI));
    };
    int sharpest = -1;
    for (int j = gap; j < n - gap; ++j) {
        bool apart = corner(j);
        for (int e : marks) apart = apart && std::abs(j - e) > gap;
        if (apart && (sharpest < 0 || turn(j) > turn(sharpest))) sharpest = j;
    }
    if (sharpest < 0) return {};
    marks.push_back(sharpest);
    std::sort(marks.begin(), marks.end());
    if (marks.front() <= gap || marks.back() >= n - 1 - gap) return {};
    for (std::size_t k = 1; k < marks.size(); ++k)
        if (marks[k] - marks[k - 1] <= 2 * gap) return {};
    std::size_t longest = 1;
    for (std::size_t k = 2; k < marks.size(); ++k)
        if (marks[k] - marks[k - 1] > marks[longest] - marks[longest - 1]) longest = k;
    const int middle = (marks[longest] + marks[longest - 1]) / 2;
    const double width = std::max(*std::max_element(x, x + n) - *std::min_element(x, x + n),
                                  *std::max_element(y, y + n) - *std::min_element(y, y + n));
    int step = 1;
    while (step < gap &&
           std::hypot(x[middle + step] - x[middle - step], y[middle + step] - y[middle - step]) < width / 7)
        ++step;
    for (int m : {middle - step, middle, middle + step}) marks.push_back(m);
    std::sort(marks.begin(), marks.end());
    return marks;
}

}  // namespace trackgeometry
