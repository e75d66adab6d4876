#include "app/content_location.h"

#include <cstdlib>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBuildList = "build.json";

bool holdsContent(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / kBuildList, error);
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

}  // namespace

ContentLocation locateContent(const ContentPlaces& places) {
    if (places.option) return {*places.option, {}};
    if (places.environment && !places.environment->empty()) return {*places.environment, {}};

    std::string looked = "  GARAGE_CONTENT: not set\n";
    const fs::path folder = places.executable.parent_path();
    // Where it runs from may be unknown (a program that node runs has no executable of
    // its own); then the build tree counts when it is there.
    const bool inBuildTree = places.executable.empty() || sameFolder(folder, places.builtExecutableFolder);
    if (!inBuildTree) {
        looked += "  " + places.builtContent.string() + ": the build tree's content, but this garage runs from " +
                  folder.string() + ", not from its build tree " + places.builtExecutableFolder.string() + "\n";
    } else if (holdsContent(places.builtContent)) {
        return {places.builtContent, {}};
    } else {
        looked += "  " + places.builtContent.string() + ": the build tree's content, with no " + kBuildList + "\n";
    }

    if (!places.executable.empty()) {
        const fs::path beside = (folder / places.besideExecutable).lexically_normal();
        if (holdsContent(beside)) return {beside, {}};
        looked += "  " + beside.string() + ": beside the program, with no " + kBuildList + "\n";
    }
    return {std::nullopt, looked};
}

ContentPlaces contentPlaces(std::optional<fs::path> option) {
    ContentPlaces places;
    places.option = std::move(option);
    if (const char* environment = std::getenv("GARAGE_CONTENT")) places.environment = fs::path(environment);
#ifndef __EMSCRIPTEN__
    std::error_code error;
    places.executable = fs::read_symlink("/proc/self/exe", error);
    if (error) places.executable.clear();
#endif
    places.builtExecutableFolder = GARAGE_BUILT_EXECUTABLE_FOLDER;
    places.builtContent = GARAGE_BUILT_CONTENT;
    places.besideExecutable = GARAGE_CONTENT_BESIDE_EXECUTABLE;
    return places;
}

}  // namespace app
