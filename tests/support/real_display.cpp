#include "support/real_display.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/testing.h"

namespace testsupport {

namespace {

// An Xvfb server on a display number it picks itself; stopped when this goes.
class VirtualScreen {
  public:
    VirtualScreen(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const std::string fd = std::to_string(fds[1]);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number and then a line end once it accepts clients; a server that
        // never does is given up after a minute. The pipe stays open until the line end has come: a server
        // whose line end meets a closed pipe stops.
        std::string line;
        for (char buffer[16]; pid_ > 0 && line.find('\n') == std::string::npos;) {
            pollfd p = {fds[0], POLLIN, 0};
            if (poll(&p, 1, 60000) != 1) break;
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        if (line.find('\n') != std::string::npos) display_ = ":" + std::to_string(std::atoi(line.c_str()));
        close(fds[0]);
    }
    ~VirtualScreen() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace

bool onRealDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

RealDisplayRun runThisTestOnRealDisplay(int width, int height) {
    RealDisplayRun run;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    VirtualScreen screen(width, height);
    if (screen.display().empty()) {
        run.problem = "no X virtual frame buffer to draw on (xvfb)";
        return run;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", QString::fromStdString(screen.display()));
    // The graphics driver is unloaded before the leak check runs, so what it keeps cannot be told apart.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    run.ran = true;
    // Only a child that hangs is stopped: a loaded machine runs a test slowly, not for five minutes.
    const bool ended = child.waitForFinished(300000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    run.output = child.readAll().toStdString();
    if (!ended) run.output += "\n(the test did not end within five minutes on " + screen.display() + ")";
    run.exitCode = ended && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return run;
}

namespace {
void reportRun(const RealDisplayRun& run) {
    if (!run.ran) GTEST_SKIP() << run.problem;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
}  // namespace

bool goOnRealDisplay(int width, int height) {
    if (onRealDisplay()) return true;
    reportRun(runThisTestOnRealDisplay(width, height));
    return false;
}

double litShare(int panel, int control) {
    auto* widget = static_cast<QWidget*>(platform::testing::controlWidget(panel, control));
    if (!widget || !widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) return 0.0;
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    const QImage image =
        widget->screen()->grabWindow(0, at.x(), at.y(), widget->width(), widget->height()).toImage();
    long lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) + qGreen(c) + qBlue(c) > 48) ++lit;
        }
    const long all = long(image.width()) * image.height();
    return all > 0 ? double(lit) / all : 0.0;
}

QImage readScreenNow() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QImage image;
    if (!xcb_connection_has_error(connection)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const int width = screen->width_in_pixels, height = screen->height_in_pixels;
        const xcb_get_image_cookie_t request =
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, std::uint16_t(width),
                          std::uint16_t(height), ~0u);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, request, nullptr);
        // A 24-bit screen comes as 32 bits a pixel, blue first: the layout of QImage::Format_RGB32.
        if (reply && reply->depth == 24 && xcb_get_image_data_length(reply) >= width * height * 4)
            image = QImage(xcb_get_image_data(reply), width, height, width * 4, QImage::Format_RGB32).copy();
        std::free(reply);
    }
    xcb_disconnect(connection);
    return image;
}

}  // namespace testsupport
