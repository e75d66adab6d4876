#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "frontend/canvas.h"
#include "frontend/scene_view.h"

// The 80 cars of the shipped garage, drawn by the software renderer as the garage
// draws them, compared with one another and with the same cars in a level.

namespace {

using platform::Color;

constexpr int kCellWidth = 300, kCellHeight = 160;
// How far apart two colours must be, in the largest of their channels (0..255),
// for a player to see them as different.
constexpr int kSeenApart = 40;

const Color kGaragePanel{0.16f, 0.18f, 0.24f, 1};

struct Picture {
    std::string name;
    std::vector<std::uint8_t> pixels;  // RGBA, kCellWidth × kCellHeight
};

bool apart(const std::uint8_t* a, const std::uint8_t* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) > kSeenApart;
}

// One car on a plain background, its bottom centre at the cell's, as the garage
// places every car on one line.
class CarPainter {
public:
    CarPainter() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCellWidth, kCellHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ != nullptr) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            canvas_ = std::make_unique<frontend::Canvas>(*renderer_);
        }
    }
    ~CarPainter() {
        canvas_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    bool ready() const { return canvas_ != nullptr; }

    Picture paint(const frontend::Visual& car, Color background) {
        const SDL_Color clear = frontend::toSdl(background);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(renderer_);
        const frontend::Rect area = car.area();
        const frontend::Rect placed{(kCellWidth - area.w) / 2, kCellHeight - 20 - area.h, area.w, area.h};
        canvas_->drawing(placed, *car.art->drawing(), {car.spriteColor(), car.art->trim()}, car.wheelTurn());
        SDL_RenderPresent(renderer_);
        const auto* bytes = static_cast<const std::uint8_t*>(surface_->pixels);
        Picture picture{car.object->name(), {}};
        for (int y = 0; y < kCellHeight; ++y)
            picture.pixels.insert(picture.pixels.end(), bytes + y * surface_->pitch,
                                  bytes + y * surface_->pitch + kCellWidth * 4);
        return picture;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<frontend::Canvas> canvas_;
};

std::vector<bool> drawnOn(const Picture& picture, Color background) {
    const SDL_Color c = frontend::toSdl(background);
    const std::uint8_t plain[3] = {c.r, c.g, c.b};
    std::vector<bool> drawn(picture.pixels.size() / 4);
    for (std::size_t i = 0; i < drawn.size(); ++i) drawn[i] = apart(&picture.pixels[i * 4], plain);
    return drawn;
}

// A picture as runs of one colour along its pixels, row after row: comparing two
// then takes a few thousand steps instead of one for each of its 48,000 pixels,
// which the 3,160 pairs of previews need under the sanitizers.
struct ColourRun {
    std::size_t end;             // one past its last pixel
    const std::uint8_t* colour;  // its pixels' RGB, inside the picture
    bool drawn;                  // apart from the background
};

std::vector<ColourRun> runsOf(const Picture& picture, Color background) {
    const std::vector<bool> drawn = drawnOn(picture, background);
    std::vector<ColourRun> runs;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const std::uint8_t* colour = &picture.pixels[i * 4];
        if (!runs.empty() && std::equal(colour, colour + 3, runs.back().colour))
            runs.back().end = i + 1;
        else
            runs.push_back({i + 1, colour, drawn[i]});
    }
    return runs;
}

// Of the pixels where either car is drawn, the share where the two look different.
double distance(const std::vector<ColourRun>& a, const std::vector<ColourRun>& b) {
    std::size_t either = 0, differ = 0, at = 0;
    for (auto ra = a.begin(), rb = b.begin(); ra != a.end() && rb != b.end();) {
        const std::size_t end = std::min(ra->end, rb->end);
        if (ra->drawn || rb->drawn) {
            either += end - at;
            if (apart(ra->colour, rb->colour)) differ += end - at;
        }
        at = end;
        if (ra->end == end) ++ra;
        if (rb->end == end) ++rb;
    }
    return either == 0 ? 0 : double(differ) / double(either);
}

class ShippedCars : public testing::Test {
protected:
    ShippedCars() : classes(app::allClasses()), content(engine::Content::load(GARAGE_CONTENT, classes)) {}

    // The 80 vehicle objects of a scene, row 1 then row 2, whether shown or not.
    std::vector<frontend::Visual> cars(engine::Engine& engine, const char* scene) {
        EXPECT_TRUE(engine.start(scene));
        std::vector<frontend::Visual> found;
        for (const char* row : {"araba", "caraba"})
            for (int n = 1; n <= 40; ++n)
                if (engine::SceneObject* object = engine.activeScene()->find(row + std::to_string(n)))
                    found.push_back(frontend::visualOf(*object));
        EXPECT_EQ(found.size(), 80u) << scene;
        return found;
    }

    engine::ClassRegistry classes;
    std::unique_ptr<engine::Content> content;
    CarPainter painter;
};

