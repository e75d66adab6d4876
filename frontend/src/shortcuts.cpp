#include "frontend/shortcuts.h"

#include <array>
#include <typeinfo>

#include "engine/widgets.h"

namespace frontend {

namespace {

// The shipped content's names for what keys reach directly: the garage's level
// buttons, its rows' step buttons, and a level's menu button in either variant.
constexpr std::array kLevelButtons = {"Level1", "Level2", "Level3"};
constexpr std::array kBackButtons = {"menuBtnAds", "menuBtn"};
struct RowButtons {
    std::string_view down, up;
};
constexpr std::array kRows = {RowButtons{"Row1Down", "Row1Up"}, RowButtons{"Row2Down", "Row2Up"}};

engine::SceneObject* liveButton(const engine::Scene& scene, std::string_view name) {
    engine::SceneObject* object = scene.find(name);
    if (object == nullptr || !object->live() || object->findByType(typeid(engine::ButtonWidget)) == nullptr)
        return nullptr;
    return object;
}

}  // namespace

engine::SceneObject* shortcutButton(const engine::Scene& scene, std::string_view input) {
    if (input == "back") {
        // Whichever menu button is live, so the ad rule holds for the back button too.
        for (const char* name : kBackButtons)
            if (engine::SceneObject* button = liveButton(scene, name)) return button;
        return nullptr;
    }
    if (input.size() == 1 && input[0] >= '1' && input[0] <= '3')
        return liveButton(scene, kLevelButtons[static_cast<std::size_t>(input[0] - '1')]);
    return nullptr;
}

engine::SceneObject* sidewaysButton(const engine::Scene& scene, const engine::SceneObject& focused,
                                    Direction direction) {
    if (direction != Direction::Left && direction != Direction::Right) return nullptr;
    for (const RowButtons& row : kRows)
        if (row.down == focused.name() || row.up == focused.name())
            return liveButton(scene, direction == Direction::Right ? row.up : row.down);
    return nullptr;
}

}  // namespace frontend
