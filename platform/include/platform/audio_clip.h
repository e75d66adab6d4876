#pragma once

#include <string>

namespace platform {

// A clip of the content: loaded once, immutable, alive as long as the engine.
struct Clip {
    std::string name;
    double lengthSeconds = 0;
};

// What a scene field of clip type holds; nullptr is a field left without a clip.
using AudioClip = const Clip*;

}  // namespace platform