TEST_F(ShippedCars, EveryPreviewDiffersClearlyFromEveryOther) {
    ASSERT_TRUE(painter.ready()) << SDL_GetError();
    engine::Engine garage(*content, classes, {});
    std::vector<Picture> pictures;
    for (const frontend::Visual& car : cars(garage, "m")) {
        ASSERT_TRUE(car.art != nullptr && car.art->drawing() != nullptr) << car.object->path() << " has no drawing";
        pictures.push_back(painter.paint(car, kGaragePanel));
    }
    std::vector<std::vector<ColourRun>> runs;
    for (const Picture& picture : pictures) runs.push_back(runsOf(picture, kGaragePanel));
    double closest = 1;
    std::string pair;
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b)
            if (const double d = distance(runs[a], runs[b]); d < closest) {
                closest = d;
                pair = pictures[a].name + " and " + pictures[b].name;
            }
    std::cout << "closest previews: " << pair << ", " << closest * 100 << "% of their pixels differ\n";
    RecordProperty("closest_previews", pair);
    // A quarter of the picture: a different body, or the same body in another paint.
    EXPECT_GE(closest, 0.25) << pair;
}

TEST_F(ShippedCars, TheCarInALevelIsThePictureOfItsPreview) {
    ASSERT_TRUE(painter.ready()) << SDL_GetError();
    engine::Engine garage(*content, classes, {});
    const std::vector<frontend::Visual> previews = cars(garage, "m");
    for (const char* scene : {"level1", "level2", "level3"}) {
        engine::Engine level(*content, classes, {});
        const std::vector<frontend::Visual> driven = cars(level, scene);
        ASSERT_EQ(previews.size(), driven.size());
        for (std::size_t i = 0; i < previews.size(); ++i) {
            const std::string car = std::string(scene) + " " + previews[i].object->name();
            const Picture preview = painter.paint(previews[i], kGaragePanel);
            const Picture onRoad = painter.paint(driven[i], kGaragePanel);
            EXPECT_EQ(preview.pixels, onRoad.pixels) << car;
            const frontend::Rect from = previews[i].area(), to = driven[i].area();
            EXPECT_EQ(std::vector<float>({from.x, from.y, from.w, from.h}),
                      std::vector<float>({to.x, to.y, to.w, to.h}))
                << car << " stands where its preview stood";
        }
    }
}

// The garage counts each row's cars under the one shown ("4 / 40"); in a level a car
// carries no number.
TEST_F(ShippedCars, TheGarageCountsTheRowsCarsAndALevelShowsNoNumbers) {
    engine::Engine garage(*content, classes, {});
    const std::vector<frontend::Visual> previews = cars(garage, "m");
    for (std::size_t i = 0; i < previews.size(); ++i) {
        const std::string counter = std::to_string(i % 40 + 1) + " / 40";
        ASSERT_NE(previews[i].label, nullptr) << previews[i].object->name();
        EXPECT_EQ(previews[i].label->text(), counter) << previews[i].object->name();
    }
    for (const char* scene : {"level1", "level2", "level3"}) {
        engine::Engine level(*content, classes, {});
        for (const frontend::Visual& car : cars(level, scene))
            EXPECT_EQ(car.label, nullptr) << scene << " " << car.object->name() << " shows a number";
    }
}

// Every car stands out on every level's land: at least half of what is drawn of it
// (tyres and the dark outline included) is far from the colour of the race's ground.
TEST_F(ShippedCars, EveryCarStandsOutOnEveryLand) {
    ASSERT_TRUE(painter.ready()) << SDL_GetError();
    for (const char* scene : {"level1", "level2", "level3"}) {
        engine::Engine level(*content, classes, {});
        const std::vector<frontend::Visual> driven = cars(level, scene);
        const engine::SceneObject* land = level.race().groundObject;
        ASSERT_NE(land, nullptr) << scene << " has no race";
        const Color roadColour = frontend::visualOf(*const_cast<engine::SceneObject*>(land)).spriteColor();
        double least = 1;
        std::string faintest;
        for (const frontend::Visual& car : driven) {
            // What is the car's: the pixels that differ between a black and a white background.
            const Picture onBlack = painter.paint(car, {0, 0, 0, 1});
            const Picture onWhite = painter.paint(car, {1, 1, 1, 1});
            const Picture onRoad = painter.paint(car, roadColour);
            const std::vector<bool> road0 = drawnOn(onRoad, roadColour);
            int body = 0, seen = 0;
            for (std::size_t i = 0; i < road0.size(); ++i) {
                if (apart(&onBlack.pixels[i * 4], &onWhite.pixels[i * 4])) continue;  // the background shows
                ++body;
                seen += road0[i];
            }
            const double share = body == 0 ? 0 : double(seen) / body;
            if (share < least) least = share, faintest = car.object->name();
        }
        std::cout << scene << ": the faintest car is " << faintest << ", " << least * 100
                  << "% of it apart from the road\n";
        EXPECT_GE(least, 0.5) << scene << ": " << faintest;
    }
}

}  // namespace
