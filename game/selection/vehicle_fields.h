#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/class_builder.h"
#include "platform/game_object.h"
#include "platform/ref.h"

// The two rows of vehicle references that the garage and every level carry under
// the same names, araba1..araba40 and caraba1..caraba40: one table of member
// pointers per row, written once. A class with these fields befriends
// VehicleFields<Self>, which reaches them the way its own code would.
template <class T>
struct VehicleFields {
    using Row = std::array<platform::Ref<platform::GameObject> T::*, 40>;

    static constexpr Row row1{&T::araba1,  &T::araba2,  &T::araba3,  &T::araba4,  &T::araba5,  &T::araba6,  &T::araba7,
                              &T::araba8,  &T::araba9,  &T::araba10, &T::araba11, &T::araba12, &T::araba13, &T::araba14,
                              &T::araba15, &T::araba16, &T::araba17, &T::araba18, &T::araba19, &T::araba20, &T::araba21,
                              &T::araba22, &T::araba23, &T::araba24, &T::araba25, &T::araba26, &T::araba27, &T::araba28,
                              &T::araba29, &T::araba30, &T::araba31, &T::araba32, &T::araba33, &T::araba34, &T::araba35,
                              &T::araba36, &T::araba37, &T::araba38, &T::araba39, &T::araba40};
    static constexpr Row row2{
        &T::caraba1,  &T::caraba2,  &T::caraba3,  &T::caraba4,  &T::caraba5,  &T::caraba6,  &T::caraba7,  &T::caraba8,
        &T::caraba9,  &T::caraba10, &T::caraba11, &T::caraba12, &T::caraba13, &T::caraba14, &T::caraba15, &T::caraba16,
        &T::caraba17, &T::caraba18, &T::caraba19, &T::caraba20, &T::caraba21, &T::caraba22, &T::caraba23, &T::caraba24,
        &T::caraba25, &T::caraba26, &T::caraba27, &T::caraba28, &T::caraba29, &T::caraba30, &T::caraba31, &T::caraba32,
        &T::caraba33, &T::caraba34, &T::caraba35, &T::caraba36, &T::caraba37, &T::caraba38, &T::caraba39, &T::caraba40};

    // Both rows in field order, each under its inspector heading.
    static void describe(platform::ClassBuilder<T>& b) {
        b.heading("1. arabalar");
        for (std::size_t k = 0; k < row1.size(); ++k) b.field("araba" + std::to_string(k + 1), row1[k]);
        b.heading("2. arabalar");
        for (std::size_t k = 0; k < row2.size(); ++k) b.field("caraba" + std::to_string(k + 1), row2[k]);
    }
};
