#pragma once

#include <chrono>
#include <cstddef>

// What one input may cost a harness: the heap it holds at its peak, counted by the
// harness's own operator new, and the time it takes. Content and scripts promise to
// be refused or to run within a second and 100 MB; the sanitizers of the fuzz build
// make the same work some three times slower, so the time allowed is three seconds.
namespace fuzz {

inline constexpr std::size_t kInputHeapBytes = 100 * 1024 * 1024;
inline constexpr double kInputSeconds = 3.0;

// Opened first in a harness's entry: from then until it closes, the heap the input
// holds above what was held before, and the time, stay within the bounds above, or
// the run stops with a broken promise that says which.
class InputBudget {
public:
    InputBudget();
    ~InputBudget();
    InputBudget(const InputBudget&) = delete;
    InputBudget& operator=(const InputBudget&) = delete;

private:
    std::size_t heldBefore_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace fuzz
