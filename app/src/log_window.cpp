/*
 * Matches log lines against the script's expectations as they arrive. add closes a stretch at each
 * match, takeMatch drops the oldest closed one, and the other two methods report on what remains.
 */
#include "app/log_window.h"

namespace app {

LogWindow::LogWindow(const std::vector<const std::string*>& expected) : expected_(expected) {}

void LogWindow::add(std::string_view line) {
    Stretch& last = stretches_.back();
    ++last.count;
    if (last.first.size() < shown) last.first.emplace_back(line);
    // Expecting A then B, the lines x, A, y leave the stretches {x, A} and {y}; after takeMatch
    // only y counts as unmatched.
    if (nextToFind_ < expected_.size() && line == *expected_[nextToFind_]) {
        ++nextToFind_;
        stretches_.emplace_back();
    }
}

bool LogWindow::takeMatch() {
    // One stretch per match found ahead; the last one is still open.
    if (stretches_.size() == 1) return false;
    stretches_.pop_front();
    return true;
}

std::uint64_t LogWindow::unmatched() const {
    std::uint64_t count = 0;
    for (const Stretch& stretch : stretches_) count += stretch.count;
    return count;
}

// The views point into the stored stretches, so they must be used before takeMatch drops any.
std::vector<std::string_view> LogWindow::firstUnmatched() const {
    std::vector<std::string_view> lines;
    for (const Stretch& stretch : stretches_)
        for (const std::string& line : stretch.first) {
            if (lines.size() == shown) return lines;
            lines.push_back(line);
        }
    return lines;
}

}  // namespace app
