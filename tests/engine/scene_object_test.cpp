/*
 * Checks the tree of scene objects and the components they carry: finding objects, the active flag
 * passing down the tree, and how components are looked up, added and filled from a scene's values.
 * Tests describe a scene with a builder, whose object indices serve as parents and as reference
 * targets, then run() makes it. After that they compare the live objects, the hooks recorded by
 * Probe components and the collected error lines. Scenes are loaded again in places, to show that
 * a later making gives the same result as the first.
 */
#include "engine/scene_object.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/audio_player.h"
#include "engine/visuals.h"
#include "engine/widgets.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Root
//   Row (inactive)
//     Car
//   Panel
//     Car
// Lone
class HierarchyTest : public EngineTest {
protected:
    // Two objects are named Car on purpose, so that a bare name can be ambiguous. Row is inactive
    // from the outset, so rowCar is awakened but does not start until a test makes Row active.
    void SetUp() override {
        testsupport::SceneBuilder m = maker("m");
        const int root = m.object("Root");
        const int row = m.object("Row", root, false);
        m.with(m.object("Car", row), "Probe", {{"label", std::string("rowCar")}});
        const int panel = m.object("Panel", root);
        m.with(m.object("Car", panel), "Probe", {{"label", std::string("panelCar")}});
        m.object("Lone");
        run({m.def()});
    }
};

