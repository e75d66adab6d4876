/*
 * Turns the settings of a scene definition into flat lists of writes, so that filling a created
 * scene is a plain run through them. compile() checks values against their fields' kinds, resolves
 * references to positions and collects problems as text; apply() then writes without checking
 * again. Texts, clip lists and bindings are held as pointers into the SceneDef, which must
 * therefore outlive these lists unchanged. Components are numbered across the whole scene, object
 * by object, counting just the creatable ones, and apply() must be given them in that order.
 */
#include "engine/src/scene_values.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <variant>

namespace engine {

namespace {

using platform::FieldKind;

// Every Ref<T> is a RefBase and nothing more, so a reference field's address is
// also the address of its RefBase.
platform::RefBase& refAt(void* field) {
    return *static_cast<platform::RefBase*>(field);
}

// The offset counts in bytes from the platform::Component part of the object, since that is the
// address it is added to.
void* fieldAt(platform::Component& component, std::int32_t offset) {
    return reinterpret_cast<unsigned char*>(&component) + offset;
}

// Demanding a parent with a smaller index also means that a walk up the parents must end: the
// index falls at each step, so a cycle cannot hold it.
bool hasValidParent(const SceneDef& def, std::size_t index) {
    const int parent = def.objects[index].parent;
    return parent >= 0 && static_cast<std::size_t>(parent) < index;
}

// The path of object `index` as the created scene will have it: an object whose parent
// does not come before it becomes a root. Only a problem needs it, so it is made then.
std::string pathOf(const SceneDef& def, std::size_t index) {
    std::string path = def.objects[index].name;
    while (hasValidParent(def, index)) {
        index = static_cast<std::size_t>(def.objects[index].parent);
        // Built from the leaf upwards: "Play" becomes "Menu/Play", then "Canvas/Menu/Play".
        path.insert(0, def.objects[index].name + '/');
    }
    return path;
}

// Decides which components get a position. Counting, lookup and compiling all have to skip by this
// same test, or the positions would drift apart.
bool creatable(const ComponentDef& def) {
    return def.cls != nullptr && def.cls->creatable();
}

bool inScene(int index, const SceneDef& def) {
    return index >= 0 && static_cast<std::size_t>(index) < def.objects.size();
}

// Copies of the common sizes are a few moves, not a call.
void copyBytes(void* to, const unsigned char* from, std::uint32_t size) {
    switch (size) {
        case 1: std::memcpy(to, from, 1); return;
        case 4: std::memcpy(to, from, 4); return;
        case 8: std::memcpy(to, from, 8); return;
        case 16: std::memcpy(to, from, 16); return;
        default: std::memcpy(to, from, size);
    }
}

// Sizes the array that compile() indexes by kind, so a kind placed after Bindings would be counted
// past its end.
constexpr std::size_t kFieldKinds = static_cast<std::size_t>(FieldKind::Bindings) + 1;  // the last kind

// The bytes a field of `kind` takes when it is copied as it is; 0 for the others.
std::size_t plainSize(FieldKind kind) {
    // compile() sizes bytes_ by these numbers and addBytesWrites() fills it without a bounds
    // check, so a kind stored through addBytes() needs its true size here.
    switch (kind) {
        case FieldKind::Bool: return sizeof(bool);
        case FieldKind::Int: return sizeof(std::int32_t);
        case FieldKind::Float: return sizeof(float);
        case FieldKind::Color: return sizeof(platform::Color);
        case FieldKind::Clip: return sizeof(platform::AudioClip);
        default: return 0;
    }
}

std::string notInScene(int index) {
    return "object index " + std::to_string(index) + " is not in the scene";
}

}  // namespace

SceneValues::SceneValues(const SceneDef& def) {
    compile(def);
}

template <class T>
void SceneValues::addBytes(std::vector<PlainValue>& plain, Target at, const T& value) {
    // The value travels as raw bytes through a fixed buffer: it must survive a memcpy and fit in
    // that buffer.
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(PlainValue::bytes));
    PlainValue& added = plain.emplace_back();
    added.at = at;
    added.size = sizeof(T);
    std::memcpy(added.bytes, &value, sizeof(T));
}

