#include "platform/graph_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui.h"

namespace platform::detail {

namespace {

// Handles are shared by every graph so that a handle kept from one graph can never hit another's plot.
int nextPlotHandle = 1;

// Pixel coordinates far off the area are pulled in so that the painter never sees huge numbers; the
// drawn part of a line keeps its place, only its slope beyond this distance changes.
constexpr double kPixelLimit = 1.0e6;

double clampPixel(double v) { return std::clamp(v, -kPixelLimit, kPixelLimit); }

bool finitePoint(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

}  // namespace

bool isValidColour(int colour) { return (colour >= 0 && colour <= 0xFFFFFF) || colour == TRANSPARENT; }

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

void Bounds::add(const Bounds& other) {
    if (other.empty) return;
    add(other.xmin, other.ymin);
    add(other.xmax, other.ymax);
}

void reducePolyline(const double* xs, const double* ys, std::size_t n, const Transform& t,
                    std::vector<PixelPoint>& out) {
    const double sx = t.xScale();
    const double width = t.width;
    auto put = [&](std::size_t i) { out.push_back({clampPixel(t.px(xs[i])), clampPixel(t.py(ys[i]))}); };

    bool open = false;
    long column = 0;
    std::size_t first = 0, low = 0, high = 0, last = 0;
    auto flush = [&] {
        put(first);
        const std::size_t a = std::min(low, high), b = std::max(low, high);
        if (a != first) put(a);
        if (b != a && b != first) put(b);
        if (last != b && last != first) put(last);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const double x = xs[i], y = ys[i];
        if (!finitePoint(x, y)) continue;
        const double c = (x - t.xmin) * sx + 0.5;
        const long col = c < 0.0 ? -1 : (c >= width ? static_cast<long>(width) : static_cast<long>(c));
        if (open && col == column) {
            if (y < ys[low]) low = i;
            if (y > ys[high]) high = i;
            last = i;
            continue;
        }
        if (open) flush();
        open = true;
        column = col;
        first = low = high = last = i;
    }
    if (open) flush();
}

GraphModel::GraphModel(int cursorCount, bool snapCursors) {
    cursors_.resize(static_cast<std::size_t>(std::clamp(cursorCount, 0, kMaxGraphCursors)));
    for (Cursor& c : cursors_) c.snap = snapCursors ? 1 : 0;
}

int GraphModel::addPlot(Plot plot) {
    plot.handle = nextPlotHandle++;
    plot.bounds = {};
    for (std::size_t i = 0; i < plot.xs.size(); ++i) plot.bounds.add(plot.xs[i], plot.ys[i]);
    if (plot.kind == PlotKind::XY && plot.plotStyle == PlotStyle::HorizontalBars && !plot.bounds.empty)
        plot.bounds.add(0.0, plot.bounds.ymin);  // bars grow from x = 0
    if (boundsValid_) bounds_.add(plot.bounds);
    if (plot.isTrace()) traceHandles_.push_back(plot.handle);
    const int handle = plot.handle;
    plots_.push_back(std::move(plot));
    byHandle_.emplace(handle, std::prev(plots_.end()));
    return handle;
}

bool GraphModel::deletePlot(int handle) {
    if (handle == -1) {
        const bool any = !plots_.empty();
        plots_.clear();
        byHandle_.clear();
        traceHandles_.clear();
        bounds_ = {};
        boundsValid_ = true;
        return any;
    }
    auto it = byHandle_.find(handle);
    if (it == byHandle_.end()) return false;
    plots_.erase(it->second);
    byHandle_.erase(it);
    boundsValid_ = false;
    return true;
}

Plot* GraphModel::findPlot(int handle) {
    auto it = byHandle_.find(handle);
    return it == byHandle_.end() ? nullptr : &*it->second;
}

const Plot* GraphModel::snapPlot() {
    while (!traceHandles_.empty()) {
        if (const Plot* p = findPlot(traceHandles_.back())) return p;
        traceHandles_.pop_back();
    }
    return nullptr;
}

const Bounds& GraphModel::dataBounds() const {
    if (!boundsValid_) {
        bounds_ = {};
        for (const Plot& p : plots_) bounds_.add(p.bounds);
        boundsValid_ = true;
    }
    return bounds_;
}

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

void GraphModel::drawRange(Axis a, double& min, double& max) const {
    effectiveRange(a, min, max);
    if (max > min && std::isfinite(max - min)) return;
    const double half = min != 0.0 ? std::fabs(min) * 0.05 : 0.5;
    min -= half;
    max += half;
}

Cursor* GraphModel::cursor(int number) {
    if (number < 1 || number > cursorCount()) return nullptr;
    return &cursors_[static_cast<std::size_t>(number - 1)];
}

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
        const double dx = (p->xs[static_cast<std::size_t>(i)] - x) * sx;
        const double dy = (p->ys[static_cast<std::size_t>(i)] - y) * sy;
        const double d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    if (bestIndex >= 0) placeCursorOnPoint(c, p->handle, bestIndex);
}

bool GraphModel::placeCursorOnPoint(Cursor& c, int plot, int index) {
    const Plot* p = findPlot(plot);
    if (p == nullptr || index < 0 || index >= p->count()) return false;
    c.x = p->xs[static_cast<std::size_t>(index)];
    c.y = p->ys[static_cast<std::size_t>(index)];
    c.plot = plot;
    c.index = index;
    return true;
}

Annotation* GraphModel::annotation(int id) {
    if (id < 1 || id > static_cast<int>(annotations_.size())) return nullptr;
    return &annotations_[static_cast<std::size_t>(id - 1)];
}

}  // namespace platform::detail
