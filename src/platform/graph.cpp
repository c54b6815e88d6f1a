// The graph calls: find the live graph widget of (panel, control), check the arguments, change the model.
#include "platform/graph.h"

#include <algorithm>
#include <cmath>

#include "platform/detail/host.h"
#include "platform/detail/runtime_state.h"
#include "platform/graph_widget.h"
#include "platform/ui.h"

namespace platform {

namespace {

using detail::Annotation;
using detail::GraphWidget;
using detail::Plot;
using detail::PlotKind;

// The longest point list one plot takes: far beyond any trace or track of the program.
constexpr int kMaxPlotPoints = 1 << 24;
// Caption offsets are clamped into ±10000 pixels, both in addGraphAnnotation and in
// setAnnotationAttr, so an offset outside that range is cut back rather than refused.
constexpr int kMaxCaptionOffset = 10000;

// Runs `f` on the graph of (panel, control); the status of a stale or wrong control otherwise.
template <class F>
int withGraph(int panel, int control, F f) {
    // A control that no longer resolves to a widget gives ERR_INVALID_HANDLE. A live control that
    // is not a graph gives ERR_WRONG_KIND. Otherwise whatever `f` returns is passed back
    // unchanged.
    QWidget* w = detail::controlWidget(panel, control);
    if (w == nullptr) return ERR_INVALID_HANDLE;
    auto* graph = qobject_cast<GraphWidget*>(w);
    if (graph == nullptr) return ERR_WRONG_KIND;
    return f(*graph);
}

// Adds a plot and returns its handle, or 0 (never a negative value, which would read as "all plots").
int addPlot(int panel, int control, Plot plot) {
    // The lambda's result is either a handle or an error status from withGraph. Any value that is
    // not positive becomes 0, so a plot call never hands back -1, which deleteGraphPlot would take
    // as every plot.
    const int status = withGraph(panel, control, [&](GraphWidget& g) { return g.addPlot(std::move(plot)); });
    return status > 0 ? status : 0;
}

// Both lists are copied pairwise, and the count is taken from `xs` alone, so callers pass lists of
// equal length. The two-point calls use them for a line's ends or a box's corners.
Plot makePlot(PlotKind kind, int colour, int fill, std::initializer_list<double> xs,
              std::initializer_list<double> ys) {
    Plot p;
    p.kind = kind;
    p.colour = colour;
    p.fillColour = fill;
    p.setPoints(xs.begin(), ys.begin(), xs.size());
    return p;
}

// `least` is 1 for plotXY and 3 for plotPolygon. The upper bound is kMaxPlotPoints, 16,777,216
// points per plot.
bool validPoints(const double* x, const double* y, int n, int least) {
    return x != nullptr && y != nullptr && n >= least && n <= kMaxPlotPoints;
}

// The default `b` of 0 is a valid colour, since 0 lies in 0..0xFFFFFF. A call with one argument
// therefore checks only `a`.
bool validColours(int a, int b = 0) { return detail::isValidColour(a) && detail::isValidColour(b); }

// The model returns null for a cursor number outside 1..count, and that becomes ERR_OUT_OF_RANGE.
// `f` gets both the widget and the cursor so it can read the transform or request a repaint.
int withCursor(int panel, int graph, int cursor, auto f) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        detail::Cursor* c = g.model().cursor(cursor);
        return c == nullptr ? ERR_OUT_OF_RANGE : f(g, *c);
    });
}

// Returns a reference into the cursor, so that setCursorAttr and getCursorAttr share one mapping.
// A value outside the enum falls through to the colour slot.
int& cursorSlot(detail::Cursor& c, CursorAttr attr) {
    switch (attr) {
        case CursorAttr::Colour:
            return c.colour;
        case CursorAttr::Enabled:
            return c.enabled;
        case CursorAttr::SnapMode:
            return c.snap;
    }
    return c.colour;
}

// The overlay is repainted only when `f` succeeds (status >= 0), so a refused attribute changes
// nothing on screen.
int withAnnotation(int panel, int graph, int id, auto f) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        Annotation* a = g.model().annotation(id);
        if (a == nullptr) return ERR_OUT_OF_RANGE;
        const int status = f(*a);
        if (status >= 0) g.overlayChanged();
        return status;
    });
}

}  // namespace

