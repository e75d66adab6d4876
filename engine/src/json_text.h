#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// JSON read as text, so that a problem in any value can be shown at its line and
// column: a JSON library knows positions only while it parses, and only for syntax.

struct JsonProblem {
    std::size_t offset = 0;  // in bytes from the start of the text
    std::string message;
};

// The first syntax error of the text, in plain words, or a key given twice in one
// object (a parser would silently keep only the last one); none when the text is
// exactly one well-formed JSON value.
std::optional<JsonProblem> findJsonProblem(std::string_view text);

// One step from a value to a member (by key) or to an element (by index).
using JsonStep = std::variant<std::string_view, std::size_t>;

// Where the value at `path` starts in a text that findJsonProblem accepts; none
// when the text has no value there.
std::optional<std::size_t> locateJsonValue(std::string_view text, const std::vector<JsonStep>& path);

// "objects[2].components[0].fields.araba5", for a place that cannot be located.
std::string jsonPathText(const std::vector<JsonStep>& path);

// Line and column from 1; a column counts characters, not bytes.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};
TextPosition positionAt(std::string_view text, std::size_t offset);

}  // namespace engine
