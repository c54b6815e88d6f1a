#include "platform/graph_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/analysis.h"
#include "platform/detail/runtime_state.h"
#include "platform/graph_raster.h"
#include "platform/ui.h"

namespace platform::detail {

namespace {

constexpr int kFatLineWidth = 3;
constexpr int kDefaultFrameColour = 0xC0C0C0;
constexpr double kDotPixels = 16;  // solid ovals up to this size are filled without the painter
constexpr int kAsteriskRadius = 3;
constexpr int kGrabPixels = 4;  // how close to a cursor's line a press takes that cursor
constexpr int kGlyphRadius = 4;
constexpr int kCaptionPadding = 2;
constexpr int kTickLength = 4;
constexpr qreal kTextRoomPad = 2;      // a text plot ends this far inside the plot area's right edge
constexpr qreal kMinTextScale = 0.55;  // the smallest a text plot's font is made to fit
constexpr int kMaxRecordingScale = 8;

int recordingScale = 1;  // image pixels of a recorded layer to a pixel of the widget
// The width of a thin line: 0 draws one image pixel, which on a layer of several image pixels to the
// widget's would thin every line and grid the screen shows one pixel wide.
int thinPenWidth = 0;

QColor colourOf(int rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb) | 0xFF000000u); }
bool visible(int colour) { return colour != TRANSPARENT; }

QPen penOf(int colour, int width = 0, Qt::PenStyle style = Qt::SolidLine) {
    if (!visible(colour)) return Qt::NoPen;
    return QPen(colourOf(colour), width == 0 ? thinPenWidth : width, style);
}
QBrush brushOf(int colour) { return visible(colour) ? QBrush(colourOf(colour)) : QBrush(Qt::NoBrush); }

QString labelText(double v) {
    if (std::fabs(v) < 1e-12) v = 0.0;  // a tick at zero computed as -1e-15 reads "0"
    return QString::number(v, 'g', 6);
}

// The caption sits off its point by the offsets: a negative one puts the box's far edge there (left
// of or above the point), a positive one its near edge, and zero centres it on that axis.
QRectF captionBox(QPointF at, int xOffset, int yOffset, double width, double height) {
    auto start = [](double from, int offset, double size) {
        return offset < 0 ? from + offset - size : offset > 0 ? from + offset : from - size / 2;
    };
    return QRectF(start(at.x(), xOffset, width), start(at.y(), yOffset, height), width, height);
}

// Where a caption that keeps inside looks for a place clear of what it must not cover, beyond its offsets
// and their mirrored sides: places whose nearest corner or side lies these many pixels from its point (the
// glyph on the point is left in sight), in this many directions.
constexpr double kInsideGaps[] = {6, 9, 13, 18, 24, 31, 39, 48, 58, 70};
constexpr int kInsideDirections = 16;

// The box of a caption that must stay whole inside `area`. Its places, in the order they are tried: at its
// offsets, mirrored to the other side across, up or down, or both, then around its point at a growing
// distance. `fault` ranks a place whole inside the area (0 for one that covers nothing it must keep clear
// of); the first place of the best rank is taken, and where no place lies whole inside, the offsets' place
// pushed inside as far as the area is large enough.
QRectF insideBox(QPointF at, int xOffset, int yOffset, QSizeF size, const QRectF& area,
                 const std::function<int(const QRectF&)>& fault) {
    QRectF best;
    int bestFault = std::numeric_limits<int>::max();
    const auto tried = [&](int x, int y) {
        const QRectF box = captionBox(at, x, y, size.width(), size.height());
        if (!area.contains(box)) return false;
        const int f = fault(box);
        if (f < bestFault) best = box, bestFault = f;
        return bestFault == 0;
    };
    for (const auto& [x, y] :
         {std::pair{xOffset, yOffset}, {-xOffset, yOffset}, {xOffset, -yOffset}, {-xOffset, -yOffset}})
        if (tried(x, y)) return best;
    for (double gap : kInsideGaps)
        for (int k = 0; k < kInsideDirections; ++k) {
            const double a = 2 * M_PI * k / kInsideDirections;
            if (tried(static_cast<int>(std::lround(gap * std::cos(a))),
                      static_cast<int>(std::lround(gap * std::sin(a)))))
                return best;
        }
    if (!best.isNull()) return best;
    return pushedInside(captionBox(at, xOffset, yOffset, size.width(), size.height()), area);
}

// The box of a caption that stays whole inside `area` on the side its offsets give: the offsets' box pushed
// inward the least; where that covers one of `avoid` (captions placed before it, points), moved on the least
// that clears them all and stays inside. Each move sets one side of the box beside a side of what it covers;
// a second move clears what the first one ran into. Where no such place exists the pushed box stays.
QRectF wholeBox(const QRectF& offsetBox, const QRectF& area, const std::vector<QRectF>& avoid) {
    const QRectF pushed = pushedInside(offsetBox, area);
    const auto covered = [&](const QRectF& box) -> const QRectF* {
        for (const QRectF& other : avoid)
            if (box.intersects(other)) return &other;
        return nullptr;
    };
    if (covered(pushed) == nullptr) return pushed;
    QRectF best;
    double bestMove = std::numeric_limits<double>::max();
    std::vector<QRectF> from{pushed}, next;
    constexpr int kMoves = 2;
    for (int move = 0; move < kMoves && !from.empty(); ++move, from.swap(next)) {
        next.clear();
        for (const QRectF& box : from)
            for (const QRectF& other : avoid) {
                if (!box.intersects(other)) continue;
                for (const QPointF by :
                     {QPointF(other.left() - box.right(), 0), QPointF(other.right() - box.left(), 0),
                      QPointF(0, other.top() - box.bottom()), QPointF(0, other.bottom() - box.top())}) {
                    const QRectF moved = box.translated(by);
                    if (!area.contains(moved)) continue;
                    if (covered(moved) != nullptr) {
                        next.push_back(moved);
                        continue;
                    }
                    const double d = QLineF(moved.topLeft(), pushed.topLeft()).length();
                    if (d < bestMove) best = moved, bestMove = d;
                }
            }
    }
    return best.isNull() ? pushed : best;
}

// The line from a caption's box towards its point, from the side of the box nearest the point; null when
// the box holds the point.
QLineF towardsPoint(const QRectF& box, QPointF at) {
    if (box.contains(at)) return {};
    return QLineF(at, QPointF(std::clamp(at.x(), box.left(), box.right()),
                              std::clamp(at.y(), box.top(), box.bottom())));
}

