/*
 * Checks the reading of numbers from text and the writing of the shortest text that reads back as
 * the same value. Tables pin the edges of syntax, range and layout, and random bit patterns cover
 * what lies between. The generators have a fixed seed, so a failure repeats on the next run. Where
 * the standard library can print floating-point numbers itself, its output is the yardstick for
 * the exact characters.
 */
#include "engine/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// A value with the bits of `bits` (std::bit_cast, which not every library has).
template <typename To, typename From>
To withBits(From bits) {
    // The copy below takes as many bytes as the result has, so a smaller source would be read past
    // its end.
    static_assert(sizeof(To) == sizeof(From));
    To value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct ReadCase {
    const char* name;
    const char* text;
    std::optional<double> value;  // none: refused
};

class ReadDouble : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadDouble, TakesTheWholeTextAsOneNumber) {
    const ReadCase& c = GetParam();
    const std::optional<double> read = engine::readDouble(c.text);
    // Stops the test when only one side has a value, so that the expected value can be
    // dereferenced below.
    ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
    if (read) {
        EXPECT_EQ(*read, *c.value) << c.text;
    }
}

const double infinity = std::numeric_limits<double>::infinity();

// The whole text must be one number, so spaces at either end, a leading plus and trailing letters
// are refused. Out of range is refused as well: "1e309" does not become infinity and "1e-400" does
// not become 0, although "-inf" by name and "0e-999", a true zero, are accepted.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadDouble,
    ::testing::Values(ReadCase{"whole", "12", 12.0}, ReadCase{"negative", "-0.5", -0.5},
                      ReadCase{"no_whole_part", ".5", 0.5}, ReadCase{"no_fraction_digits", "1.", 1.0},
                      ReadCase{"exponent", "2.5e-3", 0.0025}, ReadCase{"capital_exponent", "1E+2", 100.0},
                      ReadCase{"leading_zeros", "007", 7.0},
                      ReadCase{"nearest_of_many_digits", "0.1000000000000000055511151231257827", 0.1},
                      ReadCase{"zero_written_small", "0e-999", 0.0}, ReadCase{"smallest_subnormal", "5e-324", 5e-324},
                      ReadCase{"infinity_by_name", "-inf", -infinity}, ReadCase{"empty", "", std::nullopt},
                      ReadCase{"leading_plus", "+1", std::nullopt}, ReadCase{"leading_space", " 1", std::nullopt},
                      ReadCase{"trailing_space", "1 ", std::nullopt}, ReadCase{"trailing_letters", "1x", std::nullopt},
                      ReadCase{"dangling_exponent", "1e", std::nullopt}, ReadCase{"hexadecimal", "0x10", std::nullopt},
                      ReadCase{"sign_alone", "-", std::nullopt}, ReadCase{"too_large", "1e309", std::nullopt},
                      ReadCase{"too_small", "1e-400", std::nullopt}),
    [](const ::testing::TestParamInfo<ReadCase>& tested) { return std::string(tested.param.name); });

