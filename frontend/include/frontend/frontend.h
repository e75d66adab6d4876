#pragma once

// The SDL front end as the garage command sees it: this header is all of frontend/
// that other folders include, and it keeps SDL out of sight. Only the window
// program (garage-window) links the front end, and garage itself in a web page; the
// headless garage command hands a window over to it, so that a headless run never
// loads SDL and what lies behind it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/class_registry.h"
#include "engine/content.h"
#include "engine/presenter.h"
#include "platform/services.h"

namespace frontend {

struct WindowOptions {
    std::string title;  // the program's name, which the desktop shows
    platform::RuntimePlatform platform = platform::RuntimePlatform::Desktop;
    std::optional<std::string> language;  // none: the system's preferred language
    // Where to write the session as a `garage run` script; empty: not recorded.
    std::filesystem::path record;
    // What `garage run` needs besides the script to replay it (the platform, the content).
    std::string replayArguments;
};

// Opens the game in a window, starting at build index 0, and plays it until the
// user closes the window; returns the exit status. In a web page it returns 0 once
// the first frame is shown and the game plays on with the page, so `content` and
// `classes` must outlive the call there.
int playInWindow(const engine::Content& content, const engine::ClassRegistry& classes, const WindowOptions& options);

// A window for a scripted run (`garage run --window`), its texts in the language of
// `options`; none, with the reason in `problem`, when no window can be opened.
// What the window does without (a strings table it cannot read) is in `warnings`.
std::unique_ptr<engine::Presenter> openWindowPresenter(const engine::Content& content, const WindowOptions& options,
                                                       std::string& problem, std::vector<std::string>& warnings);

}  // namespace frontend
