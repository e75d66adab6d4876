/*
 * Checks how buttons and sliders take user input and pass it on. Clicks and slides are queued and
 * take effect in the next frame, ahead of the start hooks; a button then runs the handlers bound
 * in the scene, followed by the listeners added in code. Input for a hidden widget or an ended
 * scene is dropped silently, while input for an object without the widget, a broken binding or a
 * throwing listener leaves an error line. Tests queue input, run a frame, then compare the
 * recorded events and errors.
 */
#include "engine/widgets.h"

#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// "Panel/Btn" is bound to b.poke and then a.poke; "Panel/Volume" is a slider 0..10.
class WidgetTest : public EngineTest {
protected:
    void SetUp() override {
        testsupport::SceneBuilder m = maker("m");
        const int a = m.object("A");
        m.with(a, "Probe", {{"label", std::string("a")}});
        // B is inactive, so it never starts or updates in these tests, yet its bound handler is
        // called: only the button has to be live, not the target.
        const int b = m.object("B", -1, false);
        m.with(b, "Probe", {{"label", std::string("b")}});
        const int panel = m.object("Panel");
        m.with(m.object("Btn", panel), "Button",
               {{"onClick", std::vector<engine::BindingDef>{{testsupport::ref(b), "Probe", "poke"},
                                                            {testsupport::ref(a), "Probe", "poke"}}}});
        m.with(m.object("Volume", panel), "Slider", {{"minValue", 0.0f}, {"maxValue", 10.0f}, {"value", 12.0f}});
        run({m.def(), maker("other").def()});
        // Listeners belong to the components of the scene just made, so they can be added only
        // after run() and are gone once a scene is loaded again.
        button().onClick().addListener([] { Probe::events.push_back("listener"); });
        slider().onValueChanged().addListener([this](float value) { heard.push_back(value); });
        Probe::events.clear();
    }

    // Looks the component up at each call, so the result belongs to the scene active then; do not
    // keep it across a load.
    engine::ButtonWidget& button() { return component<engine::ButtonWidget>("Panel/Btn"); }
    engine::SliderWidget& slider() { return component<engine::SliderWidget>("Panel/Volume"); }

    std::vector<float> heard;
};

TEST_F(WidgetTest, ClickRunsTheBoundHandlersInOrderThenTheListenersBeforeTheStartHooks) {
    engine->queueClick(object("Panel/Btn"));
    frames(1);
    EXPECT_THAT(Probe::events, ElementsAre("b:poke", "a:poke", "listener", "a:start", "a:update"));
}

TEST_F(WidgetTest, HiddenButtonCannotBeClicked) {
    for (const char* hide : {"Panel/Btn", "Panel"}) {
        object(hide).setActive(false);
        engine->queueClick(object("Panel/Btn"));
        // The frame has to run while the button is still hidden, before the next line shows it
        // again. The loop covers both ways of hiding: the button's own flag and its parent's.
        frames(1);
        object(hide).setActive(true);
    }
    // Hidden after the click was queued, before it was delivered.
    engine->queueClick(object("Panel/Btn"));
    object("Panel").setActive(false);
    frames(1);
    EXPECT_EQ(component<Probe>("A").pokes, 0);
    EXPECT_THAT(errors.lines, IsEmpty());
}

TEST_F(WidgetTest, ClickOnAnObjectOfAnEndedSceneIsDropped) {
    engine->queueClick(object("Panel/Btn"));
    // The click is already queued when its scene is replaced. It must neither reach the old object
    // nor be reported.
    engine->services().scenes().loadScene("other");
    frames(1);
    EXPECT_THAT(Probe::events, IsEmpty());
    EXPECT_THAT(errors.lines, IsEmpty());
}

TEST_F(WidgetTest, ClickOnAnObjectWithoutAButtonIsReported) {
    engine->queueClick(object("A"));
    engine->queueSlide(object("A"), 1);
    frames(1);
    EXPECT_THAT(errors.lines, ElementsAre("click on object A, which carries no Button",
                                          "slide on object A, which carries no Slider"));
}

