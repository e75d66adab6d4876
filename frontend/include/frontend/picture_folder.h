#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace frontend {

// An environment variable's value, or none when it is unset.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// The user's pictures folder as desktops name it: XDG_PICTURES_DIR from
// user-dirs.dirs (in XDG_CONFIG_HOME, else ~/.config), else ~/Pictures. Only the
// two forms that file allows are taken, "$HOME/..." and an absolute path; anything
// else falls back, so that a stray line cannot send pictures somewhere odd. None
// when not even HOME is known.
std::optional<std::filesystem::path> picturesFolder(const Environment& environment);

// A file in `folder` for a new screenshot, named after `stamp` (say "20261224-091500"),
// never one that exists: garage-STAMP.png, then garage-STAMP-2.png and so on.
std::filesystem::path newScreenshotFile(const std::filesystem::path& folder, const std::string& stamp);

// The process's own environment.
std::optional<std::string> processEnvironment(const char* name);

}  // namespace frontend
