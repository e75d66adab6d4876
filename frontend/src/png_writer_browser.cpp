#include "frontend/png_writer.h"

namespace frontend {

// A web page has no libpng, and a file it wrote would stay inside the page.
std::string writePng(const std::filesystem::path&, const RgbaImage&) {
    return "a web page saves no screenshots; the browser's own screenshot takes the page";
}

}  // namespace frontend
