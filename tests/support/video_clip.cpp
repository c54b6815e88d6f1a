#include "support/video_clip.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testsupport {

bool makeClip(const std::string& hostPath, double seconds, int fps, bool withSound) {
    const std::string source = "testsrc=size=160x120:rate=" + std::to_string(fps) + ":duration=" + std::to_string(seconds);
    std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source};
    if (withSound)
        args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:duration=" + std::to_string(seconds)});
    args.insert(args.end(), {"-c:v", "mjpeg", "-q:v", "5"});
    if (withSound) args.insert(args.end(), {"-c:a", "pcm_s16le"});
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
