#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/class_registry.h"
#include "engine/scene_def.h"
#include "engine/src/content_file.h"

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

// The name of the class that a component reference of type `type` wants.
std::string classOfType(const engine::ClassRegistry& classes, std::type_index type);

}  // namespace engine
