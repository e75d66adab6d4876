/*
 * Pins down how script text becomes words, then typed commands or error messages, and how a
 * script's source is read in the first place. Nearly all parsing tests go through parse(), which
 * hands parseScript one shared class list holding just Probe, so a name such as Probe.total
 * resolves without a game. Two tables of cases drive the bulk of the checks: one feeds single
 * lines to splitWords, the other plants one bad line between two good ones and looks for its
 * message. Commands are read here but not carried out, so no engine is needed. The last tests
 * cover the size limit of a source, paths that cannot be read, and the frame limit, which depends
 * on the step.
 */
#include "app/script.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/class_registry.h"
#include "engine/limits.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A class with one field of each kind a script compares, and a process-wide value.
class Probe : public platform::Component {
public:
    // The three ways of registering decide what a script may say about a name. The entries given
    // with field() and runtime() are members, reached through an object by "expect field". The one
    // given with global() is a static, so "expect value Probe.total" finds it, while "expect
    // field" on it is refused with a hint to use the other form.
    static void describe(platform::ClassBuilder<Probe>& b) {
        b.field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("on", &Probe::on)
            .field("tint", &Probe::tint)
            .field("target", &Probe::target)
            .runtime("index", &Probe::index)
            .global("total", &total);
    }

    std::int32_t count = 0;
    float speed = 0;
    bool on = false;
    // Four channels, so a script writes its value as one quoted argument, "1 0 0.5 1"; with just
    // two numbers in the quotes the line is refused.
    platform::Color tint;
    // The one reference among the fields: "@Probe.target" is a valid target because of it, whereas
    // "@Probe.count" names a number and is refused.
    platform::Ref<platform::GameObject> target;
    std::int32_t index = 0;
    // One value for the whole process, which is why describe() passes its address rather than a
    // pointer to member.
    static inline std::int32_t total = 0;
};

// Returns a new list at each call, so a test that needs its own, to call parseScript directly,
// does not share the one inside parse().
engine::ClassRegistry probeClasses() {
    engine::ClassRegistry classes;
    classes.add(engine::describeClass<Probe>("Probe"));
    return classes;
}

app::ParsedScript parse(const std::string& source) {
    // Built at the first call and alive until the process ends. The parsed commands reach class
    // and field names through pointers, which the tests still follow after parse() has returned.
    static const engine::ClassRegistry classes = probeClasses();
    // The second argument is the name that error messages open with, so a problem on the second
    // line begins "test.garage:2: ".
    return app::parseScript(source, "test.garage", classes);
}

// The one command of "start" followed by `line`, which must parse.
app::Action parsedAfterStart(const std::string& line) {
    // The start comes first because commands on the running app are refused before it; `line` is
    // then the second command, at index 1.
    const app::ParsedScript parsed = parse("start\n" + line);
    EXPECT_THAT(parsed.errors, ElementsAre()) << line;
    // EXPECT_THAT above records a failure but carries on, so a line that did not parse would leave
    // one command and make the index below run past the end.
    if (parsed.script.commands.size() != 2) {
        ADD_FAILURE() << line << " gave " << parsed.script.commands.size() << " commands";
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns one. The failure is already recorded; this action just gives the caller
        // something to hold.
        return app::ExpectNoLog{};
    }
    return parsed.script.commands[1].action;
}

// `name` becomes the end of the test's name, so it may hold just letters, digits and underscores.
struct WordsCase {
    const char* name;
    const char* line;
    std::vector<std::string> words;
};

class SplitWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SplitWords, SplitsAsScriptsAreWritten) {
    // The problem is reported through this second argument, beside the words that are returned, so
    // a good line has to satisfy both checks.
    std::string problem;
    EXPECT_EQ(app::splitWords(GetParam().line, problem), GetParam().words);
    EXPECT_EQ(problem, "");
}

