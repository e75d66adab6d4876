#include "engine/engine.h"

#include <optional>
#include <string>
#include <vector>

#include "audio/audio_player.h"
#include "engine/ad_network.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "physics/race_director.h"
#include "world/clock.h"
#include "world/component_access.h"
#include "world/handle_table.h"
#include "world/hook_errors.h"
#include "world/routine_scheduler.h"
#include "world/tracer.h"
#include "world/world.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

void runFrameHookOf(platform::Component& component) {
    ComponentAccess::update(component);
}

platform::RuntimePlatform hostPlatform() {
#if defined(__ANDROID__)
    return platform::RuntimePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return platform::RuntimePlatform::IPhonePlayer;
#else
    return platform::RuntimePlatform::Desktop;
#endif
}

struct Engine::Impl final : platform::Services, platform::SceneLoader, platform::Log, AdNetworkHost, RaceReport {
    Impl(const Content& content, const engine::ClassRegistry& classes, EngineOptions options)
        : content_(&content),
          options_(options),
          world_(classes, *this, handles_, errors_, audio_, tracer_),
          race_(classes, *this) {}

    ~Impl() {
        // Routines end with their owners, before the owners themselves.
        routines_.dropAll();
        world_.end();
    }

    // A user's action, kept until the next frame's delivery step.
    struct Input {
        platform::Ref<platform::GameObject> target;  // goes missing if its scene ends first
        bool slide = false;
        float value = 0;
    };
    struct PedalInput {
        int player;
        Pedal pedal;
        bool down;
    };

    bool start(std::optional<std::string_view> sceneName);
    void runFrame(double realStep);
    void loadNow(int buildIndex);
    void unloadScene();
    void deliverInput();
    void click(SceneObject& object);
    void slide(SceneObject& object, float value);
    void deliverAdAnswers();
    bool gameRuns() const { return !covering_; }

    // platform::Services
    platform::SceneLoader& scenes() override { return *this; }
    platform::GameClock& clock() override { return clock_; }
    platform::RoutineRunner& routines() override { return routines_; }
    platform::Log& log() override { return *this; }
    platform::RuntimePlatform runtimePlatform() const override { return options_.platform; }
    platform::Advertising& advertising() override { return adNetwork_; }

    // platform::SceneLoader
    void loadScene(std::string_view name) override;
    void loadScene(int buildIndex) override;
    int activeSceneBuildIndex() const override;
    void requestLoad(int buildIndex);

    // platform::Log
    void write(std::string_view line) override;

    // RaceReport
    bool tracing() const override { return tracer_.on(); }
    void raceEvent(std::string_view text) override { tracer_.event(text); }
    void raceProblem(std::string_view text) override { errors_.report(text); }

    // AdNetworkHost
    void adTrace(std::string_view event) override { tracer_.event(event); }
    void adCovering(bool covering) override {
        covering_ = covering;
        audio_.setPaused(covering_ || background_);
    }
    void adAnswerFailed(std::exception_ptr error) override {
        errors_.hookFailed({nullptr, nullptr, nullptr, "an ad-network answer"}, error);
    }

    const Content* content_;  // where scenes are loaded from
    EngineOptions options_;
    // Declared so that they are destroyed in the right order: the scene first, then
    // the ad network (which may still hold components of an ended scene), and the
    // handle table last, because those components' handles point into it.
    Tracer tracer_;
    ErrorReporter errors_{tracer_};
    HandleTable handles_;
    Clock clock_{tracer_, errors_};
    AudioMixer audio_{tracer_};
    SimulatedAdNetwork adNetwork_{*this};
    RoutineScheduler routines_{clock_, errors_};
    World world_;
    RaceDirector race_;

    std::vector<LogSink*> logSinks_;
    std::optional<int> pendingLoad_;
    std::vector<Input> input_;
    std::vector<Input> delivering_;
    std::vector<PedalInput> pedals_;
    std::uint64_t frame_ = 0;
    bool covering_ = false;
    bool background_ = false;
};

bool Engine::Impl::start(std::optional<std::string_view> sceneName) {
    int index = 0;
    if (sceneName) {
        index = content_->buildIndexOf(*sceneName);
        if (index < 0) {
            errors_.report("no scene named \"" + std::string(*sceneName) + "\" in the build list");
            return false;
        }
    } else if (content_->buildList().empty()) {
        errors_.report("no scene to start: the build list is empty");
        return false;
    }
    pendingLoad_.reset();
    if (tracer_.on()) tracer_.event("load " + content_->buildList()[static_cast<std::size_t>(index)].name);
    loadNow(index);
    return true;
}

