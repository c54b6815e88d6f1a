/*
 * Keeps the graph's data model: plots under handles shared by every graph, solid ovals held as
 * dots in blocked batches, axes, cursors and annotations, along with the pixel reduction of traces
 * for painting. addPlot scans each plot's points once for their extent, for NaN and for X order.
 * dataBounds caches the union of the plots' extents; a deletion marks that cache stale, and it is
 * rebuilt on the next read. Deleting plots hands their point buffers, reduced buffers and dot
 * blocks to spare pools under a byte budget. setTracePoints, takeReducedStorage and addDot take
 * from those pools on the next replot, and long traces with identical X share one vector. Cursors
 * snap to the latest trace still live.
 */
#include "platform/graph_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ui.h"

namespace platform::detail {

namespace {

// Traces at least this long may share their X values with the previous trace.
constexpr std::size_t kSharedTracePoints = 64;
// 16 MiB in total. keepBlock uses it to cap the bytes held in spare point blocks, and releaseDots
// derives from it the number of spare dot blocks.
constexpr std::size_t kSpareBytes = 16u << 20;  // a few laps of traces

// Handles are shared by every graph so that a handle kept from one graph can never hit another's plot.
int nextPlotHandle = 1;

// NaN fails both comparisons, so this also rejects it.
bool finitePoint(double x, double y) {
    // fabs of ±infinity exceeds the largest double, and any comparison with NaN is false, so both
    // kinds of point are rejected.
    return std::fabs(x) <= std::numeric_limits<double>::max() &&
           std::fabs(y) <= std::numeric_limits<double>::max();
}

// One pass over the points: the extent of each coordinate (a NaN drops out of it), whether any value
// is NaN and whether X ever decreases. Two points at a time where the processor allows it, since a
// full replot scans every point of every trace.
struct PointScan {
    // scanPoints starts the extents at +inf and -inf. finite() is therefore false when a
    // coordinate held an infinity, and also when there were no points at all.
    double xmin, xmax, ymin, ymax;
    bool nan = false;
    bool decreasing = false;
    bool finite() const {
        const double big = std::numeric_limits<double>::max();
        return xmin >= -big && xmax <= big && ymin >= -big && ymax <= big;
    }
};

// The SSE2 loop starts at index 1 so that each pair can also load its previous X: pair (i, i+1)
// compares xs[i] with xs[i-1] and xs[i+1] with xs[i]. Point 0 and any odd leftover go through
// `take`. For n = 6, the vectors cover 1..4, then take(0) and take(5) finish.
PointScan scanPoints(const double* xs, const double* ys, std::size_t n) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    PointScan s{inf, -inf, inf, -inf};
    auto take = [&](std::size_t k) {
        const double x = xs[k], y = ys[k];
        s.xmin = x < s.xmin ? x : s.xmin;
        s.xmax = x > s.xmax ? x : s.xmax;
        s.ymin = y < s.ymin ? y : s.ymin;
        s.ymax = y > s.ymax ? y : s.ymax;
        // x != x is true only for NaN. A NaN also never replaces an extent, because both
        // comparisons above are false for it.
        s.nan = s.nan || x != x || y != y;
        s.decreasing = s.decreasing || (k > 0 && x < xs[k - 1]);
    };
    std::size_t next = 0;
#if defined(__SSE2__)
    if (n >= 3) {
        __m128d xmin = _mm_set1_pd(inf), xmax = _mm_set1_pd(-inf), ymin = xmin, ymax = xmax;
        __m128d nan = _mm_setzero_pd(), down = _mm_setzero_pd();
        std::size_t i = 1;
        for (; i + 1 < n; i += 2) {
            const __m128d x = _mm_loadu_pd(xs + i), y = _mm_loadu_pd(ys + i),
                          before = _mm_loadu_pd(xs + i - 1);
            xmin = _mm_min_pd(x, xmin);  // a NaN x leaves the second operand
            xmax = _mm_max_pd(x, xmax);
            ymin = _mm_min_pd(y, ymin);
            ymax = _mm_max_pd(y, ymax);
            // cmpunord sets a lane wherever the value is NaN, so the OR marks any NaN seen in
            // either coordinate.
            nan = _mm_or_pd(nan, _mm_or_pd(_mm_cmpunord_pd(x, x), _mm_cmpunord_pd(y, y)));
            down = _mm_or_pd(down, _mm_cmplt_pd(x, before));
        }
        double lanes[8];
        _mm_storeu_pd(lanes, xmin);
        _mm_storeu_pd(lanes + 2, xmax);
        _mm_storeu_pd(lanes + 4, ymin);
        _mm_storeu_pd(lanes + 6, ymax);
        // Each extent is the min or max of its two lanes. The NaN and decrease flags are set when
        // either lane's mask bit is set.
        s = {std::min(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]), std::min(lanes[4], lanes[5]),
             std::max(lanes[6], lanes[7]), _mm_movemask_pd(nan) != 0,    _mm_movemask_pd(down) != 0};
        take(0);
        next = i;
    }
#endif
    for (; next < n; ++next) take(next);
    return s;
}

