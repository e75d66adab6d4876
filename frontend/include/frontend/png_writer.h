#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

// Pixels as 8-bit R, G, B, A, rows from the top, `width * 4` bytes a row.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Writes the image as a PNG file (through libpng); the reason when it cannot, else "".
std::string writePng(const std::filesystem::path& file, const RgbaImage& image);

}  // namespace frontend
