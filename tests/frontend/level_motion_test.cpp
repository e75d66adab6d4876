#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "frontend/pointer.h"
#include "frontend/scene_view.h"
#include "frontend/screen.h"

// The shipped levels as the window draws them: the meadow's finish line, the one
// thing on the road that does not repeat, passes the cars at the road's speed, and
// at 0.3 of it in slow motion; and nothing of any level's scenery stands still.

namespace {

constexpr int kAboveTheCars = 226;  // a row of the road between its edge line and the cars

class DrawnLevel : public testing::Test {
protected:
    DrawnLevel() : classes(app::allClasses()), content(engine::Content::load(GARAGE_CONTENT, classes)) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string problem;
        screen = frontend::Screen::open({"motion test", false}, problem);
        EXPECT_NE(screen, nullptr) << problem;
        engine = std::make_unique<engine::Engine>(*content, classes, engine::EngineOptions{});
        EXPECT_TRUE(engine->start("level1"));
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine->runFrame();
    }

    // The left edge of the finish line's first black square on the row, as drawn.
    std::optional<int> finishLine() {
        frontend::Pointers pointer;
        screen->draw(*engine, pointer);
        const frontend::RgbaImage image = screen->capture();
        for (int x = 0; x < image.width; ++x) {
            const std::size_t i = (std::size_t(kAboveTheCars) * std::size_t(image.width) + std::size_t(x)) * 4;
            if (image.pixels[i] < 30 && image.pixels[i + 1] < 30 && image.pixels[i + 2] < 30) return x;
        }
        return std::nullopt;
    }

    engine::ClassRegistry classes;
    std::unique_ptr<engine::Content> content;
    std::unique_ptr<frontend::Screen> screen;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(DrawnLevel, TheRoadPassesAtItsSpeedAndAtThreeTenthsInSlowMotion) {
    ASSERT_NE(screen, nullptr);
    frames(1);
    const std::optional<int> start = finishLine();
    ASSERT_TRUE(start) << "no finish line on the road";
    frames(30);
    const std::optional<int> normal = finishLine();
    ASSERT_TRUE(normal);
    EXPECT_NEAR(*start - *normal, 240, 2) << "half a second at 480 pixels a second";

    engine->queueClick(*engine->activeScene()->find("slowBtn"));
    frames(1);
    const std::optional<int> slowStart = finishLine();
    frames(30);
    const std::optional<int> slow = finishLine();
    ASSERT_TRUE(slowStart && slow);
    EXPECT_NEAR(*slowStart - *slow, 72, 2) << "half a second at 0.3 of the speed";
}

bool onTheTrack(const engine::SceneObject& object) {
    for (const engine::SceneObject* at = &object; at != nullptr; at = at->parent())
        if (at->name() == "Track") return true;
    return false;
}

// A band across the whole screen looks the same however far it has moved; anything
// narrower that stood still would seem to travel along with the cars.
TEST(ShippedLevels, AllSceneryNarrowerThanTheScreenPassesWithTheRoad) {
    const engine::ClassRegistry classes = app::allClasses();
    const std::unique_ptr<engine::Content> content = engine::Content::load(GARAGE_CONTENT, classes);
    for (const char* level : {"level1", "level2", "level3"}) {
        engine::Engine engine(*content, classes, engine::EngineOptions{});
        ASSERT_TRUE(engine.start(level));
        engine.runFrame();
        std::vector<frontend::Visual> visuals;
        frontend::collectVisuals(*engine.activeScene(), visuals);
        int scenery = 0;
        for (const frontend::Visual& visual : visuals) {
            if (visual.sprite == nullptr || !onTheTrack(*visual.object)) continue;
            ++scenery;
            if (visual.sprite->w() < frontend::kScreenWidth) {
                EXPECT_NE(visual.scroller, nullptr) << level << ": " << visual.object->path() << " stands still";
            }
        }
        EXPECT_GT(scenery, 10) << level << ": no scenery found under its Track";
    }
}

}  // namespace
