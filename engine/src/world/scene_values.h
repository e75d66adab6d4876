#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene_def.h"
#include "engine/scene_object.h"

namespace engine {

// A scene's values, checked and laid out once per scene definition and then written
// into every instance of the scene made from it, without looking at a value's type
// again: plain values are copied as bytes to the offsets their classes measured,
// texts and lists are assigned, and references are bound by object index and by the
// position of the referenced component among the scene's components.
class SceneValues {
public:
    explicit SceneValues(const SceneDef& def);

    // Writes the values into a new instance: `objects` in the order of the
    // definition, `components` every created component in scene order.
    void apply(const std::vector<SceneObject*>& objects, const std::vector<platform::Component*>& components) const;

    // What was wrong with the definition's values, one line each, in scene order:
    // "scene NAME: object PATH: CLASS.FIELD: what". Those values are left out.
    const std::vector<std::string>& problems() const { return problems_; }

    // Writes the definition's values into a new instance as apply() writes compiled ones,
    // straight from the definition: for a scene made once, compiling costs more than it
    // saves. Returns what problems() would.
    static std::vector<std::string> applyOnce(const SceneDef& def, const std::vector<SceneObject*>& objects,
                                              const std::vector<platform::Component*>& components);

private:
    struct Target {
        std::uint32_t component;  // among the scene's created components
        std::int32_t offset;      // of the field, from the component's base
    };
    struct BytesWrite {
        Target at;
        std::uint32_t size;
        std::uint32_t source;  // in bytes_
    };
    template <class Value>
    struct ValueWrite {
        Target at;
        const Value* value;  // in the definition, which outlives every instance
    };
    struct ObjectWrite {
        Target at;
        std::int32_t object;  // -1: the reference is cleared
    };
    struct ComponentWrite {
        Target at;
        std::uint32_t component;
    };

    // A plain value as compiling meets it, before neighbours are merged: at most a
    // colour's 16 bytes.
    struct PlainValue {
        Target at;
        std::uint32_t size;
        unsigned char bytes[16];
    };

    class Compiler;
    class Writer;

    template <class Writes>
    static void walk(const SceneDef& def, Writes& writes, std::vector<std::string>& problems);
    void compile(const SceneDef& def);
    // One component's plain values, merged into bytesWrites_ and into bytes_ from
    // `used` on (bytes_ has room for them); returns how much of bytes_ is used then.
    std::uint32_t addBytesWrites(std::vector<PlainValue>& plain, std::uint32_t used);

    std::vector<BytesWrite> bytesWrites_;
    std::vector<unsigned char> bytes_;
    std::vector<ValueWrite<std::string>> textWrites_;
    std::vector<ValueWrite<std::vector<platform::AudioClip>>> clipListWrites_;
    std::vector<ValueWrite<std::vector<BindingDef>>> bindingWrites_;
    std::vector<ObjectWrite> objectWrites_;
    std::vector<ComponentWrite> componentWrites_;
    std::vector<std::string> problems_;
};

}  // namespace engine
