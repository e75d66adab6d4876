#include "frontend/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>

#include "frontend/frame_fingerprint.h"
#include "frontend/handling_card.h"
#include "frontend/race_hud.h"
#include "frontend/window_icon.h"

namespace frontend {

namespace {

const platform::Color kBackground{0.07f, 0.08f, 0.11f, 1};
// The land of a race whose ground has no colour of its own.
const platform::Color kLand{0.36f, 0.55f, 0.25f, 1};

bool pedalDown(const Visual& visual, const Pedals* pedals) {
    return visual.pedal != nullptr && pedals != nullptr && pedals->down(visual.pedal->player(), visual.pedal->pedal());
}

const engine::RaceCar* raceCarOf(const engine::RaceView& race, const engine::SceneObject* object) {
    for (const engine::RaceCar& car : race.cars)
        if (car.object == object) return &car;
    return nullptr;
}

constexpr const char* kNoDisplay = "there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY name none)";

// Where the 1280 × 720 screen sits in an area of the given size: as large as fits,
// centred, with bars on the other sides.
SDL_FRect letterbox(int width, int height) {
    const float scale = std::min(float(width) / kScreenWidth, float(height) / kScreenHeight);
    const float w = kScreenWidth * scale, h = kScreenHeight * scale;
    return {(float(width) - w) / 2, (float(height) - h) / 2, w, h};
}

// The icon is a nicety: a window whose icon cannot be read still opens.
void setIcon(SDL_Window& window) {
    const std::span<const unsigned char> bmp = windowIconBmp();
    if (SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(bmp.data(), static_cast<int>(bmp.size())), 1)) {
        SDL_SetWindowIcon(&window, icon);
        SDL_FreeSurface(icon);
    }
}

}  // namespace

std::unique_ptr<Screen> Screen::open(const ScreenOptions& options, std::string& problem) {
    // SDL would name the class after the program's file; a class the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
    // Asked for no driver by name, SDL falls back to one that draws off screen when it
    // finds no display, and the window would play unseen.
    const bool driverNamed = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string(driverNamed ? "cannot start video" : kNoDisplay) + ": " + SDL_GetError();
        return nullptr;
    }
    if (const std::string driver = SDL_GetCurrentVideoDriver();
        !driverNamed && (driver == "offscreen" || driver == "dummy")) {
        problem = kNoDisplay;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A player clicking into the window to bring it forward means that click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kScreenWidth, kScreenHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        problem = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kMinimumWindowWidth, kMinimumWindowHeight);
    setIcon(*window);
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (renderer == nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE | vsync);
    SDL_Texture* target = renderer == nullptr
                              ? nullptr
                              : SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                                  kScreenWidth, kScreenHeight);
    if (target == nullptr) {
        problem = std::string("cannot draw in the window: ") + SDL_GetError();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<Screen>(new Screen(window, renderer, target));
}

