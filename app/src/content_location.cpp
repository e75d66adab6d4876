/*
 * Decides which folder the content is read from. contentPlaces gathers the candidates from the
 * option, the environment, the system and the build; locateContent then walks them in order and
 * returns the first that counts, or a text listing why each was passed over.
 */
#include "app/content_location.h"

#include <cstdlib>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBuildList = "build.json";

// The error_code overload keeps a missing or unreadable folder from throwing; it just counts as
// holding no content.
bool holdsContent(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / kBuildList, error);
}

}  // namespace

ContentLocation locateContent(const ContentPlaces& places) {
    if (places.option) return {*places.option, {}};
    // A GARAGE_CONTENT that is set but empty is treated as not set, and the search goes on.
    if (places.environment && !places.environment->empty()) return {*places.environment, {}};

    std::string looked = "  GARAGE_CONTENT: not set\n";
    // Tries one place; false, with the reason noted, when it holds no content.
    const auto holds = [&looked](const fs::path& folder, const char* what) {
        if (holdsContent(folder)) return true;
        looked += "  " + folder.string() + ": " + what + ", with no " + kBuildList + "\n";
        return false;
    };
    if (!places.executable.empty()) {
        // With the program at /opt/g/bin/garage and ../share/garage, this gives
        // /opt/g/share/garage; normalizing removes the "..", so messages show a plain path.
        const fs::path beside = (places.executable.parent_path() / places.besideExecutable).lexically_normal();
        if (holds(beside, "beside the program")) return {beside, {}};
    } else {
        looked += "  beside the program: where it lies is unknown (no /proc/self/exe)\n";
        // The sources' content is tried only when the executable is unknown.
        if (!places.builtContent.empty() && holds(places.builtContent, "the content of the sources it was built from"))
            return {places.builtContent, {}};
    }
    if (holds(places.installed, "where it was installed")) return {places.installed, {}};
    return {std::nullopt, looked};
}

std::string contentLookupOrder(const InstalledContent& install) {
    return "--content DIR; GARAGE_CONTENT; " + install.besideExecutable.string() + " from the program's folder; " +
           install.installed.string();
}

ContentPlaces contentPlaces(std::optional<fs::path> option, const InstalledContent& install) {
    ContentPlaces places;
    places.option = std::move(option);
    if (const char* environment = std::getenv("GARAGE_CONTENT")) places.environment = fs::path(environment);
#ifndef __EMSCRIPTEN__
    std::error_code error;
    // A failed read leaves the path empty, which locateContent takes as "unknown" instead of
    // failing.
    places.executable = fs::read_symlink("/proc/self/exe", error);
    if (error) places.executable.clear();
#endif
#ifdef GARAGE_BUILT_CONTENT
    places.builtContent = GARAGE_BUILT_CONTENT;
#endif
    places.besideExecutable = install.besideExecutable;
    places.installed = install.installed;
    return places;
}

}  // namespace app
