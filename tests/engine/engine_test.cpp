/*
 * Runs a whole engine over small scenes built in code and checks hook order, scene loads, error
 * and trace text, clock speed and the pause under an ad. Scenes go from maker() to run(), which
 * starts the first one; after that, time moves only through frames(). What happened is read from
 * the probes' event list, the recorded error lines, the trace and the engine's own clocks. The
 * probes' event list and action are static and so shared by every probe of a test. An action set
 * after run() misses the awake hooks of the first scene, and many tests clear the event list
 * before the frames they judge.
 */
#include "engine/engine.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ad_network.h"
#include "engine/widgets.h"
#include "engine_fixture.h"
#include "world/handle_access.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public EngineTest {};

// B is inactive, so it gets its awake inside run() like the others but neither start nor update in
// the first frame.
TEST_F(LifecycleTest, CreationHooksOfAllRunBeforeAnyStartAndStartsBeforeTheFirstFrameHook) {
    testsupport::SceneBuilder m = maker("m");
    const int a = m.object("A");
    m.with(a, "Probe", {{"label", std::string("a")}});
    m.with(m.object("C", a), "Probe", {{"label", std::string("c")}});
    m.with(m.object("B", -1, false), "Probe", {{"label", std::string("b")}});
    run({m.def()});

    EXPECT_THAT(Probe::events, ElementsAre("a:awake", "c:awake", "b:awake"));
    Probe::events.clear();
    frames(1);
    EXPECT_THAT(Probe::events, ElementsAre("a:start", "c:start", "a:update", "c:update"));

    Probe::events.clear();
    // Activating B between frames does not run its start at once. The next frame does, ahead of
    // all updates, though B's own update comes last.
    object("B").setActive(true);
    frames(1);
    EXPECT_THAT(Probe::events, ElementsAre("b:start", "a:update", "c:update", "b:update"));
}

// One frame handles queued clicks, then starts, updates and due routines, and moves the clock
// last. So both routine steps read time 0, and the clock shows 1/60 only after the frame.
TEST_F(LifecycleTest, FrameStepsRunInTheirOrderOnOneClock) {
    testsupport::SceneBuilder m = maker("m");
    const int a = m.object("A");
    m.with(a, "Probe", {{"label", std::string("a")}});
    m.with(m.object("Btn"), "Button",
           {{"onClick", std::vector<engine::BindingDef>{{testsupport::ref(a), "Probe", "poke"}}}});
    run({m.def()});
    Probe::action = [this](Probe& probe, std::string_view hook) {
        if (hook != "start") return;
        // Step 0 runs inside startRoutine(), which puts it between a:start and a:update. The wait
        // of 0 seconds is already due when routines get their turn in the same frame, so step 1
        // follows a:update.
        probe.startRoutine(std::make_unique<StepRoutine>(std::vector<float>{0}, [this](std::size_t step) {
            Probe::events.push_back("routine " + std::to_string(step) + " at " + std::to_string(engine->gameTime()));
        }));
    };
    Probe::events.clear();

    // The click is queued before the first frame, so the handler runs on a component that has had
    // its awake but not yet its start.
    engine->queueClick(object("Btn"));
    frames(1);

    EXPECT_THAT(Probe::events,
                ElementsAre("a:poke", "a:start", "routine 0 at 0.000000", "a:update", "routine 1 at 0.000000"));
    EXPECT_DOUBLE_EQ(engine->gameTime(), 1.0 / 60);
    EXPECT_EQ(engine->frame(), 1u);
}

// Both changes are made while the engine is walking its components in the update loop. The event
// list is cleared after that frame, and since start comes once, seeing h:start in the second frame
// shows that Hidden did not start in the first.
TEST_F(LifecycleTest, HookThatActivatesOrAddsDuringTheLoopTakesEffectNextFrame) {
    testsupport::SceneBuilder m = maker("m");
    const int hidden = m.object("Hidden", -1, false);
    m.with(m.object("A"), "Probe", {{"label", std::string("a")}, {"target", testsupport::ref(hidden)}});
    m.with(hidden, "Probe", {{"label", std::string("h")}});
    run({m.def()});
    Probe::action = [](Probe& probe, std::string_view hook) {
        if (probe.label != "a" || hook != "update") return;
        probe.target->setActive(true);
        probe.addComponent<platform::AudioSource>();
    };
    frames(1);
    Probe::events.clear();
    frames(1);
    // Hidden was made before A, so once active its update comes ahead of A's; the order follows
    // the scene and not the time of activation.
    EXPECT_THAT(Probe::events, ElementsAre("h:start", "h:update", "a:update"));
}

