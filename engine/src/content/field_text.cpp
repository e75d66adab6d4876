/*
 * Turns a component's field values into text and checks them against text that someone wrote. Both
 * fieldText and fieldEquals take an untyped pointer with a FieldKind and cast by that kind alone,
 * so the kind must match what the pointer really addresses. Lists are written through listItemText
 * and read back through listElements, and the two have to agree on quoting. The parsers return
 * nullopt for malformed text, which expectedTextProblem turns into a message and fieldEquals into
 * a plain mismatch.
 */
#include "engine/field_text.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/float_text.h"
#include "engine/keys.h"
#include "engine/scene_object.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "world/handle_access.h"

namespace engine {

namespace {

using platform::FieldKind;

// Line breaks don't count as space, so they neither get trimmed nor separate list elements or
// colour channels.
bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's text and lives only as long as that does. Text of nothing
// but spaces comes back empty.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Every Ref<T> is a RefBase and nothing more, and is standard-layout, so a field's
// address is also the address of its RefBase.
const platform::RefBase& refAt(const void* value) {
    return *static_cast<const platform::RefBase*>(value);
}

std::string objectText(const SceneObject* object) {
    return object == nullptr ? "none" : object->path();
}

// Either the bare name or the full path is accepted, though objectText prints only the path. A
// null object matches "none" alone.
bool objectMatches(const SceneObject* object, std::string_view expected) {
    if (object == nullptr) return expected == "none";
    return expected == object->name() || expected == object->path();
}

std::string targetText(const platform::Ref<platform::GameObject>& target) {
    platform::GameObject* object = target.tryGet();
    return object == nullptr ? "none" : asSceneObject(*object).path();
}

// Each item's text goes through listItemText, so listElements can split the result again: the
// items a and b c give [a, "b c"], and no items give [].
template <class Item, class Text>
std::string listText(const std::vector<Item>& items, Text text) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += listItemText(text(items[i]));
    }
    return out + "]";
}

// Compares in order and by count. The item texts are used unquoted here, because listElements has
// already removed the quotes and backslashes from what was written.
template <class Item, class Text>
bool listMatches(const std::vector<Item>& items, std::string_view expected, Text text) {
    const std::vector<std::string> written = listElements(expected);
    if (written.size() != items.size()) return false;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (written[i] != text(items[i])) return false;
    return true;
}

}  // namespace