// The line passes through the box, or ends in it: a line through the box with neither end in it crosses
// one of its diagonals.
bool lineMeets(const QLineF& line, const QRectF& box) {
    if (line.isNull()) return false;
    if (box.contains(line.p1()) || box.contains(line.p2())) return true;
    for (const QLineF& diagonal :
         {QLineF(box.topLeft(), box.bottomRight()), QLineF(box.topRight(), box.bottomLeft())})
        if (line.intersects(diagonal, nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

// An annotation is shown where its point lies within the graph's shown ranges, on their edges included: a
// point outside has no place on the plot area, and neither its glyph nor its caption is drawn.
bool anchored(const Annotation& a, const Transform& t) {
    if (!a.visible || !std::isfinite(a.x) || !std::isfinite(a.y)) return false;
    constexpr double kEdge = 0.5;  // pixels: a point on an edge computed a hair beyond it
    const QRectF area = QRectF(t.left, t.top, t.width, t.height).adjusted(-kEdge, -kEdge, kEdge, kEdge);
    return area.contains(QPointF(t.px(a.x), t.py(a.y)));
}

// b lies on the level or upright segment from a to c, between them.
bool onStraightRun(QPointF a, QPointF b, QPointF c) {
    auto between = [](double u, double v, double w) { return (u <= v && v <= w) || (u >= v && v >= w); };
    if (a.y() == b.y() && b.y() == c.y()) return between(a.x(), b.x(), c.x());
    if (a.x() == b.x() && b.x() == c.x()) return between(a.y(), b.y(), c.y());
    return false;
}

QRectF cornersRect(const Plot& plot, const Transform& t) {
    return QRectF(QPointF(t.px(plot.xs()[0]), t.py(plot.ys()[0])),
                  QPointF(t.px(plot.xs()[1]), t.py(plot.ys()[1])))
        .normalized();
}

}  // namespace

GraphWidget::GraphWidget(QWidget* parent, int cursorCount, bool snapCursors)
    : QWidget(parent), model_(cursorCount, snapCursors) {
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (cursorCount > 0) setFocusPolicy(Qt::StrongFocus);  // arrow keys step the cursor
}

int GraphWidget::addPlot(Plot plot) {
    ++plotsRevision_;
    const int handle = model_.addPlot(std::move(plot));
    askRepaint();
    return handle;
}

int GraphWidget::addDot(double x1, double y1, double x2, double y2, int colour) {
    ++plotsRevision_;
    const int handle = model_.addDot(x1, y1, x2, y2, colour);
    askRepaint();
    return handle;
}

int GraphWidget::addDots(const SolidOval* ovals, int n) {
    ++plotsRevision_;
    int last = 0;
    for (int i = 0; i < n; ++i)
        if (isValidColour(ovals[i].colour))
            last = model_.addDot(ovals[i].x1, ovals[i].y1, ovals[i].x2, ovals[i].y2, ovals[i].colour);
    if (last > 0) askRepaint();
    return last;
}

// A lap adds its bands and a map its dots by the hundred: one request until the next paint.
void GraphWidget::askRepaint() {
    if (repaintAsked_) return;
    update();
    repaintAsked_ = true;
}

bool GraphWidget::deletePlot(int handle) {
    if (!model_.deletePlot(handle)) return false;
    ++plotsRevision_;
    if (baseValid_ && handle > baseLastHandle_) {
        // Drawn over the kept base (a cursor line, a moving mark): put the base back, redraw the rest.
        layerRestore_ = true;
        update();
    } else {
        plotsChanged();
    }
    return true;
}

void GraphWidget::plotsChanged() {
    ++plotsRevision_;
    layerStale_ = true;
    update();
}

void GraphWidget::plotChanged(int handle) {
    if (handle <= layerLastHandle_) return plotsChanged();
    ++plotsRevision_;
    update();
}

void GraphWidget::overlayChanged() { update(); }

int* GraphWidget::attrSlot(GraphAttr a) {
    switch (a) {
        case GraphAttr::PlotBgColour:
            return &plotBg_;
        case GraphAttr::GraphBgColour:
            return &graphBg_;
        case GraphAttr::GridColour:
            return &grid_;
        case GraphAttr::AxisNameColour:
            return &axisName_;
        case GraphAttr::AxisLabelColour:
            return &axisLabel_;
        case GraphAttr::EdgeStyle:
            return &edgeStyle_;
        case GraphAttr::BorderVisible:
            return &borderVisible_;
    }
    return nullptr;
}

int GraphWidget::attr(GraphAttr a) {
    const int* slot = attrSlot(a);
    return slot != nullptr ? *slot : 0;
}

bool GraphWidget::setAttr(GraphAttr a, int value) {
    int* slot = attrSlot(a);
    if (slot == nullptr) return false;
    if (a == GraphAttr::EdgeStyle && value != 1 && value != 2) return false;
    if (a == GraphAttr::BorderVisible) value = value != 0 ? 1 : 0;
    if (a != GraphAttr::EdgeStyle && a != GraphAttr::BorderVisible && !isValidColour(value)) return false;
    *slot = value;
    plotsChanged();
    return true;
}

GraphWidget::Margins GraphWidget::margins(const Transform* trial) const {
    const QFontMetrics fm(font());
    const int pad = 2 + borderVisible_;
    const int usualLabel = fm.horizontalAdvance(QStringLiteral("-8888.88"));
    Margins m{pad, pad, pad, pad};
    // A Y label is drawn two pixels further out than its tick: a label wider than the usual takes its
    // own width and those two.
    // A label of hundreds of digits (a range at the limits of the numbers) still leaves a plot area.
    const int widest = std::max(usualLabel, width() / 4);
    auto side = [&](Axis a) {
        const AxisState& s = model_.axis(a);
        if (!s.visible) return 0;
        int label = usualLabel;
        if (trial)
            for (const Tick& tick : ticks(a, *trial)) label = std::max(label, std::min(widest, tick.box.width() + 2));
        return label + kTickLength + (s.name.empty() ? 0 : fm.height());
    };
    m.left += side(Axis::LeftY);
    m.right += side(Axis::RightY);
    const AxisState& x = model_.axis(Axis::X);
    if (x.visible) m.bottom += kTickLength + fm.height() + (x.name.empty() ? 0 : fm.height());
    if (model_.axis(Axis::LeftY).visible || model_.axis(Axis::RightY).visible) m.top += fm.height() / 2;
    if (x.visible) m.right = std::max(m.right, pad + fm.horizontalAdvance(QStringLiteral("8888")));
    if (x.visible && trial) {
        // The first and last X labels are centred on their ticks: an end one reaching past the edge
        // pushes the plot area in by as much.
        const std::vector<Tick> xs = ticks(Axis::X, *trial);
        if (!xs.empty()) {
            const int trialRight = width() - trial->left - trial->width;
            m.left = std::max(m.left, std::min(widest, trial->left + pad - xs.front().box.left()));
            m.right =
                std::max(m.right, std::min(widest, trialRight + pad - (width() - 1 - xs.back().box.right())));
        }
    }
    return m;
}

Transform GraphWidget::transformWith(const Margins& m) const {
    Transform t;
    model_.drawRange(Axis::X, t.xmin, t.xmax);
    model_.drawRange(Axis::LeftY, t.ymin, t.ymax);
    t.left = m.left;
    t.top = m.top;
    t.width = std::max(1, width() - m.left - m.right);
    t.height = std::max(1, height() - m.top - m.bottom);
    if (equalAspect_) {
        const double perPixel = std::max((t.xmax - t.xmin) / t.width, (t.ymax - t.ymin) / t.height);
        auto widen = [perPixel](double& lo, double& hi, int pixels) {
            const double centre = (lo + hi) / 2, half = perPixel * pixels / 2;
            if (std::isfinite(half) && half > (hi - lo) / 2) lo = centre - half, hi = centre + half;
        };
        widen(t.xmin, t.xmax, t.width);
        widen(t.ymin, t.ymax, t.height);
    }
    return t;
}

GraphWidget::TransformKey GraphWidget::transformKey() const {
    TransformKey key;
    key.size = size();
    key.font = font();
    key.border = borderVisible_;
    key.equalAspect = equalAspect_;
    for (Axis a : {Axis::X, Axis::LeftY, Axis::RightY}) {
        const int i = static_cast<int>(a);
        const AxisState& s = model_.axis(a);
        model_.drawRange(a, key.axes[i].lo, key.axes[i].hi);
        key.axes[i].visible = s.visible;
        key.axes[i].name = s.name;
        key.axes[i].divisions = s.divisions;
        key.axes[i].gain = s.gain;
        key.axes[i].offset = s.offset;
    }
    return key;
}

Transform GraphWidget::transform() const {
    // Measuring the labels costs more than the mapping: a cursor moved again and again on an unchanged
    // graph reuses the last one.
    TransformKey key = transformKey();
    if (transformCached_ && key == transformKey_) return cachedTransform_;
    transformKey_ = std::move(key);
    cachedTransform_ = measuredTransform();
    transformCached_ = true;
    return cachedTransform_;
}

Transform GraphWidget::measuredTransform() const {
    // The labels depend on the plot area's size and the area on the labels' room: the margins are
    // measured on the area they give and grow (never shrink, so the passes settle) until every label
    // fits. Labels of the usual few digits fit at the first pass.
    Margins m = margins(nullptr);
    Transform t = transformWith(m);
    for (int pass = 0; pass < 3; ++pass) {
        const Margins need = margins(&t);
        const Margins grown{std::max(m.left, need.left), std::max(m.top, need.top),
                            std::max(m.right, need.right), std::max(m.bottom, need.bottom)};
        if (grown.left == m.left && grown.right == m.right && grown.top == m.top && grown.bottom == m.bottom)
            break;
        m = grown;
        t = transformWith(m);
    }
    return t;
}

void GraphWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p);
}

