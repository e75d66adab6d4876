#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The places the content folder may be, in the order they are tried: the one given
// on the command line, the one in the environment, the folder beside the program
// (an install, moved or not, and a build tree, whose folder there links to the
// sources' content), and the folder the install was configured to put it in, which
// serves where the program cannot tell where it lies (no /proc).
struct ContentPlaces {
    std::optional<std::filesystem::path> option;       // --content
    std::optional<std::filesystem::path> environment;  // GARAGE_CONTENT
    std::filesystem::path executable;                  // the running program; empty when unknown
    std::filesystem::path besideExecutable;            // from the program's folder: ../share/garage
    // A program that node runs has no executable of its own; its build, never
    // installed, names the content of its sources. Empty in every other build.
    std::filesystem::path builtContent;
    std::filesystem::path installed;  // where the install puts it: /usr/share/garage
};

struct ContentLocation {
    std::optional<std::filesystem::path> folder;
    // When no folder is found: every place tried and why it was passed over, a line each.
    std::string looked;
};

// A given folder (option or environment) is taken as it is, so that a mistake in it
// is reported rather than passed over; the others count only when they hold a build list.
ContentLocation locateContent(const ContentPlaces& places);

// Where the install puts the content, as a program of this build knows it: garage
// and its window program lie in different folders, so each has its own way there.
struct InstalledContent {
    std::filesystem::path besideExecutable;  // from the program's folder: ../share/garage
    std::filesystem::path installed;         // /usr/share/garage
};

// The places in their order, as a user reads them: for --help.
std::string contentLookupOrder(const InstalledContent& install);

// The places for this run of the program: the option, GARAGE_CONTENT, /proc/self/exe,
// and the install's.
ContentPlaces contentPlaces(std::optional<std::filesystem::path> option, const InstalledContent& install);

}  // namespace app
