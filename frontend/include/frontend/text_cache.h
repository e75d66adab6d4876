#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/color.h"

namespace frontend {

// Text drawn with SDL_ttf. Each text, size and colour is rendered to a texture
// once and kept, because rendering glyphs every frame would cost more than the
// whole rest of the frame. Fonts open once per size.
class TextCache {
public:
    // Text of this many points and larger is drawn in the bold face.
    static constexpr int kBoldFromPoints = 22;
    // Regular and bold faces; large text uses the bold one.
    TextCache(SDL_Renderer& renderer, std::filesystem::path regular, std::filesystem::path bold);
    // With the game's own faces, as the window draws its labels.
    static std::unique_ptr<TextCache> withGameFaces(SDL_Renderer& renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Text {
        SDL_Texture* texture = nullptr;  // null: nothing to draw (empty text, or no font)
        int width = 0;
        int height = 0;
    };
    // The texture stays valid until the next trim().
    Text get(std::string_view text, float size, platform::Color color);
    // Between frames: forgets every text once there are many, because texts that
    // change (a countdown) would otherwise pile up for the life of the window.
    void trim();

    // Draws the text with its top left at (x, y), with a soft shadow for contrast.
    void draw(std::string_view text, float x, float y, float size, platform::Color color);
    // The same, centred on (cx, cy).
    void drawCentred(std::string_view text, float cx, float cy, float size, platform::Color color);

    // Why text cannot be drawn (a missing font), once, else "".
    std::string problem() const { return problem_; }

private:
    TTF_Font* font(int points);

    SDL_Renderer* renderer_;
    std::filesystem::path regular_;
    std::filesystem::path bold_;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Text> texts_;
    std::string problem_;
    bool ttfStarted_ = false;
};

}  // namespace frontend
