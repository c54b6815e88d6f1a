// Test entry point: a real QApplication on the offscreen platform, then every test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The offscreen screen is as large as a common desktop monitor, 1920 x 1080, so panels open at their own
// size unless a test asks for a smaller screen (platform::testing::setScreenArea).
std::string offscreenDesktop(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    return "offscreen:configfile=" + path.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<char*> args(argv, argv + argc);
    std::string platformArg;
    const QString config = QDir::temp().filePath(QString("quorvist-screen-%1.json").arg(getpid()));
    if (std::strcmp(std::getenv("QT_QPA_PLATFORM"), "offscreen") == 0) {
        platformArg = offscreenDesktop(config);
        args.push_back(const_cast<char*>("-platform"));
        args.push_back(platformArg.data());
    }
    int qtArgc = int(args.size());
    args.push_back(nullptr);
    QApplication app(qtArgc, args.data());
    QFile::remove(config);  // read once, when the platform starts
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The media framework (with the libraries its plugins load) and the sound server's client keep allocations
// until the process ends; they are not the program's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\nleak:libglib-2.0.so\nleak:libgstreamer-1.0.so\nleak:libgobject-2.0.so\n"
           "leak:libsrt-gnutls.so\n";
}

// The address sanitizer follows the thread-local blocks of libraries loaded at run time (the media
// framework's plugins) by their allocation; for a block it did not allocate it guesses the size from the
// bytes before it and can take garbage for one, and the leak check at exit then crashes scanning it.
// Whether that happens depends on where the blocks land, so any change to a test binary could make a
// passing test fail; the leak check scans without those blocks instead.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
