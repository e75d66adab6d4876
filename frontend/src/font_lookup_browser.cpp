#include "frontend/font_lookup.h"

namespace frontend {

namespace {

// A web page has no fontconfig: the build packs these two faces at these paths
// (app/CMakeLists.txt).
const std::filesystem::path kPackedFonts = "/usr/share/fonts/truetype/dejavu";

}  // namespace

FontFile regularFont() {
    return {kPackedFonts / "DejaVuSans.ttf", ""};
}

FontFile boldFont() {
    return {kPackedFonts / "DejaVuSans-Bold.ttf", ""};
}

}  // namespace frontend
