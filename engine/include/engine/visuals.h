#pragma once

#include <string>

#include "engine/class_registry.h"
#include "engine/drawing.h"
#include "platform/color.h"
#include "platform/component.h"

namespace engine {

// What the front end draws; headless they only hold their scene values. Positions
// and sizes are on a 1280 x 720 screen, from the top left.

// Class "Sprite": a box ("rect", or with shape "panel" rounded), or with an Art
// beside it that art's box and paint; it is also the clickable area of a button or
// slider on its object.
class Sprite final : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Sprite>& builder);

    float x() const { return x_; }
    float y() const { return y_; }
    float w() const { return w_; }
    float h() const { return h_; }
    platform::Color color() const { return color_; }
    const std::string& shape() const { return shape_; }

private:
    float x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    platform::Color color_{1, 1, 1, 1};
    std::string shape_ = "rect";
};

// Class "Label": a line of text. The front end shows a text with letters as the
// entry of that key in the player's strings table; numbers and symbols as written.
class Label final : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Label>& builder);

    const std::string& text() const { return text_; }
    // `x` is the left edge, or with "centre" the middle: a translated text keeps
    // its place whatever its width.
    bool centred() const { return align_ == "centre"; }
    float x() const { return x_; }
    float y() const { return y_; }
    float size() const { return size_; }
    platform::Color color() const { return color_; }
    // A box behind the text, so that it reads over whatever passes behind it;
    // fully transparent (the default) draws none.
    platform::Color backdrop() const { return backdrop_; }

private:
    std::string text_;
    std::string align_ = "left";
    float x_ = 0, y_ = 0;
    float size_ = 24;
    platform::Color color_{1, 1, 1, 1};
    platform::Color backdrop_{0, 0, 0, 0};
};

// Class "Art": a drawing from an art file, drawn in the box of the Sprite beside it
// instead of the Sprite's own shape, in the Sprite's colour (its paint) and a second
// colour, the trim. Without a drawing nothing is drawn.
class Art final : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Art>& builder);

    const Drawing* drawing() const { return drawing_; }
    platform::Color trim() const { return trim_; }

private:
    const Drawing* drawing_ = nullptr;
    platform::Color trim_{1, 1, 1, 1};
};

}  // namespace engine
