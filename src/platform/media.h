// The media player control: a video shown in a control of kind MediaPlayer. The player itself is made only
// when media is first opened, and only when the host can play: the media framework's base plug-ins must be
// installed, and a clip with sound needs an audio output. Each refusal says why.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Empty when a player can be made here; otherwise the reason it cannot.
std::string mediaBackendProblem();

// Opens a video file (logical path) in the control and waits until it is loaded: >= 0 on success, < 0 with
// `problem` set (no back end, a missing or unplayable file, sound without an audio output).
int openMedia(int panel, int control, std::string_view path, std::string& problem);
int closeMedia(int panel, int control);
// Seconds; 0 while nothing is loaded.
double mediaDuration(int panel, int control);
double mediaPosition(int panel, int control);
int setMediaPosition(int panel, int control, double seconds);
int setMediaMute(int panel, int control, bool mute);
int mediaPlay(int panel, int control);
int mediaPause(int panel, int control);
bool mediaPlaying(int panel, int control);
bool mediaMuted(int panel, int control);

}  // namespace platform