Screen::Screen(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* target)
    : window_(window),
      renderer_(renderer),
      target_(target),
      canvas_(*renderer),
      text_(TextCache::withGameFaces(*renderer)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Screen::~Screen() {
    text_.reset();
    SDL_DestroyTexture(target_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint64_t Screen::fingerprint(const engine::RaceView& race, const Pointers& pointers,
                                  const Decorations& decorations) const {
    FrameFingerprint print;
    print.add(race);
    for (const Visual& visual : visuals_) {
        print.add(visual);
        if (visual.button || visual.pedal != nullptr)
            print.add(static_cast<std::uint64_t>(pointers.holding(*visual.object) * 4 +
                                                 pointers.hovering(*visual.object) * 2 +
                                                 pedalDown(visual, decorations.pedals)));
    }
    print.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(decorations.focused)));
    print.add(static_cast<std::uint64_t>(decorations.hints.shown) * 16 +
              static_cast<std::uint64_t>(std::clamp(decorations.hints.controllers, 0, engine::kPlayers)));
    print.add(decorations.overlay != nullptr ? decorations.overlay->stateKey() : 0);
    print.add(ad_.stateKey());
    print.add(std::string_view(strings_.language()));
    print.add(std::string_view(problem_));
    return print.value();
}

void Screen::useStrings(Strings strings) {
    strings_ = std::move(strings);
    SDL_SetWindowTitle(window_, std::string(strings_.text("ui.window.title")).c_str());
}

void Screen::draw(engine::Engine& engine, const Pointers& pointers, const Decorations& decorations) {
    ad_.follow(engine);
    if (const engine::Scene* scene = engine.activeScene())
        collectVisuals(*scene, visuals_);
    else
        visuals_.clear();
    // What the last frame drew is still in the window: a frame that would draw it again is skipped.
    const std::uint64_t print = fingerprint(engine.race(), pointers, decorations);
    changed_ = stale_ || print != lastFingerprint_;
    if (!changed_) return;
    lastFingerprint_ = print;
    stale_ = false;
    drawn_ = {&engine, &pointers, decorations};
    text_->trim();
    // Straight into the window, scaled and letterboxed by the renderer: drawing into a
    // texture first and copying that into the window costs a renderer without a GPU
    // (a virtual display, a phone's browser falling back) more than the frame itself.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1, 1);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_FRect area = letterbox(width, height);
    const float scale = area.w / kScreenWidth;
    SDL_RenderSetScale(renderer_, scale, scale);
    const SDL_Rect screen{static_cast<int>(std::lround(area.x / scale)), static_cast<int>(std::lround(area.y / scale)),
                          kScreenWidth, kScreenHeight};
    // SDL's renderer then gives fingers in parts of this viewport: the session places them so.
    SDL_RenderSetViewport(renderer_, &screen);
    render(engine, pointers, decorations);
}

void Screen::render(const engine::Engine& engine, const Pointers& pointers, const Decorations& decorations) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The whole target, bars and all: one clear costs less than a clear and a fill.
    const SDL_Color clear = toSdl(kBackground);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    const engine::RaceView& race = engine.race();
    if (race.phase == engine::RacePhase::None) {
        for (const Visual& visual : visuals_) drawVisual(visual, pointers, decorations);
        // A vehicle standing outside a race is a preview: how it handles is what the choice is about.
        for (const Visual& visual : visuals_)
            if (visual.sprite != nullptr)
                if (const std::optional<engine::VehicleFigures> figures = engine::vehicleFigures(*visual.object))
                    drawHandlingCard(canvas_, *text_, strings_, visual.area(), *figures);
    } else {
        drawRacing(race, pointers, decorations);
    }
    // Over everything of the game, so that no label hides it.
    for (const Visual& visual : visuals_)
        if (visual.object == decorations.focused && !ad_.covering()) drawFocusRing(canvas_, visual.area());
    ad_.draw(canvas_, *text_, strings_);
    if (decorations.overlay != nullptr) decorations.overlay->draw(canvas_, *text_, strings_);
    if (!problem_.empty()) {
        canvas_.fillRect({0, 0, float(kScreenWidth), 44}, {0.55f, 0.05f, 0.08f, 0.95f});
        text_->draw(problem_, 16, 10, 20, {1, 1, 1, 1});
    }
}

// The scene as a race shows it: the world (ground, lines) at the place of the
// ground's object in scene order, in its Sprite's colour (or, without one, where the
// first car comes), so that content decides what lies behind the world and what in
// front; each car where the race has it, in its lane; the race's texts over the game's, under
// the focus ring and the overlays.
void Screen::drawRacing(const engine::RaceView& race, const Pointers& pointers, const Decorations& decorations) {
    const RaceCamera camera = followingCamera(race);
    bool worldDrawn = false, carsDrawn = false;
    for (const Visual& visual : visuals_) {
        if (visual.object == race.groundObject && visual.sprite != nullptr) {
            raceDrawing_.world(canvas_, race, camera, visual.spriteColor());
            worldDrawn = true;
            continue;
        }
        const engine::RaceCar* car = raceCarOf(race, visual.object);
        if (car == nullptr || visual.sprite == nullptr) {
            drawVisual(visual, pointers, decorations);
            continue;
        }
        if (!worldDrawn) raceDrawing_.world(canvas_, race, camera, kLand);
        worldDrawn = true;
        if (carsDrawn) continue;
        carsDrawn = true;
        // Every car where the first comes, the far lane's first: the near lane's passes in front.
        for (const bool near : {false, true})
            for (const Visual& each : visuals_)
                if (const engine::RaceCar* racing = raceCarOf(race, each.object);
                    racing != nullptr && each.sprite != nullptr && (laneDrop(race.cars, *racing) > 0) == near)
                    drawCar(race, *racing, camera, each);
    }
    drawRaceHud(canvas_, *text_, strings_, race, camera);
}

