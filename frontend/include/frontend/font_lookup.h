#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

struct FontFile {
    std::filesystem::path file;  // empty when no pattern matched
    std::string problem;         // why, in one line, when none did
};

// Asks fontconfig for each pattern in turn ("DejaVu Sans:bold") and takes the first
// one it has: a named family counts only when that family is installed, a generic
// one (sans-serif, serif, monospace) whatever fontconfig picks for it. Not in a web
// page, which has no fontconfig.
FontFile findFont(const std::vector<std::string>& patterns);

// The faces labels are drawn in: the family the game ships with, else the desktop's
// sans-serif; in a web page, the faces packed with it.
FontFile regularFont();
FontFile boldFont();

}  // namespace frontend
