#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "frontend/canvas.h"
#include "frontend/scene_view.h"
#include "frontend/strings.h"
#include "frontend/text_cache.h"

// Every label of the shipped scenes against what lies behind it, in every state a
// player sees, with every button at rest, hovered and held, in every language: the
// WCAG contrast ratio of the text's colour and each colour behind its box, from the
// scene files' sprites as the window paints them.

namespace {

using platform::Color;

constexpr double kLeastContrast = 4.5;
// The window's clear colour, under everything.
const Color kClear{0.07f, 0.08f, 0.11f, 1};
// Where a panel's parts are, as Canvas::panel paints them.
constexpr float kPanelRim = 3, kPanelRadius = 18, kPanelSheen = 0.08f;
constexpr float kSampleStep = 3;

double linear(float channel) {
    const double c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Color c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `over` painted on `under`, as the renderer blends.
Color blended(Color under, Color over) {
    const auto mix = [&](float u, float o) { return o * over.a + u * (1 - over.a); };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), 1};
}

enum class PointerOn { Nothing, Hovered, Held };

// A sprite's colour as the window fills it, with the pointer over every button alike.
Color fillOf(const frontend::Visual& visual, PointerOn pointer) {
    const Color color = visual.spriteColor();
    if (!visual.button || pointer == PointerOn::Nothing) return color;
    return frontend::pointerShade(color, visual.label ? std::optional(visual.label->color()) : std::nullopt,
                                  pointer == PointerOn::Held);
}

// What a sprite paints at a point of its area: a panel has a darker rim and a sheen
// over its top; every other shape counts as its colour.
Color paintAt(const frontend::Visual& visual, PointerOn pointer, float x, float y) {
    const Color color = fillOf(visual, pointer);
    if (visual.sprite->shape() != "panel") return color;
    const frontend::Rect area = visual.area();
    const float radius = std::min({kPanelRadius, area.w / 4, area.h / 4});
    const float rim = std::min({kPanelRim, area.w / 8, area.h / 8});
    if (x < area.x + rim || x >= area.x + area.w - rim || y < area.y + rim || y >= area.y + area.h - rim)
        return frontend::darker(color, 0.45f);
    const float sheenEnd = area.y + rim + std::min((area.h - 2 * rim) / 2, 2 * radius);
    return y < sheenEnd ? blended(color, {1, 1, 1, kPanelSheen * color.a}) : color;
}

// A sprite that scrolls may pass behind anything in its band.
bool scrolls(const frontend::Visual& visual) {
    return visual.scroller != nullptr;
}

// The sprites drawn before the label `upTo` that may lie behind some of `text`.
std::vector<const frontend::Visual*> under(const std::vector<frontend::Visual>& visuals, std::size_t upTo,
                                           const frontend::Rect& text) {
    std::vector<const frontend::Visual*> found;
    for (std::size_t j = 0; j <= upTo; ++j) {
        const frontend::Visual& visual = visuals[j];
        if (visual.sprite == nullptr) continue;
        const frontend::Rect area = visual.area();
        const bool acrossRows = area.y < text.y + text.h && text.y < area.y + area.h;
        const bool acrossColumns = area.x < text.x + text.w && text.x < area.x + area.w;
        if (acrossRows && (acrossColumns || scrolls(visual))) found.push_back(&visual);
    }
    return found;
}

// Every colour that may lie behind the point: a sprite that scrolls counts both ways.
std::vector<Color> behind(const std::vector<const frontend::Visual*>& sprites, PointerOn pointer, float x, float y) {
    std::vector<Color> colours = {kClear};
    for (const frontend::Visual* sprite : sprites) {
        const frontend::Visual& visual = *sprite;
        const frontend::Rect area = visual.area();
        const bool moves = scrolls(visual);
        if (moves ? !(y >= area.y && y < area.y + area.h) : !area.contains(x, y)) continue;
        const Color paint = moves ? fillOf(visual, pointer) : paintAt(visual, pointer, x, y);
        const std::size_t before = colours.size();
        for (std::size_t k = 0; k < before; ++k) {
            const Color over = blended(colours[k], paint);
            if (moves)
                colours.push_back(over);
            else
                colours[k] = over;
        }
    }
    return colours;
}

const std::pair<PointerOn, const char*> kPointerStates[] = {
    {PointerOn::Nothing, ""}, {PointerOn::Hovered, ", the button hovered"}, {PointerOn::Held, ", the button held"}};

struct Lowest {
    double ratio = 1e9;
    std::string where;
};