// Works in two passes. The first numbers the components and counts settings, so that the lists can
// be reserved; the second checks the settings and records their writes. A setting that fails is
// reported with its object's path and field, and the rest still compile.
void SceneValues::compile(const SceneDef& def) {
    // Where each object's created components start among the scene's components.
    std::vector<std::uint32_t> firstComponent(def.objects.size() + 1, 0);
    // Room for every kind of write at once (as many as there are settings of its kinds),
    // for every plain value's bytes, and for the most settings one component has.
    std::size_t settingsOf[kFieldKinds] = {}, plainBytes = 0, mostSettings = 0;
    for (std::size_t i = 0; i < def.objects.size(); ++i) {
        std::uint32_t count = 0;
        for (const ComponentDef& component : def.objects[i].components) {
            count += creatable(component) ? 1 : 0;
            // Settings of components that will not be created are counted too, so the totals are
            // upper bounds, not exact sizes.
            mostSettings = std::max(mostSettings, component.settings.size());
            for (const FieldSetting& setting : component.settings) {
                if (setting.field == nullptr) continue;
                ++settingsOf[static_cast<std::size_t>(setting.field->kind)];
                plainBytes += plainSize(setting.field->kind);
            }
        }
        // A running sum: objects with 2, 0 and 3 creatable components give 0, 2, 2, 5, so the
        // third object's components start at position 2.
        firstComponent[i + 1] = firstComponent[i] + count;
    }
    const auto settingsOfKinds = [&](std::initializer_list<FieldKind> kinds) {
        std::size_t settings = 0;
        for (const FieldKind kind : kinds) settings += settingsOf[static_cast<std::size_t>(kind)];
        return settings;
    };
    bytesWrites_.reserve(
        settingsOfKinds({FieldKind::Bool, FieldKind::Int, FieldKind::Float, FieldKind::Color, FieldKind::Clip}));
    textWrites_.reserve(settingsOfKinds({FieldKind::Text, FieldKind::SceneName}));
    clipListWrites_.reserve(settingsOfKinds({FieldKind::ClipList}));
    // Component references count here as well, because an empty one, or one outside the scene, is
    // recorded as an object write of -1.
    objectWrites_.reserve(settingsOfKinds({FieldKind::Object, FieldKind::ComponentRef}));
    componentWrites_.reserve(settingsOfKinds({FieldKind::ComponentRef}));
    bindingWrites_.reserve(settingsOfKinds({FieldKind::Bindings}));
    // Given its full size now because addBytesWrites() writes by index and does not grow it; the
    // unused end is cut off after the loop.
    bytes_.resize(plainBytes);
    std::uint32_t used = 0;         // of bytes_
    std::vector<PlainValue> plain;  // of one component
    plain.reserve(mostSettings);
    // The component of object `index` that a lookup by `type` finds, if any.
    const auto componentFoundAs = [&](int index, std::type_index type) -> std::optional<std::uint32_t> {
        // If the object starts at 4 and carries an uncreatable component, then a button, then an
        // image, a lookup for the image passes the button at 4 and returns 5. The first match
        // wins.
        std::uint32_t position = firstComponent[static_cast<std::size_t>(index)];
        for (const ComponentDef& component : def.objects[static_cast<std::size_t>(index)].components) {
            if (!creatable(component)) continue;
            if (component.cls->foundAs(type)) return position;
            ++position;
        }
        return std::nullopt;
    };

    for (std::size_t i = 0; i < def.objects.size(); ++i) {
        std::uint32_t component = firstComponent[i];
        for (const ComponentDef& componentDef : def.objects[i].components) {
            if (!creatable(componentDef)) continue;
            plain.clear();
            for (const FieldSetting& setting : componentDef.settings) {
                const auto report = [&](const std::string& what) {
                    problems_.push_back("scene " + def.name + ": object " + pathOf(def, i) + ": " +
                                        componentDef.cls->name + "." +
                                        (setting.field != nullptr ? setting.field->name : "?") + ": " + what);
                };
                if (setting.field == nullptr) {
                    report("the setting names no field");
                    // Without a field there is neither an offset to write to nor a kind to check
                    // against.
                    continue;
                }
                const Target at{component, static_cast<std::int32_t>(setting.field->offset)};
                const FieldValue& value = setting.value;
                const auto bytes = [&]<class T>(const T* given) {
                    // std::get_if gives null when the variant holds another type, which is how a
                    // mismatched value arrives here.
                    if (given == nullptr) return report("the value does not fit the field's type");
                    addBytes(plain, at, *given);
                };
                switch (setting.field->kind) {
                    case FieldKind::Bool: bytes(std::get_if<bool>(&value)); break;
                    case FieldKind::Int: bytes(std::get_if<std::int32_t>(&value)); break;
                    case FieldKind::Float:
                        // Content made in code may write a whole number for a float.
                        if (const std::int32_t* whole = std::get_if<std::int32_t>(&value))
                            addBytes(plain, at, static_cast<float>(*whole));
                        else
                            bytes(std::get_if<float>(&value));
                        break;
                    case FieldKind::Color: bytes(std::get_if<platform::Color>(&value)); break;
                    case FieldKind::Clip: bytes(std::get_if<platform::AudioClip>(&value)); break;
                    case FieldKind::Text:
                    case FieldKind::SceneName:
                        // Keeps the address of the text inside the definition, not a copy; apply()
                        // copies from there.
                        if (const auto* text = std::get_if<std::string>(&value))
                            textWrites_.push_back({at, text});
                        else
                            report("the value does not fit the field's type");
                        break;
                    case FieldKind::ClipList:
                        if (const auto* clips = std::get_if<std::vector<platform::AudioClip>>(&value))
                            clipListWrites_.push_back({at, clips});
                        else
                            report("the value does not fit the field's type");
                        break;
                    case FieldKind::Object:
                    case FieldKind::ComponentRef: {
                        const ObjectIndex* index = std::get_if<ObjectIndex>(&value);
                        if (index == nullptr) {
                            report("the value is not an object");
                        } else if (index->index == -1) {
                            // -1 is a valid "no object": the write empties the reference, whatever
                            // the component's constructor put there.
                            objectWrites_.push_back({at, -1});
                        } else if (!inScene(index->index, def)) {
                            // An index outside the scene is reported and the field is emptied too,
                            // so apply() never indexes objects with it.
                            objectWrites_.push_back({at, -1});
                            report(notInScene(index->index));
                        } else if (setting.field->kind == FieldKind::Object) {
                            objectWrites_.push_back({at, index->index});
                        } else if (auto found = componentFoundAs(index->index, setting.field->refType)) {
                            // The lookup by type is done here, once; apply() just indexes the
                            // components with the position found.
                            componentWrites_.push_back({at, *found});
                        } else {
                            report("object " + pathOf(def, static_cast<std::size_t>(index->index)) +
                                   " carries no component of the referenced type");
                        }
                        break;
                    }
                    case FieldKind::Bindings: {
                        const auto* bindings = std::get_if<std::vector<BindingDef>>(&value);
                        if (bindings == nullptr) {
                            report("the value is not a list of handler bindings");
                            break;
                        }
                        const BindingDef* bad = nullptr;
                        // Checks all targets before recording, since a list is written whole: one
                        // target outside the scene drops the entire list. A target of -1 passes
                        // and becomes an empty reference.
                        for (const BindingDef& binding : *bindings)
                            if (binding.target.index != -1 && !inScene(binding.target.index, def)) {
                                bad = &binding;
                                break;
                            }
                        if (bad != nullptr)
                            report(notInScene(bad->target.index));
                        else
                            bindingWrites_.push_back({at, bindings});
                        break;
                    }
                }
            }
            // Done per component, because offsets can be compared and joined only within one
            // object.
            used = addBytesWrites(plain, used);
            ++component;
        }
    }
    // Drops the room counted for settings that were rejected or belong to components that are not
    // created.
    bytes_.resize(used);
}

