/*
 * Measures the shipped scenes as a phone would show them and fails when a control is too small, a
 * text too small to read, or a car's figures do not fit. Layout sizes are in the frame's pixels
 * and the limits mostly in CSS pixels, so one scale factor joins the two. The scene tests start
 * each engine without running further frames and read positions and sizes from the objects, while
 * the handling test also measures real text with the game's fonts.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/race.h"
#include "engine/scene_object.h"
#include "frontend/ad_overlay.h"
#include "frontend/handling_card.h"
#include "frontend/scene_view.h"
#include "frontend/strings.h"
#include "frontend/text_cache.h"

// The shipped scenes played on a phone held sideways: the game's 1280 × 720 frame
// letterboxed into 844 × 390 CSS px, as small as a phone shows it. Every control, in
// every variant (hidden ones too), is a thumb's size, and every label can be read.

namespace {

constexpr float kPhoneWidth = 844, kPhoneHeight = 390;
constexpr float kThumbCssPx = 44;  // the smallest target a thumb hits reliably
constexpr float kSmallestTextCssPx = 12;
constexpr float kNameToValue = 8;  // the least gap, in the frame's pixels, that keeps a name off its value

// The smaller ratio wins because the whole frame must fit. Here 844 / 1280 is about 0.66 and 390 /
// 720 about 0.54, so the height decides. A thumb's 44 CSS px then needs 82 whole frame pixels (81
// give 43.9), and 12 CSS px of text needs a size of 23.
float cssPxPerScreenPx() {
    return std::min(kPhoneWidth / frontend::kScreenWidth, kPhoneHeight / frontend::kScreenHeight);
}

TEST(ShippedLayoutOnAPhone, EveryControlIsAThumbsSizeAndEveryLabelReadable) {
    const engine::ClassRegistry classes = app::allClasses();
    const std::unique_ptr<engine::Content> content = engine::Content::load(GARAGE_CONTENT, classes);
    const float scale = cssPxPerScreenPx();
    int controls = 0;
    for (const engine::BuildEntry& entry : content->buildList()) {
        engine::Engine engine(*content, classes, {});
        // Stops the test here, because the loop below reads the active scene.
        ASSERT_TRUE(engine.start(entry.name)) << entry.name;
        for (engine::SceneObject* object : engine.activeScene()->objects()) {
            const frontend::Visual visual = frontend::visualOf(*object);
            const std::string where = entry.name + ": " + object->name();
            if (visual.takesPointer()) {
                ++controls;
                // The area that takes the pointer, in frame pixels, so both sides are scaled
                // before they meet the limit.
                const frontend::Rect area = visual.area();
                EXPECT_GE(area.w * scale, kThumbCssPx) << where << " is " << area.w * scale << " CSS px wide";
                EXPECT_GE(area.h * scale, kThumbCssPx) << where << " is " << area.h * scale << " CSS px tall";
            }
            // Every button's caption in one face: the bold one.
            if (visual.button && visual.label != nullptr) {
                // Compared unscaled, since the cache picks the face by the size in points and not
                // by what the phone shows.
                EXPECT_GE(visual.label->size(), frontend::TextCache::kBoldFromPoints)
                    << where << "'s caption is drawn in the regular face";
            }
            if (visual.label != nullptr) {
                EXPECT_GE(visual.label->size() * scale, kSmallestTextCssPx)
                    << where << "'s label is " << visual.label->size() * scale << " CSS px";
            }
        }
    }
    // The checks above sit in a loop and would pass if no object took the pointer.
    EXPECT_GT(controls, 10) << "the scenes' controls were not found";
}

// Shared edges count as inside, so a rectangle is within itself. There is no tolerance for
// rounding.
bool within(const frontend::Rect& inner, const frontend::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The handling card under each of the garage's cars: its figures as readable as a
// label, within the car's row panel, and each name and its value on their line
// without meeting, in every language, for every car.
TEST(ShippedLayoutOnAPhone, TheGaragesHandlingFiguresAreReadableAndFitTheirPanel) {
    const engine::ClassRegistry classes = app::allClasses();
    const std::unique_ptr<engine::Content> content = engine::Content::load(GARAGE_CONTENT, classes);
    // The renderer needs something to draw into, but the test only measures text, so a tiny
    // surface in memory is enough and no window is opened.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The cache is built on the renderer, so the enclosing block ends its life before the
        // renderer is destroyed.
        const std::unique_ptr<frontend::TextCache> text = frontend::TextCache::withGameFaces(*renderer);
        ASSERT_EQ(text->problem(), "");
        const auto width = [&](std::string_view shown, float size) { return float(text->get(shown, size, {}).width); };
        engine::Engine garage(*content, classes, {});
        ASSERT_TRUE(garage.start("m"));
        int cars = 0;
        for (engine::SceneObject* object : garage.activeScene()->objects()) {
            // An object without vehicle figures is not a car and is passed over.
            const std::optional<engine::VehicleFigures> figures = engine::vehicleFigures(*object);
            if (!figures) continue;
            ++cars;
            // The card's place follows from the car's own area, so moving or resizing a car in the
            // scene moves what is checked here.
            const frontend::HandlingCardLayout card = frontend::handlingCardLayout(frontend::visualOf(*object).area());
            ASSERT_GE(card.textSize * cssPxPerScreenPx(), kSmallestTextCssPx)
                << "the handling figures are " << card.textSize * cssPxPerScreenPx() << " CSS px";
            // The car's direct parent is taken as its row panel, so a car must have a parent, and
            // that parent must draw a sprite.
            const frontend::Visual panel = frontend::visualOf(*object->parent());
            ASSERT_NE(panel.sprite, nullptr) << object->path() << " stands on no panel";
            EXPECT_TRUE(within(card.card, panel.area())) << object->path() << "'s card leaves its row's panel";
            for (const std::string& language : frontend::availableLanguages(content->stringsTables())) {
                const frontend::Strings strings = frontend::Strings::from(content->stringsTables(), language);
                const frontend::HandlingTexts values = frontend::handlingTexts(*figures, strings);
                // Line i is measured against card.rows[i], so this order must match the order of
                // the card's rows. The views point into values, which has to live as long as they
                // do.
                const std::array<std::pair<std::string_view, std::string_view>, 4> lines = {
                    {{"ui.handling.mass", values.mass},
                     {"ui.handling.torque", values.torque},
                     {"ui.handling.speed", values.topSpeed},
                     {"ui.handling.grip", values.grip}}};
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    const std::string_view name = strings.text(lines[i].first);
                    // The name, the gap and the value must fit the row together. In a row 200
                    // wide, a name of 120 leaves 72 for the value after the gap of 8.
                    EXPECT_LE(width(name, card.textSize) + kNameToValue + width(lines[i].second, card.textSize),
                              card.rows[i].line.w)
                        << object->path() << " (" << language << "): \"" << name << "\" meets \"" << lines[i].second
                        << "\"";
                }
            }
        }
        EXPECT_GT(cars, 1) << "the garage's cars were not found";
    }
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(ShippedLayoutOnAPhone, TheAdsSkipButtonIsAThumbsSize) {
    // The button's size is a constant in frame pixels, so no scene or engine is needed.
    const frontend::Rect skip = frontend::AdOverlay::kSkipButton;
    EXPECT_GE(skip.w * cssPxPerScreenPx(), kThumbCssPx);
    EXPECT_GE(skip.h * cssPxPerScreenPx(), kThumbCssPx);
}

}  // namespace