// The extent of each coordinate's finite values; only data holding an infinity takes a second pass.
Bounds boundsOf(const PointScan& scan, const double* xs, const double* ys, std::size_t n) {
    // When the scan was finite, its extents already leave NaN out. Only an infinity forces this
    // filtered second pass.
    double xmin = scan.xmin, xmax = scan.xmax, ymin = scan.ymin, ymax = scan.ymax;
    if (!scan.finite()) {
        const double big = std::numeric_limits<double>::max();
        xmin = ymin = std::numeric_limits<double>::infinity();
        xmax = ymax = -xmin;
        for (std::size_t i = 0; i < n; ++i) {
            if (std::fabs(xs[i]) <= big) xmin = std::min(xmin, xs[i]), xmax = std::max(xmax, xs[i]);
            if (std::fabs(ys[i]) <= big) ymin = std::min(ymin, ys[i]), ymax = std::max(ymax, ys[i]);
        }
    }
    Bounds bounds;
    // Bounds stay empty unless both coordinates have at least one finite value. That happens, for
    // example, with no points or with all X values NaN.
    if (xmin <= xmax && ymin <= ymax) bounds = {xmin, xmax, ymin, ymax, false};
    return bounds;
}

}  // namespace

// Accepts a 24-bit RGB value, 0..0xFFFFFF, or TRANSPARENT; every other value is refused.
bool isValidColour(int colour) { return (colour >= 0 && colour <= 0xFFFFFF) || colour == TRANSPARENT; }

// A point with either coordinate not finite is ignored. The first point that is kept seeds all
// four extents.
void Bounds::add(double x, double y) {
    if (!finitePoint(x, y)) return;
    if (empty) {
        xmin = xmax = x;
        ymin = ymax = y;
        empty = false;
        return;
    }
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
}

// Adding the two corners of the other box covers it whole.
void Bounds::add(const Bounds& other) {
    if (other.empty) return;
    add(other.xmin, other.ymin);
    add(other.xmax, other.ymax);
}

namespace {

// The points of one run, in their order, as pixels.
void flushRun(const double* xs, const double* ys, const Transform& t, double sx, double sy, std::size_t first,
              std::size_t low, std::size_t high, std::size_t last, std::vector<PixelPoint>& out) {
    // first <= low, high <= last, so after the min/max swap the four indices are in trace order
    // and any duplicates sit next to each other. For first = low = 3, high = 5 and last = 7, the
    // output is 3, 5, 7. The Y axis is flipped here, because pixel rows grow downwards.
    std::size_t order[4] = {first, std::min(low, high), std::max(low, high), last};
    std::size_t count = 1;
    for (int k = 1; k < 4; ++k)
        if (order[k] != order[count - 1]) order[count++] = order[k];
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = order[k];
        out.push_back({Transform::pixel(t.left + (xs[i] - t.xmin) * sx),
                       Transform::pixel(t.top + (t.ymax - ys[i]) * sy)});
    }
}

