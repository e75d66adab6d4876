/*
 * Prints a scene from its definition alone. inspectScene finds the scene by name and hands it to a
 * SceneInspector, which first works out the depth and path of each object, then prints the objects
 * in stored order with their components. A field's text comes from the scene's setting where there
 * is one, otherwise from a fresh instance of the class made only to be read. References to other
 * objects are printed as paths, which is why all paths are ready before printing starts.
 */
#include "app/inspect.h"

#include <memory>
#include <ostream>
#include <type_traits>
#include <vector>

#include "engine/field_text.h"
#include "engine/scene_def.h"

namespace app {

namespace {

using platform::FieldKind;

using engine::scriptQuoted;
using engine::shownText;

class SceneInspector {
public:
    // One pass is enough because a parent stands before its children in the scene's list: its
    // depth and path are read back from the vectors still being filled. A root A gets depth 0 and
    // path "A"; its child B gets depth 1 and path "A/B".
    SceneInspector(const engine::SceneDef& scene, std::ostream& out) : scene_(scene), out_(out) {
        for (const engine::ObjectDef& object : scene.objects) {
            const bool root = object.parent < 0;
            depths_.push_back(root ? 0 : depths_[index(object.parent)] + 1);
            paths_.push_back(root ? object.name : paths_[index(object.parent)] + '/' + object.name);
        }
    }

    void print() {
        for (std::size_t i = 0; i < scene_.objects.size(); ++i) {
            const engine::ObjectDef& object = scene_.objects[i];
            // Two spaces per level: an object at depth 2 is indented by four, its component
            // headings by six.
            const std::string indent(2 * depths_[i], ' ');
            out_ << indent << shownText(object.name) << (object.active ? " (active)" : " (inactive)") << '\n';
            for (const engine::ComponentDef& component : scene_.componentsOf(object))
                printComponent(component, indent + "  ");
        }
    }

private:
    // Callers rule out negative indices first, since the cast would turn -1 into a huge position.
    static std::size_t index(int objectIndex) { return static_cast<std::size_t>(objectIndex); }

    std::string objectText(engine::ObjectIndex object) const {
        return object.index < 0 ? "none" : paths_[index(object.index)];
    }

    // A handler H of class C on the object at A/B reads "A/B.C.H".
    std::string bindingText(const engine::BindingDef& binding) const {
        return objectText(binding.target) + '.' + binding.className + '.' + binding.handler;
    }

    // A value the scene file gives.
    std::string settingText(const engine::FieldValue& value) const {
        return std::visit(
            [this](const auto& v) -> std::string {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, bool>)
                    return v ? "true" : "false";
                else if constexpr (std::is_same_v<V, std::int32_t>)
                    return std::to_string(v);
                else if constexpr (std::is_same_v<V, float>)
                    return engine::floatText(v);
                else if constexpr (std::is_same_v<V, std::string>)
                    return scriptQuoted(v);
                else if constexpr (std::is_same_v<V, platform::Color>)
                    return engine::colorText(v);
                else if constexpr (std::is_same_v<V, engine::ObjectIndex>)
                    return objectText(v);
                else if constexpr (std::is_same_v<V, platform::AudioClip>)
                    return engine::clipText(v);
                else if constexpr (std::is_same_v<V, std::vector<platform::AudioClip>>)
                    return engine::clipListText(v);
                else if constexpr (std::is_same_v<V, engine::KeySet>)
                    return engine::keySetText(v);
                else if constexpr (std::is_same_v<V, const engine::Drawing*>)
                    return engine::drawingText(v);
                else {
                    // The last branch takes bindings only, so a new kind of field value stops the
                    // build here until it gets a text of its own.
                    static_assert(std::is_same_v<V, std::vector<engine::BindingDef>>);
                    std::string text;
                    for (const engine::BindingDef& binding : v)
                        text += (text.empty() ? "" : ", ") + engine::listItemText(bindingText(binding));
                    return text.empty() ? "none" : text;
                }
            },
            value);
    }

