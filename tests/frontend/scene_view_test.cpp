/*
 * Checks how a scene becomes a list of visuals and how a pointer acts on that list. The fixture
 * builds a small menu, and its press, move and release helpers collect the visuals anew, then pass
 * them with the point to one Pointers object that remembers what is held between events. The tests
 * run a frame before reading a click count or slider value that the input should have changed. Hit
 * testing and slider geometry are also checked directly, without pointer events.
 */
#include "frontend/scene_view.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/pointer.h"
#include "platform/widgets.h"
#include "support/test_game.h"

namespace {

using platform::Color;

// A menu-like screen: a full-screen panel with a button on it, a badge button over
// the button's corner, a hidden button in the same place, two sliders, a tinted
// sprite and a decoration that lies over a slider but takes no input.
class SceneView : public testing::Test {
protected:
    SceneView() {
        auto& menu = game.scene("menu");
        const int panel = menu.object("Panel");
        sprite(menu, panel, 0, 0, 1280, 720).set("shape", std::string("panel"));
        const int play = menu.object("Play", panel);
        sprite(menu, play, 100, 100, 200, 80);
        menu.add(play, "Button");
        menu.add(play, "Label").set("text", std::string("Play"));
        const int badge = menu.object("Badge", play);
        sprite(menu, badge, 250, 90, 60, 40);
        menu.add(badge, "Button");
        // HiddenButton is itself active but its parent is not, so it must stay out of the list. It
        // covers Play's rectangle and comes later, so if it were listed it would take Play's
        // presses.
        const int hidden = menu.object("Hidden", panel, false);
        const int hiddenButton = menu.object("HiddenButton", hidden);
        sprite(menu, hiddenButton, 100, 100, 200, 80);
        menu.add(hiddenButton, "Button");
        const int volume = menu.object("Volume", panel);
        sprite(menu, volume, 400, 300, 400, 40);
        menu.add(volume, "Slider").set("maxValue", 10.0f).set("value", 2.0f);
        const int tall = menu.object("Tall", panel);
        sprite(menu, tall, 900, 100, 40, 400);
        menu.add(tall, "Slider");
        const int tinted = menu.object("Tinted", panel);
        sprite(menu, tinted, 0, 600, 10, 10).set("color", Color{1, 0.5f, 0.5f, 1});
        menu.add(tinted, "Image").set("color", Color{0.5f, 1, 1, 0.5f});
        // A label without a sprite still counts as a visual, so Caption appears in the list.
        menu.add(menu.object("Caption", panel), "Label").set("text", std::string("Garage"));
        sprite(menu, menu.object("Decor", panel), 400, 300, 100, 40);
        game.scene("other").object("Empty");
        game.start();
        game.component<platform::Button>("Panel/Play").onClick().addListener([this] { ++clicks; });
    }

    static testsupport::ComponentSetter sprite(testsupport::SceneBuilder& scene, int object, float x, float y, float w,
                                               float h) {
        return scene.add(object, "Sprite").set("x", x).set("y", y).set("w", w).set("h", h);
    }

    // Collected from the scene that is active now, so a release sees what was hidden or loaded
    // since the press.
    std::vector<frontend::Visual> visuals() {
        std::vector<frontend::Visual> out;
        frontend::collectVisuals(*game.engine().activeScene(), out);
        return out;
    }

    // The result refers into the given list, so a caller that keeps it must keep the list too. A
    // temporary list lasts just for the one expression.
    const frontend::Visual& visualOf(const std::vector<frontend::Visual>& all, const std::string& name) {
        for (const frontend::Visual& visual : all)
            if (visual.object->name() == name) return visual;
        throw std::invalid_argument("no visual " + name);
    }

    float sliderValue(const char* path) { return game.component<platform::Slider>(path).value(); }

    void press(float x, float y) {
        frontend::EngineInput input(game.engine());
        pointer.press(frontend::PointerId::mouse(), x, y, visuals(), input);
    }
    void move(float x, float y) {
        frontend::EngineInput input(game.engine());
        pointer.move(frontend::PointerId::mouse(), x, y, visuals(), input);
    }
    void release(float x, float y) {
        frontend::EngineInput input(game.engine());
        pointer.release(frontend::PointerId::mouse(), x, y, visuals(), input);
    }

