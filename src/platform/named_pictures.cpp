// Named pictures: SVG files compiled in under ":/pictures/", drawn at whatever size the control has, so
// they stay sharp when the program resizes a button.
#include "platform/named_pictures.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

#include "platform/detail/named_pictures.h"
#include "platform/detail/runtime_state.h"

namespace platform {

namespace {

// Icon size is the widget size less twice this, at least 1: a 40 x 30 button gets a 32 x 22 icon.
constexpr int kButtonPadding = 4;  // between a button's edge and its picture, each side
// Multiplies the painter's current opacity, so a picture that is already translucent is dimmed in
// proportion.
constexpr double kDimmedOpacity = 0.35;

// "arrow" maps to ":/pictures/arrow.svg".
QString resourcePath(std::string_view name) {
    return QStringLiteral(":/pictures/") + detail::toQString(name) + QStringLiteral(".svg");
}

// A picture's name, and how far it is turned: "steering_wheel@-30" is steering_wheel.svg turned 30
// degrees anticlockwise.
struct TurnedName {
    // A view into the caller's string; a TurnedName must not outlive it.
    std::string_view base;
    int degrees = 0;
    // False when text after '@' is not a whole integer.
    bool valid = true;
};

// Splits at the last '@': "a@b@5" gives base "a@b", 5 degrees. "a@" and "a@12x" are invalid
// because the number is empty or not fully read. from_chars accepts a leading '-' but not '+'.
TurnedName splitTurn(std::string_view name) {
    const auto at = name.rfind('@');
    if (at == std::string_view::npos) return {name};
    const std::string_view number = name.substr(at + 1);
    TurnedName t{name.substr(0, at)};
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), t.degrees);
    t.valid = !number.empty() && ec == std::errc() && end == number.data() + number.size();
    return t;
}

// One renderer per picture file, made on first use; a name without a file maps to nullptr.
QSvgRenderer* fileRenderer(std::string_view name) {
    // std::less<> lets lookups use the string_view without building a string. Failed loads are
    // kept as nullptr, so a missing file is tried once. Nothing here removes entries, so the raw
    // renderer pointers held by PictureEngine and PictureFit stay valid.
    static std::map<std::string, std::unique_ptr<QSvgRenderer>, std::less<>> cache;
    if (name.empty()) return nullptr;
    auto it = cache.find(name);
    if (it == cache.end()) {
        auto r = std::make_unique<QSvgRenderer>(resourcePath(name));
        it = cache.emplace(std::string(name), r->isValid() ? std::move(r) : nullptr).first;
    }
    return it->second.get();
}

QSvgRenderer* renderer(std::string_view name) {
    const TurnedName t = splitTurn(name);
    // A malformed turn makes the name unknown even when the base file exists.
    return t.valid ? fileRenderer(t.base) : nullptr;
}

// Scales the picture to fit inside the box, keeping its aspect, and centres it: a 100 x 50 picture
// in a 40 x 40 box lands at 40 x 20, 10 down from the top. An empty picture size fills the whole
// box.
QRectF fitted(const QSizeF& picture, const QRectF& box) {
    if (picture.isEmpty()) return box;
    const QSizeF size = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return {box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2,
            size.width(), size.height()};
}

void paint(QSvgRenderer& svg, QPainter& painter, const QRectF& box, bool dimmed, int degrees = 0) {
    // save/restore keep the opacity and rotation from reaching the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (dimmed) painter.setOpacity(painter.opacity() * kDimmedOpacity);
    if (degrees != 0) {
        // Rotating between two translations turns the picture about the box centre, not the
        // painter's origin.
        painter.translate(box.center());
        painter.rotate(degrees);
        painter.translate(-box.center());
    }
    svg.render(&painter, fitted(svg.defaultSize(), box));
    painter.restore();
}

// Draws the picture at the size asked, dimmed when the button is.
class PictureEngine : public QIconEngine {
  public:
    explicit PictureEngine(QSvgRenderer* svg) : svg_(svg) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        platform::paint(*svg_, *painter, rect, mode == QIcon::Disabled);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        // Transparent, so the margins fitted leaves around the picture show the button beneath.
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, pm.rect(), mode, state);
        return pm;
    }
    // The clone shares the cached renderer; neither engine owns it.
    QIconEngine* clone() const override { return new PictureEngine(svg_); }

  private:
    QSvgRenderer* svg_;
};

QPixmap rendered(QSvgRenderer& svg, const QSize& size) {
    // A widget of zero size would give a null pixmap, so at least 1 x 1 is drawn.
    QPixmap pm(size.expandedTo({1, 1}));
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    paint(svg, painter, pm.rect(), false);
    return pm;
}

// Keeps a button's icon, or a picture's pixmap, the size of its widget.
class PictureFit : public QObject {
  public:
    // showNamedPicture looks for a child with this object name, so calling it again does not
    // install a second filter.
    static constexpr const char* kName = "pictureFit";
    // Parented to the widget, so it is deleted with it. It fits once now for the widget's current
    // size.
    PictureFit(QWidget* widget, const detail::Control& c, QSvgRenderer* svg)
        : QObject(widget), panel_(c.panel), control_(c.id), svg_(svg) {
        setObjectName(kName);
        fit(widget);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) fit(static_cast<QWidget*>(watched));
        // Returns false so the resize still reaches the widget.
        return false;
    }

  private:
    void fit(QWidget* widget) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            const int pad = 2 * kButtonPadding;
            button->setIconSize(
                QSize(std::max(1, widget->width() - pad), std::max(1, widget->height() - pad)));
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A bitmap the program put on the picture replaces the built-in one.
            const detail::Control* c = detail::findControl(panel_, control_);
            if (c && c->bitmapSource.empty()) label->setPixmap(rendered(*svg_, widget->size()));
        }
    }
    int panel_;
    int control_;
    QSvgRenderer* svg_;
};

}  // namespace

bool namedPictureExists(std::string_view name) { return renderer(name) != nullptr; }

// Listed from the resource folder, sorted by name, with the 4-character ".svg" cut off. Turned
// variants are not listed.
std::vector<std::string> namedPictureNames() {
    std::vector<std::string> names;
    const QDir dir(QStringLiteral(":/pictures"));
    for (const QString& file : dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        names.push_back(detail::toStdString(file.chopped(4)));
    return names;
}

namespace detail {

// Unlike the icon and label paths, this applies the name's turn. False, with nothing drawn, for an
// unknown name.
bool paintNamedPicture(QPainter& painter, const QRect& rect, std::string_view name, bool dimmed) {
    QSvgRenderer* svg = renderer(name);
    if (!svg) return false;
    platform::paint(*svg, painter, rect, dimmed, splitTurn(name).degrees);
    return true;
}

bool showNamedPicture(Control& c) {
    QSvgRenderer* svg = c.def ? renderer(c.def->image) : nullptr;
    QWidget* w = c.widget;
    if (!svg || !w) return false;
    // A definition's accessible name is left alone when the label is empty; otherwise the label
    // becomes the accessible name.
    if (!c.label.empty() || c.def->accessibleName.empty()) w->setAccessibleName(toQString(c.label));
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(QString());
        // An icon already on the button is kept.
        if (button->icon().isNull()) button->setIcon(QIcon(new PictureEngine(svg)));
    } else if (!qobject_cast<QLabel*>(w)) {
        return false;
    }
    if (!w->findChild<QObject*>(PictureFit::kName, Qt::FindDirectChildrenOnly))
        w->installEventFilter(new PictureFit(w, c, svg));
    return true;
}

}  // namespace detail

}  // namespace platform