void GraphWidget::paint(QPainter& painter) {
    repaintAsked_ = false;
    if (width() <= 0 || height() <= 0) return;
    const Transform t = transform();
    if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture) {
        paintForRecording(painter, t);
        return;
    }
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = size() * dpr;
    if (layerStale_ || !(t == layerTransform_) || layer_.size() != pixels) {
        rebuildLayer(t);
    } else {
        if (layerRestore_) {
            layer_ = base_;
            layerLastHandle_ = baseLastHandle_;
            layerRestore_ = false;
        }
        if (!model_.plots().empty() && model_.plots().back().handle > layerLastHandle_) appendToLayer(t);
    }
    painter.drawImage(0, 0, layer_);
    painter.save();
    painter.setClipRect(t.left, t.top, t.width, t.height);
    paintCursors(painter, t);
    painter.restore();
    paintAnnotations(painter, t);
    // The painter's fills leave the wide vector registers in use: cleared for the next replot's work.
    clearUpperVectorState();
}

void GraphWidget::setRecordingScale(int scale) { recordingScale = std::clamp(scale, 1, kMaxRecordingScale); }

// A recording (a print) gets the graph's texts as text: the layer is built without them, at the page's
// resolution, and they are drawn over it. The screen's layer is built afresh at its next paint.
void GraphWidget::paintForRecording(QPainter& painter, const Transform& t) {
    textsApart_ = true;
    thinPenWidth = recordingScale > 1 ? 1 : 0;
    rebuildLayer(t, recordingScale);
    thinPenWidth = 0;
    textsApart_ = false;
    layerStale_ = true;
    painter.drawImage(0, 0, layer_);
    layer_ = QImage();  // the page's copy is recorded; the screen's is made again at its size
    paintAxes(painter, t, AxisPart::Texts);
    painter.save();
    painter.setClipRect(t.left, t.top, t.width, t.height);
    textColumnsValid_ = false;
    for (const Plot& plot : model_.plots())
        if (plot.kind == PlotKind::Text) paintPlot(painter, plot, t);
    paintCursors(painter, t);
    painter.restore();
    paintAnnotations(painter, t);
    clearUpperVectorState();
}

// Plots added on top since the last paint: only those are drawn. The layer as it was before the first
// of them is kept (shared until the layer is written), so that deleting them costs a copy, not a replot.
void GraphWidget::appendToLayer(const Transform& t) {
    if (!baseValid_) {
        base_ = layer_;
        baseLastHandle_ = layerLastHandle_;
        baseValid_ = true;
    }
    auto it = model_.plots().end();
    while (it != model_.plots().begin() && std::prev(it)->handle > layerLastHandle_) --it;
    QPainter p(&layer_);
    p.setClipRect(t.left, t.top, t.width, t.height);
    textColumnsValid_ = false;
    for (; it != model_.plots().end(); ++it) paintPlot(p, *it, t, layerLastHandle_);
    layerLastHandle_ = model_.plots().back().handle;
}

void GraphWidget::rebuildLayer(const Transform& t, qreal dpr) {
    base_ = QImage();  // dropped first, or painting the layer would copy it
    baseValid_ = false;
    layerRestore_ = false;
    if (dpr <= 0) dpr = devicePixelRatioF();
    if (layer_.size() != size() * dpr || layer_.devicePixelRatio() != dpr) {
        layer_ = QImage(size() * dpr, QImage::Format_RGB32);
        layer_.setDevicePixelRatio(dpr);
    }
    QPainter p(&layer_);
    paintFrame(p, t);
    paintAxes(p, t, textsApart_ ? AxisPart::Lines : AxisPart::All);
    p.setClipRect(t.left, t.top, t.width, t.height);
    textColumnsValid_ = false;
    for (const Plot& plot : model_.plots()) paintPlot(p, plot, t);
    layerTransform_ = t;
    layerStale_ = false;
    ++layerBuilds_;
    layerLastHandle_ = model_.plots().empty() ? 0 : model_.plots().back().handle;
}

