// Room for captions that keep clear of what a graph shows: which pixels of the plot area hold a marker
// (a fixed-size mark, a plotted point, a polygon) and which hold the rest of the plots (traces, lines,
// dots, boxes), and where around their points such captions best go together.
#pragma once

#include <QPointF>
#include <QRectF>
#include <vector>

#include "platform/graph_model.h"

namespace platform::detail {

constexpr int kPointSize = 5;  // side of a plotted point, pixels

// The box moved inside `area` as far as the area is large enough (its top left kept inside first).
QRectF pushedInside(QRectF box, const QRectF& area);

class CaptionRoom {
  public:
    // Reads the plots as they are painted over `t`. Framed ovals are left out: the one a map shows is the
    // disk under its cursor, which moves with the user's hand, and captions should not jump with it.
    void build(const GraphModel& model, const Transform& t);
    bool builtFor(const Transform& t) const { return built_ && t == transform_; }
    void clear() { built_ = false; }

    // A caption that keeps clear, placed together with the others of its graph that keep clear.
    struct Caption {
        QPointF anchor;               // the point it names
        QRectF preferred;             // the box its offsets give
        std::vector<QRectF> clearOf;  // boxes of other captions, which stay where they are, that it keeps off
        QRectF box;                   // where it goes
        QPointF leaderEnd;            // where the line from its box towards its anchor ends
    };
    // Places the captions, weighing in this order what matters where not all can be had: each box whole
    // inside the plot area; over no marker, no point that another caption names and no other caption; its
    // line to its anchor through no other caption, across no other line and over no marker that would take it
    // for its own, and no other line through its box; its centre nearer its own anchor than any other's, so
    // that it is read as naming that point; then covering none of a stretch kept clear (a marked sector, its
    // own included), or the least share of them; then covering the least of the plots, with a line that
    // crosses the least of them, nearest its preferred place. The captions are placed together: whenever
    // their places allow all of them the first four, they get such places; where a crowd does not, the places
    // that break the fewest of them, the first ones weighing most. A caption never covers another caption, a
    // marker or the point another names: one that cannot help it gets a null box and is left out. Then each
    // moves where the others leave it a better place. The work on a map crowded beyond help is bounded.
    // Called again with the same captions over the same room, it gives the same places without working them
    // out again. Over a room built again for the same transform (a plot changed, such as a lap's dots), a
    // caption given again that was shown stays shown where it was unless a marker now lies under its box, or
    // on its line where none was before (a dot that moved a pixel or so where the line met it, or that only
    // comes near, moves nothing); only those that lost their places are placed again, round the ones that
    // stay. One left out stays out unless a place of its own has come free, and then comes in only to a place
    // that meets no caption shown.
    void place(std::vector<Caption>& captions) const;

    // The places each caption may take, as `place` weighs them: for checking its choice against another
    // search over the same places.
    struct Candidate {
        QRectF box;
        QPointF leaderEnd;
    };
    std::vector<std::vector<Candidate>> candidates(const std::vector<Caption>& captions) const;

    // How many pixels of markers (event dots, start and split marks) the box covers, the box clipped to the
    // plot area; for captions placed after the group that must keep off the marks too.
    int markerPixels(const QRectF& box) const { return hard(box); }

  private:
    // Pixels of markers (hard) and of other plots (soft) in the box, the box clipped to the area.
    int hard(const QRectF& box) const { return count(hardSum_, box); }
    int soft(const QRectF& box) const { return count(softSum_, box); }
    // How much of the stretches kept clear (setPlotKeptClear) the box covers: each pixel its share of its
    // stretch, a whole stretch about a thousand.
    int stretched(const QRectF& box) const { return stretchSum_.empty() ? 0 : count(stretchSum_, box); }
    int count(const std::vector<int>& sum, const QRectF& box) const;
    int at(QPointF pixel) const;  // what the pixel holds: nothing, a plot or a marker
    struct Score;
    struct Spot;
    struct Search;
    // The places around an anchor that a caption may take, each with what it covers and crosses.
    std::vector<Spot> spots(const Caption& caption, const std::vector<Caption>& all) const;
    static int anchorsAsNear(QPointF centre, QPointF anchor, const std::vector<Caption>& all);
    // How many points that other captions name the box covers, with the room kept about a marker.
    static int othersNamed(const QRectF& box, QPointF anchor, const std::vector<Caption>& all);
    // A place weighed for all but whether it lies inside and the markers it covers.
    void weigh(Spot& s, const Caption& caption, const std::vector<Caption>& all) const;
    // The places, best by themselves first.
    std::vector<Spot> sortedSpots(const Caption& caption, const std::vector<Caption>& all) const;

    bool built_ = false;
    Transform transform_;
    int width_ = 0, height_ = 0;          // the plot area's
    std::vector<int> hardSum_, softSum_;  // summed-area tables, (width + 1) x (height + 1)
    std::vector<int> stretchSum_;         // the stretches' shares alike, where one is kept clear; or empty
    std::vector<unsigned char> pixels_;   // width x height
    // Captions placed, and of one left out, the places it was weighed at; of the arrangement kept from the
    // room before, also what each pixel of that room held.
    struct Arrangement {
        std::vector<Caption> captions;
        std::vector<std::vector<QRectF>> outPlaces;
        std::vector<unsigned char> pixels;
    };
    // What stays of the arrangement before, for each caption: whether it stays where it stood (`stays`, its
    // place as its only one), stays out (`out`) or, left out before, has places come free that it may come
    // in to (`comes`, those places); of one left out before, the places it was weighed at.
    struct Kept {
        explicit Kept(std::size_t n);
        std::vector<std::vector<Spot>> places;
        std::vector<bool> stays, out, comes;
        std::vector<std::vector<QRectF>> outPlaces;
    };
    Kept kept(const std::vector<Caption>& captions) const;
    // A marker on the line from `start` to the box that the room before did not hold there.
    bool newMarkOnLine(QPointF start, const QRectF& box) const;
    mutable Arrangement placed_;  // the captions last placed in this room, and where
    Arrangement previous_;        // those last placed in the room before, over the same transform
};

}  // namespace platform::detail
