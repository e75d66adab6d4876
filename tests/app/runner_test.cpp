/*
 * Runs short scripts through the runner and checks the result, the standard output and the error
 * text. RunnerTest::run() takes a script and, where needed, RunOptions, and the scripts play on a
 * menu scene whose buttons log "hit N" or raise an error. Three parameterized suites cover log
 * matching, commands that cannot run and the conversion of seconds to frames. A recording
 * presenter stands in for a window. Passed, ExpectationFailed and CannotRun are kept apart
 * throughout: a wrong value is the second, a command that cannot be carried out the third.
 */
#include "app/runner.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/runner_fixture.h"

namespace {

using apptest::RunnerTest;
using ::testing::HasSubstr;
using Result = app::RunResult;

TEST_F(RunnerTest, PrintsTheLogVerbatimAndNothingElse) {
    // The explicit this-> is needed because the variable is also called run and would hide the
    // method in its own initializer. The last two clicks are queued before the same frame and must
    // both be logged, in order.
    const auto run = this->run("start\nclick Hit\nframes 1\nclick Hit\nclick Hit\nframes 3\n");
    EXPECT_EQ(run.result, Result::Passed);
    EXPECT_EQ(run.out, "hit 1\nhit 2\nhit 3\n");
    EXPECT_EQ(run.err, "");
}

// The error from Broken is raised in the first frame; the click after it must still count, which
// the final expectation and "hit 1" confirm.
TEST_F(RunnerTest, EngineErrorsGoToStandardErrorAndTheRunGoesOn) {
    const auto run = this->run("start\nclick Broken\nframes 1\nclick Hit\nframes 1\nexpect value Ticker.hits 1\n");
    EXPECT_EQ(run.result, Result::Passed);
    EXPECT_EQ(run.out, "hit 1\n");
    EXPECT_THAT(run.err, HasSubstr("broken"));
}

// The number in front is the frame: the click on Hit follows one frame and so arrives in frame 2,
// the one on Broken in frame 3. Loading comes before any frame and carries 0.
TEST_F(RunnerTest, TraceLeadsEveryEventWithItsFrame) {
    app::RunOptions options;
    options.trace = true;
    const auto run = this->run("start\nframes 1\nclick Hit\nframes 1\nclick Broken\nframes 1\n", options);
    EXPECT_EQ(run.result, Result::Passed);
    EXPECT_THAT(run.out, ::testing::StartsWith("0 load menu\n"));
    EXPECT_THAT(run.out, HasSubstr("\n0 loaded menu 0\n"));
    EXPECT_THAT(run.out, HasSubstr("\n2 log hit 1\n"));
    EXPECT_THAT(run.out, HasSubstr("\n3 error "));
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("\nhit 1\n"))) << "log lines come only as events";
    EXPECT_EQ(run.err, "") << "errors come only as events";
}

// The clicks are read on both sides of the frame: still 0 once the command is given, 1 after the
// frame has run.
TEST_F(RunnerTest, AClickArrivesAtTheNextFrame) {
    const auto run = this->run(R"(start
click Hit
expect field Root Ticker.clicks 0
frames 1
expect field Root Ticker.clicks 1
expect value Ticker.hits 1
)");
    EXPECT_EQ(run.result, Result::Passed) << run.err;
}

// The value 2 is accepted and ends as 1, the top of the slider's range, instead of being refused.
TEST_F(RunnerTest, SlideMovesTheSliderWithinItsRange) {
    const auto run = this->run(R"(start
slide Volume 0.25
frames 1
expect field Volume Slider.value 0.25
slide Volume 2
frames 1
expect field Volume Slider.value 1
)");
    EXPECT_EQ(run.result, Result::Passed) << run.err;
}

// Covers the ways to name a target: a bare name, a path, @Class for its live instance and
// @Class.field for what that field references. Root/Hidden/Deep counts as active under an inactive
// parent, so the expectation reads the object's own state and not whether it is live in the scene.
TEST_F(RunnerTest, ReadsPlayerImageSceneAndSpeed) {
    const auto run = this->run(R"(start
expect scene menu
expect speed 1
expect not-playing Music
expect unmuted Music
expect clip Music tune
expect volume @Ticker.speaker 0.75
expect color Tint 1 0 0.5 1
expect active Root
expect inactive Root/Hidden
expect active Root/Hidden/Deep
expect field @Ticker Ticker.target Root/Hit
expect field Root Ticker.speaker Music
expect field Root Ticker.broken none
)");
    EXPECT_EQ(run.result, Result::Passed) << run.err;
}

