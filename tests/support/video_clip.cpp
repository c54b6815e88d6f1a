#include "support/video_clip.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QScreen>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/testing.h"

namespace testsupport {

bool makeClip(const std::string& hostPath, double seconds, int fps, bool withSound) {
    return makeClip(hostPath, ClipSpec{.seconds = seconds, .fps = fps, .withSound = withSound});
}

namespace {

// The time colours: red rises by 8 a second (255 from 32 s on) over a green of 200 and a blue of 40.
constexpr int kRedPerSecond = 8, kGreen = 200, kBlue = 40;
// The frame number across the top band: five greys side by side, the greys of the digits 0 and 24 at either
// end (a player may map the levels otherwise: the number is read between these two) and between them the
// number's digits in base 25 from the lowest, each digit d the grey 32 + 7 d (numbers up to 15624, 625 s at
// 25 frames a second).
constexpr int kDigits = 3, kCells = kDigits + 2, kBase = 25, kGreyStep = 7, kGreyFloor = 32;

int bandHeight(int height) { return std::max(1, height / 8); }

// Frame n of a time-coloured clip, in RGB24.
void paintFrame(std::vector<std::uint8_t>& rgb, const ClipSpec& spec, int n) {
    const int w = spec.width, h = spec.height, band = bandHeight(h);
    const auto red =
        static_cast<std::uint8_t>(std::min(255L, std::lround(kRedPerSecond * double(n) / spec.fps)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = &rgb[3 * (std::size_t(y) * w + x)];
            if (y < band) {
                // cell 0 the digit 0, cells 1 to kDigits the number's digits, the last cell the digit 24
                const int cell = x * kCells / w;
                int digit = cell == 0 ? 0 : kBase - 1;
                if (cell >= 1 && cell <= kDigits) {
                    digit = n;
                    for (int d = 1; d < cell; ++d) digit /= kBase;
                }
                px[0] = px[1] = px[2] = static_cast<std::uint8_t>(kGreyFloor + kGreyStep * (digit % kBase));
            } else {
                px[0] = red, px[1] = kGreen, px[2] = kBlue;
            }
        }
}

// Runs ffmpeg with `args`; with `frames`, it writes that many frames of `spec` to its input.
bool runFfmpeg(std::vector<std::string> args, const ClipSpec* spec, int frames) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int in[2] = {-1, -1};
    if (spec && pipe(in) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) {
        if (spec) close(in[0]), close(in[1]);
        return false;
    }
    if (pid == 0) {
        if (spec) {
            dup2(in[0], STDIN_FILENO);
            close(in[0]);
            close(in[1]);
        }
        execvp("ffmpeg", argv.data());
        _exit(127);
    }
    bool written = true;
    if (spec) {
        close(in[0]);
        // An ffmpeg that stops early closes its input: the write fails rather than ending this process.
        struct sigaction ignore = {}, old = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &old);
        std::vector<std::uint8_t> rgb(3 * std::size_t(spec->width) * spec->height);
        for (int n = 0; n < frames && written; ++n) {
            paintFrame(rgb, *spec, n);
            for (std::size_t done = 0; done < rgb.size() && written;) {
                const ssize_t k = write(in[1], rgb.data() + done, rgb.size() - done);
                written = k > 0;
                if (written) done += std::size_t(k);
            }
        }
        close(in[1]);
        sigaction(SIGPIPE, &old, nullptr);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The mean colour of the middle half of a rectangle of the picture; false when it is not one flat colour
// (within the noise of a compressed picture).
bool flatColour(const QImage& image, QRect r, int& red, int& green, int& blue) {
    r = QRect(r.left() + r.width() / 4, r.top() + r.height() / 4, std::max(1, r.width() / 2),
              std::max(1, r.height() / 2))
            .intersected(image.rect());
    if (r.isEmpty()) return false;
    long sr = 0, sg = 0, sb = 0, n = 0;
    int lo = 255, hi = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++n) {
            const QRgb c = image.pixel(x, y);
            sr += qRed(c), sg += qGreen(c), sb += qBlue(c);
            lo = std::min(lo, qGray(c)), hi = std::max(hi, qGray(c));
        }
    red = int(sr / n), green = int(sg / n), blue = int(sb / n);
    return hi - lo <= 2 * kGreyStep;
}

}  // namespace

double frameTimeOfColour(int rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    if (std::abs(g - kGreen) > 24 || std::abs(b - kBlue) > 24) return -1.0;
    return double(r) / kRedPerSecond;
}

int frameNumberOf(const QImage& picture) {
    const int w = picture.width(), h = picture.height(), band = bandHeight(h);
    if (w < kCells * 4 || h < 16) return -1;
    int r = 0, g = 0, b = 0;
    // Below the band one colour (its shade is the player's and the screen's), and in the band flat greys.
    if (!flatColour(picture, QRect(0, band, w, h - band), r, g, b)) return -1;
    std::array<double, kCells> grey = {};
    for (int c = 0; c < kCells; ++c) {
        if (!flatColour(picture, QRect(c * w / kCells, 0, w / kCells, band), r, g, b)) return -1;
        if (std::max({r, g, b}) - std::min({r, g, b}) > kGreyStep) return -1;
        grey[c] = (r + g + b) / 3.0;
    }
    const double lo = grey[0], step = (grey[kCells - 1] - lo) / (kBase - 1);
    if (step < kGreyStep / 2.0) return -1;
    int number = 0;
    for (int c = kDigits; c >= 1; --c) {
        const double digit = (grey[c] - lo) / step;
        if (std::abs(digit - std::lround(digit)) > 0.3 || digit < -0.3 || digit > kBase - 0.7) return -1;
        number = number * kBase + int(std::lround(digit));
    }
    return number;
}

namespace {

QVideoWidget* videoWindow(int panel, int control) {
    auto* widget = static_cast<QWidget*>(platform::testing::controlWidget(panel, control));
    return widget ? widget->findChild<QVideoWidget*>() : nullptr;
}

}  // namespace

int frameInPlayer(int panel, int control) {
    const QVideoWidget* video = videoWindow(panel, control);
    const QVideoFrame frame = video ? video->videoSink()->videoFrame() : QVideoFrame();
    return frame.isValid() ? frameNumberOf(frame.toImage()) : -1;
}

int frameOnScreen(int panel, int control) {
    QVideoWidget* video = videoWindow(panel, control);
    if (!video || !video->isVisible()) return -1;
    const QVideoFrame frame = video->videoSink()->videoFrame();
    if (!frame.isValid()) return -1;
    // The picture keeps its proportions inside the window, centred.
    const QSize shown = frame.size().scaled(video->size(), Qt::KeepAspectRatio);
    const QPoint at = video->mapToGlobal(
        QPoint((video->width() - shown.width()) / 2, (video->height() - shown.height()) / 2));
    return frameNumberOf(
        video->screen()->grabWindow(0, at.x(), at.y(), shown.width(), shown.height()).toImage());
}

bool makeClip(const std::string& hostPath, const ClipSpec& spec) {
    const std::string size = std::to_string(spec.width) + "x" + std::to_string(spec.height);
    const std::string rate = std::to_string(spec.fps);
    const int frames = static_cast<int>(std::lround(spec.seconds * spec.fps));
    std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-y"};
    if (spec.timeColours)
        args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size, "-r", rate, "-i", "-"});
    else
        args.insert(args.end(),
                    {"-f", "lavfi", "-i",
                     "testsrc=size=" + size + ":rate=" + rate + ":duration=" + std::to_string(spec.seconds)});
    if (spec.withSound)
        args.insert(args.end(),
                    {"-f", "lavfi", "-i", "sine=frequency=440:duration=" + std::to_string(spec.seconds)});
    if (spec.h264)
        args.insert(args.end(), {"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    else
        args.insert(args.end(), {"-c:v", "mjpeg", "-q:v", "5"});
    if (spec.withSound) args.insert(args.end(), {"-c:a", "pcm_s16le"});
    args.push_back(hostPath);
    return runFfmpeg(std::move(args), spec.timeColours ? &spec : nullptr, frames);
}

}  // namespace testsupport
