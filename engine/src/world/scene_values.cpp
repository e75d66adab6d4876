#include "world/scene_values.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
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

void* fieldAt(platform::Component& component, std::int32_t offset) {
    return reinterpret_cast<unsigned char*>(&component) + offset;
}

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
        path.insert(0, def.objects[index].name + '/');
    }
    return path;
}

bool creatable(const ComponentDef& def) {
    return def.cls != nullptr && def.cls->creatable();
}

bool inScene(int index, const SceneDef& def) {
    return index >= 0 && static_cast<std::size_t>(index) < def.objects.size();
}

// A plain value or a run of neighbouring ones (a sprite's x, y, w, h and colour are 32
// bytes) is a few moves, not a call: two copies of a power of two that overlap in the
// middle cover any size between it and its double. Source and target never overlap.
void copyBytes(void* to, const unsigned char* from, std::uint32_t size) {
    auto* out = static_cast<unsigned char*>(to);
    const auto ends = [&]<std::size_t N>(std::integral_constant<std::size_t, N>) {
        std::memcpy(out, from, N);
        std::memcpy(out + size - N, from + size - N, N);
    };
    if (size >= 16 && size <= 32) return ends(std::integral_constant<std::size_t, 16>());
    if (size >= 8 && size < 16) return ends(std::integral_constant<std::size_t, 8>());
    if (size >= 4 && size < 8) return ends(std::integral_constant<std::size_t, 4>());
    if (size == 1) {
        *out = *from;
        return;
    }
    std::memcpy(out, from, size);
}

// At most how many writes of each list a scene's settings make, and the bytes of its
// plain values: counted before compiling, so that each list is made at its size once.
// Counted in locals, not in a table by kind, where each count waited for the last.
struct WriteCounts {
    std::size_t plain = 0, plainBytes = 0, texts = 0, clipLists = 0, references = 0, componentReferences = 0,
                bindings = 0;

    void add(FieldKind kind) {
        switch (kind) {
            case FieldKind::Bool: addPlain(sizeof(bool)); return;
            case FieldKind::Int: addPlain(sizeof(std::int32_t)); return;
            case FieldKind::Float: addPlain(sizeof(float)); return;
            case FieldKind::Color: addPlain(sizeof(platform::Color)); return;
            case FieldKind::Clip: addPlain(sizeof(platform::AudioClip)); return;
            case FieldKind::Keys: addPlain(sizeof(KeySet)); return;
            case FieldKind::Drawing: addPlain(sizeof(const Drawing*)); return;
            case FieldKind::Text:
            case FieldKind::SceneName: ++texts; return;
            case FieldKind::ClipList: ++clipLists; return;
            case FieldKind::ComponentRef: ++componentReferences; [[fallthrough]];  // or cleared as an object
            case FieldKind::Object: ++references; return;
            case FieldKind::Bindings: ++bindings; return;
        }
    }
    void addPlain(std::size_t bytes) {
        ++plain;
        plainBytes += bytes;
    }
};

// An object reference field set to object `index`, or cleared for -1.
void bindObject(void* field, const std::vector<SceneObject*>& objects, std::int32_t index) {
    platform::RefBase& ref = refAt(field);
    if (index < 0)
        ref.reset();
    else
        ref = objects[static_cast<std::size_t>(index)]->ref();
}

void bindHandlers(void* field, const std::vector<SceneObject*>& objects, const std::vector<BindingDef>& given) {
    std::vector<platform::HandlerBinding> bindings;
    bindings.reserve(given.size());
    for (const BindingDef& binding : given)
        bindings.push_back({binding.target.index >= 0 ? objects[static_cast<std::size_t>(binding.target.index)]->ref()
                                                      : platform::Ref<platform::GameObject>(),
                            binding.className, binding.handler});
    *static_cast<std::vector<platform::HandlerBinding>*>(field) = std::move(bindings);
}

std::string notInScene(int index) {
    return "object index " + std::to_string(index) + " is not in the scene";
}

}  // namespace

SceneValues::SceneValues(const SceneDef& def) {
    compile(def);
}