class SceneLoadTest : public EngineTest {
protected:
    // Scenes "m", "level1", "level2", each with one probe labelled by its scene.
    void runThreeScenes() {
        std::vector<engine::SceneDef> scenes;
        // The order of the names fixes the build indexes: m is 0, level1 is 1 and level2 is 2.
        // Tests load by these numbers.
        for (const char* name : {"m", "level1", "level2"}) {
            testsupport::SceneBuilder scene = maker(name);
            scene.with(scene.object("Holder"), "Probe", {{"label", std::string(name)}});
            scenes.push_back(scene.def());
        }
        run(std::move(scenes));
    }
    platform::SceneLoader& loader() { return engine->services().scenes(); }
};

// Both requests come from an update in frame 1, and the scene changes in frame 2. The old scene
// therefore finishes its frame and is still active when the first frames(1) returns.
TEST_F(SceneLoadTest, RequestIsCarriedOutAtTheNextFrameAndTheLastRequestWins) {
    runThreeScenes();
    Probe::action = [this](Probe& probe, std::string_view hook) {
        // The action is shared by the probes of all scenes. Without the label check, level2's
        // probe would ask for a load again from its own update.
        if (probe.label != "m" || hook != "update") return;
        loader().loadScene("level1");
        loader().loadScene(2);
    };
    frames(1);
    EXPECT_EQ(engine->activeScene()->name(), "m");
    EXPECT_EQ(loader().activeSceneBuildIndex(), 0);

    Probe::events.clear();
    frames(1);
    EXPECT_EQ(engine->activeScene()->name(), "level2");
    EXPECT_EQ(loader().activeSceneBuildIndex(), 2);
    // The new scene gets awake, start and update in the very frame that loads it, and the old
    // scene gets no further update.
    EXPECT_THAT(Probe::events, ElementsAre("level2:awake", "level2:start", "level2:update"));
    // Each line opens with the frame number, 0 being before the first frame. Both requests are
    // traced, but only level2 gets a "loaded" line, which ends with its build index.
    EXPECT_THAT(traced("load"),
                ElementsAre("0 load m", "0 loaded m 0", "1 load level1", "1 load level2", "2 loaded level2 2"));
}

// A refused request throws nothing and leaves no load pending; it only adds an error line. With
// three scenes the valid indexes are 0 to 2, so 3 and -1 are the nearest values outside.
TEST_F(SceneLoadTest, UnknownSceneIsRefusedAtOnceAndTheSceneStays) {
    runThreeScenes();
    loader().loadScene("lvl9");
    loader().loadScene(3);
    loader().loadScene(-1);
    frames(1);
    EXPECT_EQ(engine->activeScene()->name(), "m");
    EXPECT_THAT(errors.lines, ElementsAre("no scene named \"lvl9\" in the build list",
                                          "no scene with build index 3 in the build list (it has 3)",
                                          "no scene with build index -1 in the build list (it has 3)"));
    // The list is not cleared after run(), so the single m:awake also shows that the scene was not
    // loaded afresh.
    EXPECT_THAT(Probe::events, ElementsAre("m:awake", "m:start", "m:update"));
}