class LabelContrast : public testing::Test {
protected:
    LabelContrast() : classes(app::allClasses()), content(engine::Content::load(GARAGE_CONTENT, classes)) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        text = frontend::TextCache::withGameFaces(*renderer);
        for (const std::string& language : frontend::availableLanguages(content->stringsTables()))
            languages.push_back(frontend::Strings::from(content->stringsTables(), language));
    }
    ~LabelContrast() override {
        text.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    // Checks every label the scene shows now, in every language, with the pointer
    // on nothing, hovering and holding.
    void check(engine::Engine& engine, const std::string& state) {
        std::vector<frontend::Visual> visuals;
        frontend::collectVisuals(*engine.activeScene(), visuals);
        for (std::size_t i = 0; i < visuals.size(); ++i) {
            const engine::Label* label = visuals[i].label;
            if (label == nullptr) continue;
            for (const frontend::Strings& strings : languages) {
                const std::string_view shown = strings.text(label->text());
                const frontend::TextCache::Text box = text->get(shown, label->size(), label->color());
                ASSERT_GT(box.width, 0) << "no text measured for " << shown;
                const frontend::Rect area = frontend::textArea(*label, float(box.width), float(box.height));
                const std::vector<const frontend::Visual*> sprites = under(visuals, i, area);
                for (const auto& [pointer, pointerState] : kPointerStates)
                    for (float y = area.y; y < area.y + area.h; y += kSampleStep)
                        for (float x = area.x; x < area.x + area.w; x += kSampleStep)
                            for (Color back : behind(sprites, pointer, x, y)) {
                                back = blended(back, label->backdrop());
                                const double ratio = contrast(blended(back, label->color()), back);
                                if (ratio >= lowest.ratio) continue;
                                std::ostringstream where;
                                where << state << pointerState << ", " << visuals[i].object->path() << " \"" << shown
                                      << "\" (" << strings.language() << ") at " << x << "," << y;
                                lowest = {ratio, where.str()};
                            }
            }
        }
    }

    engine::ClassRegistry classes;
    std::unique_ptr<engine::Content> content;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<frontend::TextCache> text;
    std::vector<frontend::Strings> languages;
    Lowest lowest;
};

void press(engine::Engine& engine, const char* name, int frames = 1) {
    engine.queueClick(*engine.activeScene()->find(name));
    for (int i = 0; i < frames; ++i) engine.runFrame();
}

TEST_F(LabelContrast, EveryLabelReadsAtLeastFourAndAHalfToOneOnWhatLiesBehindIt) {
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    ASSERT_EQ(text->problem(), "");
    ASSERT_EQ(languages.size(), 2u);
    {
        engine::Engine garage(*content, classes, {});
        ASSERT_TRUE(garage.start("m"));
        garage.runFrame();
        check(garage, "m");
    }
    for (const char* level : {"level1", "level2", "level3"}) {
        // The ad counter outlives scenes: from 0, the level's second start offers the ads.
        *static_cast<std::int32_t*>(classes.find("NimboAds")->global("reklamSayisi")->address) = 0;
        engine::Engine engine(*content, classes, {});
        ASSERT_TRUE(engine.start(level));
        engine.runFrame();
        check(engine, std::string(level) + " as it starts");
        press(engine, "MuteButton");
        check(engine, std::string(level) + " with the music on");
        press(engine, "slowBtn");
        check(engine, std::string(level) + " in slow motion");
        press(engine, "restartBtn", 2);
        ASSERT_TRUE(engine.activeScene()->find("restartBtnAds")->live()) << "the second start offers the ads";
        check(engine, std::string(level) + " with the ad buttons");
    }
    std::cout << "lowest label contrast: " << lowest.ratio << ":1, " << lowest.where << '\n';
    EXPECT_GE(lowest.ratio, kLeastContrast) << lowest.where;
}

// The pointer's shade goes its usual way (lighter hovered, darker held) unless that
// would cost the label its 4.5:1; a button without a label always goes the usual way.
TEST(PointerShade, TurnsTheOtherWayOnlyWhereTheUsualWayLeavesTheLabelHardToRead) {
    const Color white{1, 1, 1, 1}, black{0, 0, 0, 1}, red{1, 0, 0, 1}, slate{0.16f, 0.18f, 0.24f, 1};
    const Color green{0.17f, 0.42f, 0.2f, 1};
    struct Case {
        const char* name;
        Color fill;
        std::optional<Color> text;
        bool held;
        Color shaded;
    };
    for (const Case& c : {Case{"no label, hovered", red, std::nullopt, false, frontend::lighter(red, 0.2f)},
                          Case{"no label, held", red, std::nullopt, true, frontend::darker(red, 0.2f)},
                          Case{"white on slate, hovered", slate, white, false, frontend::lighter(slate, 0.2f)},
                          Case{"white on green, hovered", green, white, false, frontend::darker(green, 0.2f)},
                          Case{"black on red, held", red, black, true, frontend::lighter(red, 0.2f)},
                          Case{"black on red, hovered", red, black, false, frontend::lighter(red, 0.2f)}}) {
        const Color shaded = frontend::pointerShade(c.fill, c.text, c.held);
        EXPECT_EQ(std::vector<float>({shaded.r, shaded.g, shaded.b}),
                  std::vector<float>({c.shaded.r, c.shaded.g, c.shaded.b}))
            << c.name;
        if (c.text) {
            EXPECT_GE(contrast(shaded, *c.text), kLeastContrast) << c.name;
        }
    }
}

// The formula itself, on the pairs everyone knows.
TEST(ContrastRatio, IsTheWcagRatioOfRelativeLuminances) {
    EXPECT_NEAR(contrast({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0, 1e-9);
    EXPECT_NEAR(contrast({1, 1, 1, 1}, {1, 1, 1, 1}), 1.0, 1e-9);
    EXPECT_NEAR(contrast({1, 1, 1, 1}, {0, 1, 0, 1}), 1.37, 0.005) << "white on green";
    EXPECT_NEAR(contrast({0, 0, 0, 1}, {1, 0, 0, 1}), 5.25, 0.005) << "black on red";
}

}  // namespace