// The rules the cases fix: a hash opens a comment at the start of a word but is text inside one,
// so a#b stays whole. A carriage return counts as blank. Quotes do not split a word, so a"b c"d
// gives the single word "ab cd", and an empty pair of quotes still gives a word. Inside quotes a
// backslash means something before a quote, a backslash, n, r, t, or x with two hex digits;
// elsewhere it stays as text, as in C:\dir and \xg1.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitWords,
    ::testing::Values(WordsCase{"plain", "frames 10", {"frames", "10"}},
                      WordsCase{"extra_blanks_tabs_and_cr", "\t click   Row1Up \r", {"click", "Row1Up"}},
                      WordsCase{"trailing_comment", "click Row1Up # the first row", {"click", "Row1Up"}},
                      WordsCase{"comment_line", "# nothing here", {}}, WordsCase{"blank_line", "   ", {}},
                      WordsCase{"quoted_spaces", R"(expect log "Showing Ad: x")", {"expect", "log", "Showing Ad: x"}},
                      WordsCase{"hash_inside_quotes", R"(expect log "a # b")", {"expect", "log", "a # b"}},
                      WordsCase{"hash_inside_word", "expect log a#b", {"expect", "log", "a#b"}},
                      WordsCase{"empty_quoted", R"(expect log "")", {"expect", "log", ""}},
                      WordsCase{"escaped_quote_and_backslash",
                                R"(expect log "say \"hi\" \\o/")",
                                {"expect", "log", R"(say "hi" \o/)"}},
                      WordsCase{"other_backslash_is_text", R"(expect log "C:\dir")", {"expect", "log", R"(C:\dir)"}},
                      WordsCase{"control_characters_escaped",
                                R"(expect log "two\nlines\r\tand \x1b[2J, not \xg1")",
                                {"expect", "log", "two\nlines\r\tand \x1b[2J, not \\xg1"}},
                      WordsCase{"quote_joins_word", R"(a"b c"d)", {"ab cd"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SplitWords, AnUnclosedQuoteIsAProblem) {
    std::string problem;
    // The returned words are ignored on purpose: for a line with a problem, this test fixes the
    // message and makes no promise about the words.
    app::splitWords(R"(expect log "Showing Ad)", problem);
    EXPECT_EQ(problem, "a quote is not closed");
}

TEST(ParseScript, ReadsEveryCommandWithItsArguments) {
    const app::ParsedScript parsed = parse(R"(# a visit
ad init-fail INVALID_GAME_ID "no such game"
expect value Probe.total 0
start level1
frames 120
seconds 6.5
click Row1Up
slide Garage/Volume 0.25
ad load-fail NO_FILL
ad show-fail NOT_LOADED "not ready"
ad skip
screenshot shots/menu.png
expect field @Probe.target Probe.tint "1 0 0.5 1"
expect speed 0.3
expect log "Loading Ad: Interstitial_Android"
expect color @Probe 0 1 0 1
)");
    ASSERT_THAT(parsed.errors, ElementsAre());
    const auto& commands = parsed.script.commands;
    // Has to stop the test on a mismatch, since the checks below index up to 14.
    ASSERT_EQ(commands.size(), 15u);
    EXPECT_EQ(commands[0].line, 2);
    // The command's text is the line as written, quotes included, while the message in its action
    // has lost them.
    EXPECT_EQ(parsed.script.text(commands[0]), R"(ad init-fail INVALID_GAME_ID "no such game")");

    // std::get throws if the command was read as another kind, so each of these lines checks the
    // kind of the command as well as its arguments.
    const auto& initFail = std::get<app::AdInitFail>(commands[0].action);
    EXPECT_EQ(initFail.error, platform::InitializationError::InvalidGameId);
    EXPECT_EQ(initFail.message, "no such game");
    EXPECT_EQ(std::get<app::ExpectValue>(commands[1].action).value->name, "total");
    EXPECT_EQ(std::get<app::Start>(commands[2].action).scene, "level1");
    EXPECT_EQ(std::get<app::Frames>(commands[3].action).count, 120u);
    // 6.5 has an exact binary form, as has 0.25 below, so plain equality is enough.
    EXPECT_EQ(std::get<app::Seconds>(commands[4].action).seconds, 6.5);
    EXPECT_EQ(std::get<app::Click>(commands[5].action).target.text, "Row1Up");
    const auto& slide = std::get<app::Slide>(commands[6].action);
    EXPECT_EQ(slide.target.text, "Garage/Volume");
    EXPECT_EQ(slide.value, 0.25f);
    const auto& loadFail = std::get<app::AdLoadFail>(commands[7].action);
    EXPECT_EQ(loadFail.error, platform::LoadError::NoFill);
    // The message after the error name is optional; left out, it is empty rather than a problem.
    EXPECT_EQ(loadFail.message, "");
    EXPECT_EQ(std::get<app::AdShowFail>(commands[8].action).error, platform::ShowError::NotLoaded);
    EXPECT_EQ(std::get<app::AdAct>(commands[9].action).action, app::AdAction::Skip);
    EXPECT_EQ(std::get<app::Screenshot>(commands[10].action).file, "shots/menu.png");
    // A target that starts with @ is resolved to its class and field while parsing, unlike a path
    // such as Garage/Volume, which is kept as text. The expected value also stays text, without
    // its quotes.
    const auto& field = std::get<app::ExpectField>(commands[11].action);
    EXPECT_EQ(field.target.cls->name, "Probe");
    EXPECT_EQ(field.target.field->name, "target");
    EXPECT_EQ(field.field->name, "tint");
    EXPECT_EQ(field.expected, "1 0 0.5 1");
    // 0.3 has no exact binary form. The comparison holds for the float nearest to it; the double
    // 0.3 would not equal 0.3f.
    EXPECT_EQ(std::get<app::ExpectSpeed>(commands[12].action).speed, 0.3f);
    EXPECT_EQ(std::get<app::ExpectLog>(commands[13].action).text, "Loading Ad: Interstitial_Android");
    EXPECT_EQ(std::get<app::ExpectColor>(commands[14].action).color, (platform::Color{0, 1, 0, 1}));
}

// Each line is matched to a kind by the variant index of a default-made action, so adding or
// reordering kinds needs no new numbers here.
TEST(ParseScript, ReadsEachExpectationKind) {
    struct Case {
        const char* line;
        std::size_t kind;
    };
    const Case cases[] = {
        {"expect active Car1", app::Action(app::ExpectActive{}).index()},
        {"expect inactive Garage/Previews/Car2", app::Action(app::ExpectActive{}).index()},
        {"expect scene m", app::Action(app::ExpectScene{}).index()},
        {"expect field Car1 Probe.index 3", app::Action(app::ExpectField{}).index()},
        {"expect no-log", app::Action(app::ExpectNoLog{}).index()},
        {"expect playing Music", app::Action(app::ExpectPlaying{}).index()},
        {"expect not-playing Music", app::Action(app::ExpectPlaying{}).index()},
        {"expect clip Music none", app::Action(app::ExpectClip{}).index()},
        {"expect volume Music 0.5", app::Action(app::ExpectVolume{}).index()},
        {"expect muted Music", app::Action(app::ExpectMuted{}).index()},
        {"expect unmuted Music", app::Action(app::ExpectMuted{}).index()},
    };
    for (const Case& c : cases) EXPECT_EQ(parsedAfterStart(c.line).index(), c.kind) << c.line;
    // Opposites such as active and inactive share one kind, so the index above cannot tell them
    // apart. These three lines check that the negated word sets the flag to false.
    EXPECT_FALSE(std::get<app::ExpectActive>(parsedAfterStart("expect inactive Car1")).active);
    EXPECT_FALSE(std::get<app::ExpectPlaying>(parsedAfterStart("expect not-playing Music")).playing);
    EXPECT_FALSE(std::get<app::ExpectMuted>(parsedAfterStart("expect unmuted Music")).muted);
}

// `problem` is just a part of the message to look for; the file and line before it are checked
// separately.
struct BadLine {
    const char* name;
    const char* line;
    const char* problem;
};

class BadScriptLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScriptLine, IsReportedWithFileAndLine) {
    const app::ParsedScript parsed = parse(std::string("start\n") + GetParam().line + "\nframes 1\n");
    ASSERT_EQ(parsed.errors.size(), 1u) << GetParam().line;
    EXPECT_THAT(parsed.errors[0], ::testing::StartsWith("test.garage:2: "));
    EXPECT_THAT(parsed.errors[0], HasSubstr(GetParam().problem));
    EXPECT_EQ(parsed.script.commands.size(), 2u) << "the good lines are still read";
}

// Some cases sit right at an edge. 2147483648 is one more than the largest 32-bit integer.
// Garage//Row1Up splits at its slashes into Garage, an empty name and Row1Up. "expect value
// Probe.count" fails because count belongs to an object, not to the process. NO_FILL is a valid
// load error but not an initialisation error, so each ad command checks against its own list.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadScriptLine,
    ::testing::Values(
        BadLine{"unknown_command", "jump 3", R"(unknown command "jump")"},
        BadLine{"frames_without_count", "frames", "usage: frames N"},
        BadLine{"frames_negative", "frames -1", R"("-1" is not a count of frames)"},
        BadLine{"frames_fraction", "frames 1.5", "is not a count of frames"},
        BadLine{"seconds_negative", "seconds -2", "0 or more"},
        BadLine{"seconds_not_finite", "seconds inf", "0 or more"},
        BadLine{"slide_without_number", "slide Volume loud", R"("loud" is not a number)"},
        BadLine{"start_twice", "start m", "already started, at line 1"},
        BadLine{"too_many_arguments", "click Row1 Up", "quote an argument that has spaces"},
        BadLine{"unclosed_quote", R"(expect log "Loading)", "a quote is not closed"},
        BadLine{"ad_unknown", "ad close", R"(unknown ad command "close")"},
        BadLine{"ad_error_of_other_kind", "ad init-fail NO_FILL", "unknown initialisation error \"NO_FILL\""},
        BadLine{"ad_error_lists_names", "ad load-fail nofill", "NOT_INITIALIZED, INVALID_UNIT, NO_FILL"},
        BadLine{"ad_failure_without_error", "ad show-fail", "usage: ad show-fail ERROR [MESSAGE]"},
        BadLine{"ad_act_with_argument", "ad skip now", "usage: ad skip"},
        BadLine{"expect_unknown", "expect visible Car1", R"(unknown expectation "visible")"},
        BadLine{"expect_log_unquoted", "expect log Loading Ad", "usage: expect log TEXT"},
        BadLine{"expect_speed_not_number", "expect speed fast", "is not a number"},
        BadLine{"expect_color_three_numbers", "expect color Car1 1 0 0", "usage: expect color TARGET R G B A"},
        BadLine{"expect_color_bad_number", "expect color Car1 1 0 x 1", "is not four numbers"},
        BadLine{"value_without_dot", "expect value Probe 1", R"("Probe" is not Class.field)"},
        BadLine{"value_unknown_class", "expect value Nobody.total 1", R"(no class named "Nobody")"},
        BadLine{"value_unknown_name", "expect value Probe.count 1", R"(no process-wide value "count")"},
        BadLine{"value_of_wrong_type", "expect value Probe.total 1.5", "not a 32-bit integer"},
        BadLine{"field_unknown", "expect field Car1 Probe.nope 1", R"(Probe has no field "nope")"},
        BadLine{"field_is_process_wide", "expect field Car1 Probe.total 1", "use expect value Probe.total"},
        BadLine{"field_bool_spelling", "expect field Car1 Probe.on yes", "a bool is true or false"},
        BadLine{"field_int_out_of_range", "expect field Car1 Probe.count 2147483648", "not a 32-bit integer"},
        BadLine{"field_colour_short", R"(expect field Car1 Probe.tint "1 0")", "four numbers R G B A"},
        BadLine{"target_unknown_class", "click @Nobody", R"(target: no class named "Nobody")"},
        BadLine{"target_unknown_field", "click @Probe.nope", R"(Probe has no field "nope")"},
        BadLine{"target_field_not_reference", "click @Probe.count", "not an object or component reference"},
        BadLine{"target_empty_path_name", "click Garage//Row1Up", "has an empty name in it"},
        BadLine{"target_trailing_slash", "expect active Garage/", "has an empty name in it"},
        BadLine{"target_empty", R"(click "")", "an empty target"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ParseScript, ReportsEveryBadLineAndRunsNothing) {
    const app::ParsedScript parsed = parse("start\nfrobnicate\nframes 2\nframes x\n");
    // ElementsAre asks for exactly these two, in this order, so a message about a good line would
    // fail the test too.
    EXPECT_THAT(parsed.errors, ElementsAre(HasSubstr("test.garage:2: "), HasSubstr("test.garage:4: ")));
}

TEST(ParseScript, ALoneCrEndsALineAsLfAndCrLfDo) {
    const app::ParsedScript parsed = parse("start\rframes x\rframes 1\r\nframes y\nframes 2\r");
    EXPECT_THAT(parsed.errors, ElementsAre(HasSubstr("test.garage:2: "), HasSubstr("test.garage:4: ")));
    EXPECT_EQ(parsed.script.commands.size(), 3u);
}

TEST(ParseScript, NamesTheFirstBadLinesAndCountsTheRest) {
    std::string source;
    // Seven lines more than are shown. There is no start before them either, yet each line adds
    // one problem, not two, or the count left over would not be 7.
    for (std::size_t i = 0; i < engine::limits::kScriptProblemsShown + 7; ++i) source += "frames x\n";
    const app::ParsedScript parsed = parse(source);
    EXPECT_EQ(parsed.errors.size(), engine::limits::kScriptProblemsShown);
    EXPECT_EQ(parsed.errorsNotShown, 7u);
    // The last message kept carries the line number equal to the limit, so it is the first
    // problems that are kept, not the latest.
    EXPECT_THAT(parsed.errors.back(),
                HasSubstr("test.garage:" + std::to_string(engine::limits::kScriptProblemsShown) + ": "));
}

TEST(ParseScript, CommandsOnTheRunningAppNeedStartFirst) {
    const app::ParsedScript parsed = parse("frames 1\nexpect scene m\nclick Row1Up\nstart\n");
    EXPECT_THAT(parsed.errors, ElementsAre("test.garage:1: frames needs the app started: put start before it",
                                           "test.garage:2: expect scene needs the app started: put start before it",
                                           "test.garage:3: click needs the app started: put start before it"));
}

TEST(ParseScript, ForcingAndProcessWideChecksMayComeBeforeStart) {
    const app::ParsedScript parsed = parse(R"(ad init-fail INVALID_GAME_ID "empty id"
ad load-fail NO_FILL
ad show-fail NOT_LOADED
expect value Probe.total 0
expect speed 1
expect no-log
expect log "never"
)");
    EXPECT_THAT(parsed.errors, ElementsAre());
    // One command for each of the seven lines, none of them dropped silently.
    EXPECT_EQ(parsed.script.commands.size(), 7u);
}

TEST(ParseScript, AnEmptyScriptHasNoCommands) {
    // A script without a start is no problem in itself; just a command that needs one is.
    const app::ParsedScript parsed = parse("# only a comment\n\n");
    EXPECT_THAT(parsed.errors, ElementsAre());
    EXPECT_TRUE(parsed.script.commands.empty());
}

}  // namespace

// The size limit is exact: a script of the limit's length reads, one byte more does not.
TEST(ReadScriptSource, ReadsUpToTheSizeLimitAndRefusesLonger) {
    const std::size_t limit = engine::limits::kScriptBytes;
    // The source is filled with one repeated byte, as the length is all that matters here.
    std::istringstream atLimit(std::string(limit, '#'));
    const app::ScriptSource read = app::readScriptSource(atLimit);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.text.size(), limit);

    std::istringstream overLimit(std::string(limit + 1, '#'));
    const app::ScriptSource refused = app::readScriptSource(overLimit);
    // The number is spelled out, so a change of kScriptBytes has to be followed here, although the
    // lengths above adapt by themselves.
    EXPECT_THAT(refused.problem, HasSubstr("larger than the limit of 1048576 bytes"));
    // A refused source gives no text at all, not its first part, so a cut-off script cannot be run
    // by mistake.
    EXPECT_EQ(refused.text, "");
}

TEST(ReadScriptSource, AFolderOrAMissingFileIsAProblemNotAnEmptyScript) {
    // GARAGE_TEST_DATA has to be a string literal that names an existing folder: the next line
    // joins it to another literal at compile time.
    EXPECT_EQ(app::readScriptFile(GARAGE_TEST_DATA).problem, "is a folder, not a script");
    EXPECT_EQ(app::readScriptFile(GARAGE_TEST_DATA "/no-such-script.garage").problem, "cannot be read");
}

// The frame count of `seconds` at a small step is within the limit only up to it.
TEST(ParseScript, SecondsAreMeasuredInFramesAtTheRunsStep) {
    // Calls parseScript directly because parse() passes no step.
    const engine::ClassRegistry classes = probeClasses();
    // At a step of 0.0001 s, 10000 s are 100,000,000 frames, just the limit, while 10000.01 s are
    // 100,000,100 and too many.
    EXPECT_THAT(app::parseScript("start\nseconds 10000\n", "t", classes, 1e-4).errors, ElementsAre());
    EXPECT_THAT(app::parseScript("start\nseconds 10000.01\n", "t", classes, 1e-4).errors,
                ElementsAre(HasSubstr("more than the limit of 100000000 frames per command")));
}
