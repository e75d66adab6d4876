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

// A complete PNG file (RGBA, 8 bits a channel), compressed with our own deflate so
// that the front end needs no image library. The image must hold width * height
// pixels; an empty image (0 × 0) is refused by the format and asserts here.
std::vector<std::uint8_t> encodePng(const RgbaImage& image);

// Writes the image as a PNG file; the reason when it cannot, else "".
std::string writePng(const std::filesystem::path& file, const RgbaImage& image);

}  // namespace frontend
