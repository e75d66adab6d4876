#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Decimal text for floating-point values, the same on every toolchain (some
// standard libraries have no floating-point from_chars/to_chars).
//
// Reading takes the whole of the text in the form "-12.5", ".5", "1e-3", "inf" or
// "nan", without spaces or a leading '+'. The result is the nearest value of the
// type; a number too large for the type, or one so small it would read as 0, is
// refused (none), as is any other text.
std::optional<double> readDouble(std::string_view text);
std::optional<float> readFloat(std::string_view text);

// Whether the number in `text`, which must be valid number text as above, reads
// as an infinity (a number too large, or "inf" itself).
bool readsAsInfinity(std::string_view text);

// The shortest text that reads back as exactly `value`: fixed ("0.25", "120") or
// exponent form ("1e-05", "1.5e+20"), whichever is shorter, fixed on a tie; "inf",
// "-inf" and "nan" otherwise.
std::string shortestText(double value);
std::string shortestText(float value);

}  // namespace engine