void GraphWidget::paintFrame(QPainter& p, const Transform& t) {
    // A transparent frame or plot area shows the default frame colour: the layer is opaque.
    const QColor frame = colourOf(visible(graphBg_) ? graphBg_ : kDefaultFrameColour);
    const QRect area(t.left, t.top, t.width, t.height);
    // The frame is filled around the plot area, not under it: each pixel is written once.
    p.fillRect(0, 0, width(), area.top(), frame);
    p.fillRect(0, area.bottom() + 1, width(), height() - area.bottom() - 1, frame);
    p.fillRect(0, area.top(), area.left(), area.height(), frame);
    p.fillRect(area.right() + 1, area.top(), width() - area.right() - 1, area.height(), frame);
    p.fillRect(area, visible(plotBg_) ? colourOf(plotBg_) : frame);
    if (edgeStyle_ == 1) {  // sunken: dark above and left, light below and right
        p.setPen(QColor(128, 128, 128));
        p.drawLine(area.left() - 1, area.top() - 1, area.right() + 1, area.top() - 1);
        p.drawLine(area.left() - 1, area.top() - 1, area.left() - 1, area.bottom() + 1);
        p.setPen(Qt::white);
        p.drawLine(area.left() - 1, area.bottom() + 1, area.right() + 1, area.bottom() + 1);
        p.drawLine(area.right() + 1, area.top() - 1, area.right() + 1, area.bottom() + 1);
    }
    if (borderVisible_) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void GraphWidget::paintAxes(QPainter& p, const Transform& t, AxisPart part) {
    const bool lines = part != AxisPart::Texts, texts = part != AxisPart::Lines;
    // The labels were measured in the widget's font (scaled with its panel); a painter on the layer
    // image would otherwise draw them in the application's.
    p.setFont(font());
    const QFontMetrics fm(font());
    const QRect area(t.left, t.top, t.width, t.height);
    const AxisState& ax = model_.axis(Axis::X);

    // Grid: one line per tick of the X and left Y axes.
    const std::vector<Tick> xTicks = ticks(Axis::X, t);
    if (lines && visible(grid_)) {
        p.setPen(penOf(grid_));
        for (const Tick& tick : xTicks)
            if (tick.pixel > area.left() && tick.pixel < area.right())
                p.drawLine(tick.pixel, area.top(), tick.pixel, area.bottom());
        for (const Tick& tick : ticks(Axis::LeftY, t))
            if (tick.pixel > area.top() && tick.pixel < area.bottom())
                p.drawLine(area.left(), tick.pixel, area.right(), tick.pixel);
    }

    if (ax.visible) {
        p.setPen(penOf(axisLabel_));
        const int y = area.bottom() + 1;
        for (const Tick& tick : xTicks) {
            if (lines) p.drawLine(tick.pixel, y, tick.pixel, y + kTickLength);
            if (texts) p.drawText(tick.box.left(), tick.box.top() + fm.ascent(), tick.label);
        }
        if (texts && !ax.name.empty()) {
            p.setPen(penOf(axisName_));
            const QString name = QString::fromLatin1(ax.name.data(), static_cast<qsizetype>(ax.name.size()));
            p.drawText(QRect(area.left(), y + kTickLength + fm.height(), area.width(), fm.height()),
                       Qt::AlignHCenter | Qt::AlignTop, name);
        }
    }
    for (Axis a : {Axis::LeftY, Axis::RightY}) {
        const AxisState& s = model_.axis(a);
        if (!s.visible) continue;
        const bool left = a == Axis::LeftY;
        const int x = left ? area.left() - 1 : area.right() + 1;
        p.setPen(penOf(axisLabel_));
        for (const Tick& tick : ticks(a, t)) {
            if (lines) p.drawLine(x, tick.pixel, left ? x - kTickLength : x + kTickLength, tick.pixel);
            if (texts) p.drawText(tick.box.left(), tick.box.top() + fm.ascent(), tick.label);
        }
        if (!texts || s.name.empty()) continue;
        p.save();
        p.setPen(penOf(axisName_));
        const int nx = left ? fm.ascent() : width() - fm.descent();
        p.translate(nx, area.center().y());
        p.rotate(left ? -90 : 90);
        const QString name = QString::fromLatin1(s.name.data(), static_cast<qsizetype>(s.name.size()));
        p.drawText(QRect(-area.height() / 2, -fm.ascent(), area.height(), fm.height()), Qt::AlignHCenter,
                   name);
        p.restore();
    }
}

double roundTickStep(double span, int divisions) {
    const double raw = span / std::max(1, divisions);
    if (!(raw > 0) || !std::isfinite(raw)) return 1.0;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    double best = decade;
    for (double m : {2.0, 5.0, 10.0})  // nearest on a log scale
        if (std::fabs(std::log(m * decade / raw)) < std::fabs(std::log(best / raw))) best = m * decade;
    return best;
}

double nextTickStep(double step) {
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / decade;
    const double next = (m < 1.5 ? 2.0 : m < 3.5 ? 5.0 : 10.0) * decade;
    // Among the smallest numbers the decades round: the step must still grow, or the search never ends.
    return next > step ? next : step * 10.0;
}

int tickDecimals(double step) {
    if (!(step > 0) || !std::isfinite(step)) return 0;  // a range no step can divide: a single tick
    return std::max(0, -int(std::floor(std::log10(step) + 1e-9)));
}

std::vector<GraphWidget::Tick> GraphWidget::ticks(Axis a) const { return ticks(a, transform()); }

std::vector<GraphWidget::Tick> GraphWidget::ticks(Axis a, const Transform& t) const {
    double lo = 0.0, hi = 0.0;
    model_.drawRange(a, lo, hi);
    if (a == Axis::X) lo = t.xmin, hi = t.xmax;
    if (a == Axis::LeftY) lo = t.ymin, hi = t.ymax;
    const AxisState& s = model_.axis(a);
    const bool across = a == Axis::X;
    const QFontMetrics fm(font());
    Transform own = t;  // the right Y axis has a range of its own
    own.ymin = across ? t.ymin : lo;
    own.ymax = across ? t.ymax : hi;
    auto pixelOf = [&](double data) { return int(std::lround(across ? own.px(data) : own.py(data))); };
    double shownLo = s.gain * lo + s.offset, shownHi = s.gain * hi + s.offset;
    if (shownLo > shownHi) std::swap(shownLo, shownHi);
    std::vector<Tick> out;
    if (s.gain == 0.0 || !std::isfinite(shownLo) || !std::isfinite(shownHi) || !(shownHi > shownLo)) {
        out.push_back({shownLo, pixelOf(lo), labelText(shownLo), {}});
    } else {
        const int gap = fm.horizontalAdvance(QLatin1Char('0'));
        const int length = across ? t.width : t.height;
        for (double step = roundTickStep(shownHi - shownLo, s.divisions);; step = nextTickStep(step)) {
            const double first = std::ceil(shownLo / step - 1e-9), last = std::floor(shownHi / step + 1e-9);
            if (last - first > length / 2.0) continue;  // more ticks than pixels to put them on
            const int decimals = tickDecimals(step);
            out.clear();
            for (double n = first; n <= last; ++n) {
                double v = n * step;
                if (std::fabs(v) < step * 1e-9) v = 0.0;
                out.push_back({v, pixelOf((v - s.offset) / s.gain), QString::number(v, 'f', decimals), {}});
            }
            if (out.size() < 2) break;
            // The labels must stand apart; otherwise the next larger step.
            const int labelExtent = across ? std::max(fm.horizontalAdvance(out.front().label),
                                                      fm.horizontalAdvance(out.back().label)) +
                                                 gap
                                           : fm.height() + 2;
            if (std::abs(out[1].pixel - out[0].pixel) >= labelExtent) break;
        }
    }
    const int bottom = t.top + t.height;  // first row below the plot area
    for (Tick& tick : out) {
        const int w = fm.horizontalAdvance(tick.label);
        if (across) {
            tick.box = QRect(tick.pixel - w / 2, bottom + kTickLength, w, fm.height());
        } else {
            const int x =
                a == Axis::LeftY ? t.left - 1 - kTickLength - 1 - w : t.left + t.width + kTickLength + 2;
            tick.box = QRect(x, tick.pixel + fm.ascent() / 2 - fm.ascent(), w, fm.height());
        }
    }
    return out;
}

void GraphWidget::paintDots(QPainter& p, const Plot& plot, const Transform& t, int after) {
    PixelPen pen(layer_, QRect(t.left, t.top, t.width, t.height), layer_.devicePixelRatio(), 0, 1);
    const double sx = t.xScale(), sy = t.yScale();
    plot.dots.forEachFrom(plot.dots.upperBound(after), [&](const Dot& d) {
        if (d.colour == kGoneDot || !visible(d.colour) || !std::isfinite(d.cx) || !std::isfinite(d.cy)) return;
        const double w = 2 * d.rx * sx, h = 2 * d.ry * sy;
        const double left = t.px(d.cx) - w / 2, top = t.py(d.cy) - h / 2;
        if (w <= kDotPixels && h <= kDotPixels) {
            pen.setColour(d.colour);
            stamps_.fill(pen, left, top, w, h);
            return;
        }
        p.setPen(penOf(d.colour));
        p.setBrush(brushOf(d.colour));
        p.drawEllipse(QRectF(left, top, w, h));
    });
}

void GraphWidget::paintPlot(QPainter& p, const Plot& plot, const Transform& t, int after) {
    if (plot.kind == PlotKind::Dots) return paintDots(p, plot, t, after);
    if (plot.kind != PlotKind::XY) {  // a shape with a non-finite corner has no place to be drawn
        for (int i = 0; i < plot.count(); ++i)
            if (!std::isfinite(plot.xs()[i]) || !std::isfinite(plot.ys()[i])) return;
    }
    switch (plot.kind) {
        case PlotKind::XY:
            if (!visible(plot.colour)) return;
            if (plot.plotStyle == PlotStyle::HorizontalBars) return paintBars(p, plot, t);
            if (plot.plotStyle == PlotStyle::Asterisks) return paintAsterisks(p, plot, t);
            return paintTrace(p, plot, t);
        case PlotKind::Line:
            if (fillUpright(plot, t)) return;
            p.setPen(penOf(plot.colour));
            p.drawLine(QPointF(t.px(plot.xs()[0]), t.py(plot.ys()[0])),
                       QPointF(t.px(plot.xs()[1]), t.py(plot.ys()[1])));
            return;
        case PlotKind::Polygon: {
            points_.clear();
            for (int i = 0; i < plot.count(); ++i)
                points_.emplace_back(t.px(plot.xs()[i]), t.py(plot.ys()[i]));
            p.setPen(penOf(plot.colour));
            p.setBrush(brushOf(plot.fillColour));
            p.drawPolygon(points_.data(), static_cast<int>(points_.size()));
            return;
        }
        case PlotKind::Rectangle:
        case PlotKind::Oval: {
            const QRectF r = cornersRect(plot, t);
            if (plot.kind == PlotKind::Oval && r.width() <= kDotPixels && r.height() <= kDotPixels &&
                visible(plot.fillColour) && (plot.colour == plot.fillColour || !visible(plot.colour))) {
                // Map dots come by the hundred thousand: fill them straight into the layer.
                PixelPen(layer_, QRect(t.left, t.top, t.width, t.height), layer_.devicePixelRatio(),
                         plot.fillColour, 1)
                    .fillEllipse(r.left(), r.top(), r.width(), r.height());
                return;
            }
            if (plot.kind == PlotKind::Rectangle && fillFramedBox(plot, r, t)) return;
            p.setPen(penOf(plot.colour));
            p.setBrush(brushOf(plot.fillColour));
            if (plot.kind == PlotKind::Rectangle)
                p.drawRect(r);
            else
                p.drawEllipse(r);
            return;
        }
        case PlotKind::Point:
            if (!visible(plot.colour)) return;
            p.fillRect(QRectF(t.px(plot.xs()[0]) - kPointSize / 2, t.py(plot.ys()[0]) - kPointSize / 2,
                              kPointSize, kPointSize),
                       colourOf(plot.colour));
            return;
        case PlotKind::Marker: {
            const double d = plot.pixels;
            p.setPen(penOf(plot.colour));
            p.setBrush(brushOf(plot.fillColour));
            p.drawEllipse(QRectF(t.px(plot.xs()[0]) - d / 2, t.py(plot.ys()[0]) - d / 2, d, d));
            return;
        }
        case PlotKind::Dots:
            return;
        case PlotKind::Text: {
            if (textsApart_) return;
            const TextPlace place = textPlace(plot, t);
            if (place.box.isNull()) return;
            if (visible(plot.fillColour)) p.fillRect(place.box, colourOf(plot.fillColour));
            if (!visible(plot.colour)) return;
            p.setPen(penOf(plot.colour));
            if (!place.narrowed) {
                // The box is as high as a line of the font: the text's top is the box's.
                p.drawStaticText(place.box.topLeft(), laidOutText(plot.text).text);
                return;
            }
            p.save();
            p.setFont(place.font);
            p.drawText(QPointF(place.box.left(), place.box.top() + QFontMetricsF(place.font).ascent()),
                       QString::fromLatin1(plot.text.data(), static_cast<qsizetype>(plot.text.size())));
            p.restore();
            return;
        }
    }
}

// Sector boundaries and bands come by the hundred on a lap: an upright line and a framed box of at least two
// pixels each way are written straight into the layer, on the pixels the painter's aliased thin pen and
// fill would cover (the line and frame on the columns and rows their edges fall in, the fill on the
// pixels whose centres lie inside). Other sizes, boxes reaching past the area and scaled layers stay
// with the painter.
bool GraphWidget::fillUpright(const Plot& plot, const Transform& t) {
    constexpr double kLeast = 2;  // pixels
    if (layer_.devicePixelRatio() != 1 || !visible(plot.colour)) return false;
    const double x = t.px(plot.xs()[0]), y0 = t.py(plot.ys()[0]), y1 = t.py(plot.ys()[1]);
    if (x != t.px(plot.xs()[1]) || !(std::fabs(y1 - y0) >= kLeast)) return false;
    const int column = int(std::floor(x));
    PixelPen(layer_, QRect(t.left, t.top, t.width, t.height), 1, plot.colour, 1)
        .fillBox(column, int(std::floor(std::min(y0, y1))), column, int(std::floor(std::max(y0, y1))));
    return true;
}

bool GraphWidget::fillFramedBox(const Plot& plot, const QRectF& r, const Transform& t) {
    constexpr double kLeast = 2;  // pixels
    const bool inside = r.left() >= t.left && r.top() >= t.top && r.right() < t.left + t.width &&
                        r.bottom() < t.top + t.height;
    if (layer_.devicePixelRatio() != 1 || !visible(plot.colour) || !visible(plot.fillColour) || !inside ||
        !(r.width() >= kLeast && r.height() >= kLeast))
        return false;
    auto centred = [](double v) { return int(std::ceil(v - 0.5)); };
    auto edge = [](double v) { return int(std::floor(v)); };
    PixelPen pen(layer_, QRect(t.left, t.top, t.width, t.height), 1, plot.fillColour, 1);
    pen.fillBox(centred(r.left()), centred(r.top()), centred(r.right()) - 1, centred(r.bottom()) - 1);
    const int left = edge(r.left()), right = edge(r.right()), top = edge(r.top()), bottom = edge(r.bottom());
    pen.setColour(plot.colour);
    pen.fillBox(left, top, right, top);
    pen.fillBox(left, bottom, right, bottom);
    pen.fillBox(left, top, left, bottom);
    pen.fillBox(right, top, right, bottom);
    return true;
}

const std::pair<const Plot*, qreal>& GraphWidget::textColumn(double x) {
    if (!textColumnsValid_) {
        textColumns_.clear();
        for (const Plot& other : model_.plots()) {
            if (other.kind != PlotKind::Text) continue;
            const qreal advance = laidOutText(other.text).advance;
            auto [it, added] = textColumns_.try_emplace(other.xs()[0], &other, advance);
            if (!added && advance > it->second.second) it->second = {&other, advance};
        }
        textColumnsValid_ = true;
    }
    static const std::pair<const Plot*, qreal> kNone{nullptr, 0};
    const auto it = textColumns_.find(x);
    return it == textColumns_.end() ? kNone : it->second;
}

// Where a text plot is painted: at its point, its left end there and its middle at the point's height.
// A text that would run past the plot area's right edge takes a font small enough to end inside it, down
// to a floor under which it would no longer read; the text itself is never shortened. Texts that start at
// one x form a column (a legend, a list): the font is the one that fits the widest of the column. A text
// given a room keeps its font and is left out (a null box) unless it lies whole inside the room and the
// plot area, clear of the room's edges, where the frames of neighbouring boxes are drawn; up and down it
// moves the least that brings its ink inside.
GraphWidget::TextPlace GraphWidget::textPlace(const Plot& plot, const Transform& t) {
    const QPointF at(t.px(plot.xs()[0]), t.py(plot.ys()[0]));
    const qreal room = t.left + t.width - kTextRoomPad - at.x();
    if (room > 0 && !plot.roomSet) {
        const auto& [widest, widestAdvance] = textColumn(plot.xs()[0]);
        if (widest && widestAdvance > room) return narrowedTextPlace(plot, *widest, at, room);
    }
    const LaidOutText& text = laidOutText(plot.text);
    TextPlace place{QRectF(at.x(), at.y() - text.height / 2.0, text.advance, text.height), font(), false};
    if (!plot.roomSet) return place;
    const qreal left = std::max<qreal>(t.px(plot.roomX1) + 1, t.left);
    const qreal right = std::min<qreal>(t.px(plot.roomX2) - 1, t.left + t.width - kTextRoomPad);
    // Up and down it is the ink that counts: the line's room under digits is blank.
    const qreal top = std::max<qreal>(t.py(plot.roomY2) + 1, t.top);
    const qreal bottom = std::min<qreal>(t.py(plot.roomY1) - 1, t.top + t.height - 1);
    QRectF& b = place.box;
    if (b.top() + text.inkBottom > bottom) b.moveTop(bottom - text.inkBottom);
    if (b.top() + text.inkTop < top) b.moveTop(top - text.inkTop);
    if (!(b.left() >= left && b.right() <= right && b.top() + text.inkBottom <= bottom))
        place.box = QRectF();
    return place;
}

GraphWidget::TextPlace GraphWidget::narrowedTextPlace(const Plot& plot, const Plot& widest, QPointF at,
                                                      qreal room) const {
    const QString s = QString::fromLatin1(plot.text.data(), static_cast<qsizetype>(plot.text.size()));
    const QString w = QString::fromLatin1(widest.text.data(), static_cast<qsizetype>(widest.text.size()));
    auto sized = [this](qreal scale) {
        QFont f = font();
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * scale);
        else
            f.setPixelSize(std::max(1, int(f.pixelSize() * scale)));
        return f;
    };
    qreal scale = std::max(kMinTextScale, room / QFontMetricsF(font()).horizontalAdvance(w));
    QFont f = sized(scale);
    // Sizes come in steps and widths do not shrink quite in proportion: a little smaller while it runs past.
    for (int step = 0; step < 8 && scale > kMinTextScale && QFontMetricsF(f).horizontalAdvance(w) > room; ++step) {
        scale = std::max(kMinTextScale, scale * 0.95);
        f = sized(scale);
    }
    const QFontMetricsF fm(f);
    return {QRectF(at.x(), at.y() - fm.height() / 2.0, fm.horizontalAdvance(s), fm.height()), f, true};
}

