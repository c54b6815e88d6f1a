/*
 * Finds a panel's or control's widget through the test hooks and grabs it as it paints, then
 * either saves the picture or scans its pixels. Colour tests mask off alpha, so only 0xRRGGBB is
 * compared.
 */
#include "support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "platform/testing.h"

namespace testsupport {

// Returns "" when the variable is unset or empty or the panel has no widget. Pending events are
// handled first, so the grab shows the latest layout and paint, and the folder is created when
// needed.
std::string saveScreenshot(int panel, const std::string& name) {
    const char* dir = std::getenv("QUORVIST_SHOT_DIR");
    auto* widget = static_cast<QWidget*>(platform::testing::panelWidget(panel));
    if (!dir || !*dir || !widget) return {};
    QDir().mkpath(QString::fromLocal8Bit(dir));
    QApplication::processEvents();
    const QString file = QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromStdString(name) + ".png");
    return widget->grab().save(file) ? file.toStdString() : std::string();
}

platform::Rect paintedBounds(int panel, int control, int rgb) {
    // A window of 2^20 pixels each way covers the whole control.
    return paintedBounds(panel, control, rgb, {0, 0, 1 << 20, 1 << 20});
}

platform::Rect paintedBounds(int panel, int control, int rgb, platform::Rect within) {
    auto* widget = static_cast<QWidget*>(platform::testing::controlWidget(panel, control));
    if (!widget) return {};
    const QImage image = widget->grab().toImage();
    // The extents start inverted, so right stays -1 when no pixel matches; matches at x 3-5 on row
    // 2 give {3, 2, 3, 1}.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = std::max(within.top, 0); y < std::min(image.height(), within.top + within.height); ++y)
        for (int x = std::max(within.left, 0); x < std::min(image.width(), within.left + within.width); ++x)
            if (static_cast<int>(image.pixel(x, y) & 0xFFFFFF) == rgb) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

int paintedAround(int panel, int control, const std::vector<int>& colours, const std::vector<std::pair<int, int>>& points) {
    auto* widget = static_cast<QWidget*>(platform::testing::controlWidget(panel, control));
    if (!widget) return 0;
    const QImage image = widget->grab().toImage();
    int found = 0;
    for (const auto& [x, y] : points) {
        bool near = false;
        // A point counts once if any pixel of its 3 x 3 neighbourhood has a listed colour;
        // image.valid skips neighbours past the edge.
        for (int dy = -1; dy <= 1 && !near; ++dy)
            for (int dx = -1; dx <= 1 && !near; ++dx)
                near = image.valid(x + dx, y + dy) &&
                       std::find(colours.begin(), colours.end(),
                                 static_cast<int>(image.pixel(x + dx, y + dy) & 0xFFFFFF)) != colours.end();
        found += near;
    }
    return found;
}

}  // namespace testsupport