// The first lowest and the first highest point of a run, with four chains of comparisons in flight
// instead of one and no branch that depends on the values.
void extremes(const double* ys, std::size_t from, std::size_t end, std::size_t& low, std::size_t& high) {
    // Lane j takes points k+j in steps of 4; the tail goes to lane 0. Strict comparisons keep the
    // first index within a lane, and the merge below prefers the lower index on ties, so the
    // result equals that of a plain single scan.
    double lowValue[4], highValue[4];
    std::size_t lowIndex[4], highIndex[4];
    for (int j = 0; j < 4; ++j) {
        lowValue[j] = highValue[j] = ys[from];
        lowIndex[j] = highIndex[j] = from;
    }
    auto take = [&](int j, std::size_t k) {
        const double y = ys[k];
        const bool lower = y<lowValue[j], higher = y> highValue[j];
        lowValue[j] = lower ? y : lowValue[j];
        lowIndex[j] = lower ? k : lowIndex[j];
        highValue[j] = higher ? y : highValue[j];
        highIndex[j] = higher ? k : highIndex[j];
    };
    std::size_t k = from + 1;
    for (; k + 4 <= end; k += 4)
        for (int j = 0; j < 4; ++j) take(j, k + static_cast<std::size_t>(j));
    for (; k < end; ++k) take(0, k);
    low = lowIndex[0];
    high = highIndex[0];
    double lowest = lowValue[0], highest = highValue[0];
    for (int j = 1; j < 4; ++j) {  // equal values: the earlier point wins
        if (lowValue[j] < lowest || (lowValue[j] == lowest && lowIndex[j] < low)) {
            lowest = lowValue[j];
            low = lowIndex[j];
        }
        if (highValue[j] > highest || (highValue[j] == highest && highIndex[j] < high)) {
            highest = highValue[j];
            high = highIndex[j];
        }
    }
}

// Needs finite, non-decreasing X (see orderedAndFinite), because lower_bound and the column walk
// rely on it. leftEdge is the X where column 0 begins, since c = (x - xmin) * sx + 0.5 is 0 there.
// The last point before it is emitted alone, so the line enters from the left.
void reduceOrdered(const double* xs, const double* ys, std::size_t n, const Transform& t,
                   std::vector<PixelPoint>& out) {
    const double sx = t.xScale(), sy = t.yScale();
    const long width = t.width;
    // Everything left of the area becomes its last point, everything right of it its first: the line
    // runs straight off the area and never comes back.
    const double invSx = 1.0 / sx;
    const double leftEdge = t.xmin - 0.5 * invSx;
    std::size_t stride = 1;
    std::size_t i = static_cast<std::size_t>(std::lower_bound(xs, xs + n, leftEdge) - xs);
    if (i > 0) flushRun(xs, ys, t, sx, sy, i - 1, i - 1, i - 1, i - 1, out);
    while (i < n) {
        const double c = (xs[i] - t.xmin) * sx + 0.5;
        // The first point past the last column is emitted and the walk stops; points beyond it
        // would all map outside the area.
        if (!(c < static_cast<double>(width))) {  // right of the area, however far (no column to hold it)
            flushRun(xs, ys, t, sx, sy, i, i, i, i, out);
            return;
        }
        const long column = static_cast<long>(c);
        // `edge` is the X where column + 1 begins, so the run for this column is every point with
        // X below it.
        const double edge = t.xmin + (static_cast<double>(column) + 0.5) * invSx;
        // Start from the previous column's length: evenly sampled traces then need a step or none.
        std::size_t end = std::min(n, i + std::max<std::size_t>(1, stride));
        while (end > i + 1 && !(xs[end - 1] < edge)) --end;
        while (end < n && xs[end] < edge) ++end;
        // With 1000 evenly spaced points over 100 columns, each stride is 10, and the two
        // adjusting loops each check a single point per column.
        stride = end - i;
        std::size_t low = i, high = i;
        extremes(ys, i, end, low, high);
        flushRun(xs, ys, t, sx, sy, i, low, high, end - 1, out);
        i = end;
    }
}

}  // namespace

// True only when there is no NaN, X never decreases and all values are finite. With no points it
// is false, because the extents stay infinite.
bool orderedAndFinite(const double* xs, const double* ys, std::size_t n) {
    const PointScan s = scanPoints(xs, ys, n);
    return !s.nan && !s.decreasing && s.finite();
}