std::vector<GraphWidget::ShownText> GraphWidget::shownTexts() {
    const Transform t = transform();
    textColumnsValid_ = false;
    std::vector<ShownText> out;
    for (const Plot& plot : model_.plots())
        if (plot.kind == PlotKind::Text && std::isfinite(plot.xs()[0]) && std::isfinite(plot.ys()[0]))
            out.push_back({plot.handle, plot.text, textPlace(plot, t).box});
    return out;
}

const GraphWidget::LaidOutText& GraphWidget::laidOutText(const std::string& text) {
    constexpr std::size_t kMaxLaidOut = 512;
    if (laidOutFont_ != font() || laidOut_.size() >= kMaxLaidOut) {
        laidOut_.clear();
        laidOutFont_ = font();
    }
    auto it = laidOut_.find(text);
    if (it != laidOut_.end()) return it->second;
    const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    LaidOutText laid;
    laid.text.setText(s);
    laid.text.setTextFormat(Qt::PlainText);
    laid.text.prepare(QTransform(), font());
    laid.advance = QFontMetrics(font()).horizontalAdvance(s);
    laid.height = QFontMetricsF(font()).height();
    laid.inkTop = QFontMetricsF(font()).ascent() + QFontMetricsF(font()).tightBoundingRect(s).top();
    laid.inkBottom = QFontMetricsF(font()).ascent() + QFontMetricsF(font()).tightBoundingRect(s).bottom();
    return laidOut_.emplace(text, std::move(laid)).first->second;
}

