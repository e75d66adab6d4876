#include "engine/component_pool.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/class_registry.h"
#include "engine_fixture.h"
#include "platform/component.h"

namespace {

class Counter final : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Counter>& builder) { builder.field("name", &Counter::name); }
    std::string name = "counter";
};

TEST(ComponentPoolTest, ADestroyedComponentsBlockIsHandedOutAgain) {
    const engine::ClassInfo counter = engine::describeClass<Counter>("Counter");
    std::vector<std::shared_ptr<platform::Component>> made;
    for (int i = 0; i < 20; ++i) made.push_back(counter.create());
    const std::size_t blocks = (*counter.pool).blocksMade();
    made.clear();
    for (int i = 0; i < 20; ++i) made.push_back(counter.create());
    EXPECT_EQ((*counter.pool).blocksMade(), blocks);
    EXPECT_EQ(static_cast<Counter&>(*made.back()).name, "counter");  // made anew, with its initial values
}

// The ad network may keep a component after its scene, its engine and even its
// class list are gone; dropping it then must still be safe (the sanitizer build
// checks that the pool is freed exactly once, after its last block).
TEST(ComponentPoolTest, AComponentMayOutliveItsClassList) {
    std::shared_ptr<platform::Component> kept;
    {
        const engine::ClassInfo counter = engine::describeClass<Counter>("Counter");
        kept = counter.create();
    }
    EXPECT_EQ(static_cast<Counter&>(*kept).name, "counter");
    kept.reset();
}

class PoolReloadTest : public enginetest::EngineTest {};

TEST_F(PoolReloadTest, ReloadingASceneMakesNoNewBlocks) {
    testsupport::SceneBuilder m = maker("m");
    // The name appended rather than "P" + text: GCC 12 at -O3 warns falsely of an
    // overlapping copy (-Wrestrict) in the latter.
    for (int i = 0; i < 30; ++i)
        m.with(m.object(std::string("P").append(std::to_string(i))), "Probe", {{"label", std::string("p")}});
    run({m.def()});
    const engine::ClassInfo& probe = *classes.find("Probe");
    const std::size_t blocks = (*probe.pool).blocksMade();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(engine->start("m"));
    EXPECT_EQ((*probe.pool).blocksMade(), blocks);
    EXPECT_EQ(component<enginetest::Probe>("P29").label, "p");
}

}  // namespace