// The frame order. Every step is here, once; the comment says why it stands where it does.
void Engine::Impl::runFrame(double realStep) {
    if (!(realStep >= 0)) realStep = 0;
    tracer_.setFrame(++frame_);
    clock_.beginFrame(realStep);

    // 1. A load requested during the last frame is carried out first, so that nothing
    //    of this frame runs on a scene that is already on its way out.
    if (pendingLoad_) {
        const int index = *pendingLoad_;
        pendingLoad_.reset();
        loadNow(index);
    }

    // 2. What arrived between frames is delivered before any hook runs, so that this
    //    frame's hooks already see its effects: the user's input first, then the ad
    //    network's answers. Input is dropped while an ad covers the game; answers come.
    deliverInput();
    deliverAdAnswers();

    // While an ad covers the screen the game stands still, as on a phone: steps 3 to 5
    // do not run and game time does not pass; an ad shown by a hook stops the rest.

    // 3. Start hooks before frame hooks, so that a component's first frame hook finds
    //    its start done; a component that turns live later starts at a later frame.
    if (gameRuns()) world_.runStartHooks();

    // 4. Frame hooks of live, started components, in scene order.
    if (gameRuns()) world_.runFrameHooks();

    // 5. Routines after the frame hooks, at the game time this frame began with; a
    //    routine started by a hook of this frame has already taken its first step.
    if (gameRuns()) routines_.resumeDue();

    // 6. Time moves last, so that every step of this frame saw the same clock. Audio
    //    and ads count real time; audio pauses with the game while an ad covers it.
    //    The physics world takes as many fixed steps as the game time that passed
    //    completes: slow motion slows the race, and a paused game stands still.
    race_.advance(clock_.advance(realStep, gameRuns()));
    audio_.advance(realStep);
    adNetwork_.advance(realStep);
}

void Engine::Impl::loadNow(int buildIndex) {
    unloadScene();
    world_.load(content_->scene(buildIndex), buildIndex);
    // After the creation hooks, which switch the race's vehicles on and off.
    race_.sceneMade(*world_.scene());
}

void Engine::Impl::unloadScene() {
    // Routines end with their owners, before the owners themselves; the race's bodies
    // before the vehicles they stand for.
    routines_.dropAll();
    race_.sceneEnding();
    world_.unload();
}

void Engine::Impl::deliverInput() {
    // A pedal let go always arrives, so that no car drives on by itself after an ad;
    // a pedal pressed under an ad is dropped like any other touch.
    for (const PedalInput& pedal : pedals_)
        if (!pedal.down || !covering_) race_.pedal(pedal.player, pedal.pedal, pedal.down);
    pedals_.clear();
    if (input_.empty()) return;
    // Delivery works on its own buffer: input queued meanwhile waits for the next frame.
    input_.swap(delivering_);
    for (const Input& input : delivering_) {
        platform::GameObject* target = input.target.tryGet();
        // A hidden widget cannot be used, and one whose scene has ended is gone. While
        // an ad covers the screen nothing beneath it can be touched, also input that
        // was queued before a click of this same delivery showed the ad.
        if (target == nullptr || !asSceneObject(*target).live() || covering_) continue;
        if (input.slide)
            slide(asSceneObject(*target), input.value);
        else
            click(asSceneObject(*target));
    }
    delivering_.clear();
}

void Engine::Impl::click(SceneObject& object) {
    const ComponentRecord* record = object.findByType(typeid(ButtonWidget));
    if (record == nullptr) {
        errors_.report("click on object " + object.path() + ", which carries no Button");
        return;
    }
    // A handler may add components to an object and so move its records: what is
    // needed of a record is taken before any call. Components themselves stay put,
    // and no handler can end this scene before the next frame.
    auto& button = static_cast<ButtonWidget&>(*record->component);
    const engine::ClassInfo* buttonClass = record->cls;

    // Each binding was bound to its handler as the scene was made (ButtonWidget::awake).
    const std::vector<ButtonWidget::BoundHandler>& bound = button.boundHandlers();
    for (std::size_t i = 0; i < button.bindings().size(); ++i) {
        const platform::HandlerBinding& binding = button.bindings()[i];
        platform::GameObject* target = binding.target.tryGet();
        if (target == nullptr) {
            errors_.report("missing reference: " + buttonClass->name + ".onClick on object " + object.path() +
                           " in scene " + object.scene().name());
            continue;
        }
        SceneObject& targetObject = asSceneObject(*target);
        platform::Component* component = i < bound.size() ? bound[i].component.tryGet() : nullptr;
        if (component == nullptr) {
            errors_.report("error in " + buttonClass->name + ".onClick on object " + object.path() + " in scene " +
                           object.scene().name() + ": object " + targetObject.path() + " has no handler " +
                           binding.className + "." + binding.handler);
            continue;
        }
        const ButtonWidget::BoundHandler& handler = bound[i];
        errors_.guard({handler.cls, component, &targetObject, handler.handler->name},
                      [&] { handler.handler->call(*component); });
    }
    errors_.guard({buttonClass, &button, &object, "onClick"}, [&] { button.onClick().invoke(); });
}