void GraphWidget::paintTrace(QPainter& p, const Plot& plot, const Transform& t) {
    clearUpperVectorState();  // after the painter's frame, axes and shapes
    if (!plot.reducedValid || !(plot.reducedFor == t)) {
        // A replot's traces reuse the storage of the ones they replace: fresh pages cost more than the
        // reduction itself.
        if (plot.reduced.capacity() == 0) plot.reduced = model_.takeReducedStorage();
        plot.reduced.clear();
        reducePolyline(plot.xs(), plot.ys(), static_cast<std::size_t>(plot.count()), t, plot.reduced,
                       plot.orderedX);
        plot.reducedFor = t;
        plot.reducedValid = true;
    }
    const bool fat = plot.plotStyle == PlotStyle::FatLine;
    if (plot.lineStyle == LineStyle::Solid) {
        PixelPen pen(layer_, QRect(t.left, t.top, t.width, t.height), layer_.devicePixelRatio(), plot.colour,
                     fat ? kFatLineWidth : 1);
        pen.polyline(plot.reduced.data(), plot.reduced.size());
        return;
    }
    p.setPen(penOf(plot.colour, fat ? kFatLineWidth : 0, Qt::DashLine));
    // The painter dashes segment by segment: a run of points along one straight level or upright line
    // (a zero line is one across the whole plot) goes to it as a single segment, with the same dashes.
    points_.clear();
    for (const PixelPoint& pt : plot.reduced) {
        const QPointF c(pt.x, pt.y);
        if (points_.size() >= 2 && onStraightRun(points_[points_.size() - 2], points_.back(), c)) {
            points_.back() = c;
            continue;
        }
        points_.push_back(c);
    }
    if (points_.size() == 1)
        p.drawPoint(points_[0]);
    else
        p.drawPolyline(points_.data(), static_cast<int>(points_.size()));
}

void GraphWidget::paintBars(QPainter& p, const Plot& plot, const Transform& t) {
    // Each point is a bar from x = 0 to its x at its height, one bin thick: the closest spacing of
    // neighbouring heights, less a pixel so that bars stay apart.
    double bin = 0.0;
    for (int i = 1; i < plot.count(); ++i) {
        const double d = std::fabs(plot.ys()[i] - plot.ys()[i - 1]) * t.yScale();
        if (d > 0.0 && (bin == 0.0 || d < bin)) bin = d;
    }
    const double thickness = std::max(1.0, bin - 1.0);
    const QColor colour = colourOf(plot.colour);
    for (int i = 0; i < plot.count(); ++i) {
        if (!std::isfinite(plot.xs()[i]) || !std::isfinite(plot.ys()[i])) continue;
        const QRectF bar(QPointF(t.px(0.0), t.py(plot.ys()[i]) - thickness / 2),
                         QPointF(t.px(plot.xs()[i]), t.py(plot.ys()[i]) + thickness / 2));
        p.fillRect(bar.normalized(), colour);
    }
}

