/*
 * Plays a session on the shipped content by pushing mouse and key events into SDL's queue, records
 * it as a script, then runs that script without a window and demands the same trace. The fixture
 * joins engine, screen and recorder in a PlaySession, whose steps take the queued events and
 * advance the game. Both runs share one process and one class registry, so state that outlives a
 * scene has to be put back before the replay.
 */
#include "frontend/session_recorder.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "app/runner.h"
#include "app/script.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/visuals.h"
#include "frontend/play_session.h"

namespace {

// Collects the live session's trace as one line an event: the frame, a space and the text. The
// test compares it as a whole with what runScript prints, so the layout must stay exactly the same
// as there.
class TraceLines final : public engine::TraceSink {
public:
    void event(std::uint64_t frame, std::string_view text) override { out << frame << ' ' << text << '\n'; }
    std::ostringstream out;
};

// A player's session on the shipped game, driven through SDL's event queue with
// the mouse, the keys and a slider drag, recorded; the recording then runs headless.
class RecordedSession : public testing::Test {
protected:
    RecordedSession()
        : classes(app::allClasses()),
          content(engine::Content::load(GARAGE_CONTENT, classes)),
          engine(*content, classes, {platform::RuntimePlatform::Desktop, 1.0 / 60}),
          recorder(script, "--platform desktop") {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // Read before the engine starts, so that it is the value the session begins with.
        adCounterAtStart = *static_cast<std::int32_t*>(classes.find("NimboAds")->global("reklamSayisi")->address);
        // Set before start, so that the events of the first scene's loading are in the trace too.
        engine.setTraceSink(&trace);
        engine.start();
        std::string problem;
        screen = frontend::Screen::open({"record test", false}, problem);
        EXPECT_NE(screen, nullptr) << problem;
        if (screen != nullptr) session = std::make_unique<frontend::PlaySession>(engine, *screen, &recorder);
    }

    // The centre of the named object's sprite, in window coordinates (the dummy
    // window is the screen's size).
    SDL_Point centreOf(const char* name) {
        engine::SceneObject* object = engine.activeScene()->find(name);
        EXPECT_NE(object, nullptr) << name;
        const engine::ComponentRecord* record = object->findByType(typeid(engine::Sprite));
        const auto& sprite = static_cast<const engine::Sprite&>(*record->component);
        return {static_cast<int>(sprite.x() + sprite.w() / 2), static_cast<int>(sprite.y() + sprite.h() / 2)};
    }
    // SDL_Event is a union in which motion and button events keep their coordinates in different
    // fields, so the type decides which are filled. SDL_PushEvent copies the event, so a local one
    // is enough.
    static void mouse(Uint32 type, SDL_Point at) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = at.x;
            event.motion.y = at.y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = at.x;
            event.button.y = at.y;
        }
        SDL_PushEvent(&event);
    }
    // Press and release are queued together and handled in the single step that follows. The name
    // is looked up in the active scene, so the object must be there already.
    void click(const char* name) {
        mouse(SDL_MOUSEBUTTONDOWN, centreOf(name));
        mouse(SDL_MOUSEBUTTONUP, centreOf(name));
        frames(1);
    }
    static void key(SDL_Keycode sym) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = sym;
        SDL_PushEvent(&event);
    }
    void frames(int count) {
        // The 1/30 passed as elapsed time differs from the engine's own step of 1/60. The replay
        // knows nothing of measured time, so the traces agree only if the session ignores it.
        for (int i = 0; i < count; ++i) ASSERT_TRUE(session->step(1.0 / 30)) << "measured steps are not used";
    }

    // Members are built in this order: the engine needs classes and content, the recorder writes
    // into script, and the session, built last and destroyed first, uses engine, screen and
    // recorder.
    engine::ClassRegistry classes;
    std::unique_ptr<engine::Content> content;
    TraceLines trace;
    engine::Engine engine;
    std::ostringstream script;
    frontend::SessionRecorder recorder;
    std::unique_ptr<frontend::Screen> screen;
    std::unique_ptr<frontend::PlaySession> session;
    std::int32_t adCounterAtStart = 0;
};

TEST_F(RecordedSession, ReplaysHeadlessWithTheSameTrace) {
    ASSERT_NE(session, nullptr);
    frames(3);
    click("Row1Up");
    click("Row1Up");
    key(SDLK_TAB);  // the focus ring's first widget, then Right steps its row
    key(SDLK_RIGHT);
    frames(2);
    key(SDLK_1);
    frames(60);  // into the level
    click("MuteButton");
    frames(2);
    const SDL_Point volume = centreOf("VolumeSlider");
    // The press gets a frame of its own; the move and the release then fall into one frame, so the
    // recording has to keep the order of events within a frame.
    mouse(SDL_MOUSEBUTTONDOWN, volume);
    frames(1);
    mouse(SDL_MOUSEMOTION, {volume.x - 30, volume.y});
    mouse(SDL_MOUSEBUTTONUP, {volume.x - 30, volume.y});
    frames(30);
    click("restartBtn");
    frames(5);
    // The recording is complete only after finish, so the script is read after it.
    recorder.finish();

    const std::string recorded = script.str();
    // A widget is recorded by its path, although the session looked it up by name alone.
    EXPECT_NE(recorded.find("click Row1/Row1Up\n"), std::string::npos) << recorded;
    // A key is recorded as the click it caused, with the key itself kept as a comment line.
    EXPECT_NE(recorded.find("# key 1\nclick Level1\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("slide "), std::string::npos) << recorded;

    // The replay is a fresh start of the app, as `garage run` would make it: the ad
    // counter, which outlives scenes, starts from where the session started it.
    *static_cast<std::int32_t*>(classes.find("NimboAds")->global("reklamSayisi")->address) = adCounterAtStart;
    const app::ParsedScript parsed = app::parseScript(recorded, "recorded.garage", classes);
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    app::RunOptions options;
    options.platform = platform::RuntimePlatform::Desktop;
    options.trace = true;
    std::ostringstream out, err;
    EXPECT_EQ(app::runScript(parsed.script, *content, classes, options, out, err), app::RunResult::Passed) << err.str();
    EXPECT_EQ(out.str(), trace.out.str());
    // Makes sure that the session did reach the level; two traces that both stopped early would be
    // equal as well.
    EXPECT_NE(trace.out.str().find("loaded level1 1"), std::string::npos);
}

TEST(SessionRecorder, QuotesATargetThatNeedsIt) {
    EXPECT_EQ(frontend::scriptWord("Row1/Row1Up"), "Row1/Row1Up");
    EXPECT_EQ(frontend::scriptWord("Big Button"), "\"Big Button\"");
    // Inner quotes get a backslash, so the word in the script reads "say \"hi\"" with its outer
    // quotes.
    EXPECT_EQ(frontend::scriptWord("say \"hi\""), "\"say \\\"hi\\\"\"");
}

}  // namespace
