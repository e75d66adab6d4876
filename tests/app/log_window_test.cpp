/*
 * Replays short step lists against app::LogWindow and compares the outcome of each expectation
 * with a recorded list. outcomes() first collects the expected texts, since the window is told
 * them at construction, then feeds it lines and asks it questions in script order. The parameter
 * table covers matching and the no-log check; a last test drives the window directly to pin down
 * what it reports after a match.
 */
#include "app/log_window.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A script's log as steps: a line logged ("+TEXT"), an `expect log TEXT` ("?TEXT")
// or an `expect no-log` ("?"); each expectation's outcome is recorded in order.
struct WindowCase {
    const char* name;
    std::vector<std::string> steps;
    std::vector<bool> held;
};

std::vector<bool> outcomes(const std::vector<std::string>& steps) {
    std::vector<std::string> texts;
    // The size test keeps a bare "?" out, because it expects no text and takes no match.
    for (const std::string& step : steps)
        if (step.size() > 1 && step[0] == '?') texts.push_back(step.substr(1));
    // The window takes pointers to the texts, so texts must be complete first: a push_back after
    // the addresses are taken could reallocate and leave them dangling.
    std::vector<const std::string*> expected;
    for (const std::string& text : texts) expected.push_back(&text);
    app::LogWindow window(expected);
    std::vector<bool> held;
    for (const std::string& step : steps) {
        if (step[0] == '+')
            window.add(step.substr(1));
        else if (step == "?")
            held.push_back(window.unmatched() == 0);
        else
            held.push_back(window.takeMatch());
    }
    return held;
}

class LogWindowCase : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LogWindowCase, MatchesAsAScanOfEveryLineWould) {
    EXPECT_EQ(outcomes(GetParam().steps), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LogWindowCase,
    ::testing::Values(
        WindowCase{"LineLoggedBeforeTheExpectation", {"+a", "?a"}, {true}},
        WindowCase{"LineNotYetLogged", {"?a", "+a"}, {false}},
        WindowCase{"EachExpectationTakesTheNextLine", {"+a", "+a", "?a", "?a", "?a"}, {true, true, false}},
        WindowCase{"AMatchedLineIsNotMatchedAgain", {"+a", "+b", "?b", "?a"}, {true, false}},
        WindowCase{"LaterCopyAfterAnEarlierMatch", {"+a", "+b", "+a", "?b", "?a"}, {true, true}},
        WindowCase{"NoLogSeesALineAheadOfItsExpectation", {"+a", "?", "?a"}, {false, true}},
        WindowCase{"NoLogAfterTheLastMatch", {"+x", "+a", "?a", "?"}, {true, true}},
        WindowCase{"NoLogAfterALaterLine", {"+a", "?a", "+b", "?"}, {true, false}},
        WindowCase{"LinesOfOtherTextsInBetween", {"+x", "+a", "+y", "+b", "?a", "?b", "?"}, {true, true, true}}),
    [](const auto& param) { return std::string(param.param.name); });

// A failure shows the first lines after the last match and how many there were.
TEST(LogWindow, ShowsTheFirstLinesAfterTheLastMatchAcrossMatchesFoundAhead) {
    const std::string a = "a", b = "b";
    const std::vector<const std::string*> expected = {&a, &b};
    app::LogWindow window(expected);
    for (const char* line : {"x", "a", "1", "2", "b", "3", "4", "5", "6"}) window.add(line);
    EXPECT_EQ(window.unmatched(), 9U);
    ASSERT_TRUE(window.takeMatch());
    EXPECT_EQ(window.unmatched(), 7U);
    // Taking "a" drops "x" and "a", so 9 becomes 7; of those 7 the first five are shown. "b" is
    // among them, as its own match has not been taken yet.
    EXPECT_EQ(window.firstUnmatched(), (std::vector<std::string_view>{"1", "2", "b", "3", "4"}));
}

}  // namespace
