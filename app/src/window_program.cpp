/*
 * Replaces the running process with the window program, looking beside the executable first and
 * then at the installed place, and returns only to say why it could not.
 */
#include "app/window_program.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace app {

namespace fs = std::filesystem;

std::string runWindowProgram(char** argv) {
    std::vector<fs::path> places;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) places.push_back((self.parent_path() / GARAGE_WINDOW_PROGRAM_BESIDE_EXECUTABLE).lexically_normal());
    places.emplace_back(GARAGE_INSTALLED_WINDOW_PROGRAM);

    std::string looked;
    for (const fs::path& place : places) {
        if (fs::exists(place, error)) {
            // execv comes back only on failure, so a program that exists but cannot start ends the
            // search.
            execv(place.c_str(), argv);
            return "cannot start the window program " + place.string() + ": " + std::strerror(errno);
        }
        looked += (looked.empty() ? "" : " nor ") + place.string();
    }
    return "the window program is not installed: it is not at " + looked;
}

}  // namespace app
