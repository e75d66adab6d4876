#pragma once

#include <string>

#include "frontend/picture_folder.h"
#include "frontend/png_writer.h"

namespace frontend {

// Writes `image` as a new PNG file in the player's pictures folder, making the folder
// if need be, and says what became of it: "saved FILE", or the problem.
// `stamp` names the file (say "20261224-091500"); an existing file is never replaced.
std::string saveScreenshot(const RgbaImage& image, const Environment& environment, const std::string& stamp);

// The local time as a screenshot's name carries it: "20261224-091500".
std::string screenshotStamp();

}  // namespace frontend
