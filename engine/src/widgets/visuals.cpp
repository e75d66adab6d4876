/*
 * Registers the fields of sprites, labels and art by name, tying each name to the member that
 * holds its value; a setting is written straight into that member, so the name and the member's
 * type have to suit the content.
 */
#include "engine/visuals.h"

namespace engine {

void Sprite::describe(platform::ClassBuilder<Sprite>& builder) {
    builder.field("x", &Sprite::x_)
        .field("y", &Sprite::y_)
        .field("w", &Sprite::w_)
        .field("h", &Sprite::h_)
        .field("color", &Sprite::color_)
        .field("shape", &Sprite::shape_);
}

void Label::describe(platform::ClassBuilder<Label>& builder) {
    builder.field("text", &Label::text_)
        .field("align", &Label::align_)
        .field("x", &Label::x_)
        .field("y", &Label::y_)
        .field("size", &Label::size_)
        .field("color", &Label::color_)
        .field("backdrop", &Label::backdrop_);
}

void Art::describe(platform::ClassBuilder<Art>& builder) {
    builder.field("drawing", &Art::drawing_).field("trim", &Art::trim_);
}

}  // namespace engine