TEST_F(HierarchyTest, FindTakesAPathFromTheRootOrANameUniqueInTheScene) {
    struct Case {
        const char* query;
        const char* path;  // null: nothing found
    };
    // Row is inactive here, yet its Car is found by path: finding does not depend on an object
    // being live. "Root/" fails because nothing is named after its slash.
    const Case cases[] = {
        {"Root/Row/Car", "Root/Row/Car"},
        {"Root/Panel/Car", "Root/Panel/Car"},
        {"Lone", "Lone"},
        {"Panel", "Root/Panel"},
        {"Car", nullptr},      // two objects have that name
        {"Row/Car", nullptr},  // a path starts at a root
        {"Root/Nope", nullptr},
        {"Root/", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const engine::SceneObject* found = engine->activeScene()->find(c.query);
        EXPECT_EQ(found != nullptr ? found->path() : "nothing", c.path != nullptr ? c.path : "nothing") << c.query;
    }
}

TEST_F(HierarchyTest, ObjectsAreInSceneOrderAndKnowTheirFamily) {
    std::vector<std::string> paths;
    for (const engine::SceneObject* o : engine->activeScene()->objects()) paths.push_back(o->path());
    // SetUp creates the objects depth first, each parent before its children, so creation order
    // and a walk down the tree give the same list here.
    EXPECT_THAT(paths, ElementsAre("Root", "Root/Row", "Root/Row/Car", "Root/Panel", "Root/Panel/Car", "Lone"));
    EXPECT_EQ(object("Root/Row/Car").parent(), &object("Root/Row"));
    EXPECT_THAT(object("Root").children(), ElementsAre(&object("Root/Row"), &object("Root/Panel")));
    EXPECT_EQ(&object("Lone").scene(), engine->activeScene());
}

TEST_F(HierarchyTest, LiveMeansItAndAllItsAncestorsAreActive) {
    struct Step {
        const char* set;
        bool value;
        std::vector<bool> live;  // Root, Row, Row/Car, Panel, Panel/Car
    };
    // The steps build on one another, so their order matters. Row's own flag is set to true while
    // Root is off, which shows nothing at first; it is why switching Root on in the fourth step
    // brings Row and its Car to life as well.
    const Step steps[] = {
        {"Root/Row", false, {true, false, false, true, true}},  // as the scene has it
        {"Root", false, {false, false, false, false, false}},
        {"Root/Row", true, {false, false, false, false, false}},  // its parent still hides it
        {"Root", true, {true, true, true, true, true}},
        {"Root/Panel/Car", false, {true, true, true, true, false}},
    };
    // The order must be that of the values in Step::live, as the two are matched by index.
    const char* paths[] = {"Root", "Root/Row", "Root/Row/Car", "Root/Panel", "Root/Panel/Car"};
    for (const Step& step : steps) {
        object(step.set).setActive(step.value);
        for (std::size_t i = 0; i < std::size(paths); ++i) {
            EXPECT_EQ(object(paths[i]).live(), step.live[i]) << "after " << step.set << " = " << step.value;
            EXPECT_EQ(object(paths[i]).activeInHierarchy(), step.live[i]);
        }
    }
}

TEST_F(HierarchyTest, DeactivatingAnAncestorStopsFrameHooksAndReactivatingResumesWithoutASecondStart) {
    frames(1);
    // The awake hooks come from run(), and reach the Car under the inactive Row too; start and
    // update come from the frame, and only for the live one.
    EXPECT_THAT(Probe::events, ElementsAre("rowCar:awake", "panelCar:awake", "panelCar:start", "panelCar:update"));

    Probe::events.clear();
    object("Root").setActive(false);
    frames(2);
    EXPECT_TRUE(Probe::events.empty());

    object("Root").setActive(true);
    // Row was off in the scene itself, so switching Root back on is not enough for its Car. That
    // Car has never started and now does, while panelCar, which started in the first frame, only
    // goes on updating.
    object("Root/Row").setActive(true);
    frames(1);
    EXPECT_THAT(Probe::events, ElementsAre("rowCar:start", "rowCar:update", "panelCar:update"));
}

TEST_F(HierarchyTest, SettingTheFlagAnObjectHasChangesNothingButIsTraced) {
    // This frame uses up panelCar's start hook, which would otherwise appear among the events
    // expected below.
    frames(1);
    Probe::events.clear();
    trace.events.clear();
    for (int i = 0; i < 3; ++i) object("Root/Row").setActive(false);
    frames(1);
    EXPECT_THAT(Probe::events, ElementsAre("panelCar:update"));
    EXPECT_FALSE(object("Root/Row/Car").live());
    EXPECT_THAT(trace.lines(),
                ElementsAre("1 active Root/Row false", "1 active Root/Row false", "1 active Root/Row false"));
}

// Components are reached here by the type of a reference field, by C++ type and by registered
// class name; the tests build their own scenes, as each needs other components.
class ComponentLookupTest : public EngineTest {};

TEST_F(ComponentLookupTest, ComponentReferencesResolveToTheComponentFoundAsTheFieldType) {
    testsupport::SceneBuilder m = maker("m");
    const int speaker = m.object("Speaker");
    m.with(speaker, "Sprite").with(speaker, "AudioSource").with(speaker, "Probe", {{"label", std::string("s")}});
    // Three fields are given the same object index, and the type of each field decides what it
    // becomes: the object's Probe, its audio component or the object itself.
    m.with(m.object("User"), "Probe",
           {{"label", std::string("u")},
            {"peer", testsupport::ref(speaker)},
            {"speaker", testsupport::ref(speaker)},
            {"target", testsupport::ref(speaker)}});
    run({m.def()});

    Probe& user = component<Probe>("User");
    EXPECT_EQ(user.peer.tryGet(), &component<Probe>("Speaker"));
    // The class that scenes name "AudioSource" is made as an engine::AudioPlayer, so the lookup by
    // class name two lines below must arrive at this same component.
    EXPECT_EQ(user.speaker.tryGet(), &component<engine::AudioPlayer>("Speaker"));
    EXPECT_EQ(user.target.tryGet(), &object("Speaker"));
    EXPECT_EQ(object("Speaker").findByClass("AudioSource")->component.get(), user.speaker.tryGet());
    EXPECT_EQ(object("Speaker").findByClass("Label"), nullptr);
}

TEST_F(ComponentLookupTest, GetComponentFindsAndAddComponentCreatesAPlayerWithItsDefaults) {
    testsupport::SceneBuilder m = maker("m");
    m.with(m.object("Box"), "Probe", {{"label", std::string("b")}});
    run({m.def()});
    Probe& probe = component<Probe>("Box");

    // Asking for a component that is not there gives a missing reference and does not create one;
    // only addComponent does.
    EXPECT_TRUE(probe.getComponent<platform::AudioSource>().missing());
    platform::Ref<platform::AudioSource> added = probe.addComponent<platform::AudioSource>();
    ASSERT_FALSE(added.missing());
    EXPECT_EQ(probe.getComponent<platform::AudioSource>().tryGet(), added.tryGet());
    EXPECT_EQ(added->volume(), 1.0f);
    EXPECT_FALSE(added->mute());
    EXPECT_FALSE(added->loop());
    EXPECT_EQ(added->clip(), nullptr);
    EXPECT_FALSE(added->isPlaying());
    EXPECT_EQ(object("Box").components().size(), 2u);
    EXPECT_EQ(probe.getComponent<Probe>().tryGet(), &probe);
}

TEST_F(ComponentLookupTest, ComponentsAddedByCreationHooksStayWithTheirObjectsThroughReloads) {
    // Box has room for a second component, which names a class that cannot be made: its
    // first added component takes that room, its second moves its list out of the
    // scene's block, as Full's one does; After comes behind both in the block.
    engine::ClassInfo abstract;
    // The class gets a name and nothing to make it with, so a scene can name it but its component
    // is reported and left out.
    abstract.name = "Abstract";
    classes.add(std::move(abstract));
    testsupport::SceneBuilder m = maker("m");
    const int box = m.object("Box");
    m.with(box, "Probe", {{"label", std::string("box")}}).with(box, "Abstract");
    m.with(m.object("Full"), "Probe", {{"label", std::string("full")}});
    m.with(m.object("After"), "Probe", {{"label", std::string("after")}});
    // The action is set before run(), because the awake hooks run while the scene is being made.
    // It stays in place, so the same components are added again at each reload.
    Probe::action = [](Probe& probe, std::string_view hook) {
        if (hook != "awake") return;
        const int adds = probe.label == "box" ? 2 : probe.label == "full" ? 1 : 0;
        for (int i = 0; i < adds; ++i) probe.addComponent<platform::AudioSource>();
    };
    run({m.def()});

    const auto classesOn = [this](const char* name) {
        std::vector<std::string> found;
        for (const engine::ComponentRecord& record : object(name).components()) {
            // A component whose list has moved must still point back at the object that holds it,
            // not at a neighbour in the block.
            EXPECT_EQ(&record.component->gameObject(), &object(name)) << name;
            found.push_back(record.cls->name);
        }
        return found;
    };
    // Each pass checks the present scene and then loads it again. Errors pile up at one for each
    // load, so their number equals the pass; the last pass loads once more unchecked, which makes
    // four awakenings of Box in all.
    for (int load = 1; load <= 3; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        EXPECT_THAT(classesOn("Box"), ElementsAre("Probe", "AudioSource", "AudioSource"));
        EXPECT_THAT(classesOn("Full"), ElementsAre("Probe", "AudioSource"));
        EXPECT_THAT(classesOn("After"), ElementsAre("Probe"));
        EXPECT_EQ(errors.lines.size(), static_cast<std::size_t>(load)) << "the component naming no class, each load";
        engine->services().scenes().loadScene(0);
        frames(1);
    }
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "box:awake"), 4);
}

