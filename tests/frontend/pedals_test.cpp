/*
 * Checks how keys, controllers and fingers together hold a race's pedals. Keys and controller
 * input go to the pedals as SDL events, whose result says whether the event was used; fingers go
 * through the pointers instead. An update then joins both sources and tells the engine, after
 * which the tests read which pedals are down. Held input stays in the fixture between steps, so
 * the order of presses, releases and updates is what each test is about.
 */
#include "frontend/pedals.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_game.h"

namespace {

using engine::Pedal;
using frontend::PointerId;

// Four pedals as a level lays them out: row 1's on the left (S, W), row 2's on the
// right (Down, Up), worked by keys, controllers and fingers at once.
class PedalsTest : public testing::Test {
protected:
    PedalsTest() {
        auto& scene = game.scene("level");
        // The pedals are 180 wide and start at 0, 200, 800 and 1000, so they never overlap and a
        // finger near a left edge hits exactly one.
        pedal(scene, "P1Brake", 1, "brake", "S", 0);
        pedal(scene, "P1Gas", 1, "gas", "W", 200);
        pedal(scene, "P2Brake", 2, "brake", "Down", 800);
        pedal(scene, "P2Gas", 2, "gas", "Up", 1000);
        game.start();
    }

    static void pedal(testsupport::SceneBuilder& scene, const char* name, int player, const char* which,
                      const char* key, float x) {
        const int object = scene.object(name);
        scene.add(object, "Sprite").set("x", x).set("y", 400.0f).set("w", 180.0f).set("h", 200.0f);
        scene.add(object, "Pedal")
            .set("player", std::int32_t{player})
            .set("pedal", std::string(which))
            .set("key", std::string(key));
    }

    // Collected anew for each event, so the pedals are matched against the scene as it is now.
    std::vector<frontend::Visual> visuals() {
        std::vector<frontend::Visual> out;
        frontend::collectVisuals(*game.engine().activeScene(), out);
        return out;
    }
    bool key(SDL_Keycode code, bool down, bool racing = true, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = code;
        event.key.repeat = repeat;
        // The -1 stands for no controller, as a key belongs to none; the pedal's own key decides
        // the player.
        return pedals.handle(event, visuals(), racing, -1);
    }
    // Players count from 0 here, though the scene's pedals and the text from down() count from 1.
    bool button(int player, Uint8 which, bool down, bool racing = true) {
        SDL_Event event{};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.button = which;
        return pedals.handle(event, visuals(), racing, player);
    }
    bool trigger(int player, Uint8 axis, Sint16 value) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = axis;
        event.caxis.value = value;
        return pedals.handle(event, visuals(), true, player);
    }
    void finger(bool down, std::int64_t number, float x) {
        // Here x is the pedal's left edge: 10 further in and at height 450, the point lies inside
        // a pedal that spans 400 to 600.
        frontend::EngineInput input(game.engine());
        if (down)
            pointers.press(PointerId::finger(number), x + 10, 450, visuals(), input);
        else
            pointers.release(PointerId::finger(number), x + 10, 450, visuals(), input);
    }
    // What the engine has been told, as "1G 2B" for row 1's gas and row 2's brake down.
    std::string down(bool racing = true) {
        // More than a getter: held input reaches the engine only through this update, and keys
        // pressed before a race start to count in it. Gas comes before brake within a player,
        // which fixes the order of the expected text.
        pedals.update(game.engine(), pointers, visuals(), racing);
        std::string out;
        for (int player = 0; player < engine::kPlayers; ++player)
            for (const Pedal pedal : {Pedal::Gas, Pedal::Brake})
                if (pedals.down(player, pedal)) {
                    if (!out.empty()) out += ' ';
                    out += std::to_string(player + 1);
                    out += pedal == Pedal::Gas ? 'G' : 'B';
                }
        return out;
    }

    testsupport::TestGame game;
    frontend::Pointers pointers;
    frontend::Pedals pedals;
};

TEST_F(PedalsTest, EachPlayersKeysHoldTheirOwnPedalsUntilLetGo) {
    EXPECT_TRUE(key(SDLK_w, true));
    EXPECT_TRUE(key(SDLK_UP, true));
    EXPECT_EQ(down(), "1G 2G");
    EXPECT_TRUE(key(SDLK_w, true, true, true)) << "a held key's repeats are the pedal's too";
    EXPECT_TRUE(key(SDLK_w, false));
    // Up is still down, so row 2 now holds both pedals: the brake does not let the gas go.
    EXPECT_TRUE(key(SDLK_DOWN, true));
    EXPECT_EQ(down(), "2G 2B");
    EXPECT_TRUE(key(SDLK_UP, false));
    EXPECT_TRUE(key(SDLK_DOWN, false));
    EXPECT_EQ(down(), "");
}