// Content read again while the game runs (its files were edited) reaches the next
// scene load, and not the scene that runs.
TEST_F(SceneLoadTest, ContentHandedInLaterServesTheNextLoad) {
    runThreeScenes();
    std::vector<engine::SceneDef> edited;
    for (const char* label : {"m edited", "level1 edited"}) {
        // Comparing with a std::string compares the text; two char pointers would compare
        // addresses. The scene names stay as they were and only the probe labels change, so a
        // label tells which content a scene was built from.
        testsupport::SceneBuilder scene = maker(label == std::string("m edited") ? "m" : "level1");
        scene.with(scene.object("Holder"), "Probe", {{"label", std::string(label)}});
        edited.push_back(scene.def());
    }
    const auto newer = engine::Content::fromScenes("", std::move(edited));
    engine->useContent(*newer);
    EXPECT_EQ(component<Probe>("Holder").label, "m") << "the running scene keeps what it has";
    loader().loadScene("level1");
    frames(1);
    EXPECT_EQ(component<Probe>("Holder").label, "level1 edited");

    engine->useContent(*content);
    // Index 2 is valid when asked for, but the content is swapped before the frame that carries
    // the request out. The index is checked again then, and level1 stays active with an error line
    // instead of a load.
    loader().loadScene(2);  // asked for under the longer list, which the next one lacks
    engine->useContent(*newer);
    frames(1);
    EXPECT_EQ(engine->activeScene()->name(), "level1");
    EXPECT_THAT(errors.lines.back(), ::testing::HasSubstr("build index 2 is gone from the build list"));
    // The newer content is a local of this test and would be destroyed before the fixture's
    // engine, so the engine has to go first.
    engine.reset();  // before the content its scene came from
}

// Unlike loadScene(), start() acts at once: the active scene has changed without a frame being
// run. A refused name returns false and leaves the running scene in place.
TEST_F(SceneLoadTest, StartRefusesAnUnknownScene) {
    runThreeScenes();
    EXPECT_FALSE(engine->start("lvl9"));
    EXPECT_EQ(engine->activeScene()->name(), "m");
    EXPECT_TRUE(engine->start("level1"));
    EXPECT_EQ(engine->activeScene()->name(), "level1");
}

// An old handle must read missing even though its slot now serves an object of the new scene, so
// the slot's address alone does not decide whether a handle is valid.
TEST_F(SceneLoadTest, HandlesOfTheOldSceneReadMissingAndTheirSlotsAreReused) {
    runThreeScenes();
    platform::Ref<platform::GameObject> oldObject = object("Holder").ref();
    platform::RefBase oldComponent = object("Holder").components()[0].component->handle();
    ASSERT_FALSE(oldObject.missing());

    loader().loadScene("level1");
    frames(1);

    EXPECT_TRUE(oldObject.missing());
    EXPECT_TRUE(oldComponent.missing());
    EXPECT_EQ(oldObject.tryGet(), nullptr);
    using engine::HandleAccess;
    std::vector<const void*> newSlots{HandleAccess::slotOf(object("Holder").ref()),
                                      HandleAccess::slotOf(object("Holder").components()[0].component->handle())};
    // Holder and its one probe take two slots in each scene. The match ignores order, because
    // which of the two freed slots goes to which newcomer does not matter.
    EXPECT_THAT(newSlots,
                ::testing::UnorderedElementsAre(HandleAccess::slotOf(oldObject), HandleAccess::slotOf(oldComponent)));
}

