#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine_fixture.h"

// Counts every heap allocation of this test program, so that a test can show that a
// steady-state frame makes none.
namespace {
std::atomic<long> allocations{0};
}

// Not inlined: GCC at -O2 would otherwise see free() reach memory that operator new
// returned and call it a mismatched pair (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
// The no-throw form too: a library that allocates with it (the content parser) frees
// through the delete above.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

namespace enginetest {
namespace {

class Counter : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Counter>& builder) { builder.runtime("count", &Counter::count); }
    std::int32_t count = 0;

private:
    void update() override { ++count; }
};

class FrameAllocationTest : public EngineTest {};

TEST_F(FrameAllocationTest, SteadyStateFrameAllocatesNothing) {
    classes.add(engine::describeClass<Counter>("Counter"));
    const platform::Clip* song = clip("song", 2.0);
    testsupport::SceneBuilder m = maker("m");
    const int root = m.object("Root");
    for (int i = 0; i < 200; ++i) m.with(m.object("Item" + std::to_string(i), root), "Counter").with(i + 1, "Sprite");
    m.with(m.object("Hidden", root, false), "Counter");
    m.with(m.object("Music"), "AudioSource", {{"clip", song}, {"loop", true}, {"playOnAwake", true}});
    m.with(m.object("Waiter"), "Probe", {{"label", std::string("w")}});
    run({m.def()});
    Probe::action = [](Probe& probe, std::string_view hook) {
        if (hook == "start")
            probe.startRoutine(std::make_unique<StepRoutine>(std::vector<float>{1000}, [](std::size_t) {}));
    };
    engine->setTraceSink(nullptr);
    frames(10);
    Probe::action = nullptr;
    Probe::events.clear();
    Probe::events.shrink_to_fit();
    Probe::events.reserve(1000);

    const long before = allocations;
    frames(600);
    EXPECT_EQ(allocations - before, 0) << "heap allocations in 600 frames: every step of the frame counts, including "
                                          "the ad network's deliver() and advance() called at steps 2 and 6";
}

}  // namespace
}  // namespace enginetest
