#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The places the content folder may be, in the order they are tried: the one given
// on the command line, the one in the environment, the sources of the build tree
// (only for the program the build made, where it made it), and the folder installed
// beside the program.
struct ContentPlaces {
    std::optional<std::filesystem::path> option;       // --content
    std::optional<std::filesystem::path> environment;  // GARAGE_CONTENT
    std::filesystem::path executable;                  // the running program; empty when unknown
    std::filesystem::path builtExecutableFolder;       // where the build put the program
    std::filesystem::path builtContent;                // the content of the tree it was built from
    std::filesystem::path besideExecutable;            // from the program's folder: ../share/garage
};

struct ContentLocation {
    std::optional<std::filesystem::path> folder;
    // When no folder is found: every place tried and why it was passed over, a line each.
    std::string looked;
};

// A given folder (option or environment) is taken as it is, so that a mistake in it
// is reported rather than passed over; the others count only when they hold a build list.
ContentLocation locateContent(const ContentPlaces& places);

// The places for this run of the program: the option, GARAGE_CONTENT, /proc/self/exe,
// and what the build compiled in.
ContentPlaces contentPlaces(std::optional<std::filesystem::path> option);

}  // namespace app
