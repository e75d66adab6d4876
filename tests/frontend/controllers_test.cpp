/*
 * The test attaches and detaches a virtual SDL joystick and checks that frontend::Controllers
 * opens and drops it. Events reach the controllers through offerQueued(), so the count changes
 * only after the queue has been offered.
 */
#include "frontend/controllers.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Every controller event SDL has queued, each offered to the controllers.
std::vector<Uint32> offerQueued(frontend::Controllers& controllers) {
    std::vector<Uint32> taken;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        if (controllers.handle(event)) taken.push_back(event.type);
    return taken;
}

// A controller plugged in and out, as SDL's virtual device makes one.
TEST(Controllers, OpensAControllerAsItArrivesAndClosesItAsItGoes) {
    // Lets joystick events through without a focused window, which this test never creates.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        frontend::Controllers controllers;
        // Empties the queue first, so that the next call returns the one arrival and nothing
        // older.
        offerQueued(controllers);
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        if (device < 0 || !SDL_IsGameController(device)) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
        EXPECT_EQ(offerQueued(controllers), std::vector<Uint32>{SDL_CONTROLLERDEVICEADDED});
        EXPECT_EQ(controllers.count(), 1u);
        ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
        const std::vector<Uint32> gone = offerQueued(controllers);
        // Searches rather than compares, so other events taken along with the removal do no harm.
        EXPECT_NE(std::find(gone.begin(), gone.end(), Uint32(SDL_CONTROLLERDEVICEREMOVED)), gone.end());
        EXPECT_EQ(controllers.count(), 0u);
    }
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    frontend::Controllers other;
    EXPECT_FALSE(other.handle(key));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
