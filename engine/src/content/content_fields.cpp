/*
 * Reads the JSON value of one component field into a FieldValue, choosing the check and the stored
 * type by the field's kind. readFieldValue makes a short-lived FieldReader whose read() branches
 * to a reader for each richer kind. Scenes, clips, drawings and classes are looked up through the
 * FieldContext; object references are only handed to it, and an empty ObjectIndex is stored in
 * their place. A refused value ends in fail(), with a message naming the field and its class.
 */
#include "content/content_fields.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/keys.h"

namespace engine {

namespace {

using platform::FieldKind;

// Completes "… expects …" in wrongType(). It walks the registry or joins the key names for some
// kinds, so it is called only once a value has been refused.
std::string expectation(const engine::FieldInfo& field, const engine::ClassRegistry& classes) {
    switch (field.kind) {
        case FieldKind::Bool: return "true or false";
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::Text: return "a string";
        case FieldKind::SceneName: return "the name of a scene in the build list";
        case FieldKind::Color: return "a colour, four numbers from 0 to 1 as [r, g, b, a]";
        case FieldKind::Object: return "an object reference (a path or a name)";
        case FieldKind::ComponentRef:
            return "a reference to an object carrying a " + classOfType(classes, field.refType) + " (a path or a name)";
        case FieldKind::Clip: return "a clip (the path of a clip recipe) or null";
        case FieldKind::ClipList: return "a list of clips";
        case FieldKind::Bindings: return "a list of handler bindings {\"target\", \"class\", \"handler\"}";
        case FieldKind::Keys: return "a list of key names (" + keyNames() + ")";
        case FieldKind::Drawing: return "a drawing (the path of an art file) or null";
    }
    return "another kind of value";
}

// Reads one value; the field's name and class are put together only for a message.
class FieldReader {
public:
    FieldReader(const SourceFile& file, const engine::ClassInfo& cls, const engine::FieldInfo& field,
                FieldContext& context)
        : file_(file), cls_(cls), field_(field), context_(context) {}

    // Each branch finishes its checks before it calls emplace, so a refused value leaves `into` as
    // it was. The type given to emplace is fixed by the kind, also for null: a null clip is stored
    // as an AudioClip, not as an empty value.
    void read(const Json& value, FieldValue& into) {
        switch (field_.kind) {
            case FieldKind::Bool:
                if (!value.is_boolean()) wrongType(value);
                into.emplace<bool>(value.flag());
                return;
            case FieldKind::Int: into.emplace<std::int32_t>(readInt(value)); return;
            case FieldKind::Float: into.emplace<float>(readFloat(value)); return;
            case FieldKind::Text:
                if (!value.is_string()) wrongType(value);
                into.emplace<std::string>(value.text());
                return;
            case FieldKind::SceneName: into.emplace<std::string>(readSceneName(value)); return;
            case FieldKind::Color: into.emplace<platform::Color>(readColor(value)); return;
            case FieldKind::Object:
            case FieldKind::ComponentRef:
                // The text of a reference is not resolved here. refer() receives the node, with
                // nullopt because the field itself is the reference and not an entry in a list of
                // bindings. Null is a valid "no object": it stores the same empty ObjectIndex but
                // makes no refer() call.
                if (value.is_string())
                    context_.refer(value, std::nullopt);
                else if (!value.is_null())
                    wrongType(value);
                into.emplace<ObjectIndex>();
                return;
            case FieldKind::Clip:
                if (value.is_null()) {
                    into.emplace<platform::AudioClip>(nullptr);
                    return;
                }
                if (!value.is_string()) wrongType(value);
                into.emplace<platform::AudioClip>(context_.clip(file_, value));
                return;
            case FieldKind::ClipList: into.emplace<std::vector<platform::AudioClip>>(readClipList(value)); return;
            case FieldKind::Bindings: into.emplace<std::vector<BindingDef>>(readBindings(value)); return;
            case FieldKind::Keys: into.emplace<KeySet>(readKeys(value)); return;
            case FieldKind::Drawing:
                if (value.is_null()) {
                    into.emplace<const Drawing*>(nullptr);
                    return;
                }
                if (!value.is_string()) wrongType(value);
                into.emplace<const Drawing*>(context_.drawing(file_, value));
                return;
        }
        // Every case above returns, so only a kind without a case gets here, and it is refused
        // instead of leaving `into` unset.
        wrongType(value);
    }

private:
    // For a field "speed" of a class "Car" this gives "speed of Car".
    std::string label() const { return field_.name + " of " + cls_.name; }

    [[noreturn]] void wrongType(const Json& value) {
        fail(file_, value, label() + " expects " + expectation(field_, context_.classes()) + ", found " + found(value));
    }

    std::int32_t readInt(const Json& value) {
        constexpr double lowest = std::numeric_limits<std::int32_t>::min();
        constexpr double highest = std::numeric_limits<std::int32_t>::max();
        if (!value.is_number()) fail(file_, value, label() + " expects an integer, found " + found(value));
        // Integers beyond 64 bits arrive as floating point, so the range test is done in double.
        const double number = value.number();
        // A whole number written as a float is accepted: 3.0 reads as 3, while 3.5 is refused.
        // Something like 1e300 is whole too and passes this test, so the range test has to follow.
        if (value.is_number_float() && std::trunc(number) != number)
            fail(file_, value, label() + " expects an integer, found " + value.dump());
        // Both limits are exact in a double, so 2147483647 passes and 2147483648 does not. The
        // test must stay ahead of the cast, because converting an out-of-range double to an
        // integer is undefined behaviour.
        if (number < lowest || number > highest)
            fail(file_, value, label() + " expects a 32-bit integer; " + value.dump() + " is out of range");
        return static_cast<std::int32_t>(number);
    }

