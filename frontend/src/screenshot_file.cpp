/*
 * Saves a picture as a PNG in the pictures folder and reports success and failure alike in the
 * returned sentence.
 */
#include "frontend/screenshot_file.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace frontend {

std::string saveScreenshot(const RgbaImage& image, const Environment& environment, const std::string& stamp) {
    const std::optional<std::filesystem::path> folder = picturesFolder(environment);
    if (!folder) return "no pictures folder: HOME is not set";
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(*folder, error);
    if (error) return "cannot make the folder " + folder->string() + ": " + error.message();
    if (image.pixels.empty()) return "cannot read the window's pixels";
    const std::filesystem::path file = newScreenshotFile(*folder, stamp);
    // Written under another name and then renamed, so that whatever watches the folder
    // (a file manager, a script) never takes half a picture.
    std::filesystem::path part = file;
    // Kept in the same folder, so the rename stays within one file system.
    part += ".part";
    if (std::string problem = writePng(part, image); !problem.empty()) {
        // Clears away what a failed write left; the caller gets the writer's message, not the
        // outcome of this removal.
        std::filesystem::remove(part, error);
        return problem;
    }
    std::filesystem::rename(part, file, error);
    if (!error) return "saved " + file.string();
    std::filesystem::remove(part, error);
    return "cannot write " + file.string() + ": " + error.message();
}

std::string screenshotStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Eight digits, a dash and six digits in local time: 15 characters and the terminator fit
    // easily.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace frontend
