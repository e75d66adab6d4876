/*
 * Runs the mixer without a sound device by asking it for samples and checking their values. The
 * fixture's clip is a rising ramp, so a sample tells its position in the clip as well as its
 * loudness. Play, pause, stop and release only change a voice's state; fades and the removal of
 * released voices go forward as samples are mixed, so the tests mix a few before they look.
 */
#include "frontend/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kRate = 1000;       // one sample a millisecond keeps the numbers readable
constexpr std::size_t kRamp = 8;  // the mixer's fades take 8 ms

// A clip whose sample i is (i + 1) / 1000, so that the output names the position it came from.
class Mixer : public testing::Test {
protected:
    Mixer() {
        // 500 samples at 1000 a second match the clip's length of 0.5 seconds.
        std::vector<float> ramp(500);
        for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i + 1) / 1000;
        mixer.addClip(clip, ramp);
    }

    std::vector<float> next(std::size_t count) {
        // Filled with a value far outside the sound's range, so a sample that mix left unwritten
        // would stand out.
        std::vector<float> out(count, 99.0f);
        mixer.mix(out);
        return out;
    }

    platform::Clip clip{"ramp", 0.5};
    frontend::SoundMixer mixer{kRate};
};

TEST_F(Mixer, PlaysFromThePositionAskedAtTheVolumeSet) {
    mixer.setVolume(1, 0.5f);
    mixer.play(1, clip, 0.1, false);
    const auto out = next(20);
    // After the fade-in, sample k is clip sample 100 + k at half volume.
    EXPECT_NEAR(out[15], 0.5f * 116 / 1000, 1e-6);
    EXPECT_LT(out[0], out[15]);
    EXPECT_TRUE(mixer.sounding(1));
}

TEST_F(Mixer, EndsAtTheClipsEndUnlessItLoops) {
    // Starts at sample 490, 10 before the end. After 20 samples the looping voice has wrapped to
    // position 10, whose value is 11 / 1000.
    mixer.play(1, clip, 0.49, false);
    mixer.play(2, clip, 0.49, true);
    next(20);
    EXPECT_FALSE(mixer.sounding(1));
    EXPECT_TRUE(mixer.sounding(2));
    const auto out = next(1);
    EXPECT_NEAR(out[0], 11.0f / 1000, 1e-6) << "the looping voice wrapped to the clip's start";
}

TEST_F(Mixer, PauseAndStopFadeOutThenHoldStill) {
    mixer.play(1, clip, 0, false);
    mixer.play(2, clip, 0, false);
    next(20);
    mixer.pause(1);
    mixer.stop(2);
    // Two samples more than the fade takes, so the last one must be silent.
    const auto fading = next(kRamp + 2);
    EXPECT_GT(fading[0], 0);
    EXPECT_EQ(fading.back(), 0);
    EXPECT_FALSE(mixer.sounding(1));
    EXPECT_FALSE(mixer.sounding(2));
    // Resuming is a play from where the engine says the player is.
    mixer.play(1, clip, 0.3, false);
    // From sample 300, the twentieth sample out is number 319, with the value 320 / 1000.
    EXPECT_NEAR(next(20)[19], 320.0f / 1000, 1e-6);
}

TEST_F(Mixer, VolumeChangesGlideInsteadOfJumping) {
    mixer.play(1, clip, 0.2, true);
    next(20);
    mixer.setVolume(1, 0);
    const auto out = next(20);
    // The ramp is below 0.25 here, so a fade over 8 samples falls by about 0.03 at each; a jump to
    // silence would break the bound of 0.0375.
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i - 1] - out[i], 0.3f / kRamp + 1e-6) << i;
    EXPECT_EQ(out.back(), 0);
    EXPECT_TRUE(mixer.sounding(1)) << "a muted player still plays on, silently";
}

TEST_F(Mixer, PauseAllSilencesEverythingAndKeepsEachVoicesPlace) {
    mixer.play(1, clip, 0, true);
    next(20);
    mixer.pauseAll(true);
    next(kRamp + 2);
    const auto paused = next(100);
    EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](float s) { return s == 0; }));
    mixer.pauseAll(false);
    const auto resumed = next(20);
    // The voice stood at 20 and could move by at most the 10 samples of the fade, so 20 more leave
    // it below 60. Had it run on through the pause, it would be at 150.
    EXPECT_LT(resumed.back(), 60.0f / 1000) << "the voice did not run on while paused";
    EXPECT_GT(resumed.back(), 30.0f / 1000);
}

TEST_F(Mixer, AReleasedVoiceFadesOutAndIsForgotten) {
    mixer.play(1, clip, 0, true);
    next(20);
    mixer.release(1);
    EXPECT_EQ(mixer.voiceCount(), 1u) << "still fading out";
    const auto out = next(kRamp + 2);
    EXPECT_GT(out[0], 0);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_FALSE(mixer.sounding(1));
}

TEST_F(Mixer, ScenesOfPlayersLeaveNoVoicesBehind) {
    for (std::uint32_t player = 1; player <= 1000; ++player) {
        mixer.setVolume(player, 0.5f);  // every player has a volume, playing or not
        if (player % 2 == 0) mixer.play(player, clip, 0, true);
        // Four samples are only half a fade, so voices of several players overlap while they fade
        // out.
        next(4);
        mixer.release(player);
    }
    next(kRamp + 2);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(Mixer, KeepsTheSumWithinFullScale) {
    std::vector<float> loud(100, 0.9f);
    platform::Clip other{"loud", 0.1};
    mixer.addClip(other, loud);
    mixer.play(1, other, 0, true);
    mixer.play(2, other, 0, true);
    const auto out = next(50);
    // The two voices add up to 1.8, which the mixer limits to 1.
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 1.0f);
}

TEST_F(Mixer, AClipWithoutSamplesIsSilence) {
    platform::Clip unknown{"unknown", 1};
    mixer.play(1, unknown, 0, true);
    mixer.play(2, clip, 5.0, false);  // beyond the end: from the start
    const auto out = next(20);
    EXPECT_FALSE(mixer.sounding(1));
    // Position 5.0 is past the clip's 0.5 seconds, so the voice starts at 0, and its twentieth
    // sample is 20 / 1000. The clip without samples adds nothing to it.
    EXPECT_NEAR(out[19], 20.0f / 1000, 1e-6);
}

}  // namespace