// The definition's settings in scene order, each checked against its field and handed to
// `writes` as what it writes where; what is wrong goes to `problems` instead. Compiling
// keeps the writes, a scene made once writes them straight away: both meet the same.
template <class Writes>
void SceneValues::walk(const SceneDef& def, Writes& writes, std::vector<std::string>& problems) {
    // Where each object's created components start among the scene's components.
    std::vector<std::uint32_t> firstComponent(def.objects.size() + 1, 0);
    for (std::size_t i = 0; i < def.objects.size(); ++i) {
        const std::span<const ComponentDef> components = def.componentsOf(def.objects[i]);
        firstComponent[i + 1] = firstComponent[i] + static_cast<std::uint32_t>(
                                                        std::count_if(components.begin(), components.end(), creatable));
    }
    // The component of object `index` that a lookup by `type` finds, if any.
    const auto componentFoundAs = [&](int index, std::type_index type) -> std::optional<std::uint32_t> {
        std::uint32_t position = firstComponent[static_cast<std::size_t>(index)];
        for (const ComponentDef& component : def.componentsOf(def.objects[static_cast<std::size_t>(index)])) {
            if (!creatable(component)) continue;
            if (component.cls->foundAs(type)) return position;
            ++position;
        }
        return std::nullopt;
    };

    // Made once, not once per setting: checking one that is right sets nothing up for this.
    const auto report = [&](std::size_t object, const ComponentDef& component, const FieldSetting& setting,
                            const std::string& what) {
        problems.push_back("scene " + def.name + ": object " + pathOf(def, object) + ": " + component.cls->name + "." +
                           (setting.field != nullptr ? setting.field->name : "?") + ": " + what);
    };

    for (std::size_t i = 0; i < def.objects.size(); ++i) {
        std::uint32_t component = firstComponent[i];
        for (const ComponentDef& componentDef : def.componentsOf(def.objects[i])) {
            if (!creatable(componentDef)) continue;
            for (const FieldSetting& setting : def.settingsOf(componentDef)) {
                if (setting.field == nullptr) {
                    report(i, componentDef, setting, "the setting names no field");
                    continue;
                }
                const Target at{component, static_cast<std::int32_t>(setting.field->offset)};
                const FieldValue& value = setting.value;
                const auto plain = [&]<class T>(const T* given) {
                    if (given == nullptr)
                        return report(i, componentDef, setting, "the value does not fit the field's type");
                    writes.plain(at, *given);
                };
                switch (setting.field->kind) {
                    case FieldKind::Bool: plain(std::get_if<bool>(&value)); break;
                    case FieldKind::Int: plain(std::get_if<std::int32_t>(&value)); break;
                    case FieldKind::Float:
                        // Content made in code may write a whole number for a float.
                        if (const std::int32_t* whole = std::get_if<std::int32_t>(&value))
                            writes.plain(at, static_cast<float>(*whole));
                        else
                            plain(std::get_if<float>(&value));
                        break;
                    case FieldKind::Color: plain(std::get_if<platform::Color>(&value)); break;
                    case FieldKind::Clip: plain(std::get_if<platform::AudioClip>(&value)); break;
                    case FieldKind::Keys: plain(std::get_if<KeySet>(&value)); break;
                    case FieldKind::Drawing: plain(std::get_if<const Drawing*>(&value)); break;
                    case FieldKind::Text:
                    case FieldKind::SceneName:
                        if (const auto* text = std::get_if<std::string>(&value))
                            writes.text(at, *text);
                        else
                            report(i, componentDef, setting, "the value does not fit the field's type");
                        break;
                    case FieldKind::ClipList:
                        if (const auto* clips = std::get_if<std::vector<platform::AudioClip>>(&value))
                            writes.clipList(at, *clips);
                        else
                            report(i, componentDef, setting, "the value does not fit the field's type");
                        break;
                    case FieldKind::Object:
                    case FieldKind::ComponentRef: {
                        const ObjectIndex* index = std::get_if<ObjectIndex>(&value);
                        if (index == nullptr) {
                            report(i, componentDef, setting, "the value is not an object");
                        } else if (index->index == -1) {
                            writes.object(at, -1);
                        } else if (!inScene(index->index, def)) {
                            writes.object(at, -1);
                            report(i, componentDef, setting, notInScene(index->index));
                        } else if (setting.field->kind == FieldKind::Object) {
                            writes.object(at, index->index);
                        } else if (auto found = componentFoundAs(index->index, setting.field->refType)) {
                            writes.component(at, *found);
                        } else {
                            report(i, componentDef, setting,
                                   "object " + pathOf(def, static_cast<std::size_t>(index->index)) +
                                       " carries no component of the referenced type");
                        }
                        break;
                    }
                    case FieldKind::Bindings: {
                        const auto* bindings = std::get_if<std::vector<BindingDef>>(&value);
                        if (bindings == nullptr) {
                            report(i, componentDef, setting, "the value is not a list of handler bindings");
                            break;
                        }
                        const BindingDef* bad = nullptr;
                        for (const BindingDef& binding : *bindings)
                            if (binding.target.index != -1 && !inScene(binding.target.index, def)) {
                                bad = &binding;
                                break;
                            }
                        if (bad != nullptr)
                            report(i, componentDef, setting, notInScene(bad->target.index));
                        else
                            writes.bindings(at, *bindings);
                        break;
                    }
                }
            }
            writes.endComponent();
            ++component;
        }
    }
}

// Keeps the writes in SceneValues' lists, made at their sizes at once.
class SceneValues::Compiler {
public:
    Compiler(SceneValues& values, const SceneDef& def) : values_(values) {
        // As many writes of each list as there are settings of its kinds, every plain
        // value's bytes, and the most settings one component has.
        WriteCounts counts;
        std::size_t mostSettings = 0;
        for (const ComponentDef& component : def.components) {
            mostSettings = std::max<std::size_t>(mostSettings, component.settings.count);
            for (const FieldSetting& setting : def.settingsOf(component))
                if (setting.field != nullptr) counts.add(setting.field->kind);
        }
        values.bytesWrites_.reserve(counts.plain);
        values.textWrites_.reserve(counts.texts);
        values.clipListWrites_.reserve(counts.clipLists);
        values.objectWrites_.reserve(counts.references);
        values.componentWrites_.reserve(counts.componentReferences);
        values.bindingWrites_.reserve(counts.bindings);
        values.bytes_.resize(counts.plainBytes);
        plain_.reserve(mostSettings);
    }
    ~Compiler() { values_.bytes_.resize(used_); }
    Compiler(const Compiler&) = delete;
    Compiler& operator=(const Compiler&) = delete;