// The reserve allows four points for each column, plus the runs at either edge. The unordered path
// skips non-finite points and clamps every column into -1..width, so everything left of the area
// is one column and everything right of it another. A new run starts at each change of column,
// even when the trace returns to a column it has already visited.
void reducePolyline(const double* xs, const double* ys, std::size_t n, const Transform& t,
                    std::vector<PixelPoint>& out, bool ordered) {
    out.reserve(out.size() + 4 * (static_cast<std::size_t>(t.width) + 2));
    if (ordered) return reduceOrdered(xs, ys, n, t, out);
    const double sx = t.xScale(), sy = t.yScale();
    const double width = t.width;
    std::size_t i = 0;
    while (i < n && !finitePoint(xs[i], ys[i])) ++i;
    if (i == n) return;
    auto columnOf = [&](double x) {
        const double c = (x - t.xmin) * sx + 0.5;
        return !(c >= 0.0) ? -1L : (c >= width ? static_cast<long>(width) : static_cast<long>(c));
    };
    long column = columnOf(xs[i]);
    std::size_t first = i, low = i, high = i, last = i;
    double lowY = ys[i], highY = ys[i];
    for (++i; i < n; ++i) {
        const double x = xs[i], y = ys[i];
        if (!finitePoint(x, y)) continue;
        const long col = columnOf(x);
        if (col != column) {
            flushRun(xs, ys, t, sx, sy, first, low, high, last, out);
            column = col;
            first = low = high = i;
            lowY = highY = y;
        }
        // Arithmetic rather than branches: on noisy data a branch here mispredicts half the time.
        const std::size_t lower = y < lowY;
        const std::size_t higher = y > highY;
        low += (i - low) * lower;
        high += (i - high) * higher;
        lowY = std::min(y, lowY);
        highY = std::max(y, highY);
        last = i;
    }
    flushRun(xs, ys, t, sx, sy, first, low, high, last, out);
}

// X and Y are stored back to back in one buffer of 2n doubles, and any shared X vector is dropped.
void Plot::setPoints(const double* x, const double* y, std::size_t n) {
    points_.clear();
    points_.reserve(2 * n);
    points_.insert(points_.end(), x, x + n);
    points_.insert(points_.end(), y, y + n);
    count_ = n;
    sharedX_.reset();
}

// Only Y is stored, in the reused `storage`, and the count comes from the shared X vector, so `y`
// must hold that many values.
void Plot::setPoints(std::shared_ptr<const std::vector<double>> x, const double* y,
                     std::vector<double> storage) {
    count_ = x->size();
    points_ = std::move(storage);
    points_.assign(y, y + count_);
    sharedX_ = std::move(x);
}

// Hands the buffer over for reuse and leaves the plot with no points.
std::vector<double> Plot::releasePoints() {
    count_ = 0;
    sharedX_.reset();
    return std::move(points_);
}

// Traces shorter than 64 points are always copied. Longer ones reuse the previous X vector when
// its length matches and its bytes match exactly, so 0.0 and -0.0 count as different. Spare blocks
// are searched newest first, and the first one with enough capacity is taken.
void GraphModel::setTracePoints(Plot& plot, const double* x, const double* y, std::size_t n) {
    if (n < kSharedTracePoints) return plot.setPoints(x, y, n);
    if (!lastTraceX_ || lastTraceX_->size() != n ||
        std::memcmp(lastTraceX_->data(), x, n * sizeof(double)) != 0)
        lastTraceX_ = std::make_shared<const std::vector<double>>(x, x + n);
    // A replot deletes a lap's traces and plots the next lap's: their blocks are taken over, which
    // spares the allocator and the fresh pages a new block costs.
    std::vector<double> storage;
    for (auto it = spareBlocks_.rbegin(); it != spareBlocks_.rend(); ++it)
        if (it->capacity() >= n) {
            storage = std::move(*it);
            spareBlocks_.erase(std::next(it).base());
            break;
        }
    plot.setPoints(lastTraceX_, y, std::move(storage));
}

// A block taken from the spares is cleared but keeps its capacity. With no spares, a new block is
// reserved at kBlockDots.
void DotList::addBlock(std::vector<Block>& spare) {
    if (spare.empty()) {
        blocks_.emplace_back().reserve(kBlockDots);
        return;
    }
    blocks_.push_back(std::move(spare.back()));
    spare.pop_back();
    blocks_.back().clear();
}