void GraphWidget::paintAsterisks(QPainter& p, const Plot& plot, const Transform& t) {
    // Many scatter points fall on the same pixel: each pixel gets its asterisk once.
    seen_.assign(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height), 0);
    std::vector<QLineF> lines;
    constexpr double r = kAsteriskRadius;
    for (int i = 0; i < plot.count(); ++i) {
        if (!std::isfinite(plot.xs()[i]) || !std::isfinite(plot.ys()[i])) continue;
        const double x = t.px(plot.xs()[i]), y = t.py(plot.ys()[i]);
        const double cx = std::floor(x - t.left + 0.5), cy = std::floor(y - t.top + 0.5);
        if (cx < -r || cy < -r || cx >= t.width + r || cy >= t.height + r) continue;
        if (cx >= 0 && cy >= 0 && cx < t.width && cy < t.height) {
            unsigned char& s = seen_[static_cast<std::size_t>(cy) * static_cast<std::size_t>(t.width) +
                                     static_cast<std::size_t>(cx)];
            if (s) continue;
            s = 1;
        }
        lines.emplace_back(x - r, y, x + r, y);
        lines.emplace_back(x, y - r, x, y + r);
        lines.emplace_back(x - r + 1, y - r + 1, x + r - 1, y + r - 1);
        lines.emplace_back(x - r + 1, y + r - 1, x + r - 1, y - r + 1);
    }
    p.setPen(penOf(plot.colour));
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void GraphWidget::paintCursors(QPainter& p, const Transform& t) {
    for (int n = model_.cursorCount(); n >= 1; --n) {  // cursor 1 on top
        const Cursor& c = *model_.cursor(n);
        if (!visible(c.colour) || !std::isfinite(c.x) || !std::isfinite(c.y)) continue;
        const double x = std::floor(t.px(c.x) + 0.5), y = std::floor(t.py(c.y) + 0.5);
        p.setPen(penOf(c.colour));
        p.drawLine(QPointF(x, t.top), QPointF(x, t.top + t.height - 1));
        p.drawLine(QPointF(t.left, y), QPointF(t.left + t.width - 1, y));
    }
}

QFont GraphWidget::captionFont(const Annotation& a) const {
    QFont f = font();
    f.setPointSizeF(std::clamp(a.fontSize, 1, kMaxCaptionFontSize) * panelScaleOf(this));
    return f;
}

// Each caption where its offsets put it; one that would cover a caption placed before it moves up or
// down, a box's height at a time, to the nearest place clear of them inside the plot area (it stays put
// when there is none). Captions that keep clear of the plots take their offsets as the places they prefer
// and go together, where the first of them comes, where the room of the plots leaves them (CaptionRoom):
// clear of the captions placed before, and the captions after keep clear of them as of any placed before.
// Captions that keep whole stay on their offsets' side, moved the least (wholeBox).
std::vector<GraphWidget::CaptionPlace> GraphWidget::captionPlaces(const Transform& t) const {
    const auto& annotations = model_.annotations();
    std::vector<CaptionPlace> places(annotations.size());
    std::vector<QRectF> placed;
    const QRectF area(t.left, t.top, t.width, t.height);
    const auto clear = [&](const QRectF& box) {
        for (const QRectF& other : placed)
            if (box.intersects(other)) return false;
        return true;
    };
    const auto shown = [&](const Annotation& a) { return anchored(a, t); };
    const auto offsetBox = [&](const Annotation& a, QPointF at) {
        const QFontMetrics fm(captionFont(a));
        const QString caption =
            QString::fromLatin1(a.caption.data(), static_cast<qsizetype>(a.caption.size()));
        return captionBox(at, a.xOffset, a.yOffset, fm.horizontalAdvance(caption) + 2 * kCaptionPadding,
                          fm.height() + 2 * kCaptionPadding);
    };
    // What the plots leave room for, built again only when they or the axes change.
    const auto room = [&]() -> const CaptionRoom& {
        if (roomRevision_ != plotsRevision_ || !room_.builtFor(t)) {
            room_.build(model_, t);
            roomRevision_ = plotsRevision_;
        }
        return room_;
    };
    std::vector<CaptionPlace> together;  // of the captions that keep clear, once placed
    const auto placeTogether = [&](std::size_t first) {
        std::vector<CaptionRoom::Caption> captions;
        std::vector<std::size_t> which;
        for (std::size_t j = first; j < annotations.size(); ++j) {
            const Annotation& a = annotations[j];
            if (!a.keepClear || !shown(a) || a.caption.empty()) continue;
            const QPointF at(t.px(a.x), t.py(a.y));
            captions.push_back({at, offsetBox(a, at), placed, {}, {}});
            which.push_back(j);
        }
        room().place(captions);
        together.assign(annotations.size(), {});
        for (std::size_t i = 0; i < captions.size(); ++i) {
            together[which[i]] = {captions[i].box, captions[i].leaderEnd};
            placed.push_back(captions[i].box);
        }
    };
    for (std::size_t k = 0; k < annotations.size(); ++k) {
        const Annotation& a = annotations[k];
        if (!shown(a)) continue;
        const QPointF at(t.px(a.x), t.py(a.y));
        places[k].leaderEnd = at;
        if (a.caption.empty()) continue;
        QRectF box = offsetBox(a, at);
        if (a.keepClear) {
            if (together.empty()) placeTogether(k);
            places[k] = together[k];
            continue;
        } else if (a.keepInside) {
            // Whole inside first; then over no caption placed before it and no marker, its line through no
            // such caption and no line of theirs through it.
            std::vector<QLineF> leaders;
            for (std::size_t j = 0; j < k; ++j)
                if (const QLineF l = leaderLine(annotations[j], places[j], t); !l.isNull())
                    leaders.push_back(l);
            const CaptionRoom& marks = room();
            box = insideBox(at, a.xOffset, a.yOffset, box.size(), area, [&](const QRectF& b) {
                constexpr int kCovers = 100;
                int fault = marks.markerPixels(b.adjusted(-1, -1, 1, 1)) > 0 ? kCovers : 0;
                const QLineF line = towardsPoint(b, at);
                for (const QRectF& other : placed)
                    fault += (b.intersects(other) ? kCovers : 0) + (lineMeets(line, other) ? 1 : 0);
                for (const QLineF& l : leaders) fault += lineMeets(l, b) ? 1 : 0;
                return fault;
            });
        } else if (a.keepWhole) {
            // Clear of the captions placed before it, of its own point and of the glyphs of the others.
            std::vector<QRectF> avoid = placed;
            const auto glyph = [&](QPointF p) {
                return QRectF(p.x() - kGlyphRadius, p.y() - kGlyphRadius, 2 * kGlyphRadius, 2 * kGlyphRadius);
            };
            avoid.push_back(glyph(at));
            for (const Annotation& other : annotations)
                if (&other != &a && other.glyphStyle == 1 && shown(other))
                    avoid.push_back(glyph(QPointF(t.px(other.x), t.py(other.y))));
            box = wholeBox(box, area, avoid);
        } else if (!clear(box)) {
            constexpr int kTries = 6;
            for (int step = 1; step <= kTries; ++step) {
                const QRectF below = box.translated(0, step * box.height()), above = box.translated(0, -step * box.height());
                if (area.contains(below) && clear(below)) {
                    box = below;
                    break;
                }
                if (area.contains(above) && clear(above)) {
                    box = above;
                    break;
                }
            }
        }
        places[k].box = box;
        placed.push_back(box);
    }
    return places;
}