// Only these exact spellings count: "True", "1" or a value with spaces around it gives nullopt.
std::optional<bool> parseBool(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::optional<std::int32_t> parseInt32(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "12x" parses as 12 but stops before the x. A
    // number outside the range, such as 2147483648, is refused through the error code.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<float> parseFloat(std::string_view text) {
    const std::optional<float> value = readFloat(text);
    // Infinities and NaN are refused even if readFloat yields them, so a field holding one equals
    // no expected text.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Takes one word per channel from the front of the rest, then trims up to the next word. "1 0.5 0
// 1" leaves "0.5 0 1" after the first round and nothing after the fourth.
std::optional<platform::Color> parseColor(std::string_view text) {
    float channels[4] = {};
    std::string_view rest = trimmed(text);
    for (float& channel : channels) {
        std::size_t end = 0;
        while (end < rest.size() && !isSpace(rest[end])) ++end;
        const std::optional<float> value = parseFloat(rest.substr(0, end));
        if (!value) return std::nullopt;
        channel = *value;
        rest = trimmed(rest.substr(end));
    }
    // A fifth word is still here after four channels, and makes the whole text invalid.
    if (!rest.empty()) return std::nullopt;
    return platform::Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string floatText(float value) {
    return shortestText(value);
}

namespace {

bool isControl(char c) {
    // Without the cast, the bytes of non-ASCII UTF-8 characters would be negative where char is
    // signed, and would pass as control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

void appendShown(std::string& out, char c) {
    if (c == '\n') {
        out += "\\n";
    } else if (c == '\r') {
        out += "\\r";
    } else if (c == '\t') {
        out += "\\t";
    } else {
        // Two hex digits at least, so byte 1 is shown as \x01.
        out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
    }
}

}  // namespace

// Only control characters change. Backslashes and quotes stay as they are, unlike in scriptQuoted,
// so a line break and a written \n look the same in the result.
std::string shownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (isControl(c))
            appendShown(out, c);
        else
            out += c;
    }
    return out;
}

std::string scriptQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (isControl(c)) {
            appendShown(out, c);
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string doubleText(double value) {
    // Fixed where that stays short: limits read better as 0.0001 than as 1e-04.
    return fmt::format("{}", value);
}

// Red, green, blue, alpha with single spaces between, the order in which parseColor reads them.
std::string colorText(const platform::Color& color) {
    return floatText(color.r) + ' ' + floatText(color.g) + ' ' + floatText(color.b) + ' ' + floatText(color.a);
}

std::string clipText(platform::AudioClip clip) {
    return clip == nullptr ? "none" : clip->name;
}

// A list element whose text would not come back as one element is quoted, with \"
// and \\ inside: names with spaces or commas, empty names.
namespace {

// Brackets are in the set because listElements strips an outer pair: a lone item [x] left bare
// would come back as x. Empty text needs quotes because bare separators produce no element.
bool needsQuotes(std::string_view text) {
    return text.empty() || text.find_first_of(" \t,[]\"\\") != std::string_view::npos;
}

}  // namespace

std::string listItemText(std::string_view text) {
    if (!needsQuotes(text)) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // The backslash itself is escaped too, since listElements drops a backslash inside quotes
        // and keeps the character after it.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string drawingText(const Drawing* drawing) {
    return drawing != nullptr ? listItemText(drawing->name) : "none";
}

std::string clipListText(const std::vector<platform::AudioClip>& clips) {
    return listText(clips, clipText);
}

// The parts are joined by dots into one item. In a list it is quoted as a whole when, for example,
// the target's path has a space.
std::string bindingText(const platform::HandlerBinding& binding) {
    return targetText(binding.target) + '.' + binding.className + '.' + binding.handler;
}

// The object a reference field points to; for a component reference that is the object carrying
// the component. Null when the reference is missing.
SceneObject* referencedObject(FieldKind kind, const void* value) {
    const platform::RefBase& ref = refAt(value);
    // Has to come before the slot is read, as the target is used below without a null check.
    if (ref.missing()) return nullptr;
    void* target = HandleAccess::slotOf(ref)->target;  // the slot's, which the handle's agrees with while set
    // The slot's target is a void pointer, so kind alone decides which type it is cast back to.
    // The wrong kind would reinterpret a component as an object or the reverse.
    if (kind == FieldKind::Object) return &asSceneObject(*static_cast<platform::GameObject*>(target));
    return &asSceneObject(static_cast<platform::Component*>(target)->gameObject());
}

std::string fieldText(FieldKind kind, const void* value) {
    switch (kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(value) ? "true" : "false";
        case FieldKind::Int: return std::to_string(*static_cast<const std::int32_t*>(value));
        case FieldKind::Float: return floatText(*static_cast<const float*>(value));
        case FieldKind::Text:
        case FieldKind::SceneName: return *static_cast<const std::string*>(value);
        case FieldKind::Color: return colorText(*static_cast<const platform::Color*>(value));
        case FieldKind::Object:
        case FieldKind::ComponentRef: return objectText(referencedObject(kind, value));
        case FieldKind::Clip: return clipText(*static_cast<const platform::AudioClip*>(value));
        case FieldKind::ClipList: return clipListText(*static_cast<const std::vector<platform::AudioClip>*>(value));
        case FieldKind::Bindings:
            return listText(*static_cast<const std::vector<platform::HandlerBinding>*>(value), bindingText);
        case FieldKind::Keys: return keySetText(*static_cast<const KeySet*>(value));
        case FieldKind::Drawing: return drawingText(*static_cast<const Drawing* const*>(value));
    }
    return {};
}

// Tells whether the text could be a value of this kind at all, using the same parsers as
// fieldEquals, so a typing mistake can be told from a value that differs. Returns nullopt when the
// form is fine.
std::optional<std::string> expectedTextProblem(FieldKind kind, std::string_view expected) {
    switch (kind) {
        case FieldKind::Bool:
            if (!parseBool(expected)) return "a bool is true or false";
            break;
        case FieldKind::Int:
            if (!parseInt32(expected)) return "not a 32-bit integer";
            break;
        case FieldKind::Float:
            if (!parseFloat(expected)) return "not a number";
            break;
        case FieldKind::Color:
            if (!parseColor(expected)) return "a colour is four numbers R G B A";
            break;
        case FieldKind::Text:
        case FieldKind::SceneName:
        case FieldKind::Object:
        case FieldKind::ComponentRef:
        case FieldKind::Clip:
        case FieldKind::ClipList:
        case FieldKind::Bindings:
        // For these kinds no form is checked, and fieldEquals simply compares whatever was
        // written.
        case FieldKind::Drawing: break;
        case FieldKind::Keys: {
            for (const std::string& name : listElements(expected))
                if (!keyNamed(name)) return "not a key name: " + name;
            break;
        }
    }
    return std::nullopt;
}

// Bools, numbers and colours are compared as values, not as text: "007" equals an int field of 7,
// though fieldText prints 7. Text that doesn't parse gives nullopt, which is unequal to every
// value.
bool fieldEquals(FieldKind kind, const void* value, std::string_view expected) {
    switch (kind) {
        case FieldKind::Bool: return parseBool(expected) == *static_cast<const bool*>(value);
        case FieldKind::Int: return parseInt32(expected) == *static_cast<const std::int32_t*>(value);
        case FieldKind::Float: return parseFloat(expected) == *static_cast<const float*>(value);
        case FieldKind::Text:
        case FieldKind::SceneName: return *static_cast<const std::string*>(value) == expected;
        case FieldKind::Color: return parseColor(expected) == *static_cast<const platform::Color*>(value);
        case FieldKind::Object:
        case FieldKind::ComponentRef: return objectMatches(referencedObject(kind, value), expected);
        case FieldKind::Clip: return clipText(*static_cast<const platform::AudioClip*>(value)) == expected;
        case FieldKind::ClipList:
            return listMatches(*static_cast<const std::vector<platform::AudioClip>*>(value), expected, clipText);
        case FieldKind::Bindings: {
            // `garage inspect` shows no bindings as none.
            const auto& bindings = *static_cast<const std::vector<platform::HandlerBinding>*>(value);
            // Without this, "none" would be read as a list of one element and never match an empty
            // one. "[]" matches through listMatches.
            if (bindings.empty() && trimmed(expected) == "none") return true;
            return listMatches(bindings, expected, bindingText);
        }
        case FieldKind::Keys: {
            // In any order: a set has none.
            KeySet keys;
            for (const std::string& name : listElements(expected)) {
                const std::optional<Key> key = keyNamed(name);
                if (!key) return false;
                keys.add(*key);
            }
            return keys == *static_cast<const KeySet*>(value);
        }
        // The drawing's name is compared in its quoted form, so one called red car matches "red
        // car" with the quotes and not without them.
        case FieldKind::Drawing: return drawingText(*static_cast<const Drawing* const*>(value)) == trimmed(expected);
    }
    return false;
}

// Splits at spaces, tabs and commas alike, so "[a, b c]" gives a, b and c. The outer brackets are
// optional but are removed only as a pair.
std::vector<std::string> listElements(std::string_view text) {
    text = trimmed(text);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    std::vector<std::string> elements;
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of separators are skipped whole, so "a,,b" has two elements. An empty element has
        // to be written as "".
        if (isSpace(text[i]) || text[i] == ',') {
            ++i;
            continue;
        }
        std::string element;
        if (text[i] == '"') {
            // A quoted element runs to its closing quote, or to the end when it has none.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Steps over the backslash so that the next character is taken literally, even a
                // quote. A backslash at the very end of the text has nothing to escape and is
                // kept.
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                element += text[i];
            }
            // Passes the closing quote. When there was none, i ends up beyond the text's size,
            // which the outer loop's test still handles.
            ++i;
        } else {
            // A quote counts only at the start of an element; further in, it is an ordinary
            // character.
            const std::size_t start = i;
            while (i < text.size() && !isSpace(text[i]) && text[i] != ',') ++i;
            element = text.substr(start, i - start);
        }
        elements.push_back(std::move(element));
    }
    return elements;
}

}  // namespace engine
