/*
 * Takes edited content into a running game. Each poll asks the watcher for a reread: nothing new
 * ends it there, failed content puts its problem on the screen and leaves the engine with what it
 * had, and good content clears the problem, adds its audio clips and goes to the engine.
 */
#include "frontend/live_content.h"

#include <iostream>
#include <optional>
#include <string>

namespace frontend {

LiveContent::LiveContent(const engine::Content& content, const engine::ClassRegistry& classes, engine::Engine& engine,
                         AudioOutput* audio, Screen& screen)
    : watcher_(content.folder(), classes), engine_(engine), audio_(audio), screen_(screen) {}

void LiveContent::poll() {
    std::optional<ContentWatcher::Reread> reread = watcher_.poll(engine_.realTime());
    if (!reread) return;
    if (reread->content == nullptr) {
        std::cerr << reread->problem << '\n';
        screen_.setProblem(reread->problem);
        return;
    }
    screen_.setProblem("");
    std::vector<std::string> warnings;
    if (audio_ != nullptr) audio_->addClips(*reread->content, warnings);
    for (const std::string& warning : warnings) std::cerr << "garage play: " << warning << '\n';
    engine_.useContent(*reread->content);
    // Kept because the engine was handed the object, not its owner; earlier contents stay in the
    // list too.
    contents_.push_back(std::move(reread->content));
    std::cerr << "garage play: content read again; the next scene comes from it\n";
}

}  // namespace frontend
