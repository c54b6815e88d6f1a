// The graph control's widget: paints a GraphModel and lets the user move its cursors.
//
// The plotted layer (frame, grid, axes and every plot) is kept in an image and rebuilt only when plots,
// axes, size or colours change; plots added since the last paint are drawn onto it, and deleting one
// of those again restores the layer as it was before them (a cursor line redrawn at every move costs a
// copy, not a replot). Cursors and annotations are drawn over the layer on every paint, so moving them
// repaints no trace.
#pragma once

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QStaticText>
#include <QWidget>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/caption_room.h"
#include "platform/graph_model.h"
#include "platform/graph_raster.h"

namespace platform::detail {

// The round tick step (1, 2 or 5 x 10^k) nearest to span / divisions, and the next larger one.
double roundTickStep(double span, int divisions);
double nextTickStep(double step);
// The decimals a label needs to show multiples of a round step exactly.
int tickDecimals(double step);

class GraphWidget : public QWidget {
    Q_OBJECT
  public:
    // Receives the user's events: (event, eventData1, eventData2).
    using EventSink = std::function<void(int, int, int)>;

    GraphWidget(QWidget* parent, int cursorCount, bool snapCursors);

    void setEventSink(EventSink sink) { sink_ = std::move(sink); }
    // The drawn X and left Y ranges widen about their centres so that a unit is as long across as up.
    void setEqualAspect(bool on) { equalAspect_ = on; }
    GraphModel& model() { return model_; }
    const GraphModel& model() const { return model_; }

    // Every change to the model goes through one of these so that the right layer is refreshed.
    int addPlot(Plot plot);
    int addDot(double x1, double y1, double x2, double y2, int colour);
    int addDots(const SolidOval* ovals, int n);  // the last one's handle, 0 when none was valid
    bool deletePlot(int handle);
    void plotsChanged();    // plots or axes changed: the layer is rebuilt at the next paint
    void overlayChanged();  // cursors or annotations changed: only the overlay is repainted

    int attr(GraphAttr a);
    bool setAttr(GraphAttr a, int value);