// The script holds only the lines that follow the shared opening, and the result is what the
// complete run must give.
struct LogCase {
    const char* name;
    const char* script;
    Result result;
};

// RunnerTest is already a fixture, so only the parameter interface is added; TestWithParam would
// bring in a second ::testing::Test base.
class ExpectLog : public RunnerTest, public ::testing::WithParamInterface<LogCase> {};

// The menu logs "hit 1", "hit 2", "hit 3" before the expectations.
TEST_P(ExpectLog, MatchesWholeLinesAfterTheLastMatch) {
    // One frame is enough to deliver all three clicks, so the log is complete before the case's
    // own lines start.
    const auto run = this->run(std::string("start\nclick Hit\nclick Hit\nclick Hit\nframes 1\n") + GetParam().script);
    EXPECT_EQ(run.result, GetParam().result) << run.err;
}

// A match moves the starting point past the line it found. After "hit 2" only "hit 3" is left, so
// asking for "hit 1" fails, and so does no-log. After "hit 3" nothing is left until another click
// and frame add "hit 4". The text "hit" alone fails because it is only part of a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpectLog,
    ::testing::Values(
        LogCase{"in_order", "expect log \"hit 1\"\nexpect log \"hit 3\"\nexpect no-log\n", Result::Passed},
        LogCase{"skipping_lines", "expect log \"hit 2\"\n", Result::Passed},
        LogCase{"not_again_before_the_match", "expect log \"hit 2\"\nexpect log \"hit 1\"\n",
                Result::ExpectationFailed},
        LogCase{"same_line_not_twice", "expect log \"hit 3\"\nexpect log \"hit 3\"\n", Result::ExpectationFailed},
        LogCase{"whole_line_only", "expect log hit\n", Result::ExpectationFailed},
        LogCase{"no_log_after_last_match", "expect log \"hit 2\"\nexpect no-log\n", Result::ExpectationFailed},
        LogCase{"no_log_at_all", "expect no-log\n", Result::ExpectationFailed},
        LogCase{"new_lines_after_a_match", "expect log \"hit 3\"\nclick Hit\nframes 1\nexpect log \"hit 4\"\n",
                Result::Passed}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RunnerTest, AFailedExpectationStopsTheRunAndSaysWhatWasFound) {
    const auto run = this->run("start\nframes 1\nexpect field Root Ticker.clicks 5\nclick Nowhere\n");
    EXPECT_EQ(run.result, Result::ExpectationFailed) << "the unknown target after it is never reached";
    EXPECT_EQ(run.err, "t.garage:3: expect field Root Ticker.clicks 5: expected 5, found 0\n");
}

// Only "hit 1" has been logged, so the message must count one line and quote it.
TEST_F(RunnerTest, AFailedLogExpectationShowsWhatWasLoggedSince) {
    const auto run = this->run("start\nclick Hit\nframes 1\nexpect log \"hit 2\"\n");
    EXPECT_EQ(run.result, Result::ExpectationFailed);
    EXPECT_THAT(run.err,
                HasSubstr(R"(t.garage:4: expect log "hit 2": expected the log line "hit 2", found 1 line(s))"));
    EXPECT_THAT(run.err, HasSubstr(R"("hit 1")"));
}

// The problem is a part of the message, looked for after the place and the command have been
// checked.
struct CannotCase {
    const char* name;
    const char* command;
    const char* problem;
};

class CannotRun : public RunnerTest, public ::testing::WithParamInterface<CannotCase> {};

TEST_P(CannotRun, StopsWithTheLineAndTheReason) {
    const auto run = this->run(std::string("start\n") + GetParam().command + "\nexpect scene never\n");
    EXPECT_EQ(run.result, Result::CannotRun);
    EXPECT_THAT(run.err, ::testing::StartsWith(std::string("t.garage:2: ") + GetParam().command + ": "));
    EXPECT_THAT(run.err, HasSubstr(GetParam().problem));
}

