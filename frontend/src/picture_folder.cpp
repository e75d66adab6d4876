/*
 * Picks the folder for screenshots and a free file name in it. picturesFolder asks the caller's
 * lookup for HOME and XDG_CONFIG_HOME, scans user-dirs.dirs for the pictures entry, and falls back
 * to Pictures under the home folder when no usable entry turns up. newScreenshotFile then probes
 * the disk for an unused name. Nothing here creates a folder or a file.
 */
#include "frontend/picture_folder.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace frontend {

namespace {

constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
constexpr std::string_view kHome = "$HOME";

std::string trimmed(std::string_view text) {
    // getline strips only the newline, so the carriage return of a CRLF file is trimmed here;
    // otherwise the closing quote would not be the last character.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The folder a user-dirs.dirs line names, when it is one of the allowed forms.
std::optional<std::filesystem::path> namedFolder(std::string_view value, const std::filesystem::path& home) {
    // The size test comes first: front and back need a character, and a lone quote would pass as
    // both ends.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
    value = value.substr(1, value.size() - 2);
    if (value.starts_with(kHome)) {
        // "$HOMEWORK/x" leaves "WORK/x", which is refused for want of a slash.
        std::string_view rest = value.substr(kHome.size());
        // "$HOME/" alone means the home folder itself, which desktops use for "no such folder".
        if (!rest.starts_with('/') || rest.find_first_not_of('/') == std::string_view::npos) return std::nullopt;
        return home / std::filesystem::path(rest.substr(1)).lexically_normal();
    }
    if (!value.starts_with('/')) return std::nullopt;
    return std::filesystem::path(value).lexically_normal();
}

std::optional<std::filesystem::path> fromUserDirs(const std::filesystem::path& file,
                                                  const std::filesystem::path& home) {
    std::ifstream in(file);
    std::optional<std::filesystem::path> found;
    for (std::string line; std::getline(in, line);) {
        const std::string text = trimmed(line);
        // The last matching line decides, even when it is refused: a bad later entry clears an
        // earlier good one.
        if (text.starts_with(kKey)) found = namedFolder(trimmed(std::string_view(text).substr(kKey.size())), home);
    }
    return found;
}

}  // namespace

std::optional<std::filesystem::path> picturesFolder(const Environment& environment) {
    const std::optional<std::string> home = environment("HOME");
    if (!home || home->empty() || !home->starts_with('/')) return std::nullopt;
    const std::optional<std::string> config = environment("XDG_CONFIG_HOME");
    const std::filesystem::path configFolder =
        config && config->starts_with('/') ? std::filesystem::path(*config) : std::filesystem::path(*home) / ".config";
    if (auto named = fromUserDirs(configFolder / "user-dirs.dirs", *home)) return named;
    return std::filesystem::path(*home) / "Pictures";
}

std::filesystem::path newScreenshotFile(const std::filesystem::path& folder, const std::string& stamp) {
    std::filesystem::path file = folder / ("garage-" + stamp + ".png");
    // Numbering starts at 2, so a second shot with the stamp S becomes garage-S-2.png.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / ("garage-" + stamp + "-" + std::to_string(n) + ".png");
    return file;
}

std::optional<std::string> processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace frontend
