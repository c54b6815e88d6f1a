// Room for captions that keep clear of what a graph shows: which pixels of the plot area hold a marker
// (a fixed-size mark, a plotted point, a polygon) and which hold the rest of the plots (traces, lines,
// dots, boxes), and where around its point a caption best goes.
#pragma once

#include <QPointF>
#include <QRectF>
#include <vector>

#include "platform/graph_model.h"

namespace platform::detail {

constexpr int kPointSize = 5;  // side of a plotted point, pixels

class CaptionRoom {
  public:
    // Reads the plots as they are painted over `t`. Framed ovals are left out: the one a map shows is the
    // disk under its cursor, which moves with the user's hand, and captions should not jump with it.
    void build(const GraphModel& model, const Transform& t);
    bool builtFor(const Transform& t) const { return built_ && t == transform_; }
    void clear() { built_ = false; }

    // The place of a caption box of the preferred place `preferred`, tied to `anchor`: the preferred place
    // itself when it lies inside the plot area and covers no marker, no caption of `placed` and no plot;
    // else, of the places around the anchor, the one inside the area that covers no marker and no placed
    // caption, and the least of the plots, whose line to the anchor crosses the least of them, nearest the
    // preferred place. When no place is free of markers or captions, the one that covers the fewest.
    QRectF place(QPointF anchor, const QRectF& preferred, const std::vector<QRectF>& placed) const;
    // Where the line from a caption's box to its anchor ends: at the anchor, or short of the marker that
    // lies on it, so that the line crosses no marker.
    QPointF leaderEnd(QPointF from, QPointF anchor) const;

  private:
    // Pixels of markers (hard) and of other plots (soft) in the box, the box clipped to the area.
    int hard(const QRectF& box) const { return count(hardSum_, box); }
    int soft(const QRectF& box) const { return count(softSum_, box); }
    int count(const std::vector<int>& sum, const QRectF& box) const;
    // Pixels of plots that the line from the anchor to the box meets once it has left those at the anchor.
    int crossings(QPointF anchor, const QRectF& box) const;

    bool built_ = false;
    Transform transform_;
    int width_ = 0, height_ = 0;          // the plot area's
    std::vector<int> hardSum_, softSum_;  // summed-area tables, (width + 1) x (height + 1)
};

}  // namespace platform::detail