// Null arrays, n < 1, more than kMaxPlotPoints points or an invalid colour give 0 before the
// control is looked up. setTracePoints may let a long trace share its X values with the previous
// trace instead of copying them.
int plotXY(int panel, int graph, const double* x, const double* y, int n, PlotStyle plotStyle,
           LineStyle lineStyle, int colour) {
    if (!validPoints(x, y, n, 1) || !validColours(colour)) return 0;
    const int handle = withGraph(panel, graph, [&](GraphWidget& g) {
        Plot p;
        p.kind = PlotKind::XY;
        p.plotStyle = plotStyle;
        p.lineStyle = lineStyle;
        p.colour = colour;
        g.model().setTracePoints(p, x, y, static_cast<std::size_t>(n));
        return g.addPlot(std::move(p));
    });
    return handle > 0 ? handle : 0;
}

// A line is a plot of kind Line with two points: (x1, y1) and (x2, y2).
int plotLine(int panel, int graph, double x1, double y1, double x2, double y2, int colour) {
    if (!validColours(colour)) return 0;
    return addPlot(panel, graph, makePlot(PlotKind::Line, colour, 0, {x1, x2}, {y1, y2}));
}

// A polygon needs at least 3 points. It is built with empty lists, and then the caller's n points
// are copied into it.
int plotPolygon(int panel, int graph, const double* x, const double* y, int n, int frameColour,
                int fillColour) {
    if (!validPoints(x, y, n, 3) || !validColours(frameColour, fillColour)) return 0;
    Plot p = makePlot(PlotKind::Polygon, frameColour, fillColour, {}, {});
    p.setPoints(x, y, static_cast<std::size_t>(n));
    return addPlot(panel, graph, std::move(p));
}

// The two corners are stored as given; this call does not put them in order.
int plotRectangle(int panel, int graph, double x1, double y1, double x2, double y2, int frameColour,
                  int fillColour) {
    if (!validColours(frameColour, fillColour)) return 0;
    return addPlot(panel, graph, makePlot(PlotKind::Rectangle, frameColour, fillColour, {x1, x2}, {y1, y2}));
}

// When the frame and fill colours are equal, the oval goes through the graph's addDot instead of
// becoming an Oval plot. Its handle comes from the same counter, and setPlotColour and
// getPlotColour find it through findDot.
int plotOval(int panel, int graph, double x1, double y1, double x2, double y2, int frameColour,
             int fillColour) {
    if (!validColours(frameColour, fillColour)) return 0;
    if (frameColour == fillColour) {
        const int handle =
            withGraph(panel, graph, [&](GraphWidget& g) { return g.addDot(x1, y1, x2, y2, fillColour); });
        return handle > 0 ? handle : 0;
    }
    return addPlot(panel, graph, makePlot(PlotKind::Oval, frameColour, fillColour, {x1, x2}, {y1, y2}));
}

// A null array or n <= 0 returns 0 without looking up the control.
int plotSolidOvals(int panel, int graph, const SolidOval* ovals, int n) {
    if (ovals == nullptr || n <= 0) return 0;
    const int handle = withGraph(panel, graph, [&](GraphWidget& g) { return g.addDots(ovals, n); });
    return handle > 0 ? handle : 0;
}

int plotPoint(int panel, int graph, double x, double y, int colour) {
    if (!validColours(colour)) return 0;
    return addPlot(panel, graph, makePlot(PlotKind::Point, colour, 0, {x}, {y}));
}

// Marker sizes outside 1..1000 pixels give 0, as an invalid colour does.
int plotMarker(int panel, int graph, double x, double y, int pixels, int frameColour, int fillColour) {
    constexpr int kMaxMarkerPixels = 1000;
    if (!validColours(frameColour, fillColour) || pixels < 1 || pixels > kMaxMarkerPixels) return 0;
    Plot p = makePlot(PlotKind::Marker, frameColour, fillColour, {x}, {y});
    p.pixels = pixels;
    return addPlot(panel, graph, std::move(p));
}

int plotText(int panel, int graph, double x, double y, std::string_view text, int textColour, int bgColour) {
    if (!validColours(textColour, bgColour)) return 0;
    Plot p = makePlot(PlotKind::Text, textColour, bgColour, {x}, {y});
    p.text = std::string(text);
    return addPlot(panel, graph, std::move(p));
}

// Non-finite corners are refused before the graph is looked up. The corners are put in order, so
// (5, 0)-(1, 2) stores x 1..5 and y 0..2. A dot handle is not a plot, so it gives
// ERR_INVALID_HANDLE here.
int setTextPlotRoom(int panel, int graph, int plot, double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2)) return ERR_OUT_OF_RANGE;
    return withGraph(panel, graph, [&](GraphWidget& g) {
        Plot* p = g.model().findPlot(plot);
        if (p == nullptr) return ERR_INVALID_HANDLE;
        if (p->kind != PlotKind::Text) return ERR_WRONG_KIND;
        p->roomSet = true;
        p->roomX1 = std::min(x1, x2);
        p->roomX2 = std::max(x1, x2);
        p->roomY1 = std::min(y1, y2);
        p->roomY2 = std::max(y1, y2);
        g.plotChanged(plot);
        return STATUS_OK;
    });
}