// Four 4-byte values at offsets 16, 20, 24 and 28 become one write of 16 bytes at 16. `used` is
// the first free byte of bytes_, and the return value is the next one, to be passed in for the
// following component.
std::uint32_t SceneValues::addBytesWrites(std::vector<PlainValue>& plain, std::uint32_t used) {
    // In offset order, a component's neighbouring fields (a sprite's x, y, w and h)
    // become one copy. The values come in the order of the component's settings, mostly
    // its fields' order already; when not, they are sorted stably: a field set twice
    // keeps its settings in scene order, and the later one still wins.
    const auto byOffset = [](const PlainValue& a, const PlainValue& b) { return a.at.offset < b.at.offset; };
    if (!std::is_sorted(plain.begin(), plain.end(), byOffset)) std::stable_sort(plain.begin(), plain.end(), byOffset);
    // Marks where this component's writes begin. Without it, a first value whose offset happens to
    // follow the previous component's last write would be joined to that write and land in the
    // wrong component.
    const std::size_t first = bytesWrites_.size();  // of this component
    for (const PlainValue& value : plain) {
        BytesWrite* last = bytesWrites_.size() > first ? &bytesWrites_.back() : nullptr;
        // Joining needs no new source position: values are appended to bytes_ one after another,
        // so a run's bytes are already adjacent. A field set twice fails this test (16 + 4 is not
        // 16), gets a second write and is overwritten by it in apply().
        if (last != nullptr && last->at.offset + static_cast<std::int32_t>(last->size) == value.at.offset)
            last->size += value.size;
        else
            bytesWrites_.push_back({value.at, value.size, used});
        copyBytes(&bytes_[used], value.bytes, value.size);
        used += value.size;
    }
    return used;
}

