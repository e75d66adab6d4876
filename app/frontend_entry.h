#pragma once

#include <optional>
#include <string>

#include "engine/content.h"
#include "platform/class_info.h"
#include "platform/services.h"

namespace app {

struct WindowOptions {
    platform::RuntimePlatform platform = platform::RuntimePlatform::Desktop;
    std::optional<std::string> language;  // none: the system's preferred language
};

// Opens the game in a window, starting at build index 0, and plays it until the
// user closes the window; returns the exit status. The SDL front end implements
// it, in builds that have one (GARAGE_HAS_FRONTEND).
int runWindow(const engine::Content& content, const platform::ClassRegistry& classes, const WindowOptions& options);

}  // namespace app
