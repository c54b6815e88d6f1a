#include "support/video_clip.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testsupport {

bool makeClip(const std::string& hostPath, double seconds, int fps, bool withSound) {
    return makeClip(hostPath, ClipSpec{.seconds = seconds, .fps = fps, .withSound = withSound});
}

bool makeClip(const std::string& hostPath, const ClipSpec& spec) {
    const std::string source = "testsrc=size=" + std::to_string(spec.width) + "x" + std::to_string(spec.height) +
                               ":rate=" + std::to_string(spec.fps) + ":duration=" + std::to_string(spec.seconds);
    std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source};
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