// Any nonzero `on` counts as 1. The whole graph is redrawn, because caption placement weighs every
// kept-clear plot.
int setPlotKeptClear(int panel, int graph, int plot, int on) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        Plot* p = g.model().findPlot(plot);
        if (p == nullptr) return ERR_INVALID_HANDLE;
        p->keptClear = on != 0;
        g.plotsChanged();
        return STATUS_OK;
    });
}

// -1 always succeeds: deletePlot(-1) returns false on a graph with no plots, and the `plot == -1`
// test turns that into STATUS_OK. Other unknown handles give ERR_INVALID_HANDLE.
int deleteGraphPlot(int panel, int graph, int plot) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        return g.deletePlot(plot) || plot == -1 ? STATUS_OK : ERR_INVALID_HANDLE;
    });
}

// The colour is checked before the lookup, so an invalid colour gives ERR_OUT_OF_RANGE even for a
// stale handle. A handle names either a plot or a dot; the dot list is searched only when no plot
// matches.
int setPlotColour(int panel, int graph, int plot, int colour) {
    if (!validColours(colour)) return ERR_OUT_OF_RANGE;
    return withGraph(panel, graph, [&](GraphWidget& g) {
        Plot* p = g.model().findPlot(plot);
        detail::Dot* dot = p == nullptr ? g.model().findDot(plot) : nullptr;
        if (p == nullptr && dot == nullptr) return ERR_INVALID_HANDLE;
        if (dot != nullptr) dot->colour = colour;
        else p->colour = colour;
        g.plotsChanged();
        return STATUS_OK;
    });
}

// `colour` is left untouched when the handle is unknown.
int getPlotColour(int panel, int graph, int plot, int& colour) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        const Plot* p = g.model().findPlot(plot);
        const detail::Dot* dot = p == nullptr ? g.model().findDot(plot) : nullptr;
        if (p == nullptr && dot == nullptr) return ERR_INVALID_HANDLE;
        colour = dot != nullptr ? dot->colour : p->colour;
        return STATUS_OK;
    });
}

// The widget refuses a value by returning false, which is reported as ERR_OUT_OF_RANGE.
int setGraphAttr(int panel, int graph, GraphAttr attr, int value) {
    return withGraph(panel, graph,
                     [&](GraphWidget& g) { return g.setAttr(attr, value) ? STATUS_OK : ERR_OUT_OF_RANGE; });
}

int getGraphAttr(int panel, int graph, GraphAttr attr, int& value) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        value = g.attr(attr);
        return STATUS_OK;
    });
}

// The transform is in pixels, and dividing by the panel scale converts it to panel units. Left and
// top are floored and the far edges ceiled, so the area never shrinks. With scale 1.5, t.left 10
// and t.width 100: left = floor(6.67) = 6, the right edge = ceil(73.33) = 74, so width = 68.
int getGraphPlotArea(int panel, int graph, int& left, int& top, int& width, int& height) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        // In the panel's units, as the controls are placed: the edges rounded outwards.
        const detail::Transform t = g.transform();
        const double scale = detail::panelScaleOf(&g);
        left = int(std::floor(t.left / scale));
        top = int(std::floor(t.top / scale));
        width = int(std::ceil((t.left + t.width) / scale)) - left;
        height = int(std::ceil((t.top + t.height) / scale)) - top;
        return STATUS_OK;
    });
}

// A manual range must be finite with min < max, so min 5 and max 5 is refused. In Auto, `min` and
// `max` are ignored and the stored manual range is kept for a later switch back.
int setAxisScalingMode(int panel, int graph, Axis axis, ScaleMode mode, double min, double max) {
    if (mode == ScaleMode::Manual && !(std::isfinite(min) && std::isfinite(max) && min < max))
        return ERR_OUT_OF_RANGE;
    return withGraph(panel, graph, [&](GraphWidget& g) {
        detail::AxisState& a = g.model().axis(axis);
        a.mode = mode;
        if (mode == ScaleMode::Manual) {
            a.min = min;
            a.max = max;
        }
        g.plotsChanged();
        return STATUS_OK;
    });
}

