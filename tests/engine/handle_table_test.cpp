/*
 * Tests the table that hands out handles to components and tells when a handle's target is gone.
 * acquire ties a target to a slot, and release makes handles to it read missing and frees the slot
 * for another target. A generation number in the slot separates its present use from earlier ones,
 * so the tests follow slots through reuse, growth and the end of that counter.
 */
#include "world/handle_table.h"

#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/ref.h"

namespace {

using engine::HandleAccess;

class Plain final : public platform::Component {};

TEST(HandleTableTest, ReleasedSlotIsReusedAndTheOldHandleReadsMissing) {
    engine::HandleTable table;
    Plain first, second;
    const platform::RefBase old = table.acquire(first);
    ASSERT_FALSE(old.missing());

    table.release(old);
    EXPECT_TRUE(old.missing());
    const platform::RefBase fresh = table.acquire(second);

    // Both handles share one slot, so only the generation keeps old from reaching second.
    EXPECT_EQ(HandleAccess::slotOf(fresh), HandleAccess::slotOf(old));
    EXPECT_EQ(HandleAccess::typed<Plain>(fresh).tryGet(), &second);
    EXPECT_TRUE(old.missing());
    EXPECT_EQ(HandleAccess::typed<Plain>(old).tryGet(), nullptr);
    EXPECT_FALSE(fresh.missing());
    EXPECT_EQ(table.slotCount(), 1u);
}

TEST(HandleTableTest, SlotsStayPutAsTheTableGrows) {
    engine::HandleTable table;
    // Sized once up front, so the targets' own addresses hold still while the table grows.
    std::vector<Plain> targets(2000);
    std::vector<platform::RefBase> handles;
    for (Plain& target : targets) handles.push_back(table.acquire(target));
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(HandleAccess::typed<Plain>(handles[i]).tryGet(), &targets[i]);
    for (const platform::RefBase& handle : handles) table.release(handle);
    // The released slots must serve this second round: 2000 targets again, and still 2000 slots.
    for (Plain& target : targets) table.acquire(target);
    EXPECT_EQ(table.slotCount(), targets.size());
}

// A slot about to wrap its generation is retired: a handle from its first use
// must not read live when the counter comes round again.
TEST(HandleTableTest, ASlotWhoseGenerationWouldWrapIsRetired) {
    engine::HandleTable table;
    Plain first, second;
    const platform::RefBase worn = table.acquire(first);
    // Sets the counter one short of its maximum instead of releasing billions of times. The handle
    // worn carries the earlier generation and no longer fits, so a current one is made from the
    // slot for the release.
    HandleAccess::slotOf(worn)->generation = std::numeric_limits<std::uint32_t>::max() - 1;
    const platform::RefBase last = HandleAccess::handleTo(*HandleAccess::slotOf(worn));
    table.release(last);
    EXPECT_TRUE(last.missing());
    const platform::RefBase fresh = table.acquire(second);
    EXPECT_NE(HandleAccess::slotOf(fresh), HandleAccess::slotOf(last));
    EXPECT_EQ(table.slotCount(), 2u);
}

TEST(HandleTableTest, NeverSetHandleIsMissing) {
    EXPECT_TRUE(platform::RefBase().missing());
    // The dereference is what throws; missing() and tryGet() report the same state without an
    // exception.
    EXPECT_THROW(*platform::Ref<platform::GameObject>(), platform::MissingReferenceError);
}

#ifndef NDEBUG
// Debug builds check the target's type on every use of a handle.
class Other final : public platform::Component {};

// Plain and Other are both empty components, so nothing but the type check can tell them apart.
TEST(HandleTableTest, ADebugBuildRefusesAHandleReadAsAnotherType) {
    engine::HandleTable table;
    Plain plain;
    const platform::RefBase handle = table.acquire(plain);
    EXPECT_NO_THROW(*HandleAccess::typed<Plain>(handle));
    EXPECT_THROW(*HandleAccess::typed<Other>(handle), std::logic_error);
    EXPECT_THROW(*HandleAccess::typed<platform::GameObject>(handle), std::logic_error);
}
#endif

}  // namespace
