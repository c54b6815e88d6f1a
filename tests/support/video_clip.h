// Small video clips made for a test by ffmpeg's own test source: MJPEG in AVI, silent or with a tone.
#pragma once

#include <string>

namespace testsupport {

struct ClipSpec {
    double seconds = 1.0;
    int fps = 25;
    int width = 160, height = 120;
    bool withSound = false;
    bool h264 = false;  // H.264 (name the file .mp4) instead of MJPEG
    // Every frame one flat colour that tells its time (see frameTimeOfColour) in place of the test picture.
    bool timeColours = false;
};
// Writes a clip to the host path; false when ffmpeg is missing or fails.
bool makeClip(const std::string& hostPath, const ClipSpec& spec);
bool makeClip(const std::string& hostPath, double seconds, int fps, bool withSound = false);

// The time of the frame of a clip made with timeColours whose colour (0xRRGGBB) this is, within about half a
// second; < 0 when no frame of such a clip has that colour.
double frameTimeOfColour(int rgb);

}  // namespace testsupport
