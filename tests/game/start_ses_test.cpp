#include "music/start_ses.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "support/test_game.h"

namespace {

constexpr double step = 1.0 / 60.0;

// A level whose music starts late, and a second scene with a player of the same name.
struct DelayedMusic {
    explicit DelayedMusic(bool withMuzik = true) {
        const platform::AudioClip song = game.clip("song", 4.0);
        auto& level = game.scene("level");
        const int music = level.object("Music");
        level.add(music, "AudioSource").set("clip", song);
        auto starter = level.add(level.object("Starter"), "StartSesSc");
        if (withMuzik) starter.set("muzik", testsupport::ref(music));
        auto& other = game.scene("other");
        other.add(other.object("Music"), "AudioSource").set("clip", song);
    }

    platform::AudioSource& music() { return game.component<platform::AudioSource>("Music"); }

    // Runs frames until the music plays; the real time then, or a negative value.
    double realTimeWhenPlaying(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            game.frames(1);
            if (music().isPlaying()) return game.engine().realTime();
        }
        return -1;
    }

    int playRequests() const {
        int count = 0;
        for (const std::string& text : game.trace.texts())
            if (text.starts_with("audio Music play")) ++count;
        return count;
    }

    testsupport::TestGame game;
};

struct MusicStartCase {
    const char* name;
    float speed;
    double realSeconds;
};

class MusicStartAtSpeed : public testing::TestWithParam<MusicStartCase> {};

TEST_P(MusicStartAtSpeed, StartsAfterSixSecondsOfGameTime) {
    DelayedMusic scene;
    scene.game.build(true);
    scene.game.engine().services().clock().setTimeScale(GetParam().speed);
    scene.game.start();

    const double startedAt = scene.realTimeWhenPlaying(2000);
    // The wait is counted from the start hook in frame 1 and checked once a frame.
    EXPECT_NEAR(startedAt, GetParam().realSeconds, 2 * step);

    scene.game.frames(60 * 30);  // the clip ends; nothing asks for it again
    EXPECT_EQ(scene.playRequests(), 1);
    EXPECT_TRUE(scene.game.errors.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Speeds, MusicStartAtSpeed,
                         testing::Values(MusicStartCase{"NormalSpeed", 1.0f, 6.0},
                                         MusicStartCase{"SlowMotion", 0.3f, 20.0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(StartSesSc, SceneLeftDuringTheWaitPlaysNothing) {
    DelayedMusic scene;
    scene.game.build(true);
    scene.game.start();
    scene.game.frames(60 * 3);
    scene.game.engine().services().scenes().loadScene("other");
    scene.game.frames(60 * 10);

    EXPECT_EQ(scene.game.engine().activeScene()->name(), "other");
    EXPECT_FALSE(scene.music().isPlaying());
    EXPECT_EQ(scene.playRequests(), 0);
    EXPECT_TRUE(scene.game.errors.lines.empty());
}

TEST(StartSesSc, MissingPlayerIsReportedWhenTheWaitEnds) {
    DelayedMusic scene(false);
    scene.game.start();
    scene.game.frames(60 * 5);
    EXPECT_TRUE(scene.game.errors.lines.empty());
    scene.game.frames(60 * 2);
    ASSERT_EQ(scene.game.errors.lines.size(), 1u);
    EXPECT_EQ(scene.game.errors.lines[0], "missing reference: StartSesSc.muzik on object Starter in scene level");
}

// The routine on its own, with an owner that has no player: the play step fails,
// and the steps after it must neither play nor fail again.
TEST(MuzikbaslaRoutine, StepsOnceThroughItsStatesAndRefusesRewind) {
    StartSesSc owner;
    MuzikbaslaRoutine routine(owner);
    EXPECT_FALSE(routine.current().has_value());

    EXPECT_TRUE(routine.advance());
    ASSERT_TRUE(routine.current().has_value());
    EXPECT_EQ(routine.current()->seconds, 6.0f);
    EXPECT_THROW(routine.rewind(), platform::NotSupportedError);

    EXPECT_THROW(routine.advance(), platform::MissingReferenceError);
    EXPECT_FALSE(routine.advance());
    EXPECT_FALSE(routine.advance());
    EXPECT_THROW(routine.rewind(), platform::NotSupportedError);
}

}  // namespace