    // A value the class starts with, read from a fresh instance that no scene holds.
    static std::string initialText(const engine::FieldInfo& field, platform::Component* fresh) {
        // A class that cannot be created has no instance to read, so its unset fields show "?".
        if (fresh == nullptr) return "?";
        // The address is untyped, so the field's kind alone decides which type it is cast to; the
        // two must agree.
        const void* value = field.address(*fresh);
        if (field.kind == FieldKind::Text || field.kind == FieldKind::SceneName)
            return scriptQuoted(*static_cast<const std::string*>(value));
        if (field.kind != FieldKind::Bindings) return engine::fieldText(field.kind, value);
        // An instance holds bindings in the platform's form, not the scene's BindingDef, hence a
        // second loop like the one in settingText.
        const auto& bindings = *static_cast<const std::vector<platform::HandlerBinding>*>(value);
        std::string text;
        for (const platform::HandlerBinding& binding : bindings)
            text += (text.empty() ? "" : ", ") + engine::listItemText(engine::bindingText(binding));
        return text.empty() ? "none" : text;
    }

    // Settings are matched by field name, and the first match counts. Null means the scene leaves
    // the field at the class's initial value.
    const engine::FieldSetting* settingOf(const engine::ComponentDef& component, const engine::FieldInfo& field) const {
        for (const engine::FieldSetting& setting : scene_.settingsOf(component))
            if (setting.field->name == field.name) return &setting;
        return nullptr;
    }

    void printComponent(const engine::ComponentDef& component, const std::string& indent) {
        const engine::ClassInfo& cls = *component.cls;
        out_ << indent << '[' << cls.name << "]\n";
        // Kept for the whole method, because initialText reads through the raw pointer in both
        // loops below.
        const std::shared_ptr<platform::Component> fresh = cls.creatable() ? cls.create() : nullptr;
        // Stays true once a heading has been printed: fields declared before the first heading are
        // indented by two spaces, all later ones by four, to stand under their heading.
        bool underHeading = false;
        for (const engine::FieldInfo& field : cls.fields) {
            // Run-time fields are held back for the second loop, so they come after the scene-set
            // ones wherever they are declared.
            if (!field.sceneSet) continue;
            if (!field.heading.empty()) {
                out_ << indent << "  " << field.heading << '\n';
                underHeading = true;
            }
            const engine::FieldSetting* setting = settingOf(component, field);
            const std::string value =
                setting != nullptr ? settingText(setting->value) : initialText(field, fresh.get());
            const char* separator = field.kind == FieldKind::Bindings ? " -> " : " = ";
            out_ << indent << (underHeading ? "    " : "  ") << field.name << separator << shownText(value) << '\n';
        }
        // These fields show the initial value without a look at the scene's settings.
        for (const engine::FieldInfo& field : cls.fields)
            if (!field.sceneSet)
                out_ << indent << "  " << field.name << " = " << shownText(initialText(field, fresh.get()))
                     << " (run-time)\n";
    }

    const engine::SceneDef& scene_;
    std::ostream& out_;
    std::vector<std::size_t> depths_;
    std::vector<std::string> paths_;
};

}  // namespace

std::optional<std::string> inspectScene(const engine::Content& content, std::string_view sceneName, std::ostream& out) {
    const int buildIndex = content.buildIndexOf(sceneName);
    // The check comes before any output, so an unknown name leaves the stream untouched and the
    // caller gets the list of names that would work.
    if (buildIndex < 0) {
        return "no scene named " + scriptQuoted(sceneName) + " in the build list (" +
               engine::sceneNamesText(content.buildList()) + ")";
    }
    const engine::SceneDef& scene = content.scene(buildIndex);
    out << "scene " << shownText(scene.name) << " (build index " << buildIndex << ", " << shownText(scene.file)
        << ")\n";
    SceneInspector(scene, out).print();
    return std::nullopt;
}

}  // namespace app
