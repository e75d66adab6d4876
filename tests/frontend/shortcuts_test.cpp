/*
 * Checks which button a key press reaches, given the scene and the focused object. Keys listed
 * under "keys" work wherever the focus is, while those under "focusKeys" work only when the focus
 * is on a button with the same parent. The fixture builds and starts one scene, and the tests
 * compare object pointers, with null meaning that the key presses nothing.
 */
#include "frontend/shortcuts.h"

#include <initializer_list>

#include <gtest/gtest.h>

#include "support/test_game.h"

namespace {

using engine::Key;

engine::KeySet keysOf(std::initializer_list<Key> keys) {
    engine::KeySet set;
    for (Key key : keys) set.add(key);
    return set;
}

// Two rows of step buttons, each row's pair under its own parent, a start button
// bound to 1 and to back, a hidden and a live button bound to 2, and 3 bound to an
// object's button whose parent is hidden.
class Shortcuts : public testing::Test {
protected:
    Shortcuts() {
        auto& scene = game.scene("one");
        for (const char* row : {"RowA", "RowB"}) {
            // Both buttons of a row share this parent, and both rows list the same two arrows, so
            // only the parent can tell RowALess from RowBLess.
            const int parent = scene.object(row);
            scene.add(scene.object(std::string(row) + "Less", parent), "Button").set("focusKeys", keysOf({Key::Left}));
            scene.add(scene.object(std::string(row) + "More", parent), "Button").set("focusKeys", keysOf({Key::Right}));
        }
        scene.add(scene.object("Start"), "Button").set("keys", keysOf({Key::D1, Key::Back}));
        // Stands before Two in the scene, so a search that ignored hidden objects would meet this
        // one first.
        scene.add(scene.object("HiddenTwo", -1, false), "Button").set("keys", keysOf({Key::D2}));
        scene.add(scene.object("Two"), "Button").set("keys", keysOf({Key::D2}));
        // The inner call adds Folded first, since a parent needs its index before the child can
        // name it. Three itself is not marked hidden, so only a check of its parents rules it out.
        scene.add(scene.object("Three", scene.object("Folded", -1, false)), "Button").set("keys", keysOf({Key::D3}));
        scene.add(scene.object("Plain"), "Sprite");
        game.start();
        one = game.engine().activeScene();
    }

    engine::SceneObject* object(const char* name) { return one->find(name); }
    // Leaving out the focused name asks the question with no focus at all, which is a null object
    // for shortcutButton.
    engine::SceneObject* pressedBy(Key key, const char* focused = nullptr) {
        return frontend::shortcutButton(*one, focused != nullptr ? object(focused) : nullptr, key);
    }

    testsupport::TestGame game;
    engine::Scene* one = nullptr;
};

TEST_F(Shortcuts, AKeyPressesTheLiveButtonThatListsIt) {
    EXPECT_EQ(pressedBy(Key::D1), object("Start"));
    EXPECT_EQ(pressedBy(Key::Back), object("Start")) << "one button, two keys";
    EXPECT_EQ(pressedBy(Key::D2), object("Two")) << "the live one";
    EXPECT_EQ(pressedBy(Key::D3), nullptr) << "under a hidden parent";
    EXPECT_EQ(pressedBy(Key::D9), nullptr);
    EXPECT_EQ(pressedBy(Key::D1, "RowALess"), object("Start")) << "wherever the focus is";
}

TEST_F(Shortcuts, AFocusKeyPressesOnlyTheButtonBesideTheFocus) {
    EXPECT_EQ(pressedBy(Key::Right, "RowALess"), object("RowAMore"));
    EXPECT_EQ(pressedBy(Key::Left, "RowAMore"), object("RowALess"));
    EXPECT_EQ(pressedBy(Key::Left, "RowBLess"), object("RowBLess")) << "its own row, the focused button itself";
    EXPECT_EQ(pressedBy(Key::Left, "Start"), nullptr) << "from outside the row the arrow moves the focus";
    EXPECT_EQ(pressedBy(Key::Left), nullptr);
    EXPECT_EQ(pressedBy(Key::Up, "RowALess"), nullptr);
}

}  // namespace