TEST_F(WidgetTest, SliderClampsAndNotifiesOnlyWhenTheValueChanges) {
    EXPECT_EQ(slider().value(), 10.0f);  // the scene's 12, brought into range without notice
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Starting from 10, 4 is news and the second 4 is not; 11 becomes 10, which is news after 4,
    // and the following 10 is not; -3 becomes 0. NaN leaves the 0 in place and notifies nobody.
    for (float value : {4.0f, 4.0f, 11.0f, 10.0f, -3.0f, nan}) slider().setValue(value);
    EXPECT_THAT(heard, ElementsAre(4.0f, 10.0f, 0.0f));
    EXPECT_EQ(slider().value(), 0.0f);
}

TEST_F(WidgetTest, SlideActsAsAUserMovingALiveSlider) {
    engine->queueSlide(object("Panel/Volume"), 2.5f);
    EXPECT_THAT(heard, IsEmpty());
    frames(1);
    EXPECT_THAT(heard, ElementsAre(2.5f));

    object("Panel/Volume").setActive(false);
    engine->queueSlide(object("Panel/Volume"), 7.0f);
    frames(1);
    // The slide to 7 found the slider inactive, so the value of the first slide stays.
    EXPECT_EQ(slider().value(), 2.5f);
}

TEST_F(WidgetTest, FailingSliderListenerIsReportedAtTheSliderBoundary) {
    // The exception ends at the slider: frames() returns normally and the message becomes part of
    // the error line.
    slider().onValueChanged().addListener([](float) { throw std::runtime_error("no"); });
    engine->queueSlide(object("Panel/Volume"), 1);
    frames(1);
    EXPECT_THAT(errors.lines, ElementsAre("error in Slider.onValueChanged on object Panel/Volume in scene m: no"));
}

TEST_F(WidgetTest, ASceneMadeAgainBindsItsButtonsToItsOwnObjects) {
    engine->services().scenes().loadScene("m");
    frames(1);
    // Drops the hooks of the new scene's first frame, so its A, which has started by now, adds
    // only an update below.
    Probe::events.clear();
    engine->queueClick(object("Panel/Btn"));
    frames(1);
    EXPECT_EQ(component<Probe>("A").pokes, 1) << "the new scene's A";
    // There is no "listener" event: it was added to the button of the scene that ended, whereas
    // the bindings come from the definition and are made anew.
    EXPECT_THAT(Probe::events, ElementsAre("b:poke", "a:poke", "a:update"));
    EXPECT_THAT(errors.lines, IsEmpty());
}

class BindingTest : public EngineTest {};

TEST_F(BindingTest, BindingToAHandlerTheTargetLacksIsReportedAndTheOthersRun) {
    testsupport::SceneBuilder m = maker("m");
    const int a = m.object("A");
    m.with(a, "Probe", {{"label", std::string("a")}});
    // Three bindings fail in different ways: an unknown handler, a class that A does not carry and
    // no target at all. The working one stands last, so it runs only if each failure before it is
    // contained.
    m.with(m.object("Btn"), "Button",
           {{"onClick", std::vector<engine::BindingDef>{{testsupport::ref(a), "Probe", "nope"},
                                                        {testsupport::ref(a), "Sprite", "poke"},
                                                        {testsupport::ref(-1), "Probe", "poke"},
                                                        {testsupport::ref(a), "Probe", "poke"}}}});
    run({m.def()});
    engine->queueClick(object("Btn"));
    frames(1);
    EXPECT_EQ(component<Probe>("A").pokes, 1);
    // Exactly three lines, in binding order, also shows that making the scene reported nothing;
    // the bindings are found wanting only at the click.
    EXPECT_THAT(errors.lines,
                ElementsAre("error in Button.onClick on object Btn in scene m: object A has no handler Probe.nope",
                            "error in Button.onClick on object Btn in scene m: object A has no handler Sprite.poke",
                            "missing reference: Button.onClick on object Btn in scene m"));
}

}  // namespace
}  // namespace enginetest
