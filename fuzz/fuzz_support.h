#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/class_registry.h"
#include "engine/content.h"

// What the fuzz harnesses share: a scratch folder with a content folder inside it and
// a readable file beside it that no content may reach, a watch on every file the
// process opens, and the checks on how a load may end.
namespace fuzz {

// Stops the run with `what` when `held` is false: a broken promise, not a crash.
void require(bool held, std::string_view what);

// The scratch folder (made once per process) and the content folder inside it.
const std::filesystem::path& scratch();
const std::filesystem::path& contentFolder();
// Empties the content folder.
void clearContent();
void writeFile(const std::filesystem::path& relative, std::string_view text);

// The classes of the game, made once.
const engine::ClassRegistry& gameClasses();

// Loads the content folder and checks the loader's promises: it opens nothing
// outside the folder, and it either succeeds or throws a ContentError whose message
// names the file and place (see namesFilePlace). Returns the content, or null when
// it was refused.
std::unique_ptr<engine::Content> loadChecked();

// The first path outside the content folder that `work` opened, or "".
std::string openedOutside(const std::function<void()>& work);
// Stops the run unless the watch sees an open outside the folder and none inside.
void checkTheWatch();

// Whether `message` starts with "FILE:LINE:COLUMN: ", or with "FILE: " for a file
// the folder does not have (nothing to point into).
bool namesFilePlace(std::string_view message);

}  // namespace fuzz