// The messages separate causes that look alike: a name that is unknown, a path that breaks at a
// certain step, and a name that fits two objects, for which the paths are listed. Likewise Tint
// has no button at or below it, while Pair has two below and no way to choose. @Class needs
// exactly one live instance, so none and four are both refused.
INSTANTIATE_TEST_SUITE_P(
    Commands, CannotRun,
    ::testing::Values(
        CannotCase{"unknown_name", "click Nowhere", R"(no object named "Nowhere" in scene menu)"},
        CannotCase{"unknown_path", "click Root/Nope/Deep", R"(no object "Nope" under "Root")"},
        CannotCase{"unknown_root", "expect active Nope/Deep", R"(no object "Nope" at the root)"},
        CannotCase{"ambiguous_name", "expect active Twin",
                   "2 objects are named \"Twin\" in scene menu (Left/Twin, "
                   "Right/Twin); give a path"},
        CannotCase{"click_hidden_button", "click Deep", "the button on Root/Hidden/Deep is not live"},
        CannotCase{"click_without_button", "click Tint", "Root/Tint has no button, nor any below it"},
        CannotCase{"click_several_buttons", "click Pair", "Root/Pair has no button of its own and 2 below it"},
        CannotCase{"slide_without_slider", "slide Hit 1", "Root/Hit has no slider"},
        CannotCase{"field_of_absent_class", "expect field Hit Ticker.clicks 0", "Root/Hit has no Ticker"},
        CannotCase{"player_absent", "expect playing Tint", "Root/Tint has no audio player"},
        CannotCase{"image_absent", "expect color Music 1 1 1 1", "Root/Music has no image"},
        CannotCase{"reference_unset", "click @Ticker.broken", "Ticker.broken references nothing"},
        CannotCase{"ad_act_without_ad", "ad skip", ""},
        CannotCase{"class_without_live_instance", "click @Label", "no live Label in scene menu"},
        CannotCase{"class_with_several_live_instances", "click @Button", "4 live instances of Button in scene menu"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RunnerTest, StartingAnUnknownSceneCannotRun) {
    const auto run = this->run("start level9\n");
    EXPECT_EQ(run.result, Result::CannotRun);
    EXPECT_EQ(run.err, "t.garage:1: start level9: no scene named \"level9\" in the build list (menu and other)\n");
}

// The menu holds 15 objects, so each frame counts 16 object-frames.
TEST_F(RunnerTest, TheRunsWorkIsCountedAndRefusedBeforeItPassesTheLimit) {
    app::RunOptions options;
    // At 16 a frame, a limit of 100 leaves room for 6 frames, which make 96.
    options.objectFrames = 100;
    const auto refusedAtOnce = this->run("start\nframes 100000000\n", options);
    EXPECT_EQ(refusedAtOnce.result, Result::CannotRun);
    EXPECT_EQ(refusedAtOnce.err,
              "t.garage:2: frames 100000000: 100000000 frames of 15 objects would take the run past its limit of 100 "
              "object-frames (0 done before this command)\n");

    // The 6 frames use 96. At the default step 0.02 seconds need 2 frames, or 32 more, and 128 is
    // over 100. "tick 6" without "tick 7" shows the command was refused whole, before its first
    // frame.
    const auto refusedLater = this->run("start\nframes 6\nseconds 0.02\n", options, true);
    EXPECT_EQ(refusedLater.result, Result::CannotRun);
    EXPECT_THAT(refusedLater.out, HasSubstr("tick 6\n"));
    EXPECT_THAT(refusedLater.out, ::testing::Not(HasSubstr("tick 7")));
    EXPECT_EQ(refusedLater.err,
              "t.garage:3: seconds 0.02: 2 frames of 15 objects would take the run past its limit of 100 "
              "object-frames (96 done before this command)\n");

    // Two commands of 3 frames add up to the same 96 and stay within the limit. This passes only
    // if the count starts anew for each run.
    EXPECT_EQ(this->run("start\nframes 3\nframes 3\n", options).result, Result::Passed);
}

// A bare start opens menu in the other tests, so reaching "other" shows that the argument is used.
TEST_F(RunnerTest, StartsTheNamedScene) {
    EXPECT_EQ(this->run("start other\nexpect scene other\n").result, Result::Passed);
}

// The seconds are kept as text because they go into the script just as a user would type them.
struct SecondsCase {
    const char* name;
    double step;
    const char* seconds;
    const char* lastTick;  // the last line logged, or nothing
};

class Seconds : public RunnerTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(Seconds, RunWholeFramesOfTheStep) {
    app::RunOptions options;
    options.step = GetParam().step;
    const auto run = this->run(std::string("start\nseconds ") + GetParam().seconds + "\n", options, true);
    EXPECT_EQ(run.result, Result::Passed) << run.err;
    // Ticks count the frames from 1, so the last one logged is the number of frames.
    const std::string& out = run.out;
    // The search starts before the final newline, to find the one that ends the line before. For
    // "tick 1\ntick 2\n" that is position 6, so the last line starts at 7. With a single line
    // rfind returns npos, and adding 1 wraps to 0. Texts shorter than 2 are kept out because
    // size() - 2 would wrap.
    const std::size_t lastLine = out.size() < 2 ? 0 : out.rfind('\n', out.size() - 2) + 1;
    EXPECT_EQ(out.empty() ? "" : out.substr(lastLine, out.size() - lastLine - 1), GetParam().lastTick);
}

// Part of a frame counts as a whole one: 0.01 seconds at 1/60 is 0.6 of a frame and gives 1. In
// doubles 0.3 / 0.1 comes out just below 3, so cutting off the fraction would give 2 where 3 is
// expected.
INSTANTIATE_TEST_SUITE_P(Steps, Seconds,
                         ::testing::Values(SecondsCase{"one_second", 1.0 / 60.0, "1", "tick 60"},
                                           SecondsCase{"quarter_step", 0.25, "1", "tick 4"},
                                           SecondsCase{"inexact_division", 0.1, "0.3", "tick 3"},
                                           SecondsCase{"part_of_a_frame_is_a_frame", 1.0 / 60.0, "0.01", "tick 1"},
                                           SecondsCase{"none", 1.0 / 60.0, "0", ""}),
                         [](const auto& test) { return std::string(test.param.name); });

// Counts frames and keeps the screenshots it is asked for.
class RecordingPresenter final : public engine::Presenter {
public:
    // Returns false exactly once the count reaches quitAt, which tells the runner to end. With
    // quitAt at 5, four calls return true and the fifth false; the default -1 is never met because
    // the count rises from 0.
    bool present(engine::Engine&) override { return ++frames != quitAt; }
    // The path is recorded even when the screenshot is refused. The refusal is returned as text,
    // which the runner puts at the end of its error line.
    std::string screenshot(const std::filesystem::path& file) override {
        shots.push_back(file.string());
        return refuse ? "the window is closed" : "";
    }

    int frames = 0;
    int quitAt = -1;  // the frame at which the user closes the window
    std::vector<std::string> shots;
    bool refuse = false;
};

// The 3 frames and the 3 that 0.05 seconds make at the default step give 6, so neither start nor
// screenshot presents a frame of its own.
TEST_F(RunnerTest, APresenterSeesEveryFrameAndTakesTheScreenshots) {
    RecordingPresenter presenter;
    app::RunOptions options;
    options.presenter = &presenter;
    const auto run = this->run("start\nframes 3\nscreenshot shots/a.png\nseconds 0.05\n", options);
    EXPECT_EQ(run.result, Result::Passed);
    EXPECT_EQ(presenter.frames, 6);
    EXPECT_THAT(presenter.shots, ::testing::ElementsAre("shots/a.png"));
}

// Closing the window is the user's choice and not a failure. The run stops inside the long frames
// command at the fifth frame, and the expectation after it, which would fail, is never reached. A
// note on the error output still says where the run ended.
TEST_F(RunnerTest, ClosingTheWindowEndsTheRunAtOnceAsAPassedOne) {
    RecordingPresenter presenter;
    presenter.quitAt = 5;
    app::RunOptions options;
    options.presenter = &presenter;
    const auto run = this->run("start\nframes 100000000\nexpect scene nowhere\n", options);
    EXPECT_EQ(run.result, Result::Passed);
    EXPECT_EQ(presenter.frames, 5);
    EXPECT_EQ(run.err, "t.garage:2: the window was closed; the run ends here\n");
}

// The presenter's own reason must appear after the line number and the command, so that the user
// learns why the file is absent.
TEST_F(RunnerTest, AScreenshotThatCannotBeWrittenCannotRun) {
    RecordingPresenter presenter;
    presenter.refuse = true;
    app::RunOptions options;
    options.presenter = &presenter;
    const auto run = this->run("start\nscreenshot a.png\n", options);
    EXPECT_EQ(run.result, Result::CannotRun);
    EXPECT_EQ(run.err, "t.garage:2: screenshot a.png: the window is closed\n");
}

// No presenter is set in the options, so the command has nothing to ask for an image and the
// message points to the flag that opens a window.
TEST_F(RunnerTest, AScreenshotWithoutAWindowCannotRun) {
    const auto run = this->run("start\nscreenshot a.png\n");
    EXPECT_EQ(run.result, Result::CannotRun);
    EXPECT_EQ(run.err, "t.garage:2: screenshot a.png: there is no window to capture: run with --window\n");
}

}  // namespace