    template <class T>
    void plain(Target at, const T& value) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(PlainValue::bytes));
        PlainValue& added = plain_.emplace_back();
        added.at = at;
        added.size = sizeof(T);
        std::memcpy(added.bytes, &value, sizeof(T));
    }
    void text(Target at, const std::string& value) { values_.textWrites_.push_back({at, &value}); }
    void clipList(Target at, const std::vector<platform::AudioClip>& value) {
        values_.clipListWrites_.push_back({at, &value});
    }
    void object(Target at, std::int32_t index) { values_.objectWrites_.push_back({at, index}); }
    void component(Target at, std::uint32_t position) { values_.componentWrites_.push_back({at, position}); }
    void bindings(Target at, const std::vector<BindingDef>& value) { values_.bindingWrites_.push_back({at, &value}); }
    void endComponent() {
        used_ = values_.addBytesWrites(plain_, used_);
        plain_.clear();
    }

private:
    SceneValues& values_;
    std::vector<PlainValue> plain_;  // of the component being compiled
    std::uint32_t used_ = 0;         // of bytes_
};

// Writes each value into the new instance as it is met.
class SceneValues::Writer {
public:
    Writer(const std::vector<SceneObject*>& objects, const std::vector<platform::Component*>& components)
        : objects_(objects), components_(components) {}

    template <class T>
    void plain(Target at, const T& value) {
        std::memcpy(field(at), &value, sizeof(T));
    }
    void text(Target at, const std::string& value) { *static_cast<std::string*>(field(at)) = value; }
    void clipList(Target at, const std::vector<platform::AudioClip>& value) {
        *static_cast<std::vector<platform::AudioClip>*>(field(at)) = value;
    }
    void object(Target at, std::int32_t index) { bindObject(field(at), objects_, index); }
    void component(Target at, std::uint32_t position) { refAt(field(at)) = components_[position]->handle(); }
    void bindings(Target at, const std::vector<BindingDef>& value) { bindHandlers(field(at), objects_, value); }
    void endComponent() {}

private:
    void* field(Target at) const { return fieldAt(*components_[at.component], at.offset); }

    const std::vector<SceneObject*>& objects_;
    const std::vector<platform::Component*>& components_;
};

void SceneValues::compile(const SceneDef& def) {
    Compiler compiler(*this, def);
    walk(def, compiler, problems_);
}

std::vector<std::string> SceneValues::applyOnce(const SceneDef& def, const std::vector<SceneObject*>& objects,
                                                const std::vector<platform::Component*>& components) {
    Writer writer(objects, components);
    std::vector<std::string> problems;
    walk(def, writer, problems);
    return problems;
}

std::uint32_t SceneValues::addBytesWrites(std::vector<PlainValue>& plain, std::uint32_t used) {
    // In offset order, a component's neighbouring fields (a sprite's x, y, w and h)
    // become one copy. The values come in the order of the component's settings, mostly
    // its fields' order already; when not, they are sorted stably: a field set twice
    // keeps its settings in scene order, and the later one still wins.
    const auto byOffset = [](const PlainValue& a, const PlainValue& b) { return a.at.offset < b.at.offset; };
    if (!std::is_sorted(plain.begin(), plain.end(), byOffset)) std::stable_sort(plain.begin(), plain.end(), byOffset);
    const std::size_t first = bytesWrites_.size();  // of this component
    for (const PlainValue& value : plain) {
        BytesWrite* last = bytesWrites_.size() > first ? &bytesWrites_.back() : nullptr;
        if (last != nullptr && last->at.offset + static_cast<std::int32_t>(last->size) == value.at.offset)
            last->size += value.size;
        else
            bytesWrites_.push_back({value.at, value.size, used});
        copyBytes(&bytes_[used], value.bytes, value.size);
        used += value.size;
    }
    return used;
}

void SceneValues::apply(const std::vector<SceneObject*>& objects,
                        const std::vector<platform::Component*>& components) const {
    const auto field = [&](Target at) { return fieldAt(*components[at.component], at.offset); };
    for (const BytesWrite& write : bytesWrites_) copyBytes(field(write.at), &bytes_[write.source], write.size);
    for (const auto& write : textWrites_) *static_cast<std::string*>(field(write.at)) = *write.value;
    for (const auto& write : clipListWrites_)
        *static_cast<std::vector<platform::AudioClip>*>(field(write.at)) = *write.value;
    for (const ObjectWrite& write : objectWrites_) bindObject(field(write.at), objects, write.object);
    for (const ComponentWrite& write : componentWrites_) refAt(field(write.at)) = components[write.component]->handle();
    for (const auto& write : bindingWrites_) bindHandlers(field(write.at), objects, *write.value);
}

}  // namespace engine