    float readFloat(const Json& value) {
        if (!value.is_number()) fail(file_, value, label() + " expects a number, found " + found(value));
        const double number = value.number();
        // Compared as double, before narrowing, so 1e39 is refused and does not become infinity.
        // Precision is not checked: 0.1 is stored as the nearest float.
        if (std::abs(number) > std::numeric_limits<float>::max())
            fail(file_, value, label() + " expects a 32-bit float; " + value.dump() + " is out of range");
        return static_cast<float>(number);
    }

    // A scene is loaded by name from the build list, so a name not in it would only
    // fail when the player clicks.
    std::string readSceneName(const Json& value) {
        if (!value.is_string()) wrongType(value);
        // The list of known scenes is joined only when the name is refused.
        if (!context_.isScene(value.text()))
            fail(file_, value,
                 label() + " names the scene " + inQuotes(value.text()) + ", which is not in the build list (" +
                     context_.sceneNames() + ")");
        return std::string(value.text());
    }

    platform::Color readColor(const Json& value) {
        // Put together only for a refusal: a scene holds hundreds of colours.
        const auto refuse = [this](const Json& at, const std::string& what) {
            // `at` is the node to blame: the whole value when its kind or length is wrong, or the
            // single channel that is out of range.
            fail(file_, at, label() + " expects a colour, four numbers from 0 to 1 as [r, g, b, a], found " + what);
        };
        if (!value.is_array()) refuse(value, found(value));
        // This must come before the loop, which writes one of four array slots per entry without
        // checking the index.
        if (value.size() != 4) refuse(value, std::to_string(value.size()) + " values");
        float channels[4] = {};
        std::size_t i = 0;
        for (const Json& channel : value) {
            if (!channel.is_number() || channel.number() < 0 || channel.number() > 1)
                refuse(channel, channel.is_number() ? channel.dump() : found(channel));
            channels[i++] = static_cast<float>(channel.number());
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }

    std::vector<platform::AudioClip> readClipList(const Json& value) {
        if (!value.is_array()) wrongType(value);
        std::vector<platform::AudioClip> clips;
        clips.reserve(value.size());
        for (const Json& entry : value) {
            if (!entry.is_null() && !entry.is_string())
                fail(file_, entry,
                     "an entry of " + label() + " expects a clip (the path of a clip recipe) or null, found " +
                         found(entry));
            // A null entry is kept as a null clip and not skipped, so clips keep their positions:
            // a list of a path, null and a path gives three entries.
            clips.push_back(entry.is_null() ? nullptr : context_.clip(file_, entry));
        }
        return clips;
    }

    std::vector<BindingDef> readBindings(const Json& value) {
        if (!value.is_array()) wrongType(value);
        std::vector<BindingDef> bindings;
        for (const Json& entry : value) {
            expectObject(file_, entry, "a handler binding of " + label());
            checkKeys(file_, entry, "a handler binding", {"target", "class", "handler"});
            const Json& target = required(file_, entry, "target", "a handler binding");
            // Unlike an object field, a binding may not have a null target.
            if (!target.is_string())
                fail(file_, target,
                     "the target of a handler binding should be an object's path or name, found " + found(target));
            const Json& classNode = required(file_, entry, "class", "a handler binding");
            const std::string_view className = textOf(file_, classNode, "class");
            // The class has to be found first, since the handler name is looked up on it. The
            // target is still unresolved here, so these checks cover the class and its handler but
            // not what the target object carries.
            const engine::ClassInfo* cls = context_.classNamed(className);
            if (cls == nullptr) fail(file_, classNode, "unknown class " + inQuotes(className));
            const Json& handlerNode = required(file_, entry, "handler", "a handler binding");
            const std::string_view handler = textOf(file_, handlerNode, "handler");
            if (cls->handler(handler) == nullptr)
                fail(file_, handlerNode, cls->name + " has no public handler " + inQuotes(handler));
            // Called before push_back, so the current size is the index this binding is about to
            // get: 0 for the first, 1 for the second. With the two lines swapped, each target
            // would be recorded against the following index.
            context_.refer(target, bindings.size());
            bindings.push_back({ObjectIndex{}, cls->name, std::string(handler)});
        }
        return bindings;
    }

    KeySet readKeys(const Json& value) {
        if (!value.is_array()) wrongType(value);
        KeySet keys;
        for (const Json& entry : value) {
            // An entry that is not a string becomes none, just like an unknown name, and the
            // message then tells the two apart.
            const std::optional<Key> key = entry.is_string() ? keyNamed(entry.text()) : std::nullopt;
            if (!key)
                fail(file_, entry,
                     "an entry of " + label() + " expects a key name (" + keyNames() + "), found " +
                         (entry.is_string() ? inQuotes(entry.text()) : found(entry)));
            keys.add(*key);
        }
        return keys;
    }

    // All four are references, so a reader must not outlive the call that made it.
    const SourceFile& file_;
    const engine::ClassInfo& cls_;
    const engine::FieldInfo& field_;
    FieldContext& context_;
};

}  // namespace

// `cls` serves only to name the field's owner in messages; what is accepted depends on `field` and
// `context`.
void readFieldValue(const SourceFile& file, const engine::ClassInfo& cls, const engine::FieldInfo& field,
                    const Json& value, FieldContext& context, FieldValue& into) {
    FieldReader(file, cls, field, context).read(value, into);
}

// Returns the first class in registry order that can be found as `type`, so when several match,
// the earlier one is named. The fallback is worded to fit the same sentence: "an object carrying a
// component of the referenced type".
std::string classOfType(const engine::ClassRegistry& classes, std::type_index type) {
    for (const auto& cls : classes.all())
        if (cls->foundAs(type)) return cls->name;
    return "component of the referenced type";
}

}  // namespace engine
