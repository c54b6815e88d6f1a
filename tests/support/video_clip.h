// Small video clips made for a test by ffmpeg: its own test source in MJPEG (AVI) or H.264, silent or with a
// tone, or frames that tell their own time and number.
#pragma once

#include <string>

class QImage;

namespace testsupport {

struct ClipSpec {
    double seconds = 1.0;
    int fps = 25;
    int width = 160, height = 120;
    bool withSound = false;
    bool h264 = false;  // H.264 (name the file .mp4) instead of MJPEG
    // Every frame one flat colour that tells its time (see frameTimeOfColour) in place of the test picture,
    // under a band across its top eighth that holds its number (see frameNumberOf).
    bool timeColours = false;
};
// Writes a clip to the host path; false when ffmpeg is missing or fails.
bool makeClip(const std::string& hostPath, const ClipSpec& spec);
bool makeClip(const std::string& hostPath, double seconds, int fps, bool withSound = false);

// The time of the frame of a clip made with timeColours whose colour (0xRRGGBB) this is, within about half a
// second; < 0 when no frame of such a clip has that colour.
double frameTimeOfColour(int rgb);

// The number (0 for the first) of the frame of a clip made with timeColours that `picture` shows whole, at
// any scale; < 0 when it shows none (no picture, another picture, or one cut off).
int frameNumberOf(const QImage& picture);
// The number of the frame of such a clip that a media player control shows: in the picture its video window
// is given, and (on a real display) as the screen shows that window; < 0 when it shows none.
int frameInPlayer(int panel, int control);
int frameOnScreen(int panel, int control);

}  // namespace testsupport
