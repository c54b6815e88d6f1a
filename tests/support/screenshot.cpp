#include "support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

#include "platform/testing.h"

namespace testsupport {

std::string saveScreenshot(int panel, const std::string& name) {
    const char* dir = std::getenv("QUORVIST_SHOT_DIR");
    auto* widget = static_cast<QWidget*>(platform::testing::panelWidget(panel));
    if (!dir || !*dir || !widget) return {};
    QDir().mkpath(QString::fromLocal8Bit(dir));
    QApplication::processEvents();
    const QString file = QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromStdString(name) + ".png");
    return widget->grab().save(file) ? file.toStdString() : std::string();
}

}  // namespace testsupport
