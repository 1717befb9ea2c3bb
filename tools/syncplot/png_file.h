#pragma once
#include <string>

#include "canvas.h"

// Writes the canvas as an 8-bit RGB PNG; false (with the reason on stderr)
// when it cannot.
bool WritePng(const Canvas& canvas, const std::string& path);
