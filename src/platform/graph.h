// The graph control: plots with handles, three axes, cursors and annotations. Coordinates are data
// coordinates with Y up, except annotation caption offsets (pixels, positive right and down).
//
// Plot handles are > 0, unique and never reused; a plot call returns 0 on failure, never -1, because
// deleteGraphPlot(..., -1) deletes every plot. A stale or unknown handle is a harmless no-op.
// Annotations are positional: ids 1..count in the graph's current list.
// Nothing set from code raises an event; the user's cursor drags raise EVENT_VAL_CHANGED at every step
// and EVENT_COMMIT on release; double clicks raise EVENT_LEFT_DOUBLE_CLICK / EVENT_RIGHT_DOUBLE_CLICK.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class PlotStyle { ThinLine, FatLine, HorizontalBars, Asterisks };
enum class LineStyle { Solid, Dashed };
enum class Axis { X, LeftY, RightY };
enum class ScaleMode { Manual, Auto };

enum class GraphAttr {
    PlotBgColour,     // the plot area
    GraphBgColour,    // the frame around it
    GridColour,
    AxisNameColour,
    AxisLabelColour,
    EdgeStyle,        // 1 sunken, 2 flat
    BorderVisible,
};

enum class AxisAttr { Divisions, Gain, Offset, Visible };  // Gain/Offset: labels show gain*v + offset

enum class CursorAttr {
    Colour,    // TRANSPARENT hides the cursor; it keeps its position
    Enabled,   // 0: drawn but the user cannot drag it
    SnapMode,  // 1: snaps to plot points, 0: free in X and Y
};

enum class AnnotationAttr {
    CaptionColour,
    CaptionBgColour,
    CaptionFontSize,
    LeaderColour,
    GlyphStyle,  // 0 none, 1 solid circle
    GlyphColour,
    Visible,
    XOffset,  // pixels
    YOffset,
    // 1: the offsets give the caption's preferred place only. It goes to the nearest place around its
    // point that lies inside the plot area and covers no marker (plotMarker, plotPoint, polygons), no
    // caption placed before it and as little of the other plots as may be, tied to its point by its line.
    KeepClear,
    // 1: the caption stays whole inside the plot area: where its offsets put it partly outside, over a
    // caption placed before it or over a marker, it goes to the mirrored side (left for right, below for
    // above, or both), else to the nearest place around its point, that fits and covers none of them; else
    // to the place that fits and covers the least of them, else is pushed inside.
    KeepInside,
    // 1: the caption stays whole inside the plot area on the side its offsets give: where they put it
    // partly outside, it moves inward the least that brings it inside; where it then covers a caption
    // placed before it or the glyph of a point, it moves on the least that clears them inside the area.
    KeepWhole,
};
// An annotation whose point lies outside the graph's shown ranges is not drawn: neither its glyph, nor its
// caption, nor its line.

// Plots, each returning a new handle (0 on failure).
int plotXY(int panel, int graph, const double* x, const double* y, int n, PlotStyle plotStyle, LineStyle lineStyle,
           int colour);
int plotLine(int panel, int graph, double x1, double y1, double x2, double y2, int colour);
int plotPolygon(int panel, int graph, const double* x, const double* y, int n, int frameColour, int fillColour);
int plotRectangle(int panel, int graph, double x1, double y1, double x2, double y2, int frameColour,
                  int fillColour);
int plotOval(int panel, int graph, double x1, double y1, double x2, double y2, int frameColour, int fillColour);
// Solid ovals (one colour for frame and fill) in the boxes of their corners, added in order as plotOval
// adds each; one with an invalid colour is left out. Returns the last one's handle, or 0.
struct SolidOval {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int colour = 0;
};
int plotSolidOvals(int panel, int graph, const SolidOval* ovals, int n);
int plotPoint(int panel, int graph, double x, double y, int colour);  // solid square of fixed pixel size
// A framed oval `pixels` across centred on (x, y): it keeps its size on the screen whatever the axes'
// ranges, as a mark on a map of any extent must.
int plotMarker(int panel, int graph, double x, double y, int pixels, int frameColour, int fillColour);
int plotText(int panel, int graph, double x, double y, std::string_view text, int textColour, int bgColour);
// A text plot shown only where, at the graph's size and ranges as painted, it lies whole inside the box of
// the corners (x1, y1) and (x2, y2) and inside the plot area, in its own font; elsewhere it is left out
// rather than shown cut or narrowed. It keeps its x; where its point puts it partly above or below the box
// or the area, it moves up or down the least that brings it inside. For a label that names a stretch of
// the axis and must not spill onto the next one.
int setTextPlotRoom(int panel, int graph, int plot, double x1, double y1, double x2, double y2);
// 1: the plot is a stretch the graph is there to show (a marked sector of a map). A caption that keeps
// clear goes where it covers none of it wherever such a place keeps its other rules (see KeepClear), else
// where it covers the least of it; only then does it weigh the other plots it covers.
int setPlotKeptClear(int panel, int graph, int plot, int on);
int deleteGraphPlot(int panel, int graph, int plot);  // -1: every plot (not cursors, not annotations)
int setPlotColour(int panel, int graph, int plot, int colour);
int getPlotColour(int panel, int graph, int plot, int& colour);  // a plot's line or frame colour

int setGraphAttr(int panel, int graph, GraphAttr attr, int value);
int getGraphAttr(int panel, int graph, GraphAttr attr, int& value);
// The plot area inside the graph's frame, axis labels and names, from the graph's top left corner in
// the panel's units, at the graph's size, ranges and labels as they are now.
int getGraphPlotArea(int panel, int graph, int& left, int& top, int& width, int& height);

// Axes. A manual range reads back bit for bit; in Auto the range read is the effective one, tight to
// the data of every plot (transparent ones included), with no padding or rounding.
int setAxisScalingMode(int panel, int graph, Axis axis, ScaleMode mode, double min, double max);
int getAxisScalingMode(int panel, int graph, Axis axis, ScaleMode& mode, double& min, double& max);
int setAxisName(int panel, int graph, Axis axis, std::string_view name);
int getAxisName(int panel, int graph, Axis axis, std::string& name);
int setAxisAttr(int panel, int graph, Axis axis, AxisAttr attr, double value);

// Cursors, numbered from 1.
int setGraphCursor(int panel, int graph, int cursor, double x, double y);
int getGraphCursor(int panel, int graph, int cursor, double& x, double& y);
// Puts the cursor on point `index` of `plot`; < 0 (cursor unchanged) when the plot is not live or the
// index is out of range.
int setGraphCursorIndex(int panel, int graph, int cursor, int plot, int index);
int getGraphCursorIndex(int panel, int graph, int cursor, int& plot, int& index);
int setCursorAttr(int panel, int graph, int cursor, CursorAttr attr, int value);
int getCursorAttr(int panel, int graph, int cursor, CursorAttr attr, int& value);

// Annotations.
int addGraphAnnotation(int panel, int graph, double x, double y, std::string_view caption, int xOffset,
                       int yOffset);  // returns the new id = count + 1
int deleteGraphAnnotation(int panel, int graph, int id);  // -1: all; ids after it move down one
int setAnnotationPosition(int panel, int graph, int id, double x, double y);
int setAnnotationCaption(int panel, int graph, int id, std::string_view caption);
int setAnnotationAttr(int panel, int graph, int id, AnnotationAttr attr, int value);
int getAnnotationCount(int panel, int graph, int& count);

}  // namespace platform
