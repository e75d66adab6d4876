#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Engine;

// What a window adds to a scripted run: it shows each frame and can capture it.
// Headless runs have none; then a run is nothing but engine frames.
class Presenter {
public:
    virtual ~Presenter() = default;
    // After every frame the run takes. False once the user has asked to quit (the
    // close button, Ctrl-C, SIGTERM): the run then ends, as a passed one.
    virtual bool present(Engine& engine) = 0;
    // Writes what the window shows as PNG; the reason when it cannot, else "".
    virtual std::string screenshot(const std::filesystem::path& file) = 0;
};

}  // namespace engine
