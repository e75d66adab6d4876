#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The log as a script's `expect log` and `expect no-log` see it, kept in memory that
// does not grow with the length of a run. An `expect log TEXT` matches the first line
// TEXT after the line the one before it matched, so as lines arrive each can be matched
// at once against the next expectation of the script still unmatched; any other line
// is needed only as a count, and its text only among the few that a failure shows.
class LogWindow {
public:
    // Lines a failure shows, of those after the last matched one.
    static constexpr std::size_t shown = 5;

    // `expected`: the texts of the script's `expect log` commands in script order;
    // they must outlive the window.
    explicit LogWindow(const std::vector<const std::string*>& expected);

    void add(std::string_view line);

    // Whether the next `expect log` of the script holds; when it does, the lines up to
    // its match are dropped.
    bool takeMatch();

    // Lines logged after the last line an `expect log` matched, and the first of them.
    std::uint64_t unmatched() const;
    std::vector<std::string_view> firstUnmatched() const;

private:
    // The lines after one match, up to and including the next one found ahead of its
    // `expect log`.
    struct Stretch {
        std::uint64_t count = 0;
        std::vector<std::string> first;  // at most `shown`
    };

    const std::vector<const std::string*>& expected_;
    std::size_t nextToFind_ = 0;  // the first expectation no logged line has matched yet
    std::deque<Stretch> stretches_{1};
};

}  // namespace app