    testsupport::TestGame game;
    frontend::Pointers pointer;
    int clicks = 0;
};

// Children follow their parent before its next sibling, and siblings keep the order they were made
// in. Later entries lie over earlier ones, which is why Badge comes after Play.
TEST_F(SceneView, ListsWhatLiveObjectsShowParentsFirst) {
    std::vector<std::string> names;
    for (const frontend::Visual& visual : visuals()) names.push_back(visual.object->name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Panel", "Play", "Badge", "Volume", "Tall", "Tinted", "Caption", "Decor"}));
}

TEST_F(SceneView, AnImageTintsItsObjectsSprite) {
    // Sprite and image colours multiply channel by channel: 1 * 0.5, 0.5 * 1, 0.5 * 1 and, for
    // alpha, 1 * 0.5.
    EXPECT_EQ(visualOf(visuals(), "Tinted").spriteColor(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(SceneView, FindsTheTopmostWidgetUnderThePoint) {
    struct Case {
        float x, y;
        std::optional<std::string> object;
    };
    const auto all = visuals();
    // Play spans x 100 to 300 with the right edge left out, so 299.9 hits and 300 misses.
    for (const Case& c : std::vector<Case>{{150, 130, "Play"},
                                           {260, 100, "Badge"},  // a child lies over its parent
                                           {299.9f, 179.9f, "Play"},
                                           {300, 150, std::nullopt},  // right edge: outside
                                           {50, 50, std::nullopt},    // only the panel, which takes no input
                                           {450, 320, "Volume"},      // the decoration does not block it
                                           {920, 300, "Tall"}}) {
        const frontend::Visual* hit = frontend::widgetAt(all, c.x, c.y);
        EXPECT_EQ(hit ? std::optional(hit->object->name()) : std::nullopt, c.object) << c.x << ", " << c.y;
    }
}

TEST_F(SceneView, MapsThePointerToSliderValuesAlongTheLongSide) {
    struct Case {
        const char* slider;
        float x, y, value;
    };
    // Only the coordinate along the long side counts, so the other is left at 0. On Volume 509 is
    // 91 px into 364 px of travel, a quarter, which gives 2.5 of 10. Tall runs from y 482 up to
    // 118, so 391 is a quarter as well. Points beyond the travel give the end values.
    const auto all = visuals();
    // The knob's centre travels inset by its radius (18) from either end: 418 to 782.
    for (const Case& c : std::vector<Case>{{"Volume", 509, 0, 2.5f},
                                           {"Volume", 782, 0, 10},
                                           {"Volume", 2000, 0, 10},
                                           {"Volume", 405, 0, 0},
                                           {"Volume", -5, 0, 0},
                                           {"Tall", 0, 391, 0.25f},  // bottom to top
                                           {"Tall", 0, 50, 1}}) {
        const frontend::Visual& visual = visualOf(all, c.slider);
        EXPECT_FLOAT_EQ(frontend::sliderValueAt(*visual.slider, visual.area(), c.x, c.y), c.value)
            << c.slider << " at " << c.x << ", " << c.y;
    }
    // Volume still stands at 2 of 10, so working out values for the points above did not move it.
    EXPECT_FLOAT_EQ(frontend::sliderFraction(*visualOf(all, "Volume").slider), 0.2f);
}

TEST_F(SceneView, AButtonClicksWhenReleasedOverTheButtonItWasPressedOn) {
    press(150, 130);
    EXPECT_TRUE(pointer.holding(game.object("Panel/Play")));
    // Leaving the button does not end the press: coming back before the release still gives a
    // click.
    move(600, 600);
    move(160, 140);
    release(160, 140);
    game.frames(1);
    EXPECT_EQ(clicks, 1);

    press(150, 130);
    release(600, 600);  // let go elsewhere: no click
    // Badge is Play's child and overlaps it, yet a release there counts as another button.
    press(150, 130);
    release(260, 100);  // let go over another button: no click either
    game.frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SceneView, AButtonHiddenOrGoneBeforeTheReleaseDoesNotClick) {
    press(150, 130);
    game.object("Panel/Play").setActive(false);
    game.frames(1);
    release(150, 130);
    game.frames(1);
    EXPECT_EQ(clicks, 0);

    game.object("Panel/Play").setActive(true);
    game.frames(1);
    press(150, 130);
    // The pointer now holds a press on a button of the menu scene, and the release is matched
    // against the new scene's visuals, where that button does not exist.
    game.engine().services().scenes().loadScene("other");
    game.frames(1);
    release(150, 130);  // the button's scene has ended under the held pointer
    game.frames(1);
    EXPECT_EQ(game.engine().activeScene()->name(), "other");
}

// At either end, and anywhere between, the knob lies within the slider's area: a
// press anywhere on the knob grabs it.
TEST_F(SceneView, TheWholeKnobIsGrabbableAtEveryValue) {
    const auto all = visuals();
    for (const char* name : {"Volume", "Tall"}) {
        const frontend::Visual& visual = visualOf(all, name);
        const frontend::SliderShape shape = frontend::sliderShape(visual.area());
        for (const float fraction : {0.0f, 0.5f, 1.0f}) {
            const float along = shape.knobAt(fraction);
            // Just inside the rim, because an area leaves out its right edge. At fraction 0
            // Volume's knob is centred on 418 and reaches left to 418 - 17.82 = 400.18, still
            // within the slider that starts at 400.
            const float reach = shape.knobRadius * 0.99f;
            for (const auto& [dAlong, dAcross] :
                 {std::pair{0.0f, 0.0f}, {-reach, 0.0f}, {reach, 0.0f}, {0.0f, -reach}, {0.0f, reach}}) {
                // An upright slider runs along y, so the two offsets swap axes.
                const float x = shape.upright ? shape.across + dAcross : along + dAlong;
                const float y = shape.upright ? along + dAlong : shape.across + dAcross;
                const frontend::Visual* hit = frontend::widgetAt(all, x, y);
                EXPECT_TRUE(hit != nullptr && hit->object == visual.object)
                    << name << " at " << fraction << ": the knob's edge at " << x << ", " << y
                    << " is not the slider's";
            }
        }
    }
}

TEST_F(SceneView, ASliderFollowsThePointerFromThePressToTheRelease) {
    // The press alone moves the knob, from 2 to 2.5, before any drag.
    press(509, 310);
    game.frames(1);
    EXPECT_FLOAT_EQ(sliderValue("Panel/Volume"), 2.5f);
    // 691 is 273 px into the 364 px of travel, three quarters.
    move(691, 600);  // off the track it still follows, along its axis
    game.frames(1);
    EXPECT_FLOAT_EQ(sliderValue("Panel/Volume"), 7.5f);
    release(691, 600);
    // While held, this move would bring the value back to 2.5; after the release it must change
    // nothing.
    move(509, 310);
    game.frames(1);
    EXPECT_FLOAT_EQ(sliderValue("Panel/Volume"), 7.5f);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
