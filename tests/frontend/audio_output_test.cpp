#include "frontend/audio_output.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/game_classes.h"
#include "engine/content.h"

namespace {

constexpr int kRate = 44100;

// What SDL's disk device wrote: mono 32-bit float samples.
std::vector<float> recorded(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
    return samples;
}

// The shipped content and an output for it on SDL's dummy device, which keeps time
// on its own thread and writes nowhere.
struct ShippedOutput {
    ShippedOutput() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        output = frontend::AudioOutput::open(*content, problem, warnings);
    }
    const engine::ClassRegistry classes = app::allClasses();
    const std::unique_ptr<engine::Content> content = engine::Content::load(GARAGE_CONTENT, classes);
    std::string problem;
    std::vector<std::string> warnings;
    std::unique_ptr<frontend::AudioOutput> output;
};

float loudest(const std::vector<float>& samples, std::size_t from, double seconds) {
    const auto begin = samples.begin() + static_cast<std::ptrdiff_t>(std::min(from, samples.size()));
    const auto end =
        begin + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(seconds * kRate), samples.end() - begin);
    float peak = 0;
    for (auto sample = begin; sample != end; ++sample) peak = std::max(peak, std::abs(*sample));
    return peak;
}

// A scripted run's sound keeps the game's clock: each call sounds at the game time it
// was made at, although the device here could write many times faster than real time
// and the calls come at once.
TEST(AudioOutput, FollowingTheGameClockEachCallSoundsAtItsGameTime) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("game_clock_" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // milliseconds per buffer of 23 ms
    const engine::ClassRegistry classes = app::allClasses();
    const auto content = engine::Content::load(GARAGE_CONTENT, classes);
    const auto tune = std::find_if(content->clips().begin(), content->clips().end(),
                                   [](const auto& clip) { return clip->name == "cruise"; });
    ASSERT_NE(tune, content->clips().end());
    std::string problem;
    std::vector<std::string> warnings;
    auto output = frontend::AudioOutput::open(*content, problem, warnings);
    ASSERT_NE(output, nullptr) << problem;

    output->followGameClock();
    output->start();
    output->play(1, **tune, 0, true);
    output->advanceClock(0.5);
    output->pause(1);
    output->advanceClock(1.0);
    output->play(1, **tune, 0, true);
    output->advanceClock(1.5);
    output->stop(1);
    output->advanceClock(2.0);
    output->drain();
    output.reset();

    const std::vector<float> samples = recorded(file);
    // The device writes silence until it starts: the tune's first sample marks game time 0.
    const auto first = std::find_if(samples.begin(), samples.end(), [](float sample) { return sample != 0; });
    ASSERT_NE(first, samples.end()) << "nothing was played";
    const auto at = [start = static_cast<std::size_t>(first - samples.begin())](double seconds) {
        return start + static_cast<std::size_t>(seconds * kRate);
    };
    ASSERT_GE(samples.size(), at(2.0)) << "the device stopped before the clock's end";
    // Each span leaves 20 ms either side for the fades.
    struct Span {
        double from;
        bool sounding;
    };
    for (const Span span : {Span{0.0, true}, Span{0.5, false}, Span{1.0, true}, Span{1.5, false}}) {
        const float peak = loudest(samples, at(span.from + 0.02), 0.46);
        if (span.sounding)
            EXPECT_GT(peak, 0.05f) << "silent from " << span.from << " s";
        else
            EXPECT_EQ(peak, 0.0f) << "sounding from " << span.from << " s";
    }
}

// On the device's own clock the callback mixes on SDL's audio thread while the game
// changes the voices from its own; the voice ends there, by itself, at the clip's end.
// One change at a time, each followed by a pause in which the callback runs, so that a
// change made without the output's lock races with it (ThreadSanitizer tells).
TEST(AudioOutput, MixesOnTheDevicesThreadWhileTheGameChangesTheVoices) {
    const ShippedOutput shipped;
    ASSERT_NE(shipped.output, nullptr) << shipped.problem;
    const auto& content = shipped.content;
    const auto& output = shipped.output;
    output->start();
    const platform::Clip& tune = *content->clips().front();
    output->play(1, tune, content->clipRecipe(tune)->seconds() - 0.2, false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int step = 0; output->sounding(1) && std::chrono::steady_clock::now() < deadline; ++step) {
        switch (step % 5) {
            case 0: output->setVolume(1, step % 2 == 0 ? 0.5f : 1.0f); break;
            case 1: output->play(2, tune, 0, true); break;
            case 2: output->pause(2); break;
            case 3: output->stop(2); break;
            default: output->pauseAll(false);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(output->sounding(1)) << "the device's callback never mixed the voice to its end";
}

// Only what is played is synthesised: content of many long clips costs nothing until
// one of them sounds, and then that one alone.
TEST(AudioOutput, SynthesisesAClipWhenItIsFirstPlayed) {
    const ShippedOutput shipped;
    ASSERT_NE(shipped.output, nullptr) << shipped.problem;
    const auto& content = shipped.content;
    const auto& output = shipped.output;
    EXPECT_EQ(output->samplesHeld(), 0u);
    const platform::Clip& tune = *content->clips().back();
    const auto samples = static_cast<std::size_t>(std::llround(content->clipRecipe(tune)->seconds() * kRate));
    output->play(1, tune, 0, false);
    EXPECT_EQ(output->samplesHeld(), samples);
    output->play(2, tune, 1, true);
    EXPECT_EQ(output->samplesHeld(), samples) << "synthesised once";
}

}  // namespace
