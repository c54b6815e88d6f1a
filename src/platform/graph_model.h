// What a graph holds, free of any toolkit: plots by handle in painting order, three axes, cursors and
// annotations, plus the geometry that maps data to pixels and the per-column reduction of long traces.
#pragma once

#include <algorithm>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graph.h"
#include "platform/ui.h"

namespace platform::detail {

constexpr int kMaxGraphCursors = 17;
constexpr int kMaxAxisDivisions = 100;
constexpr int kAxisCount = 3;
constexpr int kMaxCaptionFontSize = 200;  // points

struct Bounds {
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    bool empty = true;
    void add(double x, double y);
    void add(const Bounds& other);
    // A box whose corners are finite and ordered (xmin <= xmax, ymin <= ymax).
    void addBox(double x0, double y0, double x1, double y1) {
        if (empty) {
            *this = {x0, x1, y0, y1, false};
            return;
        }
        xmin = x0 < xmin ? x0 : xmin;
        xmax = x1 > xmax ? x1 : xmax;
        ymin = y0 < ymin ? y0 : ymin;
        ymax = y1 > ymax ? y1 : ymax;
    }
};

struct PixelPoint {
    double x = 0.0;
    double y = 0.0;
};

// Data to pixels over a plot area; Y grows downwards in pixels. The extreme values of a range land on
// the first and last pixel of the area.
struct Transform {
    double xmin = 0.0, xmax = 1.0, ymin = 0.0, ymax = 1.0;
    int left = 0, top = 0, width = 1, height = 1;

    // Pixels far off the area are pulled in so that a painter never sees huge numbers; the drawn part
    // of a line keeps its place, only its slope beyond this distance changes. A position with no pixel
    // at all (a range too wide or too narrow for its scale to hold) goes off the area, above and left.
    static constexpr double kPixelLimit = 1.0e6;
    static double pixel(double v) {
        return v > -kPixelLimit ? (v < kPixelLimit ? v : kPixelLimit) : -kPixelLimit;
    }
    double px(double x) const { return pixel(left + (x - xmin) * xScale()); }
    double py(double y) const { return pixel(top + (ymax - y) * yScale()); }
    double dataX(double px) const { return xmin + (px - left) / xScale(); }
    double dataY(double py) const { return ymax - (py - top) / yScale(); }
    double xScale() const { return (width > 1 ? width - 1 : 1) / (xmax - xmin); }
    double yScale() const { return (height > 1 ? height - 1 : 1) / (ymax - ymin); }
    bool operator==(const Transform&) const = default;
};

enum class PlotKind { XY, Line, Polygon, Rectangle, Oval, Point, Text, Dots, Marker };

// A solid oval (one colour for frame and fill) kept as a compact record: circuit maps draw them by the
// hundred thousand. Consecutive ones share one Dots plot, which paints them in one pass.
struct Dot {
    double cx = 0.0, cy = 0.0;  // centre
    float rx = 0.0f, ry = 0.0f;  // half width and half height (never negative)
    int handle = 0;
    int colour = 0;  // kGoneDot once deleted
};
constexpr int kGoneDot = -2;

// The dots of one batch in blocks of a fixed size: a growing batch never moves or copies its dots nor
// holds more than one part-filled block, and the blocks of a deleted batch serve the next one without
// fresh pages.
class DotList {
  public:
    static constexpr std::size_t kBlockDots = 2048;  // 64 KiB, below the size the allocator maps apart
    using Block = std::vector<Dot>;

    std::size_t size() const { return size_; }
    Dot& operator[](std::size_t i) { return blocks_[i / kBlockDots][i % kBlockDots]; }
    const Dot& operator[](std::size_t i) const { return blocks_[i / kBlockDots][i % kBlockDots]; }
    // Appends a dot, taking a new block from `spare` when there is one.
    void push_back(const Dot& d, std::vector<Block>& spare) {
        if (size_ == blocks_.size() * kBlockDots) addBlock(spare);
        blocks_.back().push_back(d);
        ++size_;
    }
    // Empties the list; its blocks go to `spare` while it holds fewer than `keep`.
    void release(std::vector<Block>& spare, std::size_t keep);
    // The position of the first dot whose handle is greater than `handle` (handles grow along the list).
    std::size_t upperBound(int handle) const;
    // Calls f for each dot from position `from` on, in order.
    template <class F>
    void forEachFrom(std::size_t from, F f) const {
        for (std::size_t b = from / kBlockDots; b < blocks_.size(); ++b) {
            const Dot* d = blocks_[b].data();
            for (std::size_t i = b == from / kBlockDots ? from % kBlockDots : 0, n = blocks_[b].size(); i < n; ++i)
                f(d[i]);
        }
    }

