#include "engine/handle_table.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/ref.h"

namespace {

TEST(HandleTableTest, ReleasedSlotIsReusedAndTheOldHandleReadsMissing) {
    engine::HandleTable table;
    int first = 1, second = 2;
    platform::Slot& slot = table.acquire(&first);
    const platform::RefBase old(&slot, slot.generation);
    ASSERT_FALSE(old.missing());

    table.release(slot);
    EXPECT_TRUE(old.missing());
    platform::Slot& reused = table.acquire(&second);
    const platform::RefBase fresh(&reused, reused.generation);

    EXPECT_EQ(&reused, &slot);
    EXPECT_EQ(reused.target, &second);
    EXPECT_TRUE(old.missing());
    EXPECT_FALSE(fresh.missing());
    EXPECT_EQ(table.slotCount(), 1u);
}

TEST(HandleTableTest, SlotsStayPutAsTheTableGrows) {
    engine::HandleTable table;
    std::vector<int> targets(2000);
    std::vector<platform::Slot*> slots;
    for (int& target : targets) slots.push_back(&table.acquire(&target));
    for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(slots[i]->target, &targets[i]);
    for (platform::Slot* slot : slots) table.release(*slot);
    for (int& target : targets) table.acquire(&target);
    EXPECT_EQ(table.slotCount(), targets.size());
}

TEST(HandleTableTest, NeverSetHandleIsMissing) {
    EXPECT_TRUE(platform::RefBase().missing());
    EXPECT_THROW(*platform::Ref<platform::GameObject>(), platform::MissingReferenceError);
}

}  // namespace
