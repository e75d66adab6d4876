/*
 * Checks how the level's hints for the pedals are chosen. One part decides from an input event
 * whether the player is using a finger, the other which caps a pedal shows, given how many
 * controllers are plugged in. The pedal test builds a small level with four pedals and starts it
 * before asking for their caps.
 */
#include "frontend/pedal_hints.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/test_game.h"

namespace {

using Caps = std::array<std::string_view, 2>;

TEST(FingerPress, OnlyAFingersPressHidesTheKeys) {
    struct Case {
        const char* name;
        Uint32 type;
        Uint32 mouse;
        // True for a finger's press, false for input by other means, and empty for events that say
        // nothing either way and so should leave the hints as they are.
        std::optional<bool> finger;
    };
    for (const Case& c : {Case{"a finger", SDL_FINGERDOWN, 0, true},
                          Case{"the mouse SDL makes of a finger", SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, true},
                          Case{"the mouse", SDL_MOUSEBUTTONDOWN, 0, false}, Case{"a key", SDL_KEYDOWN, 0, false},
                          Case{"a controller's button", SDL_CONTROLLERBUTTONDOWN, 0, false},
                          Case{"a controller's trigger", SDL_CONTROLLERAXISMOTION, 0, false},
                          Case{"a controller plugged in", SDL_CONTROLLERDEVICEADDED, 0, false},
                          Case{"a finger lifted", SDL_FINGERUP, 0, std::nullopt},
                          Case{"the mouse moved", SDL_MOUSEMOTION, 0, std::nullopt},
                          Case{"a window event", SDL_WINDOWEVENT, 0, std::nullopt}}) {
        SDL_Event event{};
        event.type = c.type;
        // SDL_Event is a union, so the mouse id is written only for the type whose layout has it.
        // SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID, which tells them
        // from a real mouse.
        if (c.type == SDL_MOUSEBUTTONDOWN) event.button.which = c.mouse;
        EXPECT_EQ(frontend::fingerPress(event), c.finger) << c.name;
    }
}

// A level's four pedals: each shows its own key, or its player's controller once
// one is plugged in for that player.
TEST(PedalCaps, NameTheKeyOrThePlayersController) {
    testsupport::TestGame game;
    auto& scene = game.scene("level");
    struct Pedal {
        const char* name;
        int player;
        const char* pedal;
        const char* key;
    };
    constexpr std::array<Pedal, 4> pedals{Pedal{"P1Brake", 1, "brake", "S"}, Pedal{"P1Gas", 1, "gas", "W"},
                                          Pedal{"P2Brake", 2, "brake", "Down"}, Pedal{"P2Gas", 2, "gas", "Up"}};
    // The components must be in the scene before the game starts, since they are looked up from
    // the running game below.
    for (const Pedal& p : pedals)
        scene.add(scene.object(p.name), "Pedal")
            .set("player", std::int32_t{p.player})
            .set("pedal", std::string(p.pedal))
            .set("key", std::string(p.key));
    game.start();
    struct Case {
        int controllers;
        std::array<Caps, 4> caps;  // in the order above
    };
    // Controllers go to players in order. With one, P1Gas shows RT and A while P2Gas still shows
    // Up; with two, both rows show controller caps. An empty second cap means there is just one.
    for (const Case& c : {Case{0, {Caps{"S", ""}, Caps{"W", ""}, Caps{"Down", ""}, Caps{"Up", ""}}},
                          Case{1, {Caps{"LT", "B"}, Caps{"RT", "A"}, Caps{"Down", ""}, Caps{"Up", ""}}},
                          Case{2, {Caps{"LT", "B"}, Caps{"RT", "A"}, Caps{"LT", "B"}, Caps{"RT", "A"}}}}) {
        for (std::size_t i = 0; i < pedals.size(); ++i) {
            const auto& pedal = game.component<engine::PedalControl>(pedals[i].name);
            EXPECT_EQ(frontend::pedalCaps(pedal, {true, c.controllers}), c.caps[i])
                << pedals[i].name << " with " << c.controllers << " controllers";
        }
    }
}

}  // namespace