TEST_F(SceneLoadTest, ComponentKeptAliveAfterItsSceneStartsNoRoutine) {
    runThreeScenes();
    // The shared pointer keeps the component's memory alive after its scene is gone, so the calls
    // below reach a real component that no longer belongs to a game object.
    std::shared_ptr<platform::Component> kept = object("Holder").components()[0].component;
    loader().loadScene("level1");
    frames(1);

    bool ran = false;
    // A routine with no waits still calls its step function once, at step 0, which a live
    // component runs at once. The flag staying false therefore means the routine was never begun.
    kept->startRoutine(std::make_unique<StepRoutine>(std::vector<float>{}, [&](std::size_t) { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_THROW(kept->gameObject(), platform::MissingReferenceError);
}

// A failure inside one hook: what ran before it stays done, the rest of that hook is
// skipped, the next component's hook still runs, and the text names the culprit.
struct FailureCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // characters googletest accepts there.
    std::string name;
    std::string hook;     // awake, start, update, poke or routine
    std::string failure;  // target: an unset field; local: a Ref of no field; throw: a std::exception
    // The whole error line. The recorded errors must equal this text repeated as often as the next
    // field says, so an extra report fails the test too.
    std::string expected;
    int times = 1;  // update runs in both frames; the button binds poke twice
};

class HookFailureTest : public EngineTest, public ::testing::WithParamInterface<FailureCase> {};

// The failing probe sits under Holder so that the report has to give a path, and Next comes after
// it in the scene to show that later components still get their hooks.
TEST_P(HookFailureTest, IsReportedAndTheEngineGoesOn) {
    const FailureCase& c = GetParam();
    testsupport::SceneBuilder m = maker("m");
    const int holder = m.object("Holder");
    const int failing = m.object("Failing", holder);
    m.with(failing, "Probe", {{"label", std::string("f")}});
    m.with(m.object("Next"), "Probe", {{"label", std::string("n")}});
    m.with(m.object("Btn"), "Button",
           {{"onClick", std::vector<engine::BindingDef>{{testsupport::ref(failing), "Probe", "poke"},
                                                        {testsupport::ref(failing), "Probe", "poke"}}}});
    run({m.def()});

    // Only one of the three failures matches a case, and it leaves by an exception. "after" is
    // thus recorded only if the failure did not cut the hook short.
    auto fail = [&c](Probe& probe) {
        Probe::events.push_back("before");
        if (c.failure == "target") probe.target->setActive(false);
        if (c.failure == "local") platform::Ref<platform::GameObject>()->setActive(false);
        if (c.failure == "throw") throw std::runtime_error("boom");
        Probe::events.push_back("after");
    };
    Probe::action = [&c, fail](Probe& probe, std::string_view hook) {
        if (probe.label != "f") return;
        if (c.hook == "routine" && hook == "start")
            probe.startRoutine(std::make_unique<StepRoutine>(std::vector<float>{0}, [&probe, fail](std::size_t step) {
                // Step 0 runs inside the start hook, so failing there would be reported from
                // within start. Step 1 is taken by the engine after the wait, which makes the
                // failure the routine's own.
                if (step == 1) fail(probe);
            }));
        else if (hook == c.hook)
            fail(probe);
    };
    // run() has already been through awake with no action set. Starting again builds the scene
    // anew, this time with the failing action in place.
    if (c.hook == "awake") {
        ASSERT_TRUE(engine->start());
    }
    engine->queueClick(object("Btn"));
    // Two frames tell one-time hooks from repeated ones: a failed start is reported once and not
    // tried again, while a failing update is reported twice. The single click gives two poke
    // reports in one frame, as the first failing binding does not stop the second.
    frames(2);

    EXPECT_EQ(errors.lines, std::vector<std::string>(static_cast<std::size_t>(c.times), c.expected));
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "after"), 0);
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "n:update"), 2);
    EXPECT_THAT(traced("error "), ::testing::Contains(::testing::HasSubstr("error " + c.expected)));
}

const std::string kWhere = " on object Holder/Failing in scene m";

