/*
 * Checks when a player starts, pauses, ends and lets go of its sound, from three sides: its own
 * state, the trace the engine writes, and the calls a recording backend receives. The fixture
 * builds a scene with one player on "Music", and the tests step whole frames, so clip lengths turn
 * into exact frame counts. A backend is attached just by the tests that look at its calls. As
 * attaching one already makes calls, tests that care about later ones clear the record first.
 */
#include "audio/audio_player.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio_backend.h"
#include "engine/field_text.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Turns each call into one line of text in a single list, so a test can check the order across
// different kinds of call, such as a volume set before a play.
class RecordingBackend final : public engine::AudioBackend {
public:
    void play(std::uint32_t player, const platform::Clip& clip, double fromSeconds, bool loop) override {
        // The position is narrowed to float before it is printed, which drops the tiny rounding
        // errors that adding up frames leaves in the double.
        calls.push_back("play " + std::to_string(player) + " " + clip.name + " from " +
                        engine::floatText(static_cast<float>(fromSeconds)) + (loop ? " loop" : ""));
    }
    void pause(std::uint32_t player) override { calls.push_back("pause " + std::to_string(player)); }
    void stop(std::uint32_t player) override { calls.push_back("stop " + std::to_string(player)); }
    void release(std::uint32_t player) override { calls.push_back("release " + std::to_string(player)); }
    void setVolume(std::uint32_t player, float volume) override {
        calls.push_back("volume " + std::to_string(player) + " " + engine::floatText(volume));
    }
    void pauseAll(bool paused) override { calls.push_back(paused ? "pauseAll true" : "pauseAll false"); }

    std::vector<std::string> calls;
};

// One player on "Music" with a 1-second clip "song"; "other" is a second clip.
// A frame is 1/60 s.
class AudioTest : public EngineTest {
protected:
    // `values` are extra field settings for the player; the clip is added to them here. The scene
    // "quiet" has no objects and is there for the tests that leave "m".
    void runPlayer(std::vector<std::pair<std::string, engine::FieldValue>> values = {}) {
        song = clip("song", 1.0);
        other = clip("other", 2.0);
        values.emplace_back("clip", song);
        testsupport::SceneBuilder m = maker("m");
        m.with(m.object("Music"), "AudioSource", std::move(values));
        run({m.def(), maker("quiet").def()});
    }
    // Valid after runPlayer(), or another run() that makes an object "Music" with a player on it.
    engine::AudioPlayer& player() { return component<engine::AudioPlayer>("Music"); }

    // The engine stops its players on the backend as it ends, so the backend is let
    // go before the base fixture's engine.
    ~AudioTest() override {
        if (engine) engine->setAudioBackend(nullptr);
    }

    // Not attached by the fixture; a test passes it to setAudioBackend when it wants to listen.
    RecordingBackend backend;
    const platform::Clip* song = nullptr;
    const platform::Clip* other = nullptr;
};

class AudioSpeedTest : public AudioTest, public ::testing::WithParamInterface<float> {};

// A clip of 1 s is 60 frames: still playing after 59, ended after one more. At a time scale of 0
// game time stands still, yet the sound has to end on the same frame.
TEST_P(AudioSpeedTest, ClipEndsAfterItsLengthInRealTimeWhateverTheGameSpeed) {
    runPlayer();
    engine->services().clock().setTimeScale(GetParam());
    player().play();
    frames(59);
    EXPECT_TRUE(player().isPlaying());
    frames(1);
    EXPECT_FALSE(player().isPlaying());
    // A clip that ran out is neither playing nor paused, which sets it apart from one stopped
    // halfway.
    EXPECT_FALSE(player().isPaused());
}

INSTANTIATE_TEST_SUITE_P(Speeds, AudioSpeedTest, ::testing::Values(1.0f, 0.3f, 0.0f));

// The 30 frames before the pause leave 30 to play. The 100 frames in between do not count, so the
// end comes 29 + 1 frames after resuming.
TEST_F(AudioTest, PauseKeepsThePlaceAndPlayResumesFromIt) {
    runPlayer();
    player().play();
    frames(30);
    player().pause();
    EXPECT_FALSE(player().isPlaying());
    frames(100);
    player().play();
    EXPECT_TRUE(player().isPlaying());
    frames(29);
    EXPECT_TRUE(player().isPlaying());
    frames(1);
    EXPECT_FALSE(player().isPlaying());
}

