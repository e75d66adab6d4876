#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "frontend/ad_overlay.h"
#include "frontend/scene_view.h"
#include "frontend/text_cache.h"

// The shipped scenes played on a phone held sideways: the game's 1280 × 720 frame
// letterboxed into 844 × 390 CSS px, as small as a phone shows it. Every control, in
// every variant (hidden ones too), is a thumb's size, and every label can be read.

namespace {

constexpr float kPhoneWidth = 844, kPhoneHeight = 390;
constexpr float kThumbCssPx = 44;  // the smallest target a thumb hits reliably
constexpr float kSmallestTextCssPx = 12;

float cssPxPerScreenPx() {
    return std::min(kPhoneWidth / frontend::kScreenWidth, kPhoneHeight / frontend::kScreenHeight);
}

TEST(ShippedLayoutOnAPhone, EveryControlIsAThumbsSizeAndEveryLabelReadable) {
    const engine::ClassRegistry classes = app::allClasses();
    const std::unique_ptr<engine::Content> content = engine::Content::load(GARAGE_CONTENT, classes);
    const float scale = cssPxPerScreenPx();
    int controls = 0;
    for (const engine::BuildEntry& entry : content->buildList()) {
        engine::Engine engine(*content, classes, {});
        ASSERT_TRUE(engine.start(entry.name)) << entry.name;
        for (engine::SceneObject* object : engine.activeScene()->objects()) {
            const frontend::Visual visual = frontend::visualOf(*object);
            const std::string where = entry.name + ": " + object->name();
            if (visual.takesPointer()) {
                ++controls;
                const frontend::Rect area = visual.area();
                EXPECT_GE(area.w * scale, kThumbCssPx) << where << " is " << area.w * scale << " CSS px wide";
                EXPECT_GE(area.h * scale, kThumbCssPx) << where << " is " << area.h * scale << " CSS px tall";
            }
            // Every button's caption in one face: the bold one.
            if (visual.button && visual.label != nullptr) {
                EXPECT_GE(visual.label->size(), frontend::TextCache::kBoldFromPoints)
                    << where << "'s caption is drawn in the regular face";
            }
            if (visual.label != nullptr) {
                EXPECT_GE(visual.label->size() * scale, kSmallestTextCssPx)
                    << where << "'s label is " << visual.label->size() * scale << " CSS px";
            }
        }
    }
    EXPECT_GT(controls, 10) << "the scenes' controls were not found";
}

TEST(ShippedLayoutOnAPhone, TheAdsSkipButtonIsAThumbsSize) {
    const frontend::Rect skip = frontend::AdOverlay::kSkipButton;
    EXPECT_GE(skip.w * cssPxPerScreenPx(), kThumbCssPx);
    EXPECT_GE(skip.h * cssPxPerScreenPx(), kThumbCssPx);
}

}  // namespace
