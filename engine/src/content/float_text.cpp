#include "engine/float_text.h"

#include <cmath>
#include <cstdlib>
#include <system_error>

#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace engine {

namespace {

bool namesInfinity(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && (text.front() == 'i' || text.front() == 'I');
}

// A nonzero digit before the exponent: the number is not 0, whatever it rounds to.
bool writesNonzero(std::string_view text) {
    for (char c : text) {
        if (c == 'e' || c == 'E') return false;
        if (c >= '1' && c <= '9') return true;
    }
    return false;
}

template <typename T>
std::optional<T> readNumber(std::string_view text) {
    T value = 0;
    const auto [end, error] = fast_float::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (std::isinf(value) && !namesInfinity(text)) return std::nullopt;
    if (value == 0 && writesNonzero(text)) return std::nullopt;
    return value;
}

// A finite number as its significant digits (no leading or trailing zeros; "0"
// for zero) and the power of ten of the first digit.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Takes apart the shortest round-trip text that {fmt} writes ("-1.25e+20",
// "0.00012", "120"), whose form differs from ours but whose digits are the same.
Decimal decimalOf(std::string_view text) {
    Decimal decimal;
    if (text.front() == '-') {
        decimal.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    if (e != std::string_view::npos) {
        decimal.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
        text = text.substr(0, e);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    decimal.digits = whole;
    if (point != std::string_view::npos) decimal.digits += text.substr(point + 1);
    decimal.exponent += static_cast<int>(whole.size()) - 1;
    const std::size_t first = decimal.digits.find_first_not_of('0');
    if (first == std::string::npos) return Decimal{decimal.negative, "0", 0};
    decimal.digits.erase(0, first);
    decimal.exponent -= static_cast<int>(first);
    decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
    return decimal;
}

std::string exponentForm(const Decimal& decimal) {
    std::string text = decimal.negative ? "-" : "";
    text += decimal.digits.front();
    if (decimal.digits.size() > 1) text += '.' + decimal.digits.substr(1);
    const int magnitude = std::abs(decimal.exponent);
    text += decimal.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    return text + std::to_string(magnitude);
}

template <typename T>
std::string fixedForm(const Decimal& decimal, T value) {
    const int count = static_cast<int>(decimal.digits.size());
    if (decimal.exponent >= count - 1) {
        // A whole number: all its digits, exactly, as the shortest digits padded
        // with zeros need not read back the same.
        return fmt::format("{:.0f}", value);
    }
    std::string text = decimal.negative ? "-" : "";
    if (decimal.exponent < 0)
        return text + "0." + std::string(static_cast<std::size_t>(-decimal.exponent - 1), '0') + decimal.digits;
    const auto whole = static_cast<std::size_t>(decimal.exponent + 1);
    return text + decimal.digits.substr(0, whole) + '.' + decimal.digits.substr(whole);
}

template <typename T>
std::string shortest(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const Decimal decimal = decimalOf(fmt::format("{}", value));
    std::string fixed = fixedForm(decimal, value);
    std::string exponent = exponentForm(decimal);
    return fixed.size() <= exponent.size() ? fixed : exponent;
}

}  // namespace

std::optional<double> readDouble(std::string_view text) {
    return readNumber<double>(text);
}

std::optional<float> readFloat(std::string_view text) {
    return readNumber<float>(text);
}

bool readsAsInfinity(std::string_view text) {
    double value = 0;
    fast_float::from_chars(text.data(), text.data() + text.size(), value);
    return std::isinf(value);
}

std::string shortestText(double value) {
    return shortest(value);
}

std::string shortestText(float value) {
    return shortest(value);
}

}  // namespace engine