  private:
    void addBlock(std::vector<Block>& spare);
    std::vector<Block> blocks_;
    std::size_t size_ = 0;
};

struct Plot {
    int handle = 0;
    PlotKind kind = PlotKind::XY;
    PlotStyle plotStyle = PlotStyle::ThinLine;
    LineStyle lineStyle = LineStyle::Solid;
    int colour = 0;      // line, frame or text colour
    int fillColour = 0;  // polygon, rectangle, oval fill; text background
    int pixels = 0;      // a marker's size on the screen
    std::string text;
    Bounds bounds;
    bool orderedX = false;  // an XY plot whose X never decreases and whose values are all finite
    // A stretch the graph is there to show, such as a marked sector of a map: captions that keep clear
    // keep off it before the rest of the plots (see setPlotKeptClear).
    bool keptClear = false;
    // A text shown only where it lies whole inside this box and the plot area, in its own font (see
    // setTextPlotRoom).
    bool roomSet = false;
    double roomX1 = 0.0, roomY1 = 0.0, roomX2 = 0.0, roomY2 = 0.0;  // the lower corner, then the upper

    // A Dots plot: its dots in handle order (deleted ones stay as gaps until the batch empties); its
    // handle is its newest dot's.
    DotList dots;
    int liveDots = 0;
    bool dotBoundsStale = false;

    // Reduced pixel polyline of an XY line plot, valid while `reducedFor` is the current transform.
    mutable std::vector<PixelPoint> reduced;
    mutable Transform reducedFor;
    mutable bool reducedValid = false;

    // The points: XY and polygon vertices; the two ends or corners of a line, rectangle or oval; the
    // anchor of a point or text. One block holds the X values then the Y values, so that a plot of
    // a few points costs one allocation (maps draw them by the hundred thousand).
    void setPoints(const double* x, const double* y, std::size_t n);
    // The same for a long trace whose X values may be shared with other traces (see
    // GraphModel::setTracePoints); the block then holds the Y values only.
    void setPoints(std::shared_ptr<const std::vector<double>> x, const double* y,
                   std::vector<double> storage = {});
    // Gives up the point block (for reuse by a later trace); the plot is left without points.
    std::vector<double> releasePoints();
    const double* xs() const { return sharedX_ ? sharedX_->data() : points_.data(); }
    const double* ys() const { return sharedX_ ? points_.data() : points_.data() + count_; }
    int count() const { return static_cast<int>(count_); }
    bool isTrace() const { return kind == PlotKind::XY && count() > 1; }

  private:
    std::vector<double> points_;
    std::shared_ptr<const std::vector<double>> sharedX_;
    std::size_t count_ = 0;
};

struct AxisState {
    ScaleMode mode = ScaleMode::Auto;
    double min = 0.0;  // the manual range, kept exactly as set
    double max = 10.0;
    std::string name;
    int divisions = 10;
    double gain = 1.0;
    double offset = 0.0;
    bool visible = true;
};

struct Cursor {
    double x = 0.0;
    double y = 0.0;
    int colour = 0xFFFF00;
    int enabled = 1;  // 0 or 1
    int snap = 0;     // 0 or 1
    int plot = 0;     // the plot and point the cursor was put on, 0 and -1 when placed freely
    int index = -1;
};

struct Annotation {
    double x = 0.0;
    double y = 0.0;
    std::string caption;
    int xOffset = 0;
    int yOffset = 0;
    int captionColour = 0xFFFFFF;
    int captionBgColour = TRANSPARENT;
    int fontSize = 10;
    int leaderColour = 0xFFFFFF;
    int glyphStyle = 0;
    int glyphColour = 0xFFFFFF;
    bool visible = true;
    bool keepClear = false;
    bool keepInside = false;
    bool keepWhole = false;
};

bool isValidColour(int colour);

// Appends the pixel polyline of the points, keeping for every run of consecutive points that fall in
// one pixel column its first, lowest, highest and last point, in their order. Spikes survive at every
// zoom, and a polyline of any length shrinks to at most four points per column it crosses. Points
// beyond either end of the X range collapse into the column just outside the area. `ordered` says that
// X never decreases and every value is finite (as in a trace over time or distance): the reduction then
// skips what lies off the area and finds the extremes faster.
void reducePolyline(const double* xs, const double* ys, std::size_t n, const Transform& t,
                    std::vector<PixelPoint>& out, bool ordered = false);
bool orderedAndFinite(const double* xs, const double* ys, std::size_t n);

class GraphModel {
  public:
    explicit GraphModel(int cursorCount = 0, bool snapCursors = false);

