#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content.h"

namespace app {

// Prints a scene of the build list as an editor's inspector shows it before play:
// each object indented by depth with its active flag, its components, their
// scene-set fields in declared order under their headings (the scene's value, or
// the class's initial one), handlers bound to widgets, then the run-time fields
// with their initial values. Nothing of the game runs. The problem when the
// build list has no such scene, else nothing.
std::optional<std::string> inspectScene(const engine::Content& content, std::string_view sceneName, std::ostream& out);

}  // namespace app
