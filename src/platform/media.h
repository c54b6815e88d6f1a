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
// A position at or past the media's end shows its last frame.
int setMediaPosition(int panel, int control, double seconds);
int setMediaMute(int panel, int control, bool mute);
int mediaPlay(int panel, int control);
int mediaPause(int panel, int control);
bool mediaPlaying(int panel, int control);
bool mediaMuted(int panel, int control);

// Opens a video file and returns at once; the duration reads 0 until the media is loaded. < 0 when no
// player can be made or the file is missing or unreadable (`problem` says which); later faults are read
// with mediaFault().
int openMediaAsync(int panel, int control, std::string_view path, std::string& problem);
enum class MediaFault {
    None,         // loaded, or still loading within the allowed time
    CannotOpen,   // no player, or the file is missing or unreadable
    Unsupported,  // the player refused the media
    NoDuration,   // it gave no duration within 10 s of opening
};
MediaFault mediaFault(int panel, int control);
// The picture's size: the media's stated resolution, else the first frame's; 0 x 0 until known.
int mediaPictureSize(int panel, int control, int& width, int& height);
// The time of the frame now shown, in seconds; < 0 while the picture shows none.
double mediaFrameTime(int panel, int control);
int setMediaFullScreen(int panel, int control, bool fullScreen);
int setMediaKeepAspect(int panel, int control, bool keep);

}  // namespace platform
