/*
 * Checks the text app::inspectScene() writes for a scene and the problem it returns for an unknown
 * one. Two small component classes are described to a ClassRegistry, scenes are put together in
 * memory from those descriptions, and Content::fromScenes() takes them over. The tests then
 * compare the listing with the objects, settings and defaults that went in. SceneDef receives
 * pointers to ClassInfo, so in each test that uses classes the registry is declared before the
 * content and outlives it.
 */
#include "app/inspect.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/script.h"
#include "engine/class_registry.h"
#include "engine/content.h"
#include "engine/limits.h"
#include "engine/scene_def.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace {

using ::testing::HasSubstr;

// Headings, references, a text, a run-time field and a handler: what an inspector groups.
class Menu : public platform::Component {
public:
    // The order of calls shapes the listing: clickSound precedes the first heading and stays
    // ungrouped, while count and title fall under "2. arabalar" because no later heading closes
    // that group.
    static void describe(platform::ClassBuilder<Menu>& b) {
        b.field("clickSound", &Menu::clickSound)
            .heading("1. arabalar")
            .field("araba1", &Menu::araba1)
            .field("araba2", &Menu::araba2)
            .heading("2. arabalar")
            .field("caraba1", &Menu::caraba1)
            .field("count", &Menu::count)
            .field("title", &Menu::title)
            .runtime("index", &Menu::index)
            .handler("rakamArttir", &Menu::rakamArttir);
    }
    void rakamArttir() {}

    platform::Ref<platform::GameObject> clickSound, araba1, araba2, caraba1;
    // The scene overrides this with 3, while index below keeps its 7, so the listing shows both a
    // setting and a default.
    std::int32_t count = 1;
    std::string title = "garage";
    std::int32_t index = 7;
};

class Clicker : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Clicker>& b) { b.field("onClick", &Clicker::onClick); }
    std::vector<platform::HandlerBinding> onClick;
};

class InspectScene : public ::testing::Test {
protected:
    InspectScene() {
        classes.add(engine::describeClass<Menu>("Menu"));
        classes.add(engine::describeClass<Clicker>("Clicker"));
        const engine::ClassInfo& menu = *classes.find("Menu");
        const engine::ClassInfo& clicker = *classes.find("Clicker");

        engine::SceneDef scene;
        scene.name = "m";
        scene.file = "scenes/m.json";
        // Objects are numbered in the order they are added, and the second argument is the
        // parent's number, -1 for a root: Garage 0, Previews 1, Car1 2, Row1Up 3. Components and
        // settings go to what was added last.
        scene.addObject("Garage", -1, true);
        scene.addComponent(&menu);
        // Number 2 is Car1, which is added only further down; a setting may point ahead.
        scene.addSetting(menu.field("araba1"), engine::ObjectIndex{2});
        scene.addSetting(menu.field("count"), std::int32_t{3});
        scene.addSetting(menu.field("title"), std::string(R"(say "hi")"));
        scene.addObject("Previews", 0, true);
        scene.addObject("Car1", 1, false);
        scene.addObject("Row1Up", 0, true);
        scene.addComponent(&clicker);
        scene.addSetting(clicker.field("onClick"),
                         std::vector<engine::BindingDef>{{engine::ObjectIndex{0}, "Menu", "rakamArttir"}});
        // This second Clicker gets no setting, so its empty handler list is listed as "onClick ->
        // none".
        scene.addComponent(&clicker);
        std::vector<engine::SceneDef> scenes;
        scenes.push_back(std::move(scene));
        // The reference is taken after the last growth of the vector; another insertion could
        // leave it dangling.
        engine::SceneDef& level1 = scenes.emplace_back();
        level1.name = "level1";
        level1.file = "scenes/level1.json";
        content = engine::Content::fromScenes("content", std::move(scenes));
    }

    engine::ClassRegistry classes;
    std::unique_ptr<engine::Content> content;
};

// The whole text is compared, so indentation, order and the "(run-time)" mark all count. The build
// index is the scene's position in the list given to fromScenes(), 0 for "m".
TEST_F(InspectScene, ShowsObjectsComponentsAndFieldsAsAnInspectorDoes) {
    std::ostringstream out;
    EXPECT_EQ(app::inspectScene(*content, "m", out), std::nullopt);
    EXPECT_EQ(out.str(), R"(scene m (build index 0, scenes/m.json)
Garage (active)
  [Menu]
    clickSound = none
    1. arabalar
      araba1 = Garage/Previews/Car1
      araba2 = none
    2. arabalar
      caraba1 = none
      count = 3
      title = "say \"hi\""
    index = 7 (run-time)
  Previews (active)
    Car1 (inactive)
  Row1Up (active)
    [Clicker]
      onClick -> Garage.Menu.rakamArttir
    [Clicker]
      onClick -> none
)");
}

// The problem is returned and nothing is written, so a caller never gets half a listing.
TEST_F(InspectScene, AnUnknownSceneNamesTheBuildList) {
    std::ostringstream out;
    EXPECT_EQ(app::inspectScene(*content, "level9", out),
              R"(no scene named "level9" in the build list (m and level1))");
    EXPECT_EQ(out.str(), "");
}

// Puts terminal control bytes into an object's name and a text value. Both must come out as
// visible escapes, and the value in its quoted form must be read back by splitWords() as the one
// original word.
TEST(InspectNames, ControlCharactersAreShownEscapedAndATextReadsBackAsAScriptWritesIt) {
    engine::ClassRegistry classes;
    classes.add(engine::describeClass<Menu>("Menu"));
    const engine::ClassInfo& menu = *classes.find("Menu");
    const std::string title = "two\nlines \x1b[2J";
    engine::SceneDef scene;
    scene.name = "m";
    scene.file = "scenes/m.json";
    scene.addObject("Gar\x1b]0;age\r", -1, true);
    scene.addComponent(&menu);
    scene.addSetting(menu.field("title"), title);
    std::vector<engine::SceneDef> scenes;
    scenes.push_back(std::move(scene));
    const auto content = engine::Content::fromScenes("content", std::move(scenes));

    std::ostringstream out;
    EXPECT_EQ(app::inspectScene(*content, "m", out), std::nullopt);
    EXPECT_THAT(out.str(), HasSubstr("\nGar\\x1b]0;age\\r (active)\n"));
    EXPECT_THAT(out.str(), HasSubstr("\n      title = \"two\\nlines \\x1b[2J\"\n"));
    // The cast matters where char is signed: a byte of a UTF-8 sequence would be negative there
    // and fail the comparison.
    for (char c : out.str()) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);

    const std::string shown = R"("two\nlines \x1b[2J")";
    std::string problem;
    EXPECT_EQ(app::splitWords(shown, problem), std::vector<std::string>{title});
}

// Three scenes more than the limit are made. The expected ending fits a limit of 20: of the 23
// scenes s0 to s22, s0 to s19 are named and 3 are counted.
TEST(InspectNames, AnUnknownSceneAmongManyNamesTheFirstAndCountsTheRest) {
    std::vector<engine::SceneDef> scenes(engine::limits::kNamesShown + 3);
    for (std::size_t i = 0; i < scenes.size(); ++i) scenes[i].name = "s" + std::to_string(i);
    const auto content = engine::Content::fromScenes("content", std::move(scenes));
    std::ostringstream out;
    const std::optional<std::string> problem = app::inspectScene(*content, "level9", out);
    ASSERT_TRUE(problem);
    EXPECT_THAT(*problem, HasSubstr("(s0, s1, "));
    EXPECT_THAT(*problem, ::testing::EndsWith(", s19 and 3 more)"));
}

}  // namespace