TEST_F(PedalsTest, OutsideARaceThePedalsKeysKeepTheirUsualMeaning) {
    EXPECT_FALSE(key(SDLK_UP, true, false)) << "Up moves the focus when no race runs";
    EXPECT_FALSE(key(SDLK_UP, false, false));
    EXPECT_FALSE(key(SDLK_TAB, true)) << "Tab moves the focus ring in a race too";
    EXPECT_FALSE(button(0, SDL_CONTROLLER_BUTTON_B, true, false)) << "B steps back when no race runs";
    EXPECT_EQ(down(), "");
}

TEST_F(PedalsTest, AKeyHeldBeforeTheRaceHoldsItsPedalOnceTheRaceCountsDown) {
    EXPECT_FALSE(key(SDLK_w, true, false)) << "pressed while the level loads, W means nothing yet";
    EXPECT_FALSE(key(SDLK_s, true, false));
    EXPECT_FALSE(key(SDLK_s, false, false)) << "let go before the race: it never held the brake";
    // An update outside a race must not turn the waiting W into a held pedal.
    EXPECT_EQ(down(false), "");
    EXPECT_EQ(down(true), "1G") << "the countdown begins with W still down";
    // Though its press was refused, this release is taken, because W has held the gas since the
    // countdown began.
    EXPECT_TRUE(key(SDLK_w, false));
    EXPECT_EQ(down(), "");
}

TEST_F(PedalsTest, AReleaseIsTakenWhereverItsPressWasSoNoPedalStaysDown) {
    EXPECT_TRUE(key(SDLK_s, true));
    EXPECT_TRUE(button(1, SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(down(), "1B 2G");
    // The race ends, and the player leaves the level with the keys still down: the
    // releases come where no pedal shows.
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.keysym.sym = SDLK_s;
    // No visuals and no race: the release has to be matched to what was held, not to a pedal on
    // the screen.
    EXPECT_TRUE(pedals.handle(event, {}, false, -1));
    event = {};
    event.type = SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    EXPECT_TRUE(pedals.handle(event, {}, false, 1));
    EXPECT_EQ(down(), "");
}

TEST_F(PedalsTest, TheFirstControllerDrivesRowOneAndTheSecondRowTwo) {
    EXPECT_TRUE(trigger(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000));
    EXPECT_TRUE(button(1, SDL_CONTROLLER_BUTTON_B, true));
    EXPECT_EQ(down(), "1G 2B");
    // One below the threshold is already up. The event is still taken, since it ends a hold.
    EXPECT_TRUE(trigger(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, frontend::Pedals::kTriggerDown - 1))
        << "a trigger let back past its point lets the pedal go";
    // Row 2's brake now has two holders, the B button and the left trigger, so letting go of B
    // alone must not release it.
    EXPECT_TRUE(trigger(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    EXPECT_TRUE(button(1, SDL_CONTROLLER_BUTTON_B, false));
    EXPECT_EQ(down(), "2B") << "row 2's trigger still holds its brake";
    EXPECT_FALSE(button(2, SDL_CONTROLLER_BUTTON_A, true)) << "a third controller drives no car";
    EXPECT_FALSE(button(-1, SDL_CONTROLLER_BUTTON_A, true));
}

TEST_F(PedalsTest, FingersOnFourPedalsHoldAllFourAndAKeyAndAFingerShareOne) {
    finger(true, 1, 0);
    finger(true, 2, 200);
    finger(true, 3, 800);
    finger(true, 4, 1000);
    EXPECT_EQ(down(), "1G 1B 2G 2B");
    finger(false, 2, 200);
    finger(false, 3, 800);
    EXPECT_EQ(down(), "1B 2G");
    // Pressed while finger 4 is still on the same gas, so lifting the finger leaves the key as its
    // only holder.
    EXPECT_TRUE(key(SDLK_UP, true));
    finger(false, 4, 1000);
    EXPECT_EQ(down(), "1B 2G") << "the key still holds row 2's gas";
    EXPECT_TRUE(key(SDLK_UP, false));
    finger(false, 1, 0);
    EXPECT_EQ(down(), "");
}

TEST_F(PedalsTest, LosingTheKeyboardLetsGoOfWhatOnlyKeysAndButtonsHeld) {
    finger(true, 1, 200);
    key(SDLK_UP, true);
    button(0, SDL_CONTROLLER_BUTTON_B, true);
    // Refused outside a race but remembered; without the release below, the update would turn it
    // into row 1's brake.
    key(SDLK_s, true, false);
    pedals.releaseHeld();
    // The finger on row 1's gas is kept by the pointers, which releaseHeld does not touch, so it
    // alone survives.
    EXPECT_EQ(down(), "1G") << "nor does a key pressed before the race count once the keyboard has gone";
}

}  // namespace
