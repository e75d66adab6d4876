/*
 * Each handler sets the time scale and then shows only the object for the opposite mode: SpeedUP
 * leaves slowBtn visible, SpeedDown leaves fastBtn. The start hook reuses SpeedUP, so speed and
 * objects agree from the beginning.
 */
#include "race/speed.h"

#include "platform/services.h"

void SpeedSc::describe(platform::ClassBuilder<SpeedSc>& b) {
    b.field("slowBtn", &SpeedSc::slowBtn).field("fastBtn", &SpeedSc::fastBtn);
    b.handler("SpeedUP", &SpeedSc::SpeedUP).handler("SpeedDown", &SpeedSc::SpeedDown);
}

void SpeedSc::start() {
    SpeedUP();
}

void SpeedSc::SpeedUP() {
    services().clock().setTimeScale(normalSpeed);
    fastBtn->setActive(false);
    slowBtn->setActive(true);
}

void SpeedSc::SpeedDown() {
    services().clock().setTimeScale(slowMotionSpeed);
    fastBtn->setActive(true);
    slowBtn->setActive(false);
}