void Engine::Impl::slide(SceneObject& object, float value) {
    const ComponentRecord* record = object.findByType(typeid(SliderWidget));
    if (record == nullptr) {
        errors_.report("slide on object " + object.path() + ", which carries no Slider");
        return;
    }
    auto& slider = static_cast<SliderWidget&>(*record->component);
    errors_.guard({record->cls, &slider, &object, "onValueChanged"}, [&] { slider.setValue(value); });
}

void Engine::Impl::deliverAdAnswers() {
    // adAnswerFailed reports a listener's failure and lets the network go on, so
    // nothing escapes here but the network's own faults.
    errors_.guard({nullptr, nullptr, nullptr, "the ad network"}, [&] { adNetwork_.deliver(); });
}

void Engine::Impl::loadScene(std::string_view name) {
    const int index = content_->buildIndexOf(name);
    if (index < 0) {
        errors_.report("no scene named \"" + std::string(name) + "\" in the build list");
        return;
    }
    requestLoad(index);
}

void Engine::Impl::loadScene(int buildIndex) {
    const int count = static_cast<int>(content_->buildList().size());
    if (buildIndex < 0 || buildIndex >= count) {
        errors_.report("no scene with build index " + std::to_string(buildIndex) + " in the build list (it has " +
                       std::to_string(count) + ")");
        return;
    }
    requestLoad(buildIndex);
}

void Engine::Impl::requestLoad(int buildIndex) {
    // One load per frame boundary: a later request replaces an earlier one.
    pendingLoad_ = buildIndex;
    if (tracer_.on()) tracer_.event("load " + content_->buildList()[static_cast<std::size_t>(buildIndex)].name);
}

int Engine::Impl::activeSceneBuildIndex() const {
    const SceneInstance* scene = world_.scene();
    return scene != nullptr ? scene->buildIndex() : -1;
}

void Engine::Impl::write(std::string_view line) {
    for (LogSink* sink : logSinks_) sink->line(line);
    if (tracer_.on()) tracer_.event(std::string("log ").append(line));
}

Engine::Engine(const Content& content, const engine::ClassRegistry& classes, EngineOptions options)
    : impl_(std::make_unique<Impl>(content, classes, options)) {}

Engine::~Engine() = default;

bool Engine::start(std::optional<std::string_view> sceneName) {
    return impl_->start(sceneName);
}
void Engine::runFrame() {
    impl_->runFrame(impl_->options_.realStep);
}
void Engine::runFrame(double realStep) {
    impl_->runFrame(realStep);
}
std::uint64_t Engine::frame() const {
    return impl_->frame_;
}
double Engine::realTime() const {
    return impl_->clock_.realTime();
}
double Engine::gameTime() const {
    return impl_->clock_.gameTime();
}
Scene* Engine::activeScene() {
    return impl_->world_.scene();
}
platform::Services& Engine::services() {
    return *impl_;
}
SimulatedAdNetwork& Engine::adNetwork() {
    return impl_->adNetwork_;
}

void Engine::queueClick(SceneObject& object) {
    impl_->input_.push_back({object.ref(), false, 0});
}
void Engine::queueSlide(SceneObject& object, float value) {
    impl_->input_.push_back({object.ref(), true, value});
}
void Engine::queuePedal(int player, Pedal pedal, bool down) {
    if (player < 0 || player >= kPlayers) return;
    impl_->pedals_.push_back({player, pedal, down});
}
const RaceView& Engine::race() const {
    return impl_->race_.view();
}
void Engine::stepRace() {
    impl_->race_.stepOnce();
}

void Engine::setInBackground(bool background) {
    impl_->background_ = background;
    impl_->audio_.setPaused(impl_->covering_ || background);
}

void Engine::useContent(const Content& content) {
    Impl& impl = *impl_;
    impl.content_ = &content;
    // A load asked for under the old build list may name an index the new one lacks.
    if (impl.pendingLoad_ && *impl.pendingLoad_ >= static_cast<int>(content.buildList().size())) {
        impl.errors_.report("the scene with build index " + std::to_string(*impl.pendingLoad_) +
                            " is gone from the build list; it is not loaded");
        impl.pendingLoad_.reset();
    }
}

void Engine::addLogSink(LogSink& sink) {
    impl_->logSinks_.push_back(&sink);
}

void Engine::setTraceSink(TraceSink* sink) {
    impl_->tracer_.setSink(sink);
    impl_->world_.setTracing(sink != nullptr);
}

void Engine::setErrorSink(ErrorSink* sink) {
    impl_->errors_.setSink(sink);
}
void Engine::setAudioBackend(AudioBackend* backend) {
    impl_->audio_.setBackend(backend);
}

}  // namespace engine
