/*
 * Folds what a frame shows into one running 64-bit hash, so that equal input in equal order gives
 * an equal number. The integer and text overloads mix bytes into hash_; the others break their
 * value into parts and pass them on. Objects enter by address, so a fingerprint means something
 * only within one run of the program.
 */
#include "frontend/frame_fingerprint.h"

#include <cstring>

namespace frontend {

void FrameFingerprint::add(std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
        hash_ ^= (value >> (8 * byte)) & 0xFF;
        hash_ *= 1099511628211ull;
    }
}

// The float's bits through memcpy: not every toolchain's library has std::bit_cast.
void FrameFingerprint::add(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    add(static_cast<std::uint64_t>(bits));
}

void FrameFingerprint::add(std::string_view text) {
    // The length goes first so that neighbouring texts cannot run together: "ab" then "c" would
    // otherwise feed the same bytes as "a" then "bc".
    add(static_cast<std::uint64_t>(text.size()));
    for (char c : text) {
        hash_ ^= static_cast<unsigned char>(c);
        hash_ *= 1099511628211ull;
    }
}

void FrameFingerprint::add(platform::Color color) {
    add(color.r), add(color.g), add(color.b), add(color.a);
}

void FrameFingerprint::add(const Rect& rect) {
    add(rect.x), add(rect.y), add(rect.w), add(rect.h);
}

void FrameFingerprint::add(const Visual& visual) {
    add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(visual.object)));
    if (visual.sprite != nullptr) {
        add(visual.area());
        add(visual.spriteColor());
        add(std::string_view(visual.sprite->shape()));
        if (visual.art != nullptr) {
            add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(visual.art->drawing())));
            add(visual.art->trim());
            add(visual.wheelTurn());
        }
    }
    if (visual.slider != nullptr) add(sliderFraction(*visual.slider));
    if (const engine::Label* label = visual.label) {
        add(std::string_view(label->text()));
        add(label->x()), add(label->y()), add(label->size());
        add(label->color());
        // The cast picks the overload: a bare bool converts equally well to an integer and to a
        // float, which would make the call ambiguous.
        add(static_cast<std::uint64_t>(label->centred()));
    }
}

void FrameFingerprint::add(const engine::RaceView& race) {
    add(static_cast<std::uint64_t>(race.phase));
    if (race.phase == engine::RacePhase::None) return;
    add(static_cast<std::uint64_t>(race.countdown));
    // Whole tenths only: 12.34 and 12.39 both give 123, so smaller steps of the clock leave the
    // hash alone.
    add(static_cast<std::uint64_t>(race.clock * 10));
    add(static_cast<std::uint64_t>(race.winner + 1));
    const auto pose = [this, &race](const engine::BodyPoses& poses) {
        const engine::Pose drawn = poses.interpolated(race.alpha);
        add(drawn.x), add(drawn.y), add(drawn.angle);
    };
    for (const engine::RaceCar& car : race.cars) {
        add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(car.object)));
        pose(car.chassis);
        for (const engine::BodyPoses& wheel : car.wheels) pose(wheel);
        // Both flags in one number: a computer car still racing gives 2, a finished one 3.
        add(static_cast<std::uint64_t>(car.computer * 2 + car.finished));
        add(static_cast<float>(car.time));
    }
}

}  // namespace frontend
