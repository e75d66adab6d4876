#include "music/soundtrack_manager.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/color.h"
#include "platform/widgets.h"
#include "support/test_game.h"

namespace {

using platform::Color;

const Color red{1, 0, 0, 1};
const Color green{0, 1, 0, 1};

struct Layout {
    int clips = 3;
    bool slider = true;
    bool stepButtons = true;        // next and previous
    bool player = true;             // an audio player on the manager's own object
    const char* ownClip = nullptr;  // the scene's player plays this clip on awake
};

// A soundtrack player with its widgets: clips "c0", "c1"... of one second each.
class Soundtrack {
public:
    explicit Soundtrack(Layout layout = {}) {
        auto& level = game.scene("level");
        const int player = level.object("Player");
        if (layout.player) {
            auto source = level.add(player, "AudioSource");
            if (layout.ownClip != nullptr) source.set("clip", game.clip(layout.ownClip, 2.0)).set("playOnAwake", true);
        }
        auto manager = level.add(player, "SoundtrackManager");

        std::vector<platform::AudioClip> clips;
        // Appended, not "c" + to_string(i): GCC 12 at -O2 warns falsely about that one (-Wrestrict).
        for (int i = 0; i < layout.clips; ++i)
            clips.push_back(game.clip(std::string("c").append(std::to_string(i)), 1.0));
        manager.set("audioClips", clips);

        const int mute = level.object("Mute");
        level.add(mute, "Button");
        level.add(mute, "Image");
        manager.set("muteButton", testsupport::ref(mute));
        if (layout.slider) {
            const int volume = level.object("Volume");
            level.add(volume, "Slider");
            manager.set("volumeSlider", testsupport::ref(volume));
        }
        if (layout.stepButtons) {
            const int next = level.object("Next");
            level.add(next, "Button");
            const int previous = level.object("Previous");
            level.add(previous, "Button");
            manager.set("nextButton", testsupport::ref(next)).set("previousButton", testsupport::ref(previous));
        }
        game.build(true);
        game.start();
        game.frames(1);  // the start hook
    }

    platform::AudioSource& audio() { return game.component<platform::AudioSource>("Player"); }
    Color buttonColor() { return game.component<platform::Image>("Mute").color(); }
    std::int32_t index() { return game.field<std::int32_t>("Player", "SoundtrackManager", "currentClipIndex"); }
    std::string clipName() { return audio().clip() == nullptr ? "" : audio().clip()->name; }

    void click(std::string_view button) {
        game.click(button);
        game.frames(1);
    }

    // The clips the player was told to play, in order, from the trace.
    std::vector<std::string> played() const {
        std::vector<std::string> names;
        const std::string prefix = "audio Player play ";
        for (const std::string& text : game.trace.texts())
            if (text.starts_with(prefix)) names.push_back(text.substr(prefix.size()));
        return names;
    }

    // Slider, next and previous: shown exactly while not muted.
    void expectWidgetsShown(bool shown) {
        for (const char* widget : {"Volume", "Next", "Previous"}) {
            engine::Scene* scene = game.engine().activeScene();
            if (scene->find(widget) != nullptr) {
                EXPECT_EQ(game.object(widget).activeSelf(), shown) << widget;
            }
        }
        EXPECT_TRUE(game.object("Mute").activeSelf());
    }

