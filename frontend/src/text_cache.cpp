/*
 * Draws text with a shadow, rendering each combination of text, size and colour to a texture once
 * and reusing it afterwards. get looks the texture up or makes it with a font from font, which
 * opens each size once, and draw copies it to the renderer. The cache owns the textures, so a Text
 * from get is good only until trim empties the cache or the cache ends. The first problem met is
 * kept in problem_, and from then on no further font is opened.
 */
#include "frontend/text_cache.h"

#include <algorithm>
#include <cmath>

#include "frontend/font_lookup.h"

namespace frontend {

namespace {

constexpr std::size_t kMaxTexts = 512;

// The zero byte parts the text from the size: without it "lap1" at 8 points and "lap" at 18 would
// both begin with "lap18".
std::string keyOf(std::string_view text, int points, SDL_Color color) {
    std::string key(text);
    key += '\0';
    key += std::to_string(points);
    for (std::uint8_t channel : {color.r, color.g, color.b, color.a}) key += static_cast<char>(channel);
    return key;
}

SDL_Color bytes(platform::Color color) {
    const auto channel = [](float value) {
        // Rounds to the nearest step, so 0.5 becomes 127.5 and then 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

}  // namespace

std::unique_ptr<TextCache> TextCache::withGameFaces(SDL_Renderer& renderer) {
    const FontFile regular = regularFont(), bold = boldFont();
    auto cache = std::make_unique<TextCache>(renderer, regular.file, bold.file);
    // fontconfig's reason says more than the missing file's empty path would.
    if (!regular.problem.empty() || !bold.problem.empty())
        cache->problem_ = regular.problem.empty() ? bold.problem : regular.problem;
    return cache;
}

TextCache::TextCache(SDL_Renderer& renderer, std::filesystem::path regular, std::filesystem::path bold)
    : renderer_(&renderer), regular_(std::move(regular)), bold_(std::move(bold)) {
    // TTF_Init counts its callers, so each cache may start and end it.
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) problem_ = std::string("no text: ") + TTF_GetError();
    for (const std::filesystem::path& face : {regular_, bold_}) {
        std::error_code error;
        if (problem_.empty() && !std::filesystem::is_regular_file(face, error))
            problem_ = "no font at " + face.string();
    }
}

TextCache::~TextCache() {
    for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
    // Fonts are closed before TTF_Quit ends the library they belong to.
    for (auto& [points, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::font(int points) {
    if (const auto found = fonts_.find(points); found != fonts_.end()) return found->second;
    const std::filesystem::path& face = points >= kBoldFromPoints ? bold_ : regular_;
    TTF_Font* opened = problem_.empty() ? TTF_OpenFont(face.string().c_str(), points) : nullptr;
    if (opened == nullptr && problem_.empty())
        problem_ = "cannot open the font " + face.string() + ": " + TTF_GetError();
    // A failure is stored as null, so the same size is not tried again.
    fonts_[points] = opened;
    return opened;
}

TextCache::Text TextCache::get(std::string_view text, float size, platform::Color color) {
    // Written as a negation so that a size that is not a number is refused too.
    if (text.empty() || !(size >= 1)) return {};
    // Sizes that round alike share a texture: 17.6 and 18.2 both give 18 points.
    const int points = static_cast<int>(std::lround(std::min(size, 400.0f)));
    const SDL_Color sdlColor = bytes(color);
    const std::string key = keyOf(text, points, sdlColor);
    if (const auto found = texts_.find(key); found != texts_.end()) return found->second;

    Text made;
    if (TTF_Font* face = font(points)) {
        // SDL_ttf reads up to a zero byte, which a view need not have.
        const std::string copy(text);
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(face, copy.c_str(), sdlColor)) {
            made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            made.width = surface->w;
            made.height = surface->h;
            SDL_FreeSurface(surface);
        }
    }
    // An empty result is kept as well, so a text that failed is not rendered again until trim
    // clears it.
    texts_.emplace(key, made);
    return made;
}

void TextCache::trim() {
    if (texts_.size() < kMaxTexts) return;
    for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
    texts_.clear();
}

void TextCache::draw(std::string_view text, float x, float y, float size, platform::Color color) {
    const Text shadow = get(text, size, {0, 0, 0, 0.45f * color.a});
    const Text shown = get(text, size, color);
    if (shown.texture == nullptr) return;
    // The shadow lies 2 pixels off at size 36, and never less than 1.
    const float offset = std::max(1.0f, size / 18);
    const SDL_FRect under{x + offset, y + offset, float(shadow.width), float(shadow.height)};
    if (shadow.texture != nullptr) SDL_RenderCopyF(renderer_, shadow.texture, nullptr, &under);
    const SDL_FRect area{x, y, float(shown.width), float(shown.height)};
    SDL_RenderCopyF(renderer_, shown.texture, nullptr, &area);
}

void TextCache::drawCentred(std::string_view text, float cx, float cy, float size, platform::Color color) {
    // Needed only for the measures; draw then finds the same texture in the cache.
    const Text shown = get(text, size, color);
    draw(text, cx - float(shown.width) / 2, cy - float(shown.height) / 2, size, color);
}

}  // namespace frontend
