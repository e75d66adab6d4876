#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/race.h"
#include "frontend/scene_view.h"

namespace frontend {

// A hash of everything a frame draws, so that a frame that would draw what the last
// one drew is not drawn again: a garage left alone then costs the machine next to
// nothing. Every input to the drawing goes in; add to it what a new kind of drawing
// reads, or that drawing will be missed.
class FrameFingerprint {
public:
    void add(std::uint64_t value);
    void add(float value);
    void add(std::string_view text);
    void add(platform::Color color);
    void add(const Rect& rect);
    // One visual as drawn: its area, colours, shape, text, slider, car looks.
    void add(const Visual& visual);
    // What a race shows: its phase, count, clock (as its tenths show), and every car's
    // drawn poses and result.
    void add(const engine::RaceView& race);

    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;  // FNV-1a
};

}  // namespace frontend
