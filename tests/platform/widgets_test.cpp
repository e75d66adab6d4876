#include "platform/widgets.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A listener that adds listeners to its own event while it runs: the list it is
// called from must not move under it (the sanitizer build catches a use after free).
TEST(EventTest, ListenersAddedDuringACallRunFromTheNextCallOn) {
    platform::Event<int> event;
    std::vector<int> calls;
    event.addListener([&](int round) {
        calls.push_back(round);
        // Enough additions to make any vector grow past its first capacity.
        for (int i = 0; i < 64; ++i) event.addListener([&calls, i](int) { calls.push_back(100 + i); });
    });
    event.invoke(1);
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(event.size(), 65U);

    calls.clear();
    event.invoke(2);
    ASSERT_EQ(calls.size(), 65U);
    EXPECT_EQ(calls.front(), 2);
    EXPECT_EQ(calls[1], 100);
    EXPECT_EQ(calls.back(), 163);
}

TEST(EventTest, AnEventInvokedFromItsOwnListenerKeepsItsAdditionsForLater) {
    platform::Event<> event;
    int depth = 0;
    int added = 0;
    event.addListener([&] {
        ++depth;
        event.addListener([&] { ++added; });
        if (depth == 1) event.invoke();
    });
    event.invoke();
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(added, 0);
    event.invoke();
    EXPECT_EQ(added, 2);
}

TEST(EventTest, AdditionsMadeBeforeAListenerThrowsStillLand) {
    platform::Event<> event;
    int added = 0;
    event.addListener([&] {
        event.addListener([&] { ++added; });
        throw std::runtime_error("a missing reference");
    });
    EXPECT_THROW(event.invoke(), std::runtime_error);
    EXPECT_EQ(event.size(), 2U);
}

}  // namespace
