#include "support/video_clip.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

bool makeClip(const std::string& hostPath, double seconds, int fps, bool withSound) {
    return makeClip(hostPath, ClipSpec{.seconds = seconds, .fps = fps, .withSound = withSound});
}

namespace {

// The time colours: red rises by 8 a second (255 from 32 s on) over a green of 200 and a blue of 40.
constexpr int kRedPerSecond = 8, kGreen = 200, kBlue = 40;

}  // namespace

double frameTimeOfColour(int rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    if (std::abs(g - kGreen) > 24 || std::abs(b - kBlue) > 24) return -1.0;
    return double(r) / kRedPerSecond;
}

bool makeClip(const std::string& hostPath, const ClipSpec& spec) {
    const std::string size = std::to_string(spec.width) + "x" + std::to_string(spec.height);
    const std::string source = std::string(spec.timeColours ? "color=c=black:size=" : "testsrc=size=") +
                               size + ":rate=" + std::to_string(spec.fps) +
                               ":duration=" + std::to_string(spec.seconds);
    std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source};
    if (spec.timeColours)
        args.insert(args.end(),
                    {"-vf", "format=gbrp,geq=r='min(255," + std::to_string(kRedPerSecond) +
                                "*T)':g=" + std::to_string(kGreen) + ":b=" + std::to_string(kBlue)});
    if (spec.withSound)
        args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:duration=" + std::to_string(spec.seconds)});
    if (spec.h264)
        args.insert(args.end(), {"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    else
        args.insert(args.end(), {"-c:v", "mjpeg", "-q:v", "5"});
    if (spec.withSound) args.insert(args.end(), {"-c:a", "pcm_s16le"});
    args.push_back(hostPath);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        execvp("ffmpeg", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
