#pragma once
#include <string>

// F12: the picture in the back buffer (drawn before anything is added over
// it) as a PNG in folder, written as --frames writes its frames: the same
// encoder, opaque, the same bytes. Named by the picture's timeline second,
// "shot_045.250.png"; a second shot of the same picture replaces the
// first. What to tell the user: "wrote PATH", or why it was not written
// (also reported on stderr).
std::string WriteScreenshot(const std::string& folder, float time);