// Blocks move to `spare` until it holds `keep` of them; the rest are freed when blocks_ is
// cleared.
void DotList::release(std::vector<Block>& spare, std::size_t keep) {
    for (Block& b : blocks_)
        if (spare.size() < keep) spare.push_back(std::move(b));
    blocks_.clear();
    size_ = 0;
}

// Binary search that relies on dots being stored in increasing handle order, which holds because
// handles only grow. It returns the number of dots whose handle is <= `handle`.
std::size_t DotList::upperBound(int handle) const {
    std::size_t lo = 0, hi = size_;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if ((*this)[mid].handle <= handle)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void GraphModel::releaseDots(Plot& batch) {
    constexpr std::size_t kSpareDotBlocks = kSpareBytes / (DotList::kBlockDots * sizeof(Dot));
    batch.dots.release(spareDots_, kSpareDotBlocks);
}

// The reduced buffer is kept while fewer than 64 are spare. The point buffer is kept only for
// plots of 64 points or more, and only while the spare capacity, summed here on every call, stays
// within 16 MiB.
void GraphModel::keepBlock(Plot& plot) {
    constexpr std::size_t kSpareReduced = 64;
    if (plot.reduced.capacity() > 0 && spareReduced_.size() < kSpareReduced) {
        spareReduced_.push_back(std::move(plot.reduced));
        plot.reducedValid = false;
    }
    if (plot.count() < static_cast<int>(kSharedTracePoints)) return;
    std::size_t bytes = 0;
    for (const auto& block : spareBlocks_) bytes += block.capacity() * sizeof(double);
    if (bytes + static_cast<std::size_t>(plot.count()) * sizeof(double) <= kSpareBytes)
        spareBlocks_.push_back(plot.releasePoints());
}

// The cursor count is clamped into 0..kMaxGraphCursors, and every cursor starts with the graph's
// snap setting.
GraphModel::GraphModel(int cursorCount, bool snapCursors) {
    cursors_.resize(static_cast<std::size_t>(std::clamp(cursorCount, 0, kMaxGraphCursors)));
    for (Cursor& c : cursors_) c.snap = snapCursors ? 1 : 0;
    axis(Axis::RightY).visible = false;  // shown by the graphs that use it
}

// Bounds, NaN and X order come from one scan. orderedX lets reducePolyline use the column walk.
// Horizontal bars widen the X extent to 0, so X values from 5 to 9 give bounds 0..9.
int GraphModel::addPlot(Plot plot) {
    plot.handle = nextPlotHandle++;
    plot.bounds = {};
    const auto n = static_cast<std::size_t>(plot.count());
    const PointScan scan = scanPoints(plot.xs(), plot.ys(), n);
    plot.bounds = boundsOf(scan, plot.xs(), plot.ys(), n);
    plot.orderedX = plot.kind == PlotKind::XY && !scan.nan && !scan.decreasing && scan.finite();
    if (plot.kind == PlotKind::XY && plot.plotStyle == PlotStyle::HorizontalBars && !plot.bounds.empty)
        plot.bounds.add(0.0, plot.bounds.ymin);  // bars grow from x = 0
    // The cached union is extended only while it is valid. A stale cache is rebuilt in full by
    // dataBounds.
    if (boundsValid_) bounds_.add(plot.bounds);
    // traceHandles_ records traces in the order they were added, for snapPlot; deleted handles are
    // removed later, when snapPlot looks for a live trace.
    if (plot.isTrace()) traceHandles_.push_back(plot.handle);
    const int handle = plot.handle;
    plots_.push_back(std::move(plot));
    byHandle_.emplace(handle, std::prev(plots_.end()));
    return handle;
}

// The spare pools are emptied first, so only this replot's buffers refill them. Deleting
// everything leaves cursors, annotations and lastTraceX_ alone. It returns false when there was
// nothing to delete, and the bounds become valid and empty.
bool GraphModel::deletePlot(int handle) {
    if (handle == -1) {
        const bool any = !plots_.empty();
        spareBlocks_.clear();  // only the blocks of the latest replot are worth keeping
        spareReduced_.clear();
        for (Plot& p : plots_) {
            keepBlock(p);
            releaseDots(p);
        }
        plots_.clear();
        byHandle_.clear();
        batches_.clear();
        traceHandles_.clear();
        // The X values of the last trace are kept: a redraw over the same ones (a map's track, a lap
        // plotted again) shares them instead of copying them into fresh pages.
        bounds_ = {};
        boundsValid_ = true;
        return any;
    }
    auto it = byHandle_.find(handle);
    if (it == byHandle_.end()) {
        // A dot is marked kGoneDot rather than erased, so the dot list stays sorted for the binary
        // search. batches_ is keyed by each batch's first dot handle, so the last key <= handle
        // names its batch. The batch is dropped once its last live dot goes.
        Dot* d = findDot(handle);
        if (d == nullptr) return false;
        d->colour = kGoneDot;
        auto batch = std::prev(batches_.upper_bound(handle));
        Plot& p = *batch->second;
        p.dotBoundsStale = true;
        boundsValid_ = false;
        if (--p.liveDots == 0) {
            releaseDots(p);
            plots_.erase(batch->second);
            batches_.erase(batch);
        }
        return true;
    }
    // traceHandles_ still holds the handle; snapPlot skips it later.
    keepBlock(*it->second);
    plots_.erase(it->second);
    byHandle_.erase(it);
    boundsValid_ = false;
    return true;
}

// The centre is halved before adding, so two corners near the largest double do not sum to
// infinity. A new batch starts only when the last plot is not a dot batch, so a plot added between
// dots splits them into two batches. Corners that are not finite add nothing to the bounds.
int GraphModel::addDot(double x1, double y1, double x2, double y2, int colour) {
    Dot d;
    d.handle = nextPlotHandle++;
    d.colour = colour;
    d.cx = x1 / 2 + x2 / 2;
    d.cy = y1 / 2 + y2 / 2;
    d.rx = static_cast<float>(std::fabs(x2 - x1) / 2);
    d.ry = static_cast<float>(std::fabs(y2 - y1) / 2);
    if (plots_.empty() || plots_.back().kind != PlotKind::Dots) {
        Plot batch;
        batch.kind = PlotKind::Dots;
        plots_.push_back(std::move(batch));
        batches_.emplace(d.handle, std::prev(plots_.end()));
    }
    Plot& batch = plots_.back();
    batch.handle = d.handle;
    batch.dots.push_back(d, spareDots_);
    ++batch.liveDots;
    if (std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) && std::isfinite(y2)) {
        const double x0 = std::min(x1, x2), xe = std::max(x1, x2), y0 = std::min(y1, y2), ye = std::max(y1, y2);
        batch.bounds.addBox(x0, y0, xe, ye);
        if (boundsValid_) bounds_.addBox(x0, y0, xe, ye);
    }
    return d.handle;
}