// Deliberately left out of the class registry, so that adding it has no class to find.
class Unregistered : public platform::Component {};

TEST_F(ComponentLookupTest, AddingATypeThatNoClassProvidesIsReported) {
    testsupport::SceneBuilder m = maker("m");
    m.object("Box");
    run({m.def()});
    // The failed call answers with a missing reference and leaves the object's list empty, so a
    // caller can carry on after the report.
    EXPECT_TRUE(object("Box").addComponent<Unregistered>().missing());
    EXPECT_TRUE(object("Box").components().empty());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_THAT(errors.lines[0], ::testing::HasSubstr("cannot add a component to object Box"));
}

TEST_F(ComponentLookupTest, BadSceneValuesAreReportedAndLeaveTheFieldAsItWas) {
    testsupport::SceneBuilder m = maker("m");
    const int plain = m.object("Plain");
    // The scene holds two objects, indices 0 and 1, so 42 is out of range. Each bad value is
    // reported by itself and does not keep the later ones from being looked at.
    m.withUnchecked(m.object("User"), "Probe",
                    {{"label", std::int32_t{3}},         // not text
                     {"peer", testsupport::ref(plain)},  // Plain carries no Probe
                     {"target", testsupport::ref(42)}});
    run({m.def()});

    Probe& user = component<Probe>("User");
    EXPECT_EQ(user.label, "");
    EXPECT_TRUE(user.peer.missing());
    EXPECT_TRUE(user.target.missing());
    EXPECT_THAT(
        errors.lines,
        ElementsAre("scene m: object User: Probe.label: the value does not fit the field's type",
                    "scene m: object User: Probe.peer: object Plain carries no component of the referenced type",
                    "scene m: object User: Probe.target: object index 42 is not in the scene"));
}