    testsupport::TestGame game;
};

struct StartCase {
    const char* name;
    Layout layout;
};

class SoundtrackStart : public testing::TestWithParam<StartCase> {};

TEST_P(SoundtrackStart, BeginsMutedSilentAtHalfVolume) {
    Soundtrack s(GetParam().layout);
    EXPECT_FLOAT_EQ(s.audio().volume(), 0.5f);
    EXPECT_FALSE(s.audio().isPlaying());
    // The player's own mute flag stays as it was until the first toggle.
    EXPECT_FALSE(s.audio().mute());
    EXPECT_EQ(s.buttonColor(), red);
    EXPECT_EQ(s.index(), 0);
    s.expectWidgetsShown(false);
    if (GetParam().layout.slider) {
        EXPECT_FLOAT_EQ(s.game.component<platform::Slider>("Volume").value(), 0.5f);
    }

    s.game.frames(120);  // muted: the frame hook plays nothing
    EXPECT_TRUE(s.played().empty());
    EXPECT_TRUE(s.game.errors.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, SoundtrackStart,
                         testing::Values(StartCase{"AllWidgets", {}}, StartCase{"NoSlider", {.slider = false}},
                                         StartCase{"NoStepButtons", {.stepButtons = false}},
                                         StartCase{"PlayerAddedWhenMissing", {.player = false}},
                                         StartCase{"EmptyPlaylist", {.clips = 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SoundtrackManager, FirstUnmutePlaysEntryOneThenLoopsThePlaylist) {
    Soundtrack s;
    s.click("Mute");
    EXPECT_EQ(s.clipName(), "c1");
    EXPECT_TRUE(s.audio().isPlaying());
    EXPECT_FALSE(s.audio().mute());
    EXPECT_FLOAT_EQ(s.audio().volume(), 0.5f);
    EXPECT_EQ(s.buttonColor(), green);
    s.expectWidgetsShown(true);

    s.game.frames(60 * 3 + 30);  // three clips of one second end one after another
    EXPECT_EQ(s.played(), (std::vector<std::string>{"c1", "c2", "c0", "c1"}));
    EXPECT_EQ(s.index(), 1);
}

TEST(SoundtrackManager, NextAndPreviousWrapAroundThePlaylist) {
    Soundtrack s;
    s.click("Mute");      // entry 1
    s.click("Previous");  // entry 0
    s.click("Previous");  // wraps to the last entry
    EXPECT_EQ(s.index(), 2);
    EXPECT_EQ(s.clipName(), "c2");
    s.click("Next");  // wraps to the first entry, replacing the clip that plays
    EXPECT_EQ(s.index(), 0);
    EXPECT_TRUE(s.audio().isPlaying());
    EXPECT_EQ(s.played(), (std::vector<std::string>{"c1", "c0", "c2", "c0"}));
}

TEST(SoundtrackManager, OneEntryPlaylistReplaysItsOnlyClip) {
    Soundtrack s({.clips = 1});
    s.click("Mute");
    s.click("Next");
    s.click("Previous");
    EXPECT_EQ(s.index(), 0);
    s.game.frames(60 + 30);  // the clip ends and the frame hook plays it again
    EXPECT_EQ(s.played(), (std::vector<std::string>{"c0", "c0", "c0", "c0"}));
}

TEST(SoundtrackManager, EmptyPlaylistStillTogglesTheControls) {
    Soundtrack s({.clips = 0});
    s.click("Mute");
    EXPECT_EQ(s.buttonColor(), green);
    s.expectWidgetsShown(true);
    s.click("Next");
    s.click("Previous");
    s.game.frames(60);
    EXPECT_TRUE(s.played().empty());
    EXPECT_EQ(s.index(), 0);
    EXPECT_TRUE(s.game.errors.lines.empty());
}

TEST(SoundtrackManager, MutingPausesAndUnmutingMovesOnToTheNextEntry) {
    Soundtrack s;
    s.click("Mute");  // c1 plays
    s.game.frames(20);
    s.click("Mute");
    EXPECT_FALSE(s.audio().isPlaying());
    EXPECT_TRUE(s.audio().mute());
    EXPECT_EQ(s.buttonColor(), red);
    s.expectWidgetsShown(false);

    s.game.frames(120);  // muted: the paused clip is left alone
    EXPECT_EQ(s.played(), (std::vector<std::string>{"c1"}));

    s.click("Mute");
    EXPECT_EQ(s.clipName(), "c2");
    EXPECT_TRUE(s.audio().isPlaying());
    EXPECT_FALSE(s.audio().mute());
}

TEST(SoundtrackManager, MutingWhileNothingPlaysPausesNothing) {
    Soundtrack s({.clips = 0});
    s.click("Mute");
    s.click("Mute");
    EXPECT_TRUE(s.audio().mute());
    EXPECT_EQ(s.buttonColor(), red);
    s.expectWidgetsShown(false);
    for (const std::string& text : s.game.trace.texts()) EXPECT_NE(text, "audio Player pause");
}

TEST(SoundtrackManager, SliderSetsTheVolumeOnlyWhileNotMuted) {
    Soundtrack s;
    auto& slider = s.game.component<platform::Slider>("Volume");
    slider.setValue(0.2f);  // muted: dropped, not kept for later
    EXPECT_FLOAT_EQ(s.audio().volume(), 0.5f);

    s.click("Mute");
    EXPECT_FLOAT_EQ(s.audio().volume(), 0.5f);
    s.game.engine().queueSlide(s.game.object("Volume"), 0.8f);
    s.game.frames(1);
    EXPECT_FLOAT_EQ(s.audio().volume(), 0.8f);
}

// A clip the scene's own player plays at start is not the soundtrack's: it plays
// on, and the playlist takes over only once it has ended.
TEST(SoundtrackManager, SceneClipPlayingAtStartIsLeftToFinish) {
    Soundtrack s({.ownClip = "intro"});
    EXPECT_TRUE(s.audio().isPlaying());
    EXPECT_EQ(s.buttonColor(), red);
    s.game.frames(30);
    s.click("Mute");
    EXPECT_EQ(s.clipName(), "intro");
    EXPECT_EQ(s.buttonColor(), green);
    s.expectWidgetsShown(true);

    s.game.frames(60 * 2);
    EXPECT_EQ(s.played(), (std::vector<std::string>{"intro", "c1"}));
}

TEST(SoundtrackManager, MissingMuteButtonIsReportedAtStart) {
    testsupport::TestGame game;
    auto& level = game.scene("level");
    level.add(level.object("Player"), "SoundtrackManager");
    game.start();
    game.frames(1);
    ASSERT_EQ(game.errors.lines.size(), 1u);
    EXPECT_EQ(game.errors.lines[0], "missing reference: SoundtrackManager.muteButton on object Player in scene level");
}

}  // namespace