// upper_bound followed by prev finds the batch whose first handle is <= `handle`. Before the first
// batch, or for a deleted dot, the result is null.
Dot* GraphModel::findDot(int handle) {
    auto batch = batches_.upper_bound(handle);
    if (batch == batches_.begin()) return nullptr;
    DotList& dots = std::prev(batch)->second->dots;
    const std::size_t i = dots.upperBound(handle);
    if (i == 0 || dots[i - 1].handle != handle || dots[i - 1].colour == kGoneDot) return nullptr;
    return &dots[i - 1];
}

int GraphModel::dotCount() const {
    int n = 0;
    for (const Plot& p : plots_) n += p.kind == PlotKind::Dots ? p.liveDots : 0;
    return n;
}

// Returns an empty buffer that keeps its capacity from a previous paint, or a fresh vector when
// there are no spares.
std::vector<PixelPoint> GraphModel::takeReducedStorage() {
    if (spareReduced_.empty()) return {};
    std::vector<PixelPoint> storage = std::move(spareReduced_.back());
    spareReduced_.pop_back();
    storage.clear();
    return storage;
}

Plot* GraphModel::findPlot(int handle) {
    auto it = byHandle_.find(handle);
    return it == byHandle_.end() ? nullptr : &*it->second;
}

// Stale handles are popped off the back, so later calls do not look them up again. The result is
// the most recently added trace still live, or null.
const Plot* GraphModel::snapPlot() {
    while (!traceHandles_.empty()) {
        if (const Plot* p = findPlot(traceHandles_.back())) return p;
        traceHandles_.pop_back();
    }
    return nullptr;
}

