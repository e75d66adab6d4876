/*
 * Turns a text that names a scene object into that object, or into a sentence saying why it
 * cannot. parseTarget checks the text's form without a scene and, after a leading '@', looks up
 * the class and field. resolveTarget then searches one scene by path, name or live component, so
 * it needs a Target that parseTarget accepted. findWidgetObject goes from an object to the one on
 * or below it that carries a wanted component. A failed search gives a null object with the
 * problem text.
 */
#include "app/targets.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/field_text.h"
#include "engine/scene_object.h"

namespace app {

namespace {

using platform::FieldKind;

std::string withQuotes(std::string_view text) {
    return '"' + std::string(text) + '"';
}

std::string inScene(const engine::Scene& scene) {
    return " in scene " + scene.name();
}

Found notFound(std::string problem) {
    return {nullptr, std::move(problem)};
}

Found byPath(const engine::Scene& scene, std::string_view path) {
    engine::SceneObject* at = nullptr;
    std::size_t start = 0;
    // `<=` also lets an empty last name be looked up; after the real last name, start is size + 1
    // and the loop ends.
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, slash - start);
        engine::SceneObject* next = nullptr;
        if (at == nullptr) {
            // There is no early exit, so among roots of one name the last listed is taken;
            // children below follow the same rule.
            for (engine::SceneObject* object : scene.objects())
                if (object->parent() == nullptr && object->name() == name) next = object;
        } else {
            for (engine::SceneObject* child : at->children())
                if (child->name() == name) next = child;
        }
        if (next == nullptr) {
            // The part already matched, without its slash: when "Garage/Car/Wheel" fails at
            // "Wheel", start is 11 and this is "Garage/Car".
            const std::string_view found = path.substr(0, start == 0 ? 0 : start - 1);
            return notFound("no object " + withQuotes(name) +
                            (found.empty() ? " at the root" : " under " + withQuotes(found)) + inScene(scene));
        }
        at = next;
        start = slash + 1;
    }
    return {at, {}};
}

// Matches at any depth, inactive objects included, and refuses a shared name rather than picking
// one.
Found byName(const engine::Scene& scene, std::string_view name) {
    std::vector<engine::SceneObject*> matches;
    for (engine::SceneObject* object : scene.objects())
        if (object->name() == name) matches.push_back(object);
    if (matches.size() == 1) return {matches.front(), {}};
    if (matches.empty()) return notFound("no object named " + withQuotes(name) + inScene(scene));
    return notFound(std::to_string(matches.size()) + " objects are named " + withQuotes(name) + inScene(scene) + " (" +
                    matches[0]->path() + ", " + matches[1]->path() + (matches.size() > 2 ? ", ..." : "") +
                    "); give a path");
}

// Counts components, not objects: two of the class on one live object make two instances and are
// refused.
Found byClass(const engine::Scene& scene, const Target& target) {
    const std::string& className = target.cls->name;
    engine::SceneObject* carrier = nullptr;
    const engine::ComponentRecord* instance = nullptr;
    int live = 0;
    for (engine::SceneObject* object : scene.objects()) {
        if (!object->live()) continue;
        for (const engine::ComponentRecord& record : object->components()) {
            if (record.cls->name != className) continue;
            ++live;
            carrier = object;
            instance = &record;
        }
    }
    if (live == 0) return notFound("no live " + className + inScene(scene));
    if (live > 1) return notFound(std::to_string(live) + " live instances of " + className + inScene(scene));
    if (target.field == nullptr) return {carrier, {}};
    // With a field, the answer is the object it refers to, not the carrier; that object's liveness
    // is not tested here.
    engine::SceneObject* referenced =
        engine::referencedObject(target.field->kind, target.field->address(*instance->component));
    if (referenced == nullptr)
        return notFound(className + '.' + target.field->name +
                        " references nothing (never set, or its object is gone)");
    return {referenced, {}};
}

// Depth first, leaving out `object` itself. The walk continues below a match, so nested carriers
// are all collected.
void collectCarriers(engine::SceneObject& object, std::type_index widget, std::vector<engine::SceneObject*>& out) {
    for (engine::SceneObject* child : object.children()) {
        if (child->findByType(widget) != nullptr) out.push_back(child);
        collectCarriers(*child, widget, out);
    }
}

}  // namespace

// Returns the problem, or nullopt when the text is well formed. `target` is overwritten even on
// failure.
std::optional<std::string> parseTarget(std::string_view text, const engine::ClassRegistry& classes, Target& target) {
    target = Target{std::string(text)};
    if (text.empty()) return "an empty target";
    if (text.front() != '@') {
        std::size_t start = 0;
        // `<=` catches a trailing slash: for "A/", start reaches 2, the size, and the empty name
        // there is refused.
        while (start <= text.size()) {
            const std::size_t slash = std::min(text.find('/', start), text.size());
            if (slash == start) return "the path " + withQuotes(text) + " has an empty name in it";
            start = slash + 1;
        }
        return std::nullopt;
    }
    const std::string_view classAndField = text.substr(1);
    const std::size_t dot = classAndField.find('.');
    // Without a dot, npos makes this the whole rest.
    const std::string_view className = classAndField.substr(0, dot);
    target.cls = classes.find(className);
    if (target.cls == nullptr) return "no class named " + withQuotes(className);
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view fieldName = classAndField.substr(dot + 1);
    target.field = target.cls->field(fieldName);
    if (target.field == nullptr) return std::string(className) + " has no field " + withQuotes(fieldName);
    // byClass can follow only a field that leads to an object.
    if (target.field->kind != FieldKind::Object && target.field->kind != FieldKind::ComponentRef)
        return std::string(className) + '.' + std::string(fieldName) + " is not an object or component reference";
    return std::nullopt;
}

Found resolveTarget(const engine::Scene& scene, const Target& target) {
    if (target.cls != nullptr) return byClass(scene, target);
    // A text without a slash is a name, not a path, so "Car" is found below the root too.
    if (target.text.find('/') != std::string::npos) return byPath(scene, target.text);
    return byName(scene, target.text);
}

// The object's own component wins; otherwise exactly one object below must carry it.
Found findWidgetObject(engine::SceneObject& object, std::type_index widget, std::string_view widgetName) {
    engine::SceneObject* carrier = &object;
    if (object.findByType(widget) == nullptr) {
        std::vector<engine::SceneObject*> below;
        collectCarriers(object, widget, below);
        if (below.empty()) return notFound(object.path() + " has no " + std::string(widgetName) + ", nor any below it");
        if (below.size() > 1)
            return notFound(object.path() + " has no " + std::string(widgetName) + " of its own and " +
                            std::to_string(below.size()) + " below it (" + below[0]->path() + ", " + below[1]->path() +
                            (below.size() > 2 ? ", ..." : "") + "); name one");
        carrier = below.front();
    }
    // Tested after the choice, so inactive carriers below still count towards ambiguity.
    if (!carrier->live())
        return notFound("the " + std::string(widgetName) + " on " + carrier->path() +
                        " is not live (it or a parent is inactive)");
    return {carrier, {}};
}

}  // namespace app