TEST_F(AudioTest, AnotherClipStopsAndRewindsTheSameClipChangesNothing) {
    runPlayer();
    player().play();
    frames(30);
    player().pause();
    // Setting the clip it already has must keep the pause and the place.
    player().setClip(song);
    EXPECT_TRUE(player().isPaused());

    player().setClip(other);
    EXPECT_FALSE(player().isPaused());
    EXPECT_EQ(player().position(), 0.0);
    player().play();
    // The other clip lasts 2 s, so 120 frames from the start. Had the half second already played
    // been kept, it would end after 90.
    frames(119);
    EXPECT_TRUE(player().isPlaying());
    frames(1);
    EXPECT_FALSE(player().isPlaying());
}

TEST_F(AudioTest, NothingPlaysBeforePlayOrWithoutAClip) {
    runPlayer();
    EXPECT_FALSE(player().isPlaying());
    player().setClip(nullptr);
    player().play();
    EXPECT_FALSE(player().isPlaying());
    // A play without a clip leaves no trace either, so the trace lists just the plays that took
    // effect.
    EXPECT_THAT(traced("audio"), IsEmpty());
}

TEST_F(AudioTest, LoopingClipWrapsAndKeepsPlaying) {
    runPlayer({{"loop", true}});
    player().play();
    // 150 frames are 2.5 s: two full rounds of the 1 s clip and half of a third. The tolerance is
    // for the rounding of sixtieths.
    frames(150);
    EXPECT_TRUE(player().isPlaying());
    EXPECT_NEAR(player().position(), 0.5, 1e-9);
}

TEST_F(AudioTest, VolumeIsKeptWithinZeroAndOne) {
    runPlayer({{"volume", 3.0f}});
    EXPECT_EQ(player().volume(), 1.0f);  // a scene value out of range, brought in at creation
    // Not-a-number compares false with both bounds, so an ordinary clamp could let it through; it
    // has to come out as 0.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (auto [given, kept] : cases) {
        player().setVolume(given);
        EXPECT_EQ(player().volume(), kept) << given;
    }
}

TEST_F(AudioTest, BackendHearsEveryDecisionWithNoVolumeWhileMuted) {
    runPlayer();
    engine->setAudioBackend(&backend);
    // Drops what attaching the backend recorded, so the list starts with the first play.
    backend.calls.clear();

    player().play();
    player().setMute(true);
    player().setVolume(0.5f);
    frames(30);
    player().pause();
    player().setMute(false);
    player().play();
    frames(30);
    player().play();
    engine->services().scenes().loadScene("quiet");
    frames(1);

    // The volume is sent before each play, so a sound does not start at an old level. While muted,
    // setting 0.5 sends 0 again; unmuting sends the 0.5 that was kept. The second play resumes at
    // 0.5 s after 30 frames, and the third starts from 0 because the clip had run out.
    EXPECT_THAT(backend.calls,
                ElementsAre("volume 1 1", "play 1 song from 0", "volume 1 0", "volume 1 0", "pause 1", "volume 1 0.5",
                            "volume 1 0.5", "play 1 song from 0.5", "stop 1",     // the clip ended
                            "volume 1 0.5", "play 1 song from 0", "release 1"));  // the scene ended
    // The trace keeps what the game asked for, with the frame it did so: volume 0.5 is there
    // although the player was muted, and the clip's own end is not.
    EXPECT_THAT(traced("audio"),
                ElementsAre("0 audio Music play song", "0 audio Music mute true", "0 audio Music volume 0.5",
                            "30 audio Music pause", "30 audio Music mute false", "30 audio Music play song",
                            "60 audio Music play song"));
}

TEST_F(AudioTest, EveryPlayerOfAnEndingSceneIsReleasedAlsoOneThatNeverPlayed) {
    song = clip("song", 1.0);
    testsupport::SceneBuilder m = maker("m");
    m.with(m.object("Playing"), "AudioSource", {{"clip", song}, {"playOnAwake", true}});
    m.with(m.object("Silent"), "AudioSource", {{"clip", song}, {"volume", 0.5f}});
    run({m.def(), maker("quiet").def()});
    engine->setAudioBackend(&backend);
    backend.calls.clear();

    engine->services().scenes().loadScene("quiet");
    frames(1);
    // The silent player is released too, though it had nothing to stop, and it still has a number
    // of its own.
    EXPECT_THAT(backend.calls, ElementsAre("release 1", "release 2"));
}

