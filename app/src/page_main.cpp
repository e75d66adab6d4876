// The game as a web page: one program that plays, and nothing else. The page hands it
// `--platform NAME`; the content is packed at /content. The scripted runner, the
// inspector and the command line's parser stay out of it, so that the page downloads
// and compiles only what a player uses.

#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/content_error.h"
#include "engine/field_text.h"
#include "frontend/frontend.h"

namespace {

constexpr int kBadInput = 2;
constexpr const char* kContentFolder = "/content";

const std::map<std::string_view, platform::RuntimePlatform> kPlatforms = {
    {"android", platform::RuntimePlatform::Android},
    {"iphone", platform::RuntimePlatform::IPhonePlayer},
    {"desktop", platform::RuntimePlatform::Desktop},
};

}  // namespace

int main(int argc, char** argv) {
    frontend::WindowOptions window;
    window.title = "Garage";
    const auto platform =
        argc == 3 && std::string_view(argv[1]) == "--platform" ? kPlatforms.find(argv[2]) : kPlatforms.end();
    if (platform == kPlatforms.end()) {
        std::cerr << "garage: the page starts the game with --platform android|iphone|desktop\n";
        return kBadInput;
    }
    window.platform = platform->second;
    try {
        // The game plays on after main returns, each frame as the browser draws the
        // page, for as long as the page lives: so does what it plays.
        static const engine::ClassRegistry classes = app::allClasses();
        static std::unique_ptr<engine::Content> content;
        try {
            content = engine::Content::load(kContentFolder, classes);
        } catch (const engine::ContentError& error) {
            std::cerr << engine::shownText(error.what()) << '\n';
            return kBadInput;
        }
        return frontend::playInWindow(*content, classes, window);
    } catch (const std::exception& error) {
        std::cerr << "garage: internal error: " << error.what() << '\n';
        return kBadInput;
    }
}