// Reads back the stored range in Manual mode. In Auto it reads the extent of the data, or the
// stored range when there is no finite data.
int getAxisScalingMode(int panel, int graph, Axis axis, ScaleMode& mode, double& min, double& max) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        mode = g.model().axis(axis).mode;
        g.model().effectiveRange(axis, min, max);
        return STATUS_OK;
    });
}

int setAxisName(int panel, int graph, Axis axis, std::string_view name) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        g.model().axis(axis).name = std::string(name);
        g.plotsChanged();
        return STATUS_OK;
    });
}

int getAxisName(int panel, int graph, Axis axis, std::string& name) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        name = g.model().axis(axis).name;
        return STATUS_OK;
    });
}

int setAxisAttr(int panel, int graph, Axis axis, AxisAttr attr, double value) {
    if (!std::isfinite(value)) return ERR_OUT_OF_RANGE;
    if (attr == AxisAttr::Divisions && !(value >= 1 && value <= detail::kMaxAxisDivisions))
        return ERR_OUT_OF_RANGE;
    return withGraph(panel, graph, [&](GraphWidget& g) {
        detail::AxisState& a = g.model().axis(axis);
        switch (attr) {
            case AxisAttr::Divisions:
                a.divisions = static_cast<int>(value);
                break;
            case AxisAttr::Gain:
                a.gain = value;
                break;
            case AxisAttr::Offset:
                a.offset = value;
                break;
            case AxisAttr::Visible:
                a.visible = value != 0;
                break;
        }
        g.plotsChanged();
        return STATUS_OK;
    });
}

// With snapping on and a live trace, placeCursor moves the cursor to the nearest point of the
// latest trace. A later getGraphCursor may then read back that point rather than (x, y).
int setGraphCursor(int panel, int graph, int cursor, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return ERR_OUT_OF_RANGE;
    return withCursor(panel, graph, cursor, [&](GraphWidget& g, detail::Cursor& c) {
        g.model().placeCursor(c, x, y, g.transform());
        g.overlayChanged();
        return STATUS_OK;
    });
}

int getGraphCursor(int panel, int graph, int cursor, double& x, double& y) {
    return withCursor(panel, graph, cursor, [&](GraphWidget&, detail::Cursor& c) {
        x = c.x;
        y = c.y;
        return STATUS_OK;
    });
}

// On failure the cursor keeps its place, and the status tells the two cases apart: a live plot
// means the index was out of range, and anything else means the handle was not a plot. Dot handles
// count as not a plot.
int setGraphCursorIndex(int panel, int graph, int cursor, int plot, int index) {
    return withCursor(panel, graph, cursor, [&](GraphWidget& g, detail::Cursor& c) {
        if (!g.model().placeCursorOnPoint(c, plot, index))
            return g.model().findPlot(plot) ? ERR_OUT_OF_RANGE : ERR_INVALID_HANDLE;
        g.overlayChanged();
        return STATUS_OK;
    });
}

// A cursor placed freely reads back plot 0 and index -1.
int getGraphCursorIndex(int panel, int graph, int cursor, int& plot, int& index) {
    return withCursor(panel, graph, cursor, [&](GraphWidget&, detail::Cursor& c) {
        plot = c.plot;
        index = c.index;
        return STATUS_OK;
    });
}

// Enabled and SnapMode are stored as 0 or 1, so a value of 5 reads back as 1. Colour is stored as
// given once it has been validated.
int setCursorAttr(int panel, int graph, int cursor, CursorAttr attr, int value) {
    if (attr == CursorAttr::Colour && !validColours(value)) return ERR_OUT_OF_RANGE;
    if (attr != CursorAttr::Colour) value = value != 0 ? 1 : 0;
    return withCursor(panel, graph, cursor, [&](GraphWidget& g, detail::Cursor& c) {
        cursorSlot(c, attr) = value;
        g.overlayChanged();
        return STATUS_OK;
    });
}

int getCursorAttr(int panel, int graph, int cursor, CursorAttr attr, int& value) {
    return withCursor(panel, graph, cursor, [&](GraphWidget&, detail::Cursor& c) {
        value = cursorSlot(c, attr);
        return STATUS_OK;
    });
}