    // Plots. Handles come from one counter shared by every graph of the process.
    int addPlot(Plot plot);  // the plot's points must be set; returns the new handle
    // Sets an XY plot's points. The traces of a lap all run over the same X values, so a long X array
    // equal to the previous trace's is shared instead of copied again.
    void setTracePoints(Plot& plot, const double* x, const double* y, std::size_t n);
    bool deletePlot(int handle);  // -1: all; false when nothing was removed
    // A solid oval in the box of the two corners: appended to the newest plot when that is a batch of
    // dots, else the start of a new batch. Returns its handle.
    int addDot(double x1, double y1, double x2, double y2, int colour);
    Dot* findDot(int handle);
    // The live dots of every batch, in plot order.
    int dotCount() const;
    template <class F>
    void forEachDot(F f) const {
        for (const Plot& p : plots_)
            if (p.kind == PlotKind::Dots)
                p.dots.forEachFrom(0, [&](const Dot& d) {
                    if (d.colour != kGoneDot) f(d);
                });
    }
    // Storage for a trace's reduced polyline, taken over from a deleted trace when there is one.
    std::vector<PixelPoint> takeReducedStorage();
    Plot* findPlot(int handle);
    const std::list<Plot>& plots() const { return plots_; }
    // The most recently added XY plot of several points still on the graph, nullptr when none.
    const Plot* snapPlot();

    AxisState& axis(Axis a) { return axes_[static_cast<int>(a)]; }
    const AxisState& axis(Axis a) const { return axes_[static_cast<int>(a)]; }
    // The range in force: the manual one, or in Auto the extent of the data of every plot (the stored
    // range while no plot has data).
    void effectiveRange(Axis a, double& min, double& max) const;
    // The range used to draw: the effective one, widened when it has no extent.
    void drawRange(Axis a, double& min, double& max) const;
    const Bounds& dataBounds() const;

    int cursorCount() const { return static_cast<int>(cursors_.size()); }
    Cursor* cursor(int number);  // 1-based; nullptr when out of range
    // Puts a cursor at (x, y): exactly there when free; on the nearest point of the snap plot (measured
    // in pixels of `t`) when it snaps and there is one.
    void placeCursor(Cursor& c, double x, double y, const Transform& t);
    bool placeCursorOnPoint(Cursor& c, int plot, int index);

    std::vector<Annotation>& annotations() { return annotations_; }
    const std::vector<Annotation>& annotations() const { return annotations_; }
    Annotation* annotation(int id);  // 1-based

  private:
    std::list<Plot> plots_;
    std::unordered_map<int, std::list<Plot>::iterator> byHandle_;
    std::map<int, std::list<Plot>::iterator> batches_;  // batches of dots by their first dot's handle
    void keepBlock(Plot& plot);

    std::shared_ptr<const std::vector<double>> lastTraceX_;
    std::vector<std::vector<double>> spareBlocks_;       // point blocks of deleted traces, for the next ones
    std::vector<std::vector<PixelPoint>> spareReduced_;  // their reduced polylines' storage
    std::vector<DotList::Block> spareDots_;              // blocks of deleted dots, for the next ones
    void releaseDots(Plot& batch);
    std::vector<int> traceHandles_;  // multi-point XY plots in creation order; stale ones pruned lazily
    mutable Bounds bounds_;
    mutable bool boundsValid_ = true;
    AxisState axes_[kAxisCount];
    std::vector<Cursor> cursors_;
    std::vector<Annotation> annotations_;
};

}  // namespace platform::detail
