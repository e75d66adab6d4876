#pragma once

#include <filesystem>
#include <string>

#include <png.h>

#include "frontend/png_writer.h"

namespace frontendtest {

struct ReadPng {
    frontend::RgbaImage image;
    std::string problem;  // libpng's reason when the file is no PNG it can read
};

// Reads a PNG file back through libpng, as RGBA.
inline ReadPng readPng(const std::filesystem::path& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, file.c_str()) == 0) return {{}, png.message};
    png.format = PNG_FORMAT_RGBA;
    ReadPng read;
    read.image.width = static_cast<int>(png.width);
    read.image.height = static_cast<int>(png.height);
    read.image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, read.image.pixels.data(), 0, nullptr) == 0) return {{}, png.message};
    return read;
}

}  // namespace frontendtest
