/*
 * Checks that good edits to content files reach the game and that broken ones are reported
 * instead. Each test edits its own copy of the content. The first calls ContentWatcher::poll with
 * times it picks and examines the result; the second goes through LiveContent with an engine and a
 * window, and examines the window's message and the reloaded title. Each edit starts from the file
 * the previous one left, so their order matters.
 */
#include "frontend/content_watcher.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/visuals.h"
#include "frontend/live_content.h"
#include "frontend/screen.h"

namespace {

namespace fs = std::filesystem;

// The shipped content, copied where the test may edit it.
class ContentWatcherTest : public testing::Test {
protected:
    // The process id keeps test processes running at once out of each other's copies; a folder
    // left under the same name is cleared first.
    ContentWatcherTest() : folder(fs::path(testing::TempDir()) / ("watched_" + std::to_string(::getpid()))) {
        fs::remove_all(folder);
        fs::copy(GARAGE_CONTENT, folder, fs::copy_options::recursive);
    }
    ~ContentWatcherTest() override { fs::remove_all(folder); }

    // Rewrites the garage's scene file with `from` replaced by `to`; a later time
    // stamp than the copy's, as an editor's save would leave.
    void edit(const std::string& from, const std::string& to) {
        const fs::path file = folder / "scenes" / "m.json";
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string scene = text.str();
        // Only the first occurrence is replaced. If there is none, the assertion ends edit() but
        // not the test that called it.
        const std::size_t at = scene.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        scene.replace(at, from.size(), to);
        std::ofstream(file, std::ios::trunc) << scene;
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    }

    engine::ClassRegistry classes = app::allClasses();
    fs::path folder;
};

TEST_F(ContentWatcherTest, AGoodEditIsReadAgainAndABadOneIsReportedAsCheckWould) {
    // Times are in seconds: the poll at 1.1 comes 0.1 s after the look at 1.0, too soon for
    // another, while 1.6 comes 0.6 s after it.
    frontend::ContentWatcher watcher(folder, classes);
    EXPECT_FALSE(watcher.poll(1.0).has_value()) << "nothing was edited";

    edit("\"garage.title\"", "\"GARAGE EDITED\"");
    EXPECT_FALSE(watcher.poll(1.1).has_value()) << "looks come at most every half second";
    auto reread = watcher.poll(1.6);
    ASSERT_TRUE(reread.has_value());
    ASSERT_NE(reread->content, nullptr) << reread->problem;
    engine::Engine engine(*reread->content, classes, {});
    ASSERT_TRUE(engine.start());
    const engine::SceneObject* title = engine.activeScene()->find("Title");
    ASSERT_NE(title, nullptr);
    const auto& label = static_cast<const engine::Label&>(*title->findByType(typeid(engine::Label))->component);
    EXPECT_EQ(label.text(), "GARAGE EDITED");

    // A number between the key and its colon is not valid JSON, so the file cannot be parsed.
    edit("\"objects\"", "\"objects\" 12");
    reread = watcher.poll(2.2);
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(reread->content, nullptr);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(reread->problem.rfind("scenes/m.json:", 0), 0u) << reread->problem;
    EXPECT_FALSE(watcher.poll(2.8).has_value()) << "the same bad files are reported once";
}

// At the window: a refused edit is shown and the game keeps its last good content;
// the message stays until an edit the game takes.
TEST_F(ContentWatcherTest, AtTheWindowARefusedEditIsShownAndTheLastGoodContentStays) {
    // The final 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const auto content = engine::Content::load(folder, classes);
    engine::Engine engine(*content, classes, {});
    ASSERT_TRUE(engine.start());
    std::string problem;
    auto screen = frontend::Screen::open({"live content test", false}, problem);
    ASSERT_NE(screen, nullptr) << problem;
    frontend::LiveContent live(*content, classes, engine, nullptr, *screen);
    const auto pollLater = [&] {
        for (int frame = 0; frame < 40; ++frame) engine.runFrame();  // past the half second between looks
        live.poll();
    };
    // Loads the scene again and runs a frame before looking up the title, so that the text comes
    // from a scene loaded after the poll.
    const auto titleAfterReload = [&] {
        engine.services().scenes().loadScene("m");
        engine.runFrame();
        const engine::SceneObject* title = engine.activeScene()->find("Title");
        return static_cast<const engine::Label&>(*title->findByType(typeid(engine::Label))->component).text();
    };

    edit("\"garage.title\"", "\"GARAGE EDITED\"");
    pollLater();
    EXPECT_EQ(screen->problem(), "");
    EXPECT_EQ(titleAfterReload(), "GARAGE EDITED");

    edit("\"objects\"", "\"objects\" 12");
    pollLater();
    EXPECT_EQ(screen->problem().rfind("scenes/m.json:", 0), 0u) << screen->problem();
    EXPECT_EQ(titleAfterReload(), "GARAGE EDITED") << "the last good content stays";
    pollLater();
    EXPECT_NE(screen->problem(), "") << "the message stays";

    // Undoes only the broken edit; the changed title stays in the file.
    edit("\"objects\" 12", "\"objects\"");
    pollLater();
    EXPECT_EQ(screen->problem(), "");
}

}  // namespace