// The position is not checked. The new id is the list's size after the push, so with 3 annotations
// the new one is id 4.
int addGraphAnnotation(int panel, int graph, double x, double y, std::string_view caption, int xOffset,
                       int yOffset) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        Annotation a;
        a.x = x;
        a.y = y;
        a.caption = std::string(caption);
        a.xOffset = std::clamp(xOffset, -kMaxCaptionOffset, kMaxCaptionOffset);
        a.yOffset = std::clamp(yOffset, -kMaxCaptionOffset, kMaxCaptionOffset);
        auto& list = g.model().annotations();
        list.push_back(std::move(a));
        g.overlayChanged();
        return static_cast<int>(list.size());
    });
}

// Ids are positions. Erasing id 2 of 4 moves the old ids 3 and 4 down to 2 and 3. An unknown id
// returns before any repaint.
int deleteGraphAnnotation(int panel, int graph, int id) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        auto& list = g.model().annotations();
        if (id == -1) {
            list.clear();
        } else {
            if (g.model().annotation(id) == nullptr) return ERR_OUT_OF_RANGE;
            list.erase(list.begin() + (id - 1));
        }
        g.overlayChanged();
        return STATUS_OK;
    });
}

// The point is stored without any check; a point outside the shown ranges hides the annotation
// when the graph is drawn.
int setAnnotationPosition(int panel, int graph, int id, double x, double y) {
    return withAnnotation(panel, graph, id, [&](Annotation& a) {
        a.x = x;
        a.y = y;
        return STATUS_OK;
    });
}

int setAnnotationCaption(int panel, int graph, int id, std::string_view caption) {
    return withAnnotation(panel, graph, id, [&](Annotation& a) {
        a.caption = std::string(caption);
        return STATUS_OK;
    });
}

// Colour attributes only choose the field inside the switch and then break out, so they are
// validated once after it. The other attributes validate and store within their own cases. A value
// outside the enum leaves `colour` null and gives ERR_OUT_OF_RANGE.
int setAnnotationAttr(int panel, int graph, int id, AnnotationAttr attr, int value) {
    int* colour = nullptr;
    return withAnnotation(panel, graph, id, [&](Annotation& a) {
        switch (attr) {
            case AnnotationAttr::CaptionColour:
                colour = &a.captionColour;
                break;
            case AnnotationAttr::CaptionBgColour:
                colour = &a.captionBgColour;
                break;
            case AnnotationAttr::LeaderColour:
                colour = &a.leaderColour;
                break;
            case AnnotationAttr::GlyphColour:
                colour = &a.glyphColour;
                break;
            case AnnotationAttr::CaptionFontSize:
                if (value < 1 || value > detail::kMaxCaptionFontSize) return ERR_OUT_OF_RANGE;
                a.fontSize = value;
                return STATUS_OK;
            case AnnotationAttr::GlyphStyle:
                if (value != 0 && value != 1) return ERR_OUT_OF_RANGE;
                a.glyphStyle = value;
                return STATUS_OK;
            case AnnotationAttr::Visible:
                a.visible = value != 0;
                return STATUS_OK;
            case AnnotationAttr::XOffset:
                a.xOffset = std::clamp(value, -kMaxCaptionOffset, kMaxCaptionOffset);
                return STATUS_OK;
            case AnnotationAttr::YOffset:
                a.yOffset = std::clamp(value, -kMaxCaptionOffset, kMaxCaptionOffset);
                return STATUS_OK;
            case AnnotationAttr::KeepClear:
                a.keepClear = value != 0;
                return STATUS_OK;
            case AnnotationAttr::KeepInside:
                a.keepInside = value != 0;
                return STATUS_OK;
            case AnnotationAttr::KeepWhole:
                a.keepWhole = value != 0;
                return STATUS_OK;
        }
        if (colour == nullptr || !validColours(value)) return ERR_OUT_OF_RANGE;
        *colour = value;
        return STATUS_OK;
    });
}

// Counts every annotation, including those made invisible; the valid ids are 1..count.
int getAnnotationCount(int panel, int graph, int& count) {
    return withGraph(panel, graph, [&](GraphWidget& g) {
        count = static_cast<int>(g.model().annotations().size());
        return STATUS_OK;
    });
}

namespace detail {

// The number of cursors and the snap setting are fixed when the widget is built. The event sink
// captures (panel, control) by value, so each event from the widget is dispatched under this
// control's handles.
QWidget* createGraphWidget(QWidget* parent, const CtrlDef& def, int panel, int control) {
    auto* graph = new GraphWidget(parent, def.cursors, def.snapCursors);
    graph->setEqualAspect(def.equalAspect);
    graph->setEventSink([panel, control](int event, int data1, int data2) {
        dispatchCtrlEvent(panel, control, event, data1, data2);
    });
    return graph;
}

}  // namespace detail

}  // namespace platform