// `objects` must follow the definition's order and `components` the numbering compile() used; both
// are indexed without checks. The recorded lists are only read, so the same values can be applied
// again to a newly created scene.
void SceneValues::apply(const std::vector<SceneObject*>& objects,
                        const std::vector<platform::Component*>& components) const {
    const auto field = [&](Target at) { return fieldAt(*components[at.component], at.offset); };
    for (const BytesWrite& write : bytesWrites_) copyBytes(field(write.at), &bytes_[write.source], write.size);
    // The casts here and below rely on compile() having sorted writes into lists by the field's
    // kind; nothing checks the type again.
    for (const auto& write : textWrites_) *static_cast<std::string*>(field(write.at)) = *write.value;
    for (const auto& write : clipListWrites_)
        *static_cast<std::vector<platform::AudioClip>*>(field(write.at)) = *write.value;
    for (const ObjectWrite& write : objectWrites_) {
        platform::RefBase& ref = refAt(field(write.at));
        if (write.object < 0)
            ref.reset();
        else
            ref = objects[static_cast<std::size_t>(write.object)]->ref();
    }
    for (const ComponentWrite& write : componentWrites_) refAt(field(write.at)) = components[write.component]->handle();
    for (const auto& write : bindingWrites_) {
        std::vector<platform::HandlerBinding> bindings;
        bindings.reserve(write.value->size());
        for (const BindingDef& binding : *write.value)
            bindings.push_back({binding.target.index >= 0
                                    ? objects[static_cast<std::size_t>(binding.target.index)]->ref()
                                    : platform::Ref<platform::GameObject>(),
                                binding.className, binding.handler});
        *static_cast<std::vector<platform::HandlerBinding>*>(field(write.at)) = std::move(bindings);
    }
}

}  // namespace engine
