#include "app/window_program.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace app {

namespace {

constexpr const char* kWindowProgram = "garage-window";

}  // namespace

std::string runWindowProgram(char** argv) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "cannot tell where the garage program lies, to find " + std::string(kWindowProgram);
    const std::filesystem::path place = self.parent_path() / kWindowProgram;
    if (!std::filesystem::exists(place, error))
        return "the window program " + std::string(kWindowProgram) + " is not installed beside garage";
    execv(place.c_str(), argv);
    return "cannot start " + place.string() + ": " + std::strerror(errno);
}

}  // namespace app