std::vector<QRectF> GraphWidget::captionBoxes() const {
    std::vector<QRectF> shown;
    for (const CaptionPlace& place : captionPlaces(transform()))
        if (!place.box.isNull()) shown.push_back(place.box);
    return shown;
}

std::vector<QRectF> GraphWidget::captionBoxesEach() const {
    std::vector<QRectF> each;
    for (const CaptionPlace& place : captionPlaces(transform())) each.push_back(place.box);
    return each;
}

std::vector<QLineF> GraphWidget::captionLeaders() const {
    const Transform t = transform();
    const std::vector<CaptionPlace> places = captionPlaces(t);
    std::vector<QLineF> shown;
    for (std::size_t k = 0; k < places.size(); ++k)
        if (!places[k].box.isNull()) shown.push_back(leaderLine(model_.annotations()[k], places[k], t));
    return shown;
}

// A caption off its point, by its offsets or moved clear of others, is tied to it by a line from the side
// of its box nearest the point.
QLineF GraphWidget::leaderLine(const Annotation& a, const CaptionPlace& place, const Transform& t) const {
    const QPointF at(t.px(a.x), t.py(a.y));
    const QRectF& box = place.box;
    if (box.isNull() || box.contains(at) || !visible(a.leaderColour)) return {};
    const QPointF end(std::clamp(at.x(), box.left(), box.right()),
                      std::clamp(at.y(), box.top(), box.bottom()));
    if (end == place.leaderEnd) return {};
    return QLineF(place.leaderEnd, end);
}

void GraphWidget::paintAnnotations(QPainter& p, const Transform& t) {
    const auto& annotations = model_.annotations();
    const std::vector<CaptionPlace> places = captionPlaces(t);
    for (std::size_t k = 0; k < annotations.size(); ++k) {
        const Annotation& a = annotations[k];
        if (!anchored(a, t)) continue;
        const QPointF at(t.px(a.x), t.py(a.y));
        const QRectF& box = places[k].box;
        QString caption;
        if (!a.caption.empty()) {
            caption = QString::fromLatin1(a.caption.data(), static_cast<qsizetype>(a.caption.size()));
            p.setFont(captionFont(a));
            const QLineF leader = leaderLine(a, places[k], t);
            if (!leader.isNull()) {
                p.setPen(penOf(a.leaderColour));
                p.drawLine(leader);
            }
        }
        if (a.glyphStyle == 1 && visible(a.glyphColour)) {
            p.setPen(Qt::NoPen);
            p.setBrush(colourOf(a.glyphColour));
            p.drawEllipse(at, kGlyphRadius, kGlyphRadius);
        }
        if (caption.isEmpty() || box.isNull()) continue;  // a caption with no room left is not drawn
        if (visible(a.captionBgColour)) p.fillRect(box, colourOf(a.captionBgColour));
        if (!visible(a.captionColour)) continue;
        p.setPen(penOf(a.captionColour));
        p.drawText(box, Qt::AlignCenter, caption);
    }
    p.setFont(font());
}

int GraphWidget::grabCursorAt(QPointF pos, const Transform& t) {
    int chosen = 0;
    int mainCursor = 0;
    double nearest = kGrabPixels + 1;
    for (int n = 1; n <= model_.cursorCount(); ++n) {
        const Cursor& c = *model_.cursor(n);
        if (!c.enabled || !visible(c.colour)) continue;  // hidden or locked cursors stay put
        if (mainCursor == 0) mainCursor = n;
        const double d = std::min(std::fabs(t.px(c.x) - pos.x()), std::fabs(t.py(c.y) - pos.y()));
        if (d < nearest) {
            nearest = d;
            chosen = n;
        }
    }
    return chosen != 0 ? chosen : mainCursor;
}

bool GraphWidget::moveCursorTo(int number, QPointF pos, const Transform& t) {
    Cursor* c = model_.cursor(number);
    if (c == nullptr) return false;
    const double px = std::clamp(pos.x(), double(t.left), double(t.left + t.width - 1));
    const double py = std::clamp(pos.y(), double(t.top), double(t.top + t.height - 1));
    const Cursor before = *c;
    model_.placeCursor(*c, t.dataX(px), t.dataY(py), t);
    if (c->x == before.x && c->y == before.y && c->index == before.index) return false;
    overlayChanged();
    return true;
}

void GraphWidget::notify(int event, int data1, int data2) {
    if (sink_) sink_(event, data1, data2);
}

void GraphWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return notify(EVENT_RIGHT_CLICK);
    if (event->button() != Qt::LeftButton) return;
    const Transform t = transform();
    if (!QRectF(t.left, t.top, t.width, t.height).contains(event->position())) return;
    const int number = grabCursorAt(event->position(), t);
    if (number == 0) return;
    dragCursor_ = number;
    moveCursorTo(number, event->position(), t);
    notify(EVENT_VAL_CHANGED, number);  // the click that drops it counts even on the same spot
}

void GraphWidget::mouseMoveEvent(QMouseEvent* event) {
    if (dragCursor_ == 0) return;
    if (moveCursorTo(dragCursor_, event->position(), transform())) notify(EVENT_VAL_CHANGED, dragCursor_);
}

void GraphWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || dragCursor_ == 0) return;
    const int number = dragCursor_;
    dragCursor_ = 0;
    notify(EVENT_COMMIT, number);
}

void GraphWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) notify(EVENT_LEFT_DOUBLE_CLICK);
    if (event->button() == Qt::RightButton) notify(EVENT_RIGHT_DOUBLE_CLICK);
}

// The longest trace on the graph: its samples are the steps of the arrow keys (at a full lap a pixel
// holds several samples, which a click cannot tell apart).
const Plot* longestTrace(const GraphModel& model) {
    const Plot* longest = nullptr;
    for (const Plot& p : model.plots())
        if (p.isTrace() && (!longest || p.count() > longest->count())) longest = &p;
    return longest;
}

bool GraphWidget::stepCursor(int number, int samples) {
    Cursor* c = model_.cursor(number);
    const Plot* trace = longestTrace(model_);
    if (!c || !c->enabled || !trace) return false;
    const double* xs = trace->xs();
    const int n = trace->count();
    int at = c->plot == trace->handle && c->index < n ? c->index : -1;
    if (at < 0) {  // the sample nearest the cursor
        double best = std::numeric_limits<double>::infinity();
        for (int i = 0; i < n; ++i)
            if (std::fabs(xs[i] - c->x) < best) {
                best = std::fabs(xs[i] - c->x);
                at = i;
            }
    }
    const int to = std::clamp(at + samples, 0, n - 1);
    if (c->snap && c->plot == trace->handle && c->index == to)
        return false;
    else if (c->snap)
        model_.placeCursorOnPoint(*c, trace->handle, to);
    else if (xs[to] != c->x)
        c->x = xs[to];  // a free cursor stays free, as after a click
    else
        return false;
    overlayChanged();
    return true;
}

void GraphWidget::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key != Qt::Key_Left && key != Qt::Key_Right) || model_.cursorCount() == 0)
        return QWidget::keyPressEvent(event);
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    if (stepCursor(1, key == Qt::Key_Left ? -step : step)) {
        notify(EVENT_VAL_CHANGED, 1);  // as a click that drops the cursor there
        notify(EVENT_COMMIT, 1);
    }
}

}  // namespace platform::detail
