// Small video clips made for a test by ffmpeg's own test source: MJPEG in AVI, silent or with a tone.
#pragma once

#include <string>

namespace testsupport {

// Writes a clip of `seconds` at `fps` to the host path; false when ffmpeg is missing or fails.
bool makeClip(const std::string& hostPath, double seconds, int fps, bool withSound = false);

}  // namespace testsupport