    // The data-to-pixel mapping of the plot area at the widget's current size.
    Transform transform() const;
    // Paints the whole control, as paintEvent does, onto any device of the widget's size.
    void paint(QPainter& painter);
    // A recording (a print) takes the plotted layer with `scale` image pixels to a pixel of the widget, so
    // that thin traces stay sharp on the page; 1 (the screen's) when not set. Lasts until set again.
    static void setRecordingScale(int scale);
    // How many times the plotted layer was built from scratch.
    int layerBuilds() const { return layerBuilds_; }
    // The ticks of an axis at the widget's current size, in the units shown (gain * value + offset):
    // round steps, as many as the axis's divisions ask for and its labels leave room for.
    struct Tick {
        double value = 0.0;  // shown units
        int pixel = 0;       // x of an X tick, y of a Y tick
        QString label;
        QRect box;  // where the label is drawn
    };
    std::vector<Tick> ticks(Axis a) const;
    // The boxes of the captions shown, in pixels of the widget, as they are painted.
    std::vector<QRectF> captionBoxes() const;
    // The lines painted from those boxes towards their points, in the same order: a null line for a caption
    // that has none (its box holds its point, or its line is not shown).
    std::vector<QLineF> captionLeaders() const;
    // For each annotation, in order, the box its caption is painted in: a null box for one not shown (no
    // caption, hidden, or left out for want of room).
    std::vector<QRectF> captionBoxesEach() const;
    // The text plots with a finite point, in painting order, each with the box it is painted in at the
    // widget's current size (a null box for one left out for want of room).
    struct ShownText {
        int handle = 0;
        std::string text;
        QRectF box;
    };
    std::vector<ShownText> shownTexts();
    // One plot's look changed: the layer is built again when it holds the plot.
    void plotChanged(int handle);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct Margins {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    // The room around the plot area; with a trial area, also the room its tick labels need.
    Margins margins(const Transform* trial) const;
    Transform transformWith(const Margins& m) const;
    Transform measuredTransform() const;
    // All that the plot area and its mapping depend on.
    struct TransformKey {
        struct AxisKey {
            double lo = 0, hi = 0;
            bool visible = false;
            std::string name;
            int divisions = 0;
            double gain = 0, offset = 0;
            bool operator==(const AxisKey&) const = default;
        };
        QSize size;
        QFont font;
        int border = 0;
        bool equalAspect = false;
        AxisKey axes[3];
        bool operator==(const TransformKey&) const = default;
    };
    TransformKey transformKey() const;
    std::vector<Tick> ticks(Axis a, const Transform& t) const;
    int* attrSlot(GraphAttr a);
    // `dpr`: image pixels to a pixel of the widget; 0, the screen's.
    void rebuildLayer(const Transform& t, qreal dpr = 0);
    void appendToLayer(const Transform& t);
    void paintFrame(QPainter& p, const Transform& t);
    enum class AxisPart { All, Lines, Texts };
    void paintAxes(QPainter& p, const Transform& t, AxisPart part = AxisPart::All);
    void paintForRecording(QPainter& painter, const Transform& t);
    // `after`: of a batch of dots, only those with a newer handle are painted.
    void paintPlot(QPainter& p, const Plot& plot, const Transform& t, int after = 0);
    void askRepaint();
    bool fillUpright(const Plot& plot, const Transform& t);
    bool fillFramedBox(const Plot& plot, const QRectF& r, const Transform& t);
    void paintDots(QPainter& p, const Plot& plot, const Transform& t, int after);
    void paintTrace(QPainter& p, const Plot& plot, const Transform& t);
    void paintBars(QPainter& p, const Plot& plot, const Transform& t);
    void paintAsterisks(QPainter& p, const Plot& plot, const Transform& t);
    struct TextPlace {
        QRectF box;  // null where the text is left out
        QFont font;
        bool narrowed = false;
    };
    TextPlace textPlace(const Plot& plot, const Transform& t);
    TextPlace narrowedTextPlace(const Plot& plot, const Plot& widest, QPointF at, qreal room) const;
    void paintCursors(QPainter& p, const Transform& t);
    void paintAnnotations(QPainter& p, const Transform& t);
    QFont captionFont(const Annotation& a) const;
    // Where each annotation's caption is painted (a null box for one without a caption shown), and where
    // the line from it towards its point ends.
    struct CaptionPlace {
        QRectF box;
        QPointF leaderEnd;
    };
    std::vector<CaptionPlace> captionPlaces(const Transform& t) const;
    QLineF leaderLine(const Annotation& a, const CaptionPlace& place, const Transform& t) const;
    int grabCursorAt(QPointF pos, const Transform& t);
    bool moveCursorTo(int number, QPointF pos, const Transform& t);
    bool stepCursor(int number, int samples);
    void notify(int event, int data1 = 0, int data2 = 0);

    GraphModel model_;
    EventSink sink_;
    int plotBg_ = 0x000000;
    int graphBg_ = 0xC0C0C0;
    int grid_ = 0x404040;
    int axisName_ = 0x000000;
    int axisLabel_ = 0x000000;
    int edgeStyle_ = 2;
    int borderVisible_ = 0;
    bool equalAspect_ = false;
    bool repaintAsked_ = false;  // update() called for a plot or dot since the last paint
    int plotsRevision_ = 0;      // counts the changes of plots, axes and colours
    // What captions that keep clear of the plots must keep clear of, as of plotsRevision_ roomRevision_.
    mutable CaptionRoom room_;
    mutable int roomRevision_ = -1;
    mutable TransformKey transformKey_;
    mutable Transform cachedTransform_;
    mutable bool transformCached_ = false;

    QImage layer_;
    Transform layerTransform_;
    bool layerStale_ = true;
    bool textsApart_ = false;          // the layer is built without texts, drawn over it as text
    int layerBuilds_ = 0;
    int layerLastHandle_ = 0;  // the newest plot already on the layer
    QImage base_;              // the layer before the plots drawn on top of it since the last build
    int baseLastHandle_ = 0;
    bool baseValid_ = false;
    bool layerRestore_ = false;        // a plot drawn over the base was deleted
    std::vector<QPointF> points_;      // scratch for drawing polylines
    // Text plots laid out once in the widget's font: a graph repaints the same few labels many times.
    struct LaidOutText {
        QStaticText text;
        qreal advance = 0;
        qreal height = 0;  // of a line of the font
        qreal inkTop = 0, inkBottom = 0;  // the rows the text's pixels take, from the line's top
    };
    std::unordered_map<std::string, LaidOutText> laidOut_;
    QFont laidOutFont_;
    const LaidOutText& laidOutText(const std::string& text);
    // The widest text of each column (texts that start at one x), found once per pass over the plots.
    std::unordered_map<double, std::pair<const Plot*, qreal>> textColumns_;
    bool textColumnsValid_ = false;
    const std::pair<const Plot*, qreal>& textColumn(double x);
    EllipseStamps stamps_;             // the rows of the small dots drawn so far, by size
    std::vector<unsigned char> seen_;  // scratch: pixels already marked by a scatter plot
    int dragCursor_ = 0;               // the cursor the user holds, 0 when none
};

}  // namespace platform::detail