void Screen::drawCar(const engine::RaceView& race, const engine::RaceCar& car, const RaceCamera& camera,
                     const Visual& visual) {
    if (visual.art == nullptr || visual.art->drawing() == nullptr) return;
    raceDrawing_.car(canvas_, race, car, camera, *visual.art->drawing(), {visual.spriteColor(), visual.art->trim()},
                     {0, 0, visual.sprite->w(), visual.sprite->h()});
}

void Screen::drawVisual(const Visual& visual, const Pointers& pointers, const Decorations& decorations) {
    const bool pressable = visual.button || visual.pedal != nullptr;
    const bool held = pressable && (pointers.holding(*visual.object) || pedalDown(visual, decorations.pedals));
    const bool hovered = pressable && pointers.hovering(*visual.object);
    // A held button sinks a little; held or hovered, it changes its shade: the player sees
    // what a press will hit.
    const float sink = held ? 3.0f : 0.0f;
    if (visual.sprite != nullptr) {
        Rect area = visual.area();
        area.y += sink;
        platform::Color color = visual.spriteColor();
        if (held || hovered)
            color = pointerShade(color, visual.label ? std::optional(visual.label->color()) : std::nullopt, held);
        const std::string& shape = visual.sprite->shape();
        if (visual.slider != nullptr)
            canvas_.slider(area, sliderFraction(*visual.slider), color);
        else if (visual.art != nullptr)
            drawArt(*visual.art, area, color, visual.wheelTurn());
        else if (shape == "panel")
            canvas_.panel(area, color);
        else
            canvas_.fillRect(area, color);
    }
    if (const engine::Label* label = visual.label) {
        const std::string_view text = strings_.text(label->text());
        const TextCache::Text measured = text_->get(text, label->size(), label->color());
        Rect area = textArea(*label, float(measured.width), float(measured.height));
        area.y += sink;
        if (label->backdrop().a > 0 && measured.texture != nullptr)
            canvas_.fillRoundedRect(backdropArea(*label, area), 0.3f * label->size(), label->backdrop());
        text_->draw(text, area.x, area.y, label->size(), label->color());
    }
    if (visual.pedal != nullptr && visual.sprite != nullptr && decorations.hints.shown) {
        Rect area = visual.area();
        area.y += sink;
        drawPedalCaps(canvas_, *text_, area, pedalCaps(*visual.pedal, decorations.hints));
    }
}

// An Art without a drawing shows nothing, not its sprite's box.
void Screen::drawArt(const engine::Art& art, const Rect& area, platform::Color paint, float wheelTurn) {
    if (const engine::Drawing* drawing = art.drawing()) canvas_.drawing(area, *drawing, {paint, art.trim()}, wheelTurn);
}

void Screen::show() {
    // The window still shows the last frame; presenting it again would only cost.
    if (!changed_ && !unshown_) return;
    unshown_ = false;
    SDL_RenderPresent(renderer_);
}

RgbaImage Screen::capture() {
    if (drawn_.engine == nullptr) return {};
    RgbaImage image{kScreenWidth, kScreenHeight,
                    std::vector<std::uint8_t>(std::size_t{kScreenWidth} * kScreenHeight * 4)};
    // The window holds the frame at the window's size; the picture is the screen's, so
    // the last frame is drawn again, unscaled, into a texture of the screen's size.
    SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    render(*drawn_.engine, *drawn_.pointers, drawn_.decorations);
    const int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), kScreenWidth * 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (read != 0) return {};
    // What blending leaves in the target's alpha is no part of the picture.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

SDL_FPoint Screen::toScreen(int windowX, int windowY) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const SDL_FRect area = letterbox(width, height);
    return {(float(windowX) - area.x) * kScreenWidth / area.w, (float(windowY) - area.y) * kScreenHeight / area.h};
}

}  // namespace frontend
