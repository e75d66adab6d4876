/*
 * Finds the button that a pressed key stands for, in one pass over the scene's objects. A live
 * button beside the focused object whose focus keys hold the key wins at once; otherwise the first
 * live button anywhere with the key among its plain keys is the answer.
 */
#include "frontend/shortcuts.h"

#include <typeinfo>

#include "engine/scene_object.h"
#include "engine/widgets.h"

namespace frontend {

namespace {

const engine::ButtonWidget* liveButton(const engine::SceneObject& object) {
    if (!object.live()) return nullptr;
    const engine::ComponentRecord* record = object.findByType(typeid(engine::ButtonWidget));
    return record != nullptr ? static_cast<const engine::ButtonWidget*>(record->component.get()) : nullptr;
}

}  // namespace

engine::SceneObject* shortcutButton(const engine::Scene& scene, const engine::SceneObject* focused, engine::Key key) {
    engine::SceneObject* anywhere = nullptr;
    for (engine::SceneObject* object : scene.objects()) {
        const engine::ButtonWidget* button = liveButton(*object);
        if (button == nullptr) continue;
        // The focused object shares its own parent, so its own focus keys count too.
        if (focused != nullptr && object->parent() == focused->parent() && button->focusKeys().has(key)) return object;
        if (anywhere == nullptr && button->keys().has(key)) anywhere = object;
    }
    return anywhere;
}

}  // namespace frontend