// A const method that refreshes caches. A dot batch marked stale has its extent rebuilt from its
// live dots with finite centres, and only then is it merged into the union.
const Bounds& GraphModel::dataBounds() const {
    if (!boundsValid_) {
        bounds_ = {};
        for (const Plot& kept : plots_) {
            Plot& p = const_cast<Plot&>(kept);  // a cache, like bounds_ itself
            if (p.dotBoundsStale) {  // a dot was deleted: the batch's extent is taken again
                p.bounds = {};
                p.dots.forEachFrom(0, [&p](const Dot& d) {
                    if (d.colour != kGoneDot && std::isfinite(d.cx) && std::isfinite(d.cy)) {
                        p.bounds.add(d.cx - d.rx, d.cy - d.ry);
                        p.bounds.add(d.cx + d.rx, d.cy + d.ry);
                    }
                });
                p.dotBoundsStale = false;
            }
            bounds_.add(p.bounds);
        }
        boundsValid_ = true;
    }
    return bounds_;
}

// Manual mode, and Auto with no finite data, both give the stored range. Both Y axes take the Y
// extent of every plot.
void GraphModel::effectiveRange(Axis a, double& min, double& max) const {
    const AxisState& s = axis(a);
    min = s.min;
    max = s.max;
    if (s.mode == ScaleMode::Manual) return;
    const Bounds& b = dataBounds();
    if (b.empty) return;
    min = a == Axis::X ? b.xmin : b.ymin;
    max = a == Axis::X ? b.xmax : b.ymax;
}

// A range with no width, or one whose width overflows, is widened by 5% of |min| on each side, or
// by 0.5 when min is 0: 20..20 becomes 19..21, and 0..0 becomes -0.5..0.5.
void GraphModel::drawRange(Axis a, double& min, double& max) const {
    effectiveRange(a, min, max);
    if (max > min && std::isfinite(max - min)) return;
    const double half = min != 0.0 ? std::fabs(min) * 0.05 : 0.5;
    min -= half;
    max += half;
}

// Cursors are numbered from 1; any number outside 1..count gives null.
Cursor* GraphModel::cursor(int number) {
    if (number < 1 || number > cursorCount()) return nullptr;
    return &cursors_[static_cast<std::size_t>(number - 1)];
}

// The distance is measured in pixels, so the axes' units do not skew which point is nearest. NaN
// distances never win. When no point qualifies, the cursor stays where it was.
void GraphModel::placeCursor(Cursor& c, double x, double y, const Transform& t) {
    const Plot* p = c.snap ? snapPlot() : nullptr;
    if (p == nullptr) {
        c.x = x;
        c.y = y;
        c.plot = 0;
        c.index = -1;
        return;
    }
    const double sx = t.xScale(), sy = t.yScale();
    double best = std::numeric_limits<double>::infinity();
    int bestIndex = -1;
    for (int i = 0; i < p->count(); ++i) {
        const double dx = (p->xs()[i] - x) * sx;
        const double dy = (p->ys()[i] - y) * sy;
        const double d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    if (bestIndex >= 0) placeCursorOnPoint(c, p->handle, bestIndex);
}

// Only plots found by findPlot qualify, not dots, and the index must lie in 0..count-1; on failure
// the cursor is unchanged.
bool GraphModel::placeCursorOnPoint(Cursor& c, int plot, int index) {
    const Plot* p = findPlot(plot);
    if (p == nullptr || index < 0 || index >= p->count()) return false;
    c.x = p->xs()[index];
    c.y = p->ys()[index];
    c.plot = plot;
    c.index = index;
    return true;
}

// Ids are positions, 1..size, in the current list.
Annotation* GraphModel::annotation(int id) {
    if (id < 1 || id > static_cast<int>(annotations_.size())) return nullptr;
    return &annotations_[static_cast<std::size_t>(id - 1)];
}

}  // namespace platform::detail