TEST(ReadFloat, RefusesWhatAFloatCannotHold) {
    EXPECT_EQ(engine::readFloat("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(engine::readFloat("0.3"), 0.3f);
    EXPECT_EQ(engine::readFloat("1e39"), std::nullopt);
    // The smallest float is about 1.4e-45, so 1e-46 would round to 0 and is refused instead.
    EXPECT_EQ(engine::readFloat("1e-46"), std::nullopt);
    // Only the presence of a value is checked, since a NaN is not equal even to itself.
    EXPECT_TRUE(engine::readFloat("nan").has_value());
}

// A refusal by readDouble does not tell too large from too small. This function does: it is true
// past the largest double in either sign, and false for "1e-400", which is out of range at the
// other end.
TEST(ReadsAsInfinity, OnlyPastTheLargestDouble) {
    EXPECT_TRUE(engine::readsAsInfinity("1e309"));
    EXPECT_TRUE(engine::readsAsInfinity("-2e400"));
    EXPECT_FALSE(engine::readsAsInfinity("1e308"));
    EXPECT_FALSE(engine::readsAsInfinity("1e-400"));
}

struct TextCase {
    const char* name;
    float value;
    const char* text;
};

class ShortestText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShortestText, PicksTheShorterFormFixedOnATie) {
    const TextCase& c = GetParam();
    EXPECT_EQ(engine::shortestText(c.value), c.text);
    // Zero and negative zero compare equal, so the sign of "-0" is guarded by the text comparison
    // and not by this one.
    EXPECT_EQ(engine::readFloat(c.text), c.value);
}

// The exponent has at least two digits, which decides the close cases. 0.0001 takes six characters
// against five for "1e-04", so the exponent form wins. 0.001 and "1e-03" both take five, and the
// fixed form wins the tie. 1.2345678e12 ties at thirteen, and its fixed form shows the float's
// exact value, 1234567823360, not zeros after the eighth digit.
INSTANTIATE_TEST_SUITE_P(
    Floats, ShortestText,
    ::testing::Values(TextCase{"zero", 0.0f, "0"}, TextCase{"negative_zero", -0.0f, "-0"},
                      TextCase{"whole", 120.0f, "120"}, TextCase{"fraction", 0.3f, "0.3"},
                      TextCase{"negative", -2.5f, "-2.5"}, TextCase{"exponent_shorter", 0.0001f, "1e-04"},
                      TextCase{"fixed_shorter", 0.001f, "0.001"}, TextCase{"large", 1e10f, "1e+10"},
                      TextCase{"all_digits", 1.2345679e13f, "1.2345679e+13"},
                      TextCase{"whole_on_a_tie", 1.2345678e12f, "1234567823360"},
                      TextCase{"largest", std::numeric_limits<float>::max(), "3.4028235e+38"},
                      TextCase{"smallest", std::numeric_limits<float>::denorm_min(), "1e-45"},
                      TextCase{"infinity", -std::numeric_limits<float>::infinity(), "-inf"}),
    [](const ::testing::TestParamInfo<TextCase>& tested) { return std::string(tested.param.name); });

TEST(ShortestText, DoublesReadBackExactly) {
    std::mt19937_64 random(13);
    for (int i = 0; i < 20000; ++i) {
        const double value = withBits<double>(static_cast<std::uint64_t>(random()));
        // Random bits also give infinities and NaNs. A NaN would fail the comparison even when
        // read back correctly.
        if (!std::isfinite(value)) continue;
        const std::string text = engine::shortestText(value);
        EXPECT_EQ(engine::readDouble(text), value) << text;
    }
}

// Where the standard library has floating-point to_chars, the texts are its texts:
// scene files and traces written before stay the same.
TEST(ShortestText, SameAsTheStandardLibrary) {
#if defined(__cpp_lib_to_chars)
    std::mt19937 random(13);
    auto standard = [](auto value) {
        char buffer[64];
        // to_chars writes no terminator but returns the end of its text, so the string is built
        // from the two pointers.
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    };
    for (int i = 0; i < 50000; ++i) {
        const float single = withBits<float>(static_cast<std::uint32_t>(random()));
        ASSERT_EQ(engine::shortestText(single), standard(single));
        // Dividing by 3 fills the digits that a widened float leaves empty, and the factor moves
        // the value beyond the range of float without reaching that of double.
        const double wide = static_cast<double>(single) * 1e100 / 3;
        ASSERT_EQ(engine::shortestText(wide), standard(wide));
    }
    // Climbs from 1 to 1e15 in steps of 37 percent, through the sizes where the choice between
    // fixed and exponent form changes.
    for (float whole = 1; whole < 1e15f; whole *= 1.37f) ASSERT_EQ(engine::shortestText(whole), standard(whole));
#else
    GTEST_SKIP() << "this standard library has no floating-point to_chars";
#endif
}

}  // namespace