// The first time a scene is made its values are written straight from its definition;
// made again, from the form compiled then. Both must give each field the same value and
// report the same problems.
TEST_F(ComponentLookupTest, ASceneMadeAgainGetsTheSameValuesAndProblems) {
    testsupport::SceneBuilder m = maker("m");
    const int plain = m.object("Plain");
    const int user = m.object("User");
    m.with(user, "Probe",
           {{"label", std::string("a label too long to be kept inside its text")},
            {"target", testsupport::ref(plain)},
            {"peer", testsupport::ref(user)}});
    // An index of -1 stands for no object: the field ends up missing, and unlike index 42 below
    // this is not reported as a problem.
    m.withUnchecked(m.object("Cleared"), "Probe", {{"label", std::string("c")}, {"target", testsupport::ref(-1)}});
    // Out of the fields' order, and a whole number for a float.
    m.withUnchecked(m.object("Art"), "Sprite",
                    {{"shape", std::string("car")},
                     {"h", 2.0f},
                     {"x", std::int32_t{7}},
                     {"y", 3.0f},
                     {"color", platform::Color{0.5f, 0.25f, 1, 1}}});
    m.with(m.object("Press"), "Button",
           {{"onClick", std::vector<engine::BindingDef>{testsupport::bind(user, "Probe", "poke")}}});
    m.withUnchecked(m.object("Bad"), "Probe",
                    {{"label", std::int32_t{3}}, {"peer", testsupport::ref(plain)}, {"target", testsupport::ref(42)}});
    run({m.def()});

    // Gathers field values and error lines in one text, so that two makings can be compared whole.
    // Components are looked up afresh at each call, since a reload replaces them, and references
    // are written as names because the objects' addresses may differ.
    const auto made = [&] {
        const Probe& probe = component<Probe>("User");
        const engine::Sprite& art = component<engine::Sprite>("Art");
        const auto& onClick = component<engine::ButtonWidget>("Press").bindings();
        std::string seen = probe.label + " " + object("User").path() + "→" +
                           (probe.target.tryGet() != nullptr ? probe.target->name() : "none") +
                           (probe.peer.tryGet() == &probe ? " peer" : " no peer") +
                           (component<Probe>("Cleared").target.missing() ? " cleared" : " kept");
        for (const float value : {art.x(), art.y(), art.w(), art.h(), art.color().r, art.color().g})
            seen += " " + std::to_string(value);
        seen += " " + art.shape() + " " + std::to_string(onClick.size());
        for (const auto& binding : onClick) seen += " " + binding.target->name() + "." + binding.handler;
        const Probe& bad = component<Probe>("Bad");
        seen += " [" + bad.label + (bad.peer.missing() ? "" : " peer") + (bad.target.missing() ? "" : " target") + "]";
        for (const std::string& line : errors.lines) seen += "\n" + line;
        // Without this, the second making would be compared with its own errors plus those of the
        // first.
        errors.lines.clear();
        return seen;
    };
    const std::string first = made();
    // Pins the first result to the definition, as comparing makings with each other would miss a
    // mistake common to all. In order these are x (the whole number 7 as a float), y, w (not
    // given, so 0), h, red and green.
    EXPECT_THAT(first, ::testing::HasSubstr("7.000000 3.000000 0.000000 2.000000 0.500000 0.250000 car 1 User.poke"));
    EXPECT_THAT(first, ::testing::HasSubstr("Probe.target: object index 42 is not in the scene"));
    // Two reloads, so that the compiled form is used more than once and must come out of its first
    // use unchanged.
    for (const char* time : {"second", "third"}) {
        engine->services().scenes().loadScene("m");
        frames(1);
        EXPECT_EQ(made(), first) << "made the " << time << " time";
    }
}

}  // namespace
}  // namespace enginetest
