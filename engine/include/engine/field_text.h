#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/class_registry.h"
#include "engine/drawing.h"
#include "platform/audio_clip.h"
#include "platform/color.h"

namespace engine {

class SceneObject;

// Field values as tools print them and as scripts write them. What fieldText()
// prints for a value, fieldEquals() accepts for that same value:
//   bool        true | false
//   int         decimal, 32-bit
//   float       the shortest text that reads back as the same float
//   text        as it is
//   colour      R G B A
//   object      its path from the scene root, or none
//   component   the path of the object that carries it, or none
//   clip        its name, or none
//   clip list   [a, b, none], a name with a space, comma, bracket or quote in
//               quotes: ["sun rise", b] (\" and \\ inside)
//   bindings    [Target/Path.Class.handler, ...], quoted as clip names are;
//               none (as inspect shows it) also matches no bindings

std::optional<bool> parseBool(std::string_view text);
std::optional<std::int32_t> parseInt32(std::string_view text);
// The float nearest the written decimal; nothing for text that is not a finite number.
std::optional<float> parseFloat(std::string_view text);
// Four numbers separated by spaces.
std::optional<platform::Color> parseColor(std::string_view text);

std::string floatText(float value);
// The shortest text that reads back as the same double, as messages quote limits
// and steps: 0.0001, 86400.
std::string doubleText(double value);
std::string colorText(const platform::Color& color);
std::string clipText(platform::AudioClip clip);
std::string bindingText(const platform::HandlerBinding& binding);
// One element of a list as the list's text shows it: quoted when it has a space,
// comma, bracket or quote, or is empty, so that it reads back as one element.
std::string listItemText(std::string_view text);
std::string clipListText(const std::vector<platform::AudioClip>& clips);
// A drawing by the path of its art file, as listItemText writes it; "none" for none.
std::string drawingText(const Drawing* drawing);

// Text as a terminal may show it: control characters written as \n, \r, \t or \xHH,
// so that a name from content cannot move the cursor or colour the screen.
std::string shownText(std::string_view text);
// Text in double quotes as a script writes it and reads it back: \" and \\, and the
// control characters as shownText() writes them.
std::string scriptQuoted(std::string_view text);

// `value` points at a field (or process-wide value) of kind `kind`.
std::string fieldText(platform::FieldKind kind, const void* value);

// Why `expected` can never equal a value of this kind (a bad number, say), or
// nothing. References and clips are names, checked only when compared.
std::optional<std::string> expectedTextProblem(platform::FieldKind kind, std::string_view expected);

// `expected` compared as the field's own type: numbers by value (a float against
// the float nearest the written value), references by path or by name, lists
// element by element with commas, spaces and brackets optional.
bool fieldEquals(platform::FieldKind kind, const void* value, std::string_view expected);

// The object a reference field leads to: the object itself, or the one that
// carries the referenced component; null when the reference is missing.
SceneObject* referencedObject(platform::FieldKind kind, const void* value);

// The elements of a written list: "[a, b]", "a, b" and "a b" give {a, b};
// "[\"sun rise\", b]" gives {sun rise, b}.
std::vector<std::string> listElements(std::string_view text);

}  // namespace engine
