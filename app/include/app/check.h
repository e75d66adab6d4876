#pragma once

#include <iosfwd>

#include "engine/content.h"

namespace app {

// What a content folder that loaded holds: "content OK: N scenes, M clips", then
// one line for each scene of the build list.
void printContentSummary(const engine::Content& content, std::ostream& out);

}  // namespace app