TEST_F(AudioTest, BackendSetLaterTakesOverWhatPlays) {
    runPlayer({{"volume", 0.5f}});
    player().play();
    frames(15);
    engine->setAudioBackend(&backend);
    // A new backend first hears whether all output is paused, then the volume, then the play from
    // where the clip has got to: 15 frames are 0.25 s.
    EXPECT_THAT(backend.calls, ElementsAre("pauseAll false", "volume 1 0.5", "play 1 song from 0.25"));
}

TEST_F(AudioTest, PlayOnAwakePlaysAfterTheCreationHooksAndAHiddenPlayerWhenItTurnsLive) {
    song = clip("song", 1.0);
    testsupport::SceneBuilder m = maker("m");
    const int music = m.object("Music");
    m.with(music, "AudioSource", {{"clip", song}, {"playOnAwake", true}});
    m.with(music, "Probe", {{"label", std::string("p")}});
    m.with(m.object("Hidden", -1, false), "AudioSource", {{"clip", song}, {"playOnAwake", true}});
    // The awake hook lowers the volume, so the trace shows which comes first: the volume line has
    // to stand before the play line.
    Probe::action = [](Probe& probe, std::string_view hook) {
        if (hook == "awake") probe.getComponent<platform::AudioSource>()->setVolume(0.25f);
    };
    run({m.def()});
    EXPECT_THAT(traced("audio"), ElementsAre("0 audio Music volume 0.25", "0 audio Music play song"));
    EXPECT_FALSE(component<engine::AudioPlayer>("Hidden").isPlaying());

    frames(1);
    object("Hidden").setActive(true);
    frames(1);
    EXPECT_TRUE(component<engine::AudioPlayer>("Hidden").isPlaying());
    // Hiding and showing the player again must not start it a second time, so the trace keeps a
    // single play, at frame 2.
    object("Hidden").setActive(false);
    object("Hidden").setActive(true);
    frames(1);
    EXPECT_THAT(traced("audio Hidden"), ElementsAre("2 audio Hidden play song"));
}

TEST_F(AudioTest, CoveringAdPausesTheOutputAndPlayersKeepTheirPlace) {
    runPlayer({{"loop", true}});
    engine->setAudioBackend(&backend);
    backend.calls.clear();
    AdListener listener;
    showAd(listener);
    player().play();

    frames(30);
    // Under a covering ad the player counts as playing but its clip does not move on. The play
    // still reaches the backend, after "pauseAll true", and the sound is heard once the output
    // resumes.
    EXPECT_EQ(player().position(), 0.0);
    EXPECT_TRUE(player().isPlaying());
    EXPECT_EQ(engine->adNetwork().complete(), "");
    frames(1);
    EXPECT_GT(player().position(), 0.0);
    EXPECT_THAT(backend.calls, ElementsAre("pauseAll true", "volume 1 1", "play 1 song from 0 loop", "pauseAll false"));
}

// A game out of sight is silent, and an ad that ends meanwhile does not bring the
// sound back before the game itself is back.
TEST_F(AudioTest, InTheBackgroundTheOutputPausesAlsoWhenACoveringAdEnds) {
    runPlayer({{"loop", true}});
    engine->setAudioBackend(&backend);
    AdListener listener;
    showAd(listener);
    // Cleared after the ad is shown, so its own "pauseAll true" is not in the list below.
    backend.calls.clear();

    // The ad and the background are two separate reasons for silence, and the backend hears a
    // change just when the output as a whole pauses or resumes. Neither going to the background
    // under the ad nor the ad's end there changes that, so no call is made until the game returns.
    engine->setInBackground(true);
    EXPECT_EQ(engine->adNetwork().complete(), "");
    frames(1);
    EXPECT_THAT(backend.calls, IsEmpty()) << "paused by the ad, and still paused";
    engine->setInBackground(false);
    EXPECT_THAT(backend.calls, ElementsAre("pauseAll false"));
    engine->setInBackground(true);
    // The record was not cleared in between, so the earlier call is still first.
    EXPECT_THAT(backend.calls, ElementsAre("pauseAll false", "pauseAll true"));
}

}  // namespace
}  // namespace enginetest
