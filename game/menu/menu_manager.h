/*
 * Declares the component that lets the player page through two independent rows of vehicles. A
 * button handler changes only its row's counter; the next update turns that counter into one true
 * flag and one active preview. The counters are therefore the source of truth, and flags or
 * previews changed elsewhere are overwritten on the next frame while the counter is in range. The
 * member templates are defined in the .cpp file, so only code there can instantiate them.
 */
#pragma once

#include <array>
#include <cstdint>

#include "platform/audio.h"
#include "platform/class_builder.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "selection/vehicle_fields.h"

// The garage: one selection counter per vehicle row, stepped around 1..40 by four
// buttons, and carried every frame into the selection flags and the previews.
class MenuMAnager : public platform::Component {
public:
    // Binds names to members by string, with the preview references added by VehicleFields. The
    // names keep the members' exact spelling, such as rakamArttir beside RakamAzalt.
    static void describe(platform::ClassBuilder<MenuMAnager>& b);

    // Steps the first row up: 39 becomes 40, and 40 becomes 1. A counter above the range, such as
    // 57, also goes to 1, while -5 becomes -4 and the row stays untouched until the counter
    // reaches 1.
    void rakamArttir();
    // Steps the first row down: 2 becomes 1, and 1 or anything below it becomes 40. A counter of
    // 57 becomes 56, still out of range.
    void RakamAzalt();
    // Follows the same stepping rules as rakamArttir, but on carabaSayisi.
    void rakamArttir2();
    void RakamAzalt2();

private:
    // The preview members are private, and the row tables in VehicleFields hold pointers to them.
    friend struct VehicleFields<MenuMAnager>;
    using Previews = VehicleFields<MenuMAnager>::Row;

    // Shows vehicle 1 in both rows without reading the counters. If a counter holds 5, the first
    // update then switches that row to vehicle 5.
    void start() override;
    // Handles both rows on every call, whether or not a counter changed.
    void update() override;

    // Plays the click first, so that a missing player leaves the counter as it was.
    void step(std::int32_t& counter, std::int32_t (*stepped)(std::int32_t));
    // A counter outside 1..40 leaves its row alone; otherwise all 40 flags are written
    // before the first preview is set, so a missing preview cannot leave two flags true.
    template <const std::array<bool*, 40>& flags, const Previews& previews>
    void syncRow(std::int32_t counter);
    // Vehicles count from 1 and table slots from 0, so vehicle 7 activates slot 6 and deactivates
    // the other 39. There is no range check here: 0 would match no slot and hide the whole row,
    // which is why syncRow filters the counter first.
    template <const Previews& previews>
    void showOnly(std::int32_t vehicle);

    // Shared by all four buttons, through step.
    platform::Ref<platform::AudioSource> clickSounds;
    platform::Ref<platform::GameObject> araba1;
    platform::Ref<platform::GameObject> araba2;
    platform::Ref<platform::GameObject> araba3;
    platform::Ref<platform::GameObject> araba4;
    platform::Ref<platform::GameObject> araba5;
    platform::Ref<platform::GameObject> araba6;
    platform::Ref<platform::GameObject> araba7;
    platform::Ref<platform::GameObject> araba8;
    platform::Ref<platform::GameObject> araba9;
    platform::Ref<platform::GameObject> araba10;
    platform::Ref<platform::GameObject> araba11;
    platform::Ref<platform::GameObject> araba12;
    platform::Ref<platform::GameObject> araba13;
    platform::Ref<platform::GameObject> araba14;
    platform::Ref<platform::GameObject> araba15;
    platform::Ref<platform::GameObject> araba16;
    platform::Ref<platform::GameObject> araba17;
    platform::Ref<platform::GameObject> araba18;
    platform::Ref<platform::GameObject> araba19;
    platform::Ref<platform::GameObject> araba20;
    platform::Ref<platform::GameObject> araba21;
    platform::Ref<platform::GameObject> araba22;
    platform::Ref<platform::GameObject> araba23;
    platform::Ref<platform::GameObject> araba24;
    platform::Ref<platform::GameObject> araba25;
    platform::Ref<platform::GameObject> araba26;
    platform::Ref<platform::GameObject> araba27;
    platform::Ref<platform::GameObject> araba28;
    platform::Ref<platform::GameObject> araba29;
    platform::Ref<platform::GameObject> araba30;
    platform::Ref<platform::GameObject> araba31;
    platform::Ref<platform::GameObject> araba32;
    platform::Ref<platform::GameObject> araba33;
    platform::Ref<platform::GameObject> araba34;
    platform::Ref<platform::GameObject> araba35;
    platform::Ref<platform::GameObject> araba36;
    platform::Ref<platform::GameObject> araba37;
    platform::Ref<platform::GameObject> araba38;
    platform::Ref<platform::GameObject> araba39;
    platform::Ref<platform::GameObject> araba40;
    // Previews of the other row; either row can change without touching this one's counterpart.
    platform::Ref<platform::GameObject> caraba1;
    platform::Ref<platform::GameObject> caraba2;
    platform::Ref<platform::GameObject> caraba3;
    platform::Ref<platform::GameObject> caraba4;
    platform::Ref<platform::GameObject> caraba5;
    platform::Ref<platform::GameObject> caraba6;
    platform::Ref<platform::GameObject> caraba7;
    platform::Ref<platform::GameObject> caraba8;
    platform::Ref<platform::GameObject> caraba9;
    platform::Ref<platform::GameObject> caraba10;
    platform::Ref<platform::GameObject> caraba11;
    platform::Ref<platform::GameObject> caraba12;
    platform::Ref<platform::GameObject> caraba13;
    platform::Ref<platform::GameObject> caraba14;
    platform::Ref<platform::GameObject> caraba15;
    platform::Ref<platform::GameObject> caraba16;
    platform::Ref<platform::GameObject> caraba17;
    platform::Ref<platform::GameObject> caraba18;
    platform::Ref<platform::GameObject> caraba19;
    platform::Ref<platform::GameObject> caraba20;
    platform::Ref<platform::GameObject> caraba21;
    platform::Ref<platform::GameObject> caraba22;
    platform::Ref<platform::GameObject> caraba23;
    platform::Ref<platform::GameObject> caraba24;
    platform::Ref<platform::GameObject> caraba25;
    platform::Ref<platform::GameObject> caraba26;
    platform::Ref<platform::GameObject> caraba27;
    platform::Ref<platform::GameObject> caraba28;
    platform::Ref<platform::GameObject> caraba29;
    platform::Ref<platform::GameObject> caraba30;
    platform::Ref<platform::GameObject> caraba31;
    platform::Ref<platform::GameObject> caraba32;
    platform::Ref<platform::GameObject> caraba33;
    platform::Ref<platform::GameObject> caraba34;
    platform::Ref<platform::GameObject> caraba35;
    platform::Ref<platform::GameObject> caraba36;
    platform::Ref<platform::GameObject> caraba37;
    platform::Ref<platform::GameObject> caraba38;
    platform::Ref<platform::GameObject> caraba39;
    platform::Ref<platform::GameObject> caraba40;
    // Starts at the vehicle that start shows, so the first update keeps the same preview. A value
    // outside 1..40 is not corrected by update, only by button presses.
    std::int32_t arabaSayisi = 1;
    std::int32_t carabaSayisi = 1;
};
