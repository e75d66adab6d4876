#pragma once

// The shipped content's strings tables, as the content reader checked them, read once
// per test program.

#include <memory>
#include <vector>

#include "app/game_classes.h"
#include "engine/class_registry.h"
#include "engine/content.h"
#include "engine/strings_table.h"

namespace testsupport {

inline const std::vector<engine::StringsTable>& shippedStringsTables() {
    static const engine::ClassRegistry classes = app::allClasses();
    static const std::unique_ptr<engine::Content> content = engine::Content::load(GARAGE_CONTENT, classes);
    return content->stringsTables();
}

}  // namespace testsupport
