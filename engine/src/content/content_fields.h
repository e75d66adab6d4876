#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "content/content_file.h"
#include "engine/class_registry.h"
#include "engine/drawing.h"
#include "engine/scene_def.h"

namespace engine {

// What reading one field's value needs from the content around it.
class FieldContext {
public:
    virtual const engine::ClassRegistry& classes() const = 0;
    virtual const engine::ClassInfo* classNamed(std::string_view name) = 0;
    virtual bool isScene(std::string_view name) const = 0;
    virtual std::string sceneNames() const = 0;  // "m, level1 and level2", for messages
    // The clip whose recipe `path` names, read once per file.
    virtual platform::AudioClip clip(const SourceFile& from, const Json& path) = 0;
    // The drawing of the art file `path` names, read once per file.
    virtual const Drawing* drawing(const SourceFile& from, const Json& path) = 0;
    // A reference at `where`, resolved once the whole tree is known; `binding` is its
    // place in a list of bindings, none for a plain reference field.
    virtual void refer(const Json& where, std::optional<std::size_t> binding) = 0;

protected:
    ~FieldContext() = default;
};

// The value `value` of `field` of `cls` into `into`, checked against the field's kind;
// throws ContentError at the offending value. References are left unset until resolved.
void readFieldValue(const SourceFile& file, const engine::ClassInfo& cls, const engine::FieldInfo& field,
                    const Json& value, FieldContext& context, FieldValue& into);

// The same, the common values (whole numbers, numbers, texts, flags and colours that
// pass their checks) read here without a call, and anything else, every refusal among
// it, by readFieldValue: a scene holds thousands of them.
inline void readField(const SourceFile& file, const engine::ClassInfo& cls, const engine::FieldInfo& field,
                      const Json& value, FieldContext& context, FieldValue& into) {
    using platform::FieldKind;
    switch (field.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) break;
            into.emplace<bool>(value.flag());
            return;
        case FieldKind::Int:
            if (value.type() != JsonType::Integer || value.integer() < std::numeric_limits<std::int32_t>::min() ||
                value.integer() > std::numeric_limits<std::int32_t>::max())
                break;
            into.emplace<std::int32_t>(static_cast<std::int32_t>(value.integer()));
            return;
        case FieldKind::Float:
            if (!value.is_number() || std::abs(value.number()) > std::numeric_limits<float>::max()) break;
            into.emplace<float>(static_cast<float>(value.number()));
            return;
        case FieldKind::Text:
            if (!value.is_string()) break;
            into.emplace<std::string>(value.text());
            return;
        case FieldKind::Color: {
            if (!value.is_array() || value.size() != 4) break;
            float channels[4] = {};
            std::size_t read = 0;
            for (const Json& channel : value) {
                if (!channel.is_number() || channel.number() < 0 || channel.number() > 1) break;
                channels[read++] = static_cast<float>(channel.number());
            }
            if (read != 4) break;
            into.emplace<platform::Color>(platform::Color{channels[0], channels[1], channels[2], channels[3]});
            return;
        }
        default: break;
    }
    readFieldValue(file, cls, field, value, context, into);
}

// The name of the class that a component reference of type `type` wants.
std::string classOfType(const engine::ClassRegistry& classes, std::type_index type);

}  // namespace engine
