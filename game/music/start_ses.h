#pragma once

#include <memory>
#include <optional>

#include "platform/audio.h"
#include "platform/class_builder.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

// Starts the scene's music 6 seconds of game time after the start hook, once.
class StartSesSc : public platform::Component {
public:
    static void describe(platform::ClassBuilder<StartSesSc>& b);

private:
    friend class MuzikbaslaRoutine;

    void start() override;
    std::unique_ptr<platform::Routine> Muzikbasla();

    platform::Ref<platform::AudioSource> muzik;
};

// The delayed start, single-use. The runner drops it when its owner ends, so the
// plain reference to the owner never outlives the owner.
class MuzikbaslaRoutine : public platform::Routine {
public:
    static constexpr float delaySeconds = 6.0f;

    explicit MuzikbaslaRoutine(StartSesSc& owner) : owner_(&owner) {}

    bool advance() override;
    std::optional<platform::WaitForSeconds> current() const override { return wait_; }
    void rewind() override;

private:
    enum class Step { NotStarted, Waiting, Finished };

    StartSesSc* owner_;
    Step step_ = Step::NotStarted;
    std::optional<platform::WaitForSeconds> wait_;
};