INSTANTIATE_TEST_SUITE_P(
    Hooks, HookFailureTest,
    ::testing::Values(FailureCase{"AwakeUnsetField", "awake", "target", "missing reference: Probe.target" + kWhere},
                      FailureCase{"StartLocalRef", "start", "local", "missing reference: Probe.?" + kWhere},
                      FailureCase{"UpdateThrows", "update", "throw", "error in Probe.update" + kWhere + ": boom", 2},
                      FailureCase{"HandlerUnsetField", "poke", "target", "missing reference: Probe.target" + kWhere, 2},
                      FailureCase{"HandlerThrows", "poke", "throw", "error in Probe.poke" + kWhere + ": boom", 2},
                      FailureCase{"RoutineUnsetField", "routine", "target", "missing reference: Probe.target" + kWhere},
                      FailureCase{"RoutineThrows", "routine", "throw", "error in Probe.routine" + kWhere + ": boom"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

class ReportingTest : public EngineTest {};

// The listener is a plain lambda on Btn's button, yet the report must name Owner. The culprit is
// therefore found from the unset field itself and not from the object that was clicked.
TEST_F(ReportingTest, ListenerMissingReferenceNamesTheFieldOfTheComponentItBelongsTo) {
    testsupport::SceneBuilder m = maker("m");
    const int btn = m.object("Btn");
    m.with(btn, "Button");
    m.with(m.object("Owner"), "Probe", {{"label", std::string("o")}});
    run({m.def()});
    Probe& owner = component<Probe>("Owner");
    component<engine::ButtonWidget>("Btn").onClick().addListener([&owner] { owner.peer->poke(); });

    engine->queueClick(object("Btn"));
    frames(1);
    EXPECT_THAT(errors.lines, ElementsAre("missing reference: Probe.peer on object Owner in scene m"));
}

TEST_F(ReportingTest, TraceShowsStartSpeedLogAndActiveSettings) {
    testsupport::SceneBuilder m = maker("m");
    m.with(m.object("Root"), "Probe", {{"label", std::string("r")}});
    // The 0 is the index of Root, the first object made, so Leaf becomes its child and is traced
    // as Root/Leaf.
    m.object("Leaf", 0);
    run({m.def()});
    frames(1);
    object("Leaf").setActive(true);
    object("Leaf").setActive(false);
    engine->services().clock().setTimeScale(0.3f);
    engine->services().clock().setTimeScale(1);
    engine->services().log().write("hello there");

    // Changes made between frames carry the number of the last frame run, here 1. Setting Leaf
    // active is traced even though it was active already.
    EXPECT_THAT(trace.lines(),
                ElementsAre("0 load m", "0 loaded m 0", "1 active Root/Leaf true", "1 active Root/Leaf false",
                            "1 speed 0.3", "1 speed 1", "1 log hello there"));
    EXPECT_THAT(log.lines(), ElementsAre("hello there"));
}

TEST_F(ReportingTest, BadGameSpeedIsRefusedAndTheSpeedStays) {
    run({maker("m").def()});
    platform::GameClock& clock = engine->services().clock();
    clock.setTimeScale(0.5f);
    // NaN needs its own case because every ordered comparison with it is false, so a check for
    // negative speeds alone would let it through.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        clock.setTimeScale(bad);
    EXPECT_EQ(clock.timeScale(), 0.5f);
    EXPECT_EQ(errors.lines.size(), 3u);
    EXPECT_THAT(errors.lines[0], ::testing::HasSubstr("game speed -1 refused"));
}

TEST_F(ReportingTest, GameSpeedHoldsAcrossSceneChanges) {
    run({maker("m").def(), maker("level1").def()});
    engine->services().clock().setTimeScale(0.3f);
    engine->services().scenes().loadScene("level1");
    frames(2);
    EXPECT_EQ(engine->services().clock().timeScale(), 0.3f);
    // The load happens in the first of the two frames and resets neither clock. Game time is 2/60
    // * 0.3, about 0.01 s, against 0.033 s of real time. The cast keeps the float's rounding of
    // 0.3, which differs from the double 0.3.
    EXPECT_DOUBLE_EQ(engine->gameTime(), 2.0 / 60 * static_cast<double>(0.3f));
    EXPECT_DOUBLE_EQ(engine->realTime(), 2.0 / 60);
}

TEST_F(ReportingTest, RuntimePlatformComesFromTheOptions) {
    engine::EngineOptions options;
    EXPECT_EQ(options.platform, engine::hostPlatform());
    options.platform = platform::RuntimePlatform::IPhonePlayer;
    run({maker("m").def()}, options);
    EXPECT_EQ(engine->services().runtimePlatform(), platform::RuntimePlatform::IPhonePlayer);
}

// While an ad covers the screen nothing of the game runs and game time stands;
// real time and the network go on, and answers still arrive.
class AdPauseTest : public EngineTest {};

TEST_F(AdPauseTest, CoveringAdPausesHooksRoutinesGameTimeAndAudio) {
    testsupport::SceneBuilder m = maker("m");
    m.with(m.object("A"), "Probe", {{"label", std::string("a")}});
    run({m.def()});
    int routineSteps = 0;
    Probe::action = [&routineSteps](Probe& probe, std::string_view hook) {
        // A thousand waits are far more than the 120 frames showAd() runs. A routine that had run
        // out of steps would keep the count still with or without an ad.
        if (hook == "start")
            probe.startRoutine(std::make_unique<StepRoutine>(std::vector<float>(1000, 0.0f),
                                                             [&routineSteps](std::size_t) { ++routineSteps; }));
    };
    AdListener listener;
    showAd(listener);
    // The ad covers the game as soon as show() returns, with no frame in between, so the values
    // saved below are already those of the paused game.
    ASSERT_TRUE(engine->adNetwork().covering());
    Probe::events.clear();
    const int stepsBefore = routineSteps;
    const double gameTime = engine->gameTime();
    const double realTime = engine->realTime();

    frames(30);
    EXPECT_THAT(Probe::events, IsEmpty());
    EXPECT_EQ(routineSteps, stepsBefore);
    EXPECT_EQ(engine->gameTime(), gameTime);
    EXPECT_DOUBLE_EQ(engine->realTime(), realTime + 30.0 / 60);
    EXPECT_THAT(listener.heard, ElementsAre("initialized", "loaded", "show start"));

    EXPECT_EQ(engine->adNetwork().complete(), "");
    // One frame is enough both to deliver the completion and to run the game again.
    frames(1);
    EXPECT_THAT(listener.heard.back(), "show complete");
    EXPECT_THAT(Probe::events, ElementsAre("a:update"));
    EXPECT_GT(engine->gameTime(), gameTime);
}

// The ad covers the game in the engine itself, so that a window and a script agree
// on what a press beneath it does: nothing.
TEST_F(AdPauseTest, InputBeneathACoveringAdNeverReachesTheWidgets) {
    testsupport::SceneBuilder m = maker("m");
    const int a = m.object("A");
    m.with(a, "Probe", {{"label", std::string("a")}});
    m.with(m.object("Btn"), "Button",
           {{"onClick", std::vector<engine::BindingDef>{{testsupport::ref(a), "Probe", "poke"}}}});
    m.with(m.object("Level"), "Slider");
    run({m.def()});
    AdListener listener;
    showAd(listener);
    frames(1);

    engine->queueClick(object("Btn"));
    engine->queueSlide(object("Level"), 0.5f);
    frames(1);
    EXPECT_EQ(engine->adNetwork().complete(), "");
    frames(1);
    engine->queueClick(object("Btn"));
    frames(1);

    EXPECT_EQ(component<engine::SliderWidget>("Level").value(), 0.0f);
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "a:poke"), 1) << "only the click after the ad";
}

TEST_F(AdPauseTest, ClickThatShowsTheAdDropsTheClicksQueuedBehindIt) {
    testsupport::SceneBuilder m = maker("m");
    const int a = m.object("A");
    m.with(a, "Probe", {{"label", std::string("a")}});
    m.with(m.object("Show"), "Button",
           {{"onClick", std::vector<engine::BindingDef>{{testsupport::ref(a), "Probe", "poke"}}}});
    run({m.def()});
    AdListener listener;
    platform::Advertising& ads = engine->services().advertising();
    ads.initialize("1234", true, listener);
    frames(60);
    ads.load("Interstitial_Android", listener);
    frames(60);
    // The ad is shown from inside the click handler, which is why this test initialises and loads
    // by itself instead of calling showAd(). The probe records the poke before the action runs, so
    // the click that opens the ad is counted.
    Probe::action = [&](Probe&, std::string_view hook) {
        if (hook == "poke" && !engine->adNetwork().covering()) ads.show("Interstitial_Android", listener);
    };

    engine->queueClick(object("Show"));
    // This click is queued while nothing covers the game. It is dropped because cover is checked
    // for each click as it is handled, not once for the whole queue.
    engine->queueClick(object("Show"));
    frames(1);

    EXPECT_TRUE(engine->adNetwork().covering());
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "a:poke"), 1);
}

}  // namespace
}  // namespace enginetest
