/*
 * Holds two rows of forty static flags and, for each row, a table of pointers to them. The
 * garage's frame hook writes through the tables, leaving one true flag in a row while that row's
 * counter is in 1..40, and a level's awake walks the same tables to pick what to show. The tables
 * hold addresses, not values, so a write through a flag's name is seen through its table and the
 * reverse. Being inline, the flags and tables exist once in the program however many source files
 * include this header.
 */
#pragma once

#include <array>

#include "platform/class_builder.h"
#include "platform/component.h"

// The vehicle chosen in each row, as process-wide flags that outlive every scene:
// the garage writes them and a level reads them after the scene change. Readers
// accept any number of true flags in a row, since the initial values leave two.
class GameStatsSc : public platform::Component {
public:
    // Registers the flags as globals and not as fields, so they are not among the values that a
    // scene sets on this component.
    static void describe(platform::ClassBuilder<GameStatsSc>& b);

    // True from program start, as is car19 below. A level that reads the row before the garage has
    // synced it finds both flags set.
    inline static bool car1 = true;
    inline static bool car2 = false;
    inline static bool car3 = false;
    inline static bool car4 = false;
    inline static bool car5 = false;
    inline static bool car6 = false;
    inline static bool car7 = false;
    inline static bool car8 = false;
    inline static bool car9 = false;
    inline static bool car10 = false;
    inline static bool car11 = false;
    inline static bool car12 = false;
    inline static bool car13 = false;
    inline static bool car14 = false;
    inline static bool car15 = false;
    inline static bool car16 = false;
    inline static bool car17 = false;
    inline static bool car18 = false;
    // Entry 18 of row1Flags. It comes later in the table than car1, so it decides which vehicle a
    // level shows while both are true. The garage's first sync with a counter in range clears it,
    // unless that counter is 19.
    inline static bool car19 = true;
    inline static bool car20 = false;
    inline static bool car21 = false;
    inline static bool car22 = false;
    inline static bool car23 = false;
    inline static bool car24 = false;
    inline static bool car25 = false;
    inline static bool car26 = false;
    inline static bool car27 = false;
    inline static bool car28 = false;
    inline static bool car29 = false;
    inline static bool car30 = false;
    inline static bool car31 = false;
    inline static bool car32 = false;
    inline static bool car33 = false;
    inline static bool car34 = false;
    inline static bool car35 = false;
    inline static bool car36 = false;
    inline static bool car37 = false;
    inline static bool car38 = false;
    inline static bool car39 = false;
    // The row length of 40 is also fixed in the table types, in VehicleFields and in the garage's
    // lastVehicle, so a further vehicle has to be added in all of these places.
    inline static bool car40 = false;

    // The second row is independent of the first: it has its own counter in the garage and its own
    // table, so choosing vehicle 5 here sets ccar5 and leaves car5 as it was.
    inline static bool ccar1 = true;
    inline static bool ccar2 = false;
    inline static bool ccar3 = false;
    inline static bool ccar4 = false;
    inline static bool ccar5 = false;
    inline static bool ccar6 = false;
    inline static bool ccar7 = false;
    inline static bool ccar8 = false;
    inline static bool ccar9 = false;
    inline static bool ccar10 = false;
    inline static bool ccar11 = false;
    inline static bool ccar12 = false;
    inline static bool ccar13 = false;
    inline static bool ccar14 = false;
    inline static bool ccar15 = false;
    inline static bool ccar16 = false;
    inline static bool ccar17 = false;
    inline static bool ccar18 = false;
    // Gives this row the same two true flags at program start as the first, at entries 0 and 18.
    inline static bool ccar19 = true;
    inline static bool ccar20 = false;
    inline static bool ccar21 = false;
    inline static bool ccar22 = false;
    inline static bool ccar23 = false;
    inline static bool ccar24 = false;
    inline static bool ccar25 = false;
    inline static bool ccar26 = false;
    inline static bool ccar27 = false;
    inline static bool ccar28 = false;
    inline static bool ccar29 = false;
    inline static bool ccar30 = false;
    inline static bool ccar31 = false;
    inline static bool ccar32 = false;
    inline static bool ccar33 = false;
    inline static bool ccar34 = false;
    inline static bool ccar35 = false;
    inline static bool ccar36 = false;
    inline static bool ccar37 = false;
    inline static bool ccar38 = false;
    inline static bool ccar39 = false;
    inline static bool ccar40 = false;
};

// The flags of each row by vehicle number (entry k-1 is vehicle k), so that the
// rows can be walked without an array that replaces the named flags.
inline constexpr std::array<bool*, 40> row1Flags{
    &GameStatsSc::car1,  &GameStatsSc::car2,  &GameStatsSc::car3,  &GameStatsSc::car4,  &GameStatsSc::car5,
    &GameStatsSc::car6,  &GameStatsSc::car7,  &GameStatsSc::car8,  &GameStatsSc::car9,  &GameStatsSc::car10,
    &GameStatsSc::car11, &GameStatsSc::car12, &GameStatsSc::car13, &GameStatsSc::car14, &GameStatsSc::car15,
    &GameStatsSc::car16, &GameStatsSc::car17, &GameStatsSc::car18, &GameStatsSc::car19, &GameStatsSc::car20,
    &GameStatsSc::car21, &GameStatsSc::car22, &GameStatsSc::car23, &GameStatsSc::car24, &GameStatsSc::car25,
    &GameStatsSc::car26, &GameStatsSc::car27, &GameStatsSc::car28, &GameStatsSc::car29, &GameStatsSc::car30,
    &GameStatsSc::car31, &GameStatsSc::car32, &GameStatsSc::car33, &GameStatsSc::car34, &GameStatsSc::car35,
    &GameStatsSc::car36, &GameStatsSc::car37, &GameStatsSc::car38, &GameStatsSc::car39, &GameStatsSc::car40,
};
// Position alone ties a flag to its vehicle, since readers pair entry k here with entry k of their
// vehicle references. Swapping two entries still compiles but shows a different vehicle from the
// one chosen. An omitted entry would leave a null pointer at the end of the array, which the loops
// over the table would dereference.
inline constexpr std::array<bool*, 40> row2Flags{
    &GameStatsSc::ccar1,  &GameStatsSc::ccar2,  &GameStatsSc::ccar3,  &GameStatsSc::ccar4,  &GameStatsSc::ccar5,
    &GameStatsSc::ccar6,  &GameStatsSc::ccar7,  &GameStatsSc::ccar8,  &GameStatsSc::ccar9,  &GameStatsSc::ccar10,
    &GameStatsSc::ccar11, &GameStatsSc::ccar12, &GameStatsSc::ccar13, &GameStatsSc::ccar14, &GameStatsSc::ccar15,
    &GameStatsSc::ccar16, &GameStatsSc::ccar17, &GameStatsSc::ccar18, &GameStatsSc::ccar19, &GameStatsSc::ccar20,
    &GameStatsSc::ccar21, &GameStatsSc::ccar22, &GameStatsSc::ccar23, &GameStatsSc::ccar24, &GameStatsSc::ccar25,
    &GameStatsSc::ccar26, &GameStatsSc::ccar27, &GameStatsSc::ccar28, &GameStatsSc::ccar29, &GameStatsSc::ccar30,
    &GameStatsSc::ccar31, &GameStatsSc::ccar32, &GameStatsSc::ccar33, &GameStatsSc::ccar34, &GameStatsSc::ccar35,
    &GameStatsSc::ccar36, &GameStatsSc::ccar37, &GameStatsSc::ccar38, &GameStatsSc::ccar39, &GameStatsSc::ccar40,
};
