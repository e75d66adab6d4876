// Content::load: the build list, its scenes, the prefabs and clips they use, read
// and checked against the class registry (docs/content-format.md is the contract).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content.h"
#include "engine/float_text.h"
#include "engine/scene_def.h"
#include "engine/src/content_data.h"
#include "engine/src/json_text.h"
#include "engine/src/scene_file_paths.h"

namespace engine {

namespace {

using platform::FieldKind;

// A value of a parsed file, shaped like the parser's own value type so that the
// checking code reads the same. A file's values live in one vector, linked in the
// file's order (a component's settings apply in that order): the parser's own tree
// allocates for every object, list and string, which made reading a scene slow.
class Json {
public:
    using value_t = nlohmann::json::value_t;

    // A position is a bare pointer to the current element. Stepping past the last element gives
    // null, which is also what end() returns, so an empty container has begin() equal to end()
    // without a special case.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = Json;
        using pointer = const Json*;
        using reference = const Json&;

        const_iterator() = default;
        explicit const_iterator(const Json* at) : at_(at) {}
        const Json& operator*() const { return *at_; }
        const Json* operator->() const { return at_; }
        // Siblings are not adjacent in the vector, since a value's own contents lie between it and
        // the next one, so a step must follow the link and not add one to the pointer.
        const_iterator& operator++() {
            at_ = at_->next();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator&) const = default;
        // Only members of an object have a key; for an element of a list this is the empty string.
        const std::string& key() const { return at_->key_; }

    private:
        const Json* at_ = nullptr;
    };

    value_t type() const { return type_; }
    bool is_null() const { return type_ == value_t::null; }
    bool is_boolean() const { return type_ == value_t::boolean; }
    // The number tests ask number_ and not type_; it stays null for every other kind, so they are
    // false there.
    bool is_number() const { return number_.is_number(); }
    bool is_number_integer() const { return number_.is_number_integer(); }
    bool is_number_unsigned() const { return number_.is_number_unsigned(); }
    bool is_number_float() const { return number_.is_number_float(); }
    bool is_string() const { return type_ == value_t::string; }
    bool is_array() const { return type_ == value_t::array; }
    bool is_object() const { return type_ == value_t::object; }

    // There is no check of the kind: asking a value that is not a boolean or a string gives false
    // or empty text, and asking number_ of a value that is not a number makes the parser's library
    // throw. Callers test the kind first.
    template <class T>
    T get() const {
        if constexpr (std::is_same_v<T, bool>)
            return flag_;
        else if constexpr (std::is_same_v<T, std::string>)
            return text_;
        else
            return number_.get<T>();
    }
    template <class T>
    requires std::is_same_v<T, const std::string&>
    const std::string& get_ref() const { return text_; }
    // Numbers only: they keep the parser's own form, so they print as it prints them.
    std::string dump() const { return number_.dump(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // A first element always lies after its container, so its distance is at least 1 and 0 is free
    // to mean that there is none.
    const_iterator begin() const { return const_iterator(toFirst_ != 0 ? this + toFirst_ : nullptr); }
    const_iterator end() const { return const_iterator(); }
    // Walks the sibling links from the first element, so the cost grows with the index, which must
    // be below size().
    const Json& operator[](std::size_t index) const { return *std::next(begin(), static_cast<std::ptrdiff_t>(index)); }

private:
    friend class TreeBuilder;

    value_t type_ = value_t::null;
    bool flag_ = false;
    nlohmann::json number_;  // null unless a number
    std::string text_;
    std::string key_;  // as a member of an object
    // Counted up by TreeBuilder as it links each element or member; it stays 0 for strings,
    // numbers and other plain values, so empty() tells something only about lists and objects.
    std::uint32_t size_ = 0;
    // Links as distances forward in the vector, which stay right as it grows: a
    // value's first element or member, and its next sibling, come after it; 0 for none.
    std::uint32_t toFirst_ = 0;
    // In [[1,2],3] the values lie as outer list, inner list, 1, 2, 3 at indices 0 to 4. The inner
    // list at 1 has toNext_ 3, which leads over its own two elements to the 3 at index 4.
    std::uint32_t toNext_ = 0;

    const Json* next() const { return toNext_ != 0 ? this + toNext_ : nullptr; }
};

// ---------------------------------------------------------------- files and messages

// A JSON file of the content folder, kept whole while its values are checked, so
// that a problem found in any value can be shown at its line and column.
struct SourceFile {
    std::string name;  // relative to the content folder
    // The exact bytes that were parsed, from which fail() works out line and column.
    std::string text;
    // In the order the text opens them, with the outermost value first. Other structures keep
    // pointers to these elements, so nothing may be added once parsing has ended.
    std::vector<Json> values;

    const Json& root() const { return values.front(); }
};

// Searches depth first for the very element `target`, compared by address, since equal values may
// stand in many places. Steps are pushed on the way down and popped when a branch fails, so `path`
// holds the route on success and is back as it was on failure. The name of a scene's second object
// gives "objects", 1, "name".
bool pathTo(const Json& from, const Json& target, std::vector<JsonStep>& path) {
    if (&from == &target) return true;
    if (from.is_object()) {
        for (auto it = from.begin(); it != from.end(); ++it) {
            path.emplace_back(std::string_view(it.key()));
            if (pathTo(*it, target, path)) return true;
            path.pop_back();
        }
    } else if (from.is_array()) {
        for (std::size_t i = 0; i < from.size(); ++i) {
            path.emplace_back(i);
            if (pathTo(from[i], target, path)) return true;
            path.pop_back();
        }
    }
    return false;
}

// Every message with a known position is put together here as FILE:LINE:COLUMN: MESSAGE. It
// throws, so callers go on as if the checked condition held, with no return after the call.
[[noreturn]] void failAt(const std::string& file, std::string_view text, std::size_t offset,
                         const std::string& message) {
    const TextPosition position = positionAt(text, offset);
    throw ContentError(file + ':' + std::to_string(position.line) + ':' + std::to_string(position.column) + ": " +
                       message);
}

// The problem lies in `at`, a value of `file`'s tree. The tree knows no positions,
// so the value's path is found in the tree and then located in the text; this
// costs nothing until something is wrong.
[[noreturn]] void fail(const SourceFile& file, const Json& at, const std::string& message) {
    std::vector<JsonStep> path;
    // Addresses are compared, so this is false when `at` belongs to another file's tree; a caller
    // must pass the file that the value came from.
    const bool inTree = pathTo(file.root(), at, path);
    if (inTree)
        if (const std::optional<std::size_t> offset = locateJsonValue(file.text, path))
            failAt(file.name, file.text, *offset, message);
    // Reached when the value has no position in the text: the message then carries the path in
    // place of line and column, or "?" if the value is not in this tree at all.
    throw ContentError(file.name + ':' + (inTree ? jsonPathText(path) : std::string("?")) + ": " + message);
}

std::string inQuotes(std::string_view text) {
    return '"' + std::string(text) + '"';
}

// The words after "found" in a message. A boolean is shown by its value, but a number only by its
// kind; callers for whom the digits matter use dump() for numbers instead.
std::string found(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        // The parser's type also has binary and discarded kinds, neither of which TreeBuilder
        // stores.
        default: return "a value of another kind";
    }
}

// Joins with commas and a last "and": two words give "class and fields", four give "name, active,
// components and children", and one word stands alone.
std::string listed(std::initializer_list<std::string_view> words) {
    std::string text;
    std::size_t i = 0;
    for (std::string_view word : words) {
        if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
        text += word;
        ++i;
    }
    return text;
}

// Returns null only when the key is absent. A key written with the value null is found and
// returned, so "active": null is not the same as leaving "active" out: it goes on to flagOf, which
// refuses it.
const Json* member(const Json& object, std::string_view key) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key() == key) return &*it;
    return nullptr;
}

// `what` begins the message, so it is a phrase with its article, such as "a component". The
// members of a value are to be read only after this check, since a list has elements too but no
// keys.
void expectObject(const SourceFile& file, const Json& value, std::string_view what) {
    if (!value.is_object())
        fail(file, value, std::string(what) + " should be an object in braces, found " + found(value));
}

void expectList(const SourceFile& file, const Json& value, std::string_view what) {
    if (!value.is_array()) fail(file, value, std::string(what) + " should be a list, found " + found(value));
}

// `object` holds only the keys its kind takes; a misspelt key would otherwise be
// ignored without a word.
void checkKeys(const SourceFile& file, const Json& object, std::string_view what,
               std::initializer_list<std::string_view> allowed) {
    // Stops at the first unknown key in the file's order. A key that is missing is not noticed
    // here; that is left to required() and to the callers' own member() lookups.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            fail(file, *it,
                 "unknown key " + inQuotes(it.key()) + " in " + std::string(what) + "; it takes " + listed(allowed));
    }
}

// A missing key has no place of its own, so the message points at the object that lacks it. The
// kind of the value is not looked at: null counts as present, and the caller checks what it got.
const Json& required(const SourceFile& file, const Json& object, std::string_view key, std::string_view what) {
    const Json* value = member(object, key);
    if (value == nullptr) fail(file, object, std::string(what) + " needs " + inQuotes(key));
    return *value;
}

// The reference points into the file's values and lasts only as long as they do; a caller that
// keeps the text longer has to copy it.
const std::string& textOf(const SourceFile& file, const Json& value, std::string_view key) {
    if (!value.is_string()) fail(file, value, inQuotes(key) + " should be a string, found " + found(value));
    return value.get_ref<const std::string&>();
}

bool flagOf(const SourceFile& file, const Json& value, std::string_view key) {
    if (!value.is_boolean()) fail(file, value, inQuotes(key) + " should be true or false, found " + found(value));
    return value.get<bool>();
}

// Opening at the end makes the first position the file's size. Binary mode keeps the bytes as they
// are, so that offsets into the text match the file.
std::string readWhole(const ContentFile& file) {
    std::ifstream in(file.location, std::ios::binary | std::ios::ate);
    std::string text;
    if (in) {
        text.resize(static_cast<std::size_t>(in.tellg()));
        in.seekg(0).read(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // One test for both failures: a file that did not open skips the block above, and a read that
    // came up short leaves the stream failed. An empty file passes, giving empty text for the
    // parser to refuse.
    if (!in) throw ContentError(file.relative + ": the file cannot be read");
    return text;
}

// Builds the values as the parser reads, and notes what the parser lets through
// but findJsonProblem refuses: a key given twice (a tree would keep only one),
// nesting deeper than that scanner reads, a NUL byte (the parser stops there).
class TreeBuilder {
public:
    // The parser calls the methods below as it meets each piece of the text, and stops as soon as
    // one returns false. The NUL search is done here because the callbacks never see the raw text.
    TreeBuilder(std::string_view text, std::vector<Json>& values)
        : values_(values), suspect_(text.find('\0') != std::string_view::npos) {
        values_.clear();
        values_.reserve(text.size() / kBytesPerValue);
    }

    // Says only that findJsonProblem has to be asked, not that the text is wrong; nesting deeper
    // than kSuspectDepth is enough to set it.
    bool suspect() const { return suspect_; }
    const std::string& error() const { return error_; }

    bool null() {
        add(nlohmann::json::value_t::null);
        return true;
    }
    // The reference from add() is used at once, since the next add() may move the values.
    bool boolean(bool flag) {
        add(nlohmann::json::value_t::boolean).flag_ = flag;
        return true;
    }
    bool number_integer(nlohmann::json::number_integer_t number) { return addNumber(number); }
    bool number_unsigned(nlohmann::json::number_unsigned_t number) { return addNumber(number); }
    bool number_float(nlohmann::json::number_float_t number, const std::string&) { return addNumber(number); }
    // The parser lends its own buffer and allows it to be taken, so the text is moved and not
    // copied.
    bool string(std::string& text) {
        add(nlohmann::json::value_t::string).text_ = std::move(text);
        return true;
    }
    bool binary(nlohmann::json::binary_t&) { return false; }  // JSON text has no binary values
    bool start_object(std::size_t) { return open(nlohmann::json::value_t::object); }
    bool start_array(std::size_t) { return open(nlohmann::json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    // The parser reports a key before its value, so the key waits here until add() gives it to
    // that value.
    bool key(std::string& key) {
        pendingKey_ = std::move(key);
        return true;
    }
    // Only keeps the text of the error; returning false makes sax_parse report failure, and
    // readSource then decides which message is shown.
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) {
        error_ = error.what();
        return false;
    }

private:
    // Well below the scanner's own limit, so that it always has the last word.
    static constexpr std::size_t kSuspectDepth = 200;
    // Content files run to some ten bytes a value; reserving for that spares the
    // vector most of its growing, which moves every value.
    static constexpr std::size_t kBytesPerValue = 8;

    // A container whose end has not been read yet. It is known by index, since a pointer into the
    // vector would dangle once the vector grows.
    struct Open {
        std::uint32_t index;
        std::uint32_t last = 0;  // its last value so far; 0 (the first value of all) for none
    };

    // Appends a value and links it into the innermost open container as first element or as next
    // sibling of the last one. For [7,8] the list is 0; 7 at index 1 sets the list's toFirst_ to
    // 1, and 8 at index 2 sets the toNext_ of 7 to 1. The returned reference holds only until the
    // next add().
    Json& add(nlohmann::json::value_t type) {
        const auto index = static_cast<std::uint32_t>(values_.size());
        Json& value = values_.emplace_back();
        value.type_ = type;
        // Only the outermost value has no container, and so neither key nor links.
        if (open_.empty()) return value;
        Open& container = open_.back();
        // Taken after emplace_back, which may have moved every value, the parent among them.
        Json& parent = values_[container.index];
        if (parent.type_ == nlohmann::json::value_t::object) {
            // A key given twice is rare and objects are small, so a plain search.
            for (const Json& sibling : parent)
                if (sibling.key_ == pendingKey_) suspect_ = true;
            // The new value is linked only below, so the search above did not compare it with
            // itself. A repeated key is still added as a second member: the flag alone makes
            // readSource look closer.
            value.key_ = std::move(pendingKey_);
        }
        if (container.last == 0)
            parent.toFirst_ = index - container.index;
        else
            values_[container.last].toNext_ = index - container.last;
        container.last = index;
        ++parent.size_;
        return value;
    }
    // The kind given to add() is a placeholder. The parser's value picks integer, unsigned or
    // floating point from the type of `number`, and the next line copies that choice, so that
    // type() and number_ agree.
    template <class Number>
    bool addNumber(Number number) {
        add(nlohmann::json::value_t::number_integer).number_ = number;
        values_.back().type_ = values_.back().number_.type();
        return true;
    }
    // The container is added before it is pushed on open_, so that it is linked into its parent
    // and not into itself.
    bool open(nlohmann::json::value_t type) {
        add(type);
        open_.push_back({static_cast<std::uint32_t>(values_.size() - 1)});
        if (open_.size() > kSuspectDepth) suspect_ = true;
        return true;
    }
    // Nothing is left to patch at the end of a container: add() kept its links and size right all
    // along.
    bool close() {
        open_.pop_back();
        return true;
    }

    std::vector<Json>& values_;
    std::vector<Open> open_;  // innermost last
    std::string pendingKey_;
    bool suspect_;
    std::string error_;
};

// The exacting scanner runs only when the parser fails or lets through something it
// would refuse, so that its message, with the line and column, stays the one shown.
SourceFile readSource(const ContentFile& file) {
    // The builder refers to source.values, so `source` has to exist before it and outlive the
    // parse. Moving the finished SourceFile moves the vector as a whole, which leaves its elements
    // at their addresses.
    SourceFile source{file.relative, readWhole(file), {}};
    TreeBuilder builder(source.text, source.values);
    const bool parsed = nlohmann::json::sax_parse(source.text, &builder);
    if (!parsed || builder.suspect()) {
        if (const std::optional<JsonProblem> problem = findJsonProblem(source.text))
            failAt(source.name, source.text, problem->offset, problem->message);
        // The scanner saw nothing wrong although the parser failed, so the parser's own words are
        // shown. If parsing succeeded and the scanner has no complaint either, a suspect file is
        // accepted as it is.
        if (!parsed) throw ContentError(source.name + ": " + builder.error());
    }
    return source;
}

// ---------------------------------------------------------------- clip recipes

bool isWave(std::string_view name) {
    return name == "square" || name == "triangle" || name == "sine" || name == "noise";
}

// "C4", "F#3", "Bb2": a letter, an optional sharp or flat, an octave from -1 to 9.
bool isPitch(std::string_view name) {
    // "F#3" loses F, then #, and leaves "3", which is accepted; "C-1" leaves "-1". "C" has no
    // octave, "C10" leaves two digits and "c4" starts with a small letter, so all three are
    // refused.
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return false;
    name.remove_prefix(1);
    if (!name.empty() && (name[0] == '#' || name[0] == 'b')) name.remove_prefix(1);
    return name == "-1" || (name.size() == 1 && name[0] >= '0' && name[0] <= '9');
}

// The beats of "NAME[:BEATS]"; none, with the reason in `problem`, for anything else.
std::optional<double> noteBeats(std::string_view note, std::string& problem) {
    // Without a colon, find gives npos and substr then takes the whole note as the name, for which
    // one beat is returned. "E4:2" gives 2 and "-:0.5" a rest of half a beat.
    const std::size_t colon = note.find(':');
    const std::string_view name = note.substr(0, colon);
    if (name != "-" && !isPitch(name)) {
        problem = "the note " + inQuotes(note) + " is not a pitch such as C4, F#3 or Bb2, nor - for a rest";
        return std::nullopt;
    }
    if (colon == std::string_view::npos) return 1.0;
    const std::string_view beatsText = note.substr(colon + 1);
    const std::optional<double> beats = readDouble(beatsText);
    // Zero, negative and infinite lengths are refused for each note, which keeps the sum in
    // clipSeconds above zero.
    if (!beats || !std::isfinite(*beats) || *beats <= 0) {
        problem = "the note " + inQuotes(note) + " should give a positive number of beats after ':'";
        return std::nullopt;
    }
    return beats;
}

// A clip lasts the sum of its notes' beats × 60 / bpm seconds.
double clipSeconds(const SourceFile& recipe) {
    // Checks the whole recipe, though only bpm and notes enter the result; a wrong wave or volume
    // still fails the load. The notes "E4:2", "-" and "G4:0.5" at 120 bpm make 3.5 beats, and 3.5
    // × 60 / 120 is 1.75 seconds.
    const Json& root = recipe.root();
    expectObject(recipe, root, "a clip recipe");
    checkKeys(recipe, root, "a clip recipe", {"wave", "bpm", "volume", "notes"});
    if (const Json* wave = member(root, "wave");
        wave != nullptr && !(wave->is_string() && isWave(wave->get<std::string>())))
        fail(recipe, *wave, "the wave should be one of square, triangle, sine and noise");
    const Json& bpm = required(recipe, root, "bpm", "a clip recipe");
    // A number that is out of range is shown with its digits, anything else by its kind.
    if (!bpm.is_number() || !(bpm.get<double>() > 0))
        fail(recipe, bpm, "bpm should be a number above 0, found " + (bpm.is_number() ? bpm.dump() : found(bpm)));
    // Both ends are allowed, so 0 is a valid volume; the key may also be left out.
    if (const Json* volume = member(root, "volume");
        volume != nullptr && !(volume->is_number() && volume->get<double>() >= 0 && volume->get<double>() <= 1))
        fail(recipe, *volume, "volume should be a number from 0 to 1");
    const Json& notes = required(recipe, root, "notes", "a clip recipe");
    expectList(recipe, notes, "\"notes\"");
    // A clip of no length would end the moment it starts, and loop without end.
    if (notes.empty()) fail(recipe, notes, "a clip needs at least one note");
    double beats = 0;
    for (const Json& note : notes) {
        if (!note.is_string()) fail(recipe, note, "a note should be a string such as \"E4:2\", found " + found(note));
        std::string problem;
        const std::optional<double> noteLength = noteBeats(note.get_ref<const std::string&>(), problem);
        if (!noteLength) fail(recipe, note, problem);
        beats += *noteLength;
    }
    // Each length is finite, but their sum or the division by a tiny bpm can still overflow: 4
    // beats at 1e-308 bpm come out infinite, which the next line refuses.
    const double seconds = beats * 60.0 / bpm.get<double>();
    if (!std::isfinite(seconds)) fail(recipe, notes, "the clip is too long");
    return seconds;
}

// "clips/theme1.json" is the clip "theme1".
std::string clipName(const std::string& relative) {
    // If there is no '/', find_last_of gives npos and adding 1 wraps to 0, so the whole text is
    // kept. Only the last extension is cut: "clips/intro.v2.json" becomes "intro.v2".
    std::string name = relative.substr(relative.find_last_of('/') + 1);
    constexpr std::string_view extension = ".json";
    if (name.size() > extension.size() && name.ends_with(extension)) name.resize(name.size() - extension.size());
    return name;
}

// ---------------------------------------------------------------- field values

std::string classOfType(const engine::ClassRegistry& classes, std::type_index type) {
    // Field types are known only by their C++ type, so a message borrows the name of the first
    // registered class that can be found as that type.
    for (const auto& cls : classes.all())
        if (cls->foundAs(type)) return cls->name;
    return "component of the referenced type";
}

// Gives the words that follow "expects" in wrongType, so each is a noun phrase without a full
// stop.
std::string expectation(const engine::FieldInfo& field, const engine::ClassRegistry& classes) {
    switch (field.kind) {
        case FieldKind::Bool: return "true or false";
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::Text: return "a string";
        case FieldKind::Color: return "a colour, four numbers from 0 to 1 as [r, g, b, a]";
        case FieldKind::Object: return "an object reference (a path or a name)";
        case FieldKind::ComponentRef:
            return "a reference to an object carrying a " + classOfType(classes, field.refType) + " (a path or a name)";
        case FieldKind::Clip: return "a clip (the path of a clip recipe) or null";
        case FieldKind::ClipList: return "a list of clips";
        case FieldKind::Bindings: return "a list of handler bindings {\"target\", \"class\", \"handler\"}";
    }
    return "another kind of value";
}

// A tree of objects as one file describes it: a scene, or one prefab entry whose
// root is the first object. Object indices count within the tree.
using Tree = std::vector<ObjectDef>;

// Turns indices that count within a prefab's tree into indices of the tree it is copied into. With
// `by` 5, a parent of 0 becomes 5 and a reference to 2 becomes 7. A negative index means no parent
// or nothing referred to, and is left alone.
void shiftIndices(ObjectDef& object, int by) {
    if (object.parent >= 0) object.parent += by;
    for (ComponentDef& component : object.components) {
        for (FieldSetting& setting : component.settings) {
            if (ObjectIndex* target = std::get_if<ObjectIndex>(&setting.value); target != nullptr && target->index >= 0)
                target->index += by;
            // Needs no test for a negative index: a prefab's tree comes from finish(), which has
            // given each binding a target or failed.
            if (auto* bindings = std::get_if<std::vector<BindingDef>>(&setting.value))
                for (BindingDef& binding : *bindings) binding.target.index += by;
        }
    }
}

// "x of Sprite", as messages name a field; put together only for a message.
struct FieldLabel {
    // Both members are references, so a label is meant to be passed down while a value is read,
    // and not to be stored.
    const engine::ClassInfo& cls;
    const engine::FieldInfo& field;

    std::string text() const { return field.name + " of " + cls.name; }
};

class Loader;

// Reads the objects of one file into a tree. References are resolved when the
// whole tree is known, since they may point to objects further down the file.
class TreeReader {
public:
    // `scope` names the tree in messages ("the scene"); in a prefab (`rooted`) paths
    // start below the root object.
    TreeReader(Loader& loader, const SourceFile& file, std::string scope, bool rooted)
        : loader_(loader), file_(file), scope_(std::move(scope)), pathBase_(rooted ? 0 : -1) {}

    // Adds the object, then its components, then its children with the same method. Parents
    // therefore always come before their children in the tree, and the root of a prefab is its
    // first object.
    void readObject(const Json& node, int parent);
    // To be called once, after the last readObject; it gives the tree away, so the reader is of no
    // use afterwards.
    Tree finish();

private:
    // Says where the resolved index has to be written. The place is kept as positions in the
    // nested vectors, because these still grow while the file is read and pointers into them would
    // go stale.
    struct PendingReference {
        const Json* where;  // the reference's text in the file
        std::size_t object, component, setting;
        std::optional<std::size_t> binding;  // in a list of bindings; none for a field
    };

    void readInstance(const Json& node, int parent);
    void readComponent(const Json& node, int object);
    FieldValue readValue(const engine::ClassInfo& cls, const engine::FieldInfo& field, const Json& value,
                         const PendingReference& site);
    [[noreturn]] void wrongType(const engine::ClassInfo& cls, const engine::FieldInfo& field, const Json& value);
    std::int32_t readInt(const FieldLabel& label, const Json& value);
    float readFloat(const FieldLabel& label, const Json& value);
    platform::Color readColor(const FieldLabel& label, const Json& value);
    std::vector<BindingDef> readBindings(const FieldLabel& label, const Json& value, PendingReference site);
    std::string objectName(const Json& value);
    int add(ObjectDef object, const Json& where);

    void resolve(const PendingReference& pending);
    int find(const std::string& reference, const Json& where);
    int findByName(const std::string& name, const Json& where);
    std::string pathOf(int index) const;
    // The index never contains '/', so the first one ends it and two different pairs cannot give
    // the same key. "Door" under object 2 is "2/Door", and at the top of the tree "-1/Door".
    static std::string siblingKey(int parent, std::string_view name) {
        return std::to_string(parent) + '/' + std::string(name);
    }

    Loader& loader_;
    // Pending references point into this file's values, so it has to live until finish() returns.
    const SourceFile& file_;
    std::string scope_;
    // The object whose children the first part of a path names: -1, the parent of top-level
    // objects, in a scene, and 0, the root, in a prefab. In a prefab "Arm/Hand" thus starts with
    // the key "0/Arm".
    int pathBase_;
    Tree objects_;
    std::unordered_map<std::string, int> siblings_;  // "PARENT/NAME" → index: names differ among siblings
    // The keys are views of the names inside objects_, which would dangle if that vector grew, so
    // no lookup by name may happen before the last object is added; resolving from finish() sees
    // to that.
    std::unordered_map<std::string_view, std::vector<int>> byName_;  // filled on the first lookup by name
    std::vector<PendingReference> pending_;
};

// ---------------------------------------------------------------- the loader

class Loader {
public:
    // The scenes keep pointers to the registry's classes and fields, so the registry has to
    // outlive not only the loader but also what it loads.
    Loader(const std::filesystem::path& folder, const engine::ClassRegistry& classes)
        : folder_(folder), classes_(classes) {}

    void load();

    const engine::ClassRegistry& classes() const { return classes_; }
    const engine::ClassInfo* classNamed(std::string_view name);
    const engine::FieldInfo* fieldOf(const engine::ClassInfo& cls, std::string_view name);
    const Tree& prefab(const SourceFile& from, const Json& fileNode, const Json& entryNode);
    platform::AudioClip clip(const SourceFile& from, const Json& fileNode);

    // Runs in step with `scenes`: the same index gives a scene's entry here and its contents
    // there.
    std::vector<BuildEntry> buildList;
    std::vector<SceneDef> scenes;
    // Field values hold plain pointers to these clips. Each clip has its own allocation, so those
    // pointers stay right when the vector grows or is moved.
    std::vector<std::unique_ptr<platform::Clip>> clips;
    // The file of each clip, at the same index as in `clips`.
    std::vector<std::string> clipFiles;

private:
    // An entry starts unread, is `reading` while its tree is built and ends `done`. Meeting one
    // that is still `reading` means that it contains itself.
    struct PrefabEntry {
        // Points into the values of the PrefabFile that holds this entry.
        const Json* node = nullptr;
        Tree tree;
        bool reading = false;
        bool done = false;
    };
    struct PrefabFile {
        SourceFile source;
        std::map<std::string, PrefabEntry, std::less<>> entries;
    };

    ContentFile find(const SourceFile& from, const Json& fileNode, std::string_view what);
    std::vector<const Json*> readBuildList(const SourceFile& build);
    SceneDef readScene(const SourceFile& source, const std::string& name);
    PrefabFile& prefabFile(const ContentFile& file);
    void readPrefabEntry(PrefabFile& file, const std::string& key, PrefabEntry& entry);

    ContentFolder folder_;
    const engine::ClassRegistry& classes_;
    std::unordered_map<std::string, ContentFile> found_;                        // by the path as written
    std::unordered_map<std::string, std::size_t> clipIndex_;                    // by location: one clip per file
    std::unordered_map<std::string, std::unique_ptr<PrefabFile>> prefabFiles_;  // by location
    std::vector<PrefabFile*> prefabOrder_;                                      // as first used
    // Hashed once per load: the registry and a class search by name one by one, and a
    // scene names the same classes and fields again and again.
    std::unordered_map<std::string_view, const engine::ClassInfo*> classesByName_;
    std::unordered_map<const engine::ClassInfo*, std::unordered_map<std::string_view, const engine::FieldInfo*>>
        fieldsByClass_;
};

// The first of a name wins, as in the registry's and the class's own lookups.
const engine::ClassInfo* Loader::classNamed(std::string_view name) {
    // The map is filled on the first lookup. Its keys are views of the registry's names, and
    // emplace leaves an existing key alone, which is what keeps the first of a name.
    if (classesByName_.empty())
        for (const auto& cls : classes_.all()) classesByName_.emplace(cls->name, cls.get());
    const auto known = classesByName_.find(name);
    return known != classesByName_.end() ? known->second : nullptr;
}

const engine::FieldInfo* Loader::fieldOf(const engine::ClassInfo& cls, std::string_view name) {
    // Each class gets its own table, keyed by the address of its ClassInfo and filled when one of
    // its fields is first asked for.
    auto& fields = fieldsByClass_[&cls];
    if (fields.empty())
        for (const engine::FieldInfo& field : cls.fields) fields.emplace(field.name, &field);
    const auto known = fields.find(name);
    return known != fields.end() ? known->second : nullptr;
}

void Loader::load() {
    std::string problem;
    const std::optional<ContentFile> buildFile = folder_.find("build.json", "build list", problem);
    if (!buildFile) throw ContentError("build.json: " + problem);
    // sceneFiles points into this file's values, and errors about a scene's path are shown in its
    // text, so it is kept until all scenes are read.
    const SourceFile build = readSource(*buildFile);
    const std::vector<const Json*> sceneFiles = readBuildList(build);
    for (std::size_t i = 0; i < sceneFiles.size(); ++i) {
        const ContentFile file = find(build, *sceneFiles[i], "scene file");
        buildList[i].file = file.relative;
        // The parsed scene file is a temporary that lives until readScene returns. Only one
        // scene's text and values are held at a time this way, while prefab files stay in memory.
        scenes.push_back(readScene(readSource(file), buildList[i].name));
    }
    // Every entry of a used prefab file is checked, also those that no scene places
    // yet. Only now: read eagerly as the file is first met, an entry placing the one
    // being read would look like a loop.
    for (PrefabFile* file : prefabOrder_) {
        const Json& entries = *member(file->source.root(), "prefabs");
        for (auto it = entries.begin(); it != entries.end(); ++it)
            readPrefabEntry(*file, it.key(), file->entries.find(it.key())->second);
    }
}

ContentFile Loader::find(const SourceFile& from, const Json& fileNode, std::string_view what) {
    // Many instances name the same prefab file; each resolution asks the file system.
    const std::string& written = fileNode.get_ref<const std::string&>();
    if (const auto known = found_.find(written); known != found_.end()) return known->second;
    std::string problem;
    std::optional<ContentFile> file = folder_.find(written, what, problem);
    // A failed lookup is not remembered; fail() throws, which ends the load.
    if (!file) fail(from, fileNode, problem);
    return found_.emplace(written, std::move(*file)).first->second;
}

// Fills buildList with the names; returns each entry's "file" value.
std::vector<const Json*> Loader::readBuildList(const SourceFile& build) {
    expectObject(build, build.root(), "the build list");
    checkKeys(build, build.root(), "the build list", {"scenes"});
    const Json& list = required(build, build.root(), "scenes", "the build list");
    expectList(build, list, "\"scenes\"");
    if (list.empty()) fail(build, list, "the build list names no scene; the scene at index 0 is the one that starts");
    std::vector<const Json*> files;
    for (const Json& entry : list) {
        expectObject(build, entry, "an entry of the build list");
        checkKeys(build, entry, "an entry of the build list", {"name", "file"});
        const Json& nameNode = required(build, entry, "name", "an entry of the build list");
        const std::string& name = textOf(build, nameNode, "name");
        if (name.empty()) fail(build, nameNode, "a scene name cannot be empty");
        // Compares with the entries accepted so far, so the second use of a name is the one
        // reported, along with the index of the first. The same file may still be listed under two
        // names.
        for (std::size_t i = 0; i < buildList.size(); ++i) {
            if (buildList[i].name == name)
                fail(build, nameNode,
                     "the scene name " + inQuotes(name) + " appears twice in the build list (first at index " +
                         std::to_string(i) + ")");
        }
        const Json& fileNode = required(build, entry, "file", "an entry of the build list");
        // Called only for its check, since find() later takes the text without looking at the
        // kind.
        textOf(build, fileNode, "file");
        // The file stays empty here and is filled in by load() once the path has been resolved.
        buildList.push_back({name, {}});
        files.push_back(&fileNode);
    }
    return files;
}

SceneDef Loader::readScene(const SourceFile& source, const std::string& name) {
    expectObject(source, source.root(), "a scene file");
    checkKeys(source, source.root(), "a scene file", {"objects"});
    TreeReader reader(*this, source, "the scene", false);
    // "objects" may be left out or be an empty list; either gives a scene without objects.
    if (const Json* objects = member(source.root(), "objects")) {
        expectList(source, *objects, "\"objects\"");
        for (const Json& object : *objects) reader.readObject(object, -1);
    }
    return SceneDef{name, source.name, reader.finish()};
}

const Tree& Loader::prefab(const SourceFile& from, const Json& fileNode, const Json& entryNode) {
    // Both nodes are already known to be strings. The file name is resolved first, so a wrong path
    // is reported before a wrong entry.
    PrefabFile& file = prefabFile(find(from, fileNode, "prefab file"));
    const std::string& key = entryNode.get_ref<const std::string&>();
    const auto entry = file.entries.find(key);
    if (entry == file.entries.end()) fail(from, entryNode, file.source.name + " has no prefab entry " + inQuotes(key));
    // If A places B and B places A, reading A starts reading B, which asks for A while it is still
    // marked. The load fails at that reference inside B, where it would otherwise recurse without
    // end.
    if (entry->second.reading)
        fail(from, entryNode,
             "the prefab entry " + inQuotes(key) + " of " + file.source.name + " would contain itself");
    // Does nothing for an entry read before. The returned tree belongs to the loader and is shared
    // by all instances, so callers copy the objects they change.
    readPrefabEntry(file, key, entry->second);
    return entry->second.tree;
}

Loader::PrefabFile& Loader::prefabFile(const ContentFile& file) {
    // Looked up by location, so a file named from many scenes is parsed and checked only once.
    const std::string location = file.location.string();
    if (const auto known = prefabFiles_.find(location); known != prefabFiles_.end()) return *known->second;
    PrefabFile& prefabs =
        *prefabFiles_.emplace(location, std::make_unique<PrefabFile>(PrefabFile{readSource(file), {}})).first->second;
    const SourceFile& source = prefabs.source;
    expectObject(source, source.root(), "a prefab file");
    checkKeys(source, source.root(), "a prefab file", {"prefabs"});
    const Json& entries = required(source, source.root(), "prefabs", "a prefab file");
    expectObject(source, entries, "\"prefabs\"");
    // Only notes where each entry stands. Its tree is built when an instance first asks for it,
    // which lets entries place others that come later in the same file.
    for (auto it = entries.begin(); it != entries.end(); ++it) prefabs.entries[it.key()].node = &*it;
    prefabOrder_.push_back(&prefabs);
    return prefabs;
}

void Loader::readPrefabEntry(PrefabFile& file, const std::string& key, PrefabEntry& entry) {
    // One entry can be asked for by many instances and again by load(), but its tree is built
    // once.
    if (entry.done) return;
    // Set before any of the entry's objects is read, because those objects may lead back here
    // through prefab().
    entry.reading = true;
    TreeReader reader(*this, file.source, "the prefab " + inQuotes(key), true);
    // An entry is a single object, so its tree is never empty and readInstance can take the front.
    // The object may itself be an instance of another prefab.
    reader.readObject(*entry.node, -1);
    entry.tree = reader.finish();
    entry.reading = false;
    entry.done = true;
}

platform::AudioClip Loader::clip(const SourceFile& from, const Json& fileNode) {
    const ContentFile file = find(from, fileNode, "clip");
    const std::string location = file.location.string();
    // Fields that name the same recipe share one Clip, and so hold equal pointers.
    if (const auto known = clipIndex_.find(location); known != clipIndex_.end()) return clips[known->second].get();
    // The recipe is parsed just for its length; its text and values are gone after this statement.
    const double seconds = clipSeconds(readSource(file));
    clips.push_back(std::make_unique<platform::Clip>(platform::Clip{clipName(file.relative), seconds}));
    clipFiles.push_back(file.relative);
    clipIndex_.emplace(location, clips.size() - 1);
    return clips.back().get();
}

// ---------------------------------------------------------------- objects

void TreeReader::readObject(const Json& node, int parent) {
    expectObject(file_, node, "a scene object");
    // The mere presence of "prefab" decides the form. An instance takes other keys, so an object
    // with both "prefab" and "components" is refused by the key check in readInstance.
    if (member(node, "prefab") != nullptr) return readInstance(node, parent);
    checkKeys(file_, node, "an object", {"name", "active", "components", "children"});
    ObjectDef object;
    object.name = objectName(required(file_, node, "name", "an object"));
    object.parent = parent;
    if (const Json* active = member(node, "active")) object.active = flagOf(file_, *active, "active");
    // Comes before the components and children, which both need the index. The name's value is
    // passed along so that a clash between siblings is shown at the name.
    const int index = add(std::move(object), *member(node, "name"));
    if (const Json* components = member(node, "components")) {
        expectList(file_, *components, "\"components\"");
        for (const Json& component : *components) readComponent(component, index);
    }
    if (const Json* children = member(node, "children")) {
        expectList(file_, *children, "\"children\"");
        // The parent is passed by index: each child grows objects_, which would leave a reference
        // to the parent dangling.
        for (const Json& child : *children) readObject(child, index);
    }
}

// A copy of a prefab's tree, its root renamed or switched as the instance says.
void TreeReader::readInstance(const Json& node, int parent) {
    checkKeys(file_, node, "a prefab instance", {"prefab", "entry", "name", "active"});
    const Json& fileNode = *member(node, "prefab");
    textOf(file_, fileNode, "prefab");
    const Json& entryNode = required(file_, node, "entry", "a prefab instance");
    textOf(file_, entryNode, "entry");
    // If the entry has not been read yet, this reads it with a TreeReader of its own, possibly
    // from another file; objects_ here is not touched.
    const Tree& tree = loader_.prefab(file_, fileNode, entryNode);
    // The index that the root is about to get. With 4 objects already here, a prefab of three
    // takes 4, 5 and 6, and each index inside it is raised by 4.
    const int base = static_cast<int>(objects_.size());
    ObjectDef root = tree.front();
    // Shifted before the parent is set: the outer parent already counts in this tree and must not
    // be raised by `base`.
    shiftIndices(root, base);
    root.parent = parent;
    const Json* name = member(node, "name");
    // Renaming the root breaks no reference inside the prefab, since those were resolved to
    // indices when the entry was read.
    if (name != nullptr) root.name = objectName(*name);
    if (const Json* active = member(node, "active")) root.active = flagOf(file_, *active, "active");
    // A clash is shown at the instance's own name if it gives one, and otherwise at the instance,
    // as the name then comes from the prefab's file.
    add(std::move(root), name != nullptr ? *name : node);
    // The tree's order puts parents first, so each copy's parent is already in objects_. The
    // references in the copies are resolved too, and nothing is added to pending_ for them.
    for (std::size_t i = 1; i < tree.size(); ++i) {
        ObjectDef object = tree[i];
        shiftIndices(object, base);
        add(std::move(object), node);
    }
}

std::string TreeReader::objectName(const Json& value) {
    const std::string& name = textOf(file_, value, "name");
    if (name.empty()) fail(file_, value, "an object's name cannot be empty");
    // A '/' in a name would make paths ambiguous, as find() cuts a reference at each one.
    if (name.find('/') != std::string::npos)
        fail(file_, value, "the name " + inQuotes(name) + " contains '/', which separates the parts of a path");
    return name;
}

int TreeReader::add(ObjectDef object, const Json& where) {
    const int index = static_cast<int>(objects_.size());
    // Registers the index that the object gets from push_back below, so nothing may be added in
    // between. emplace refuses a key that is already there, which is how a second sibling of the
    // same name is noticed.
    if (!siblings_.emplace(siblingKey(object.parent, object.name), index).second) {
        const std::string under =
            object.parent < 0 ? "at the top of " + scope_ : "under " + inQuotes(pathOf(object.parent));
        fail(file_, where,
             "two objects are named " + inQuotes(object.name) + " " + under + "; names must differ among siblings");
    }
    objects_.push_back(std::move(object));
    return index;
}

void TreeReader::readComponent(const Json& node, int object) {
    expectObject(file_, node, "a component");
    checkKeys(file_, node, "a component", {"class", "fields"});
    const Json& classNode = required(file_, node, "class", "a component");
    const engine::ClassInfo* cls = loader_.classNamed(textOf(file_, classNode, "class"));
    if (cls == nullptr) fail(file_, classNode, "unknown class " + inQuotes(classNode.get<std::string>()));
    // This reference stays right for the whole call: reading field values adds no object to this
    // tree and no component to this object.
    std::vector<ComponentDef>& components = objects_[static_cast<std::size_t>(object)].components;
    components.push_back({cls, {}});
    const std::size_t componentIndex = components.size() - 1;
    const Json* fields = member(node, "fields");
    if (fields == nullptr) return;
    expectObject(file_, *fields, "\"fields\"");
    for (auto it = fields->begin(); it != fields->end(); ++it) {
        const engine::FieldInfo* field = loader_.fieldOf(*cls, it.key());
        if (field == nullptr) fail(file_, *it, cls->name + " has no field " + inQuotes(it.key()));
        // The field exists, so the message tells the writer that it is off limits and not
        // misspelt.
        if (!field->sceneSet)
            fail(file_, *it, it.key() + " of " + cls->name + " is run-time state, which the scene cannot set");
        std::vector<FieldSetting>& settings = components[componentIndex].settings;
        // The setting's position is the present size, the slot that push_back fills two lines
        // down. readValue may queue this site before the setting exists, which is fine because
        // resolving waits for finish().
        const PendingReference site{&*it, static_cast<std::size_t>(object), componentIndex, settings.size(), {}};
        FieldValue value = readValue(*cls, *field, *it, site);
        settings.push_back({field, std::move(value)});
    }
}

// ---------------------------------------------------------------- values

FieldValue TreeReader::readValue(const engine::ClassInfo& cls, const engine::FieldInfo& field, const Json& value,
                                 const PendingReference& site) {
    const FieldLabel label{cls, field};
    switch (field.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) wrongType(cls, field, value);
            // The alternative is named outright here and below, so the value's type in the variant
            // follows the field's kind and not the rules of implicit conversion.
            return FieldValue(std::in_place_type<bool>, value.get<bool>());
        case FieldKind::Int: return FieldValue(std::in_place_type<std::int32_t>, readInt(label, value));
        case FieldKind::Float: return FieldValue(std::in_place_type<float>, readFloat(label, value));
        case FieldKind::Text:
            if (!value.is_string()) wrongType(cls, field, value);
            return FieldValue(std::in_place_type<std::string>, value.get<std::string>());
        case FieldKind::Color: return FieldValue(std::in_place_type<platform::Color>, readColor(label, value));
        case FieldKind::Object:
        case FieldKind::ComponentRef:
            // A string is only queued, and the index returned below stays at its default until
            // resolve() fills it. For null nothing is queued, so the reference stays unset.
            if (value.is_string())
                pending_.push_back(site);
            else if (!value.is_null())
                wrongType(cls, field, value);
            return FieldValue(std::in_place_type<ObjectIndex>);
        case FieldKind::Clip:
            if (value.is_null()) return FieldValue(std::in_place_type<platform::AudioClip>, nullptr);
            if (!value.is_string()) wrongType(cls, field, value);
            return FieldValue(std::in_place_type<platform::AudioClip>, loader_.clip(file_, value));
        case FieldKind::ClipList: {
            if (!value.is_array()) wrongType(cls, field, value);
            std::vector<platform::AudioClip> clips;
            for (const Json& entry : value) {
                if (!entry.is_null() && !entry.is_string())
                    fail(file_, entry,
                         "an entry of " + label.text() + " expects a clip (the path of a clip recipe) or null, found " +
                             found(entry));
                // A null entry keeps its place in the list as a null clip, so the entries after it
                // keep their positions.
                clips.push_back(entry.is_null() ? nullptr : loader_.clip(file_, entry));
            }
            return FieldValue(std::move(clips));
        }
        case FieldKind::Bindings:
            if (!value.is_array()) wrongType(cls, field, value);
            return FieldValue(readBindings(label, value, site));
    }
    // Reached only by a kind that no case above handles.
    wrongType(cls, field, value);
}

void TreeReader::wrongType(const engine::ClassInfo& cls, const engine::FieldInfo& field, const Json& value) {
    fail(file_, value,
         field.name + " of " + cls.name + " expects " + expectation(field, loader_.classes()) + ", found " +
             found(value));
}

std::int32_t TreeReader::readInt(const FieldLabel& label, const Json& value) {
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (!value.is_number()) fail(file_, value, label.text() + " expects an integer, found " + found(value));
    // Integers beyond 64 bits arrive as floating point, so the range test is done in double.
    const double number = value.is_number_unsigned()  ? static_cast<double>(value.get<std::uint64_t>())
                          : value.is_number_integer() ? static_cast<double>(value.get<std::int64_t>())
                                                      : value.get<double>();
    // A whole number written with a point or exponent is accepted: 3.0 and 1e3 pass, 3.5 does not.
    if (value.is_number_float() && std::trunc(number) != number)
        fail(file_, value, label.text() + " expects an integer, found " + value.dump());
    // Both limits are exact as doubles, so 2147483647 passes and 2147483648 is refused; the cast
    // below then cannot overflow.
    if (number < lowest || number > highest)
        fail(file_, value, label.text() + " expects a 32-bit integer; " + value.dump() + " is out of range");
    return static_cast<std::int32_t>(number);
}

float TreeReader::readFloat(const FieldLabel& label, const Json& value) {
    if (!value.is_number()) fail(file_, value, label.text() + " expects a number, found " + found(value));
    const double number = value.get<double>();
    // Tested in double, before the conversion, as converting a number beyond the range of float is
    // undefined. Mere rounding is accepted: 0.1 becomes the nearest float.
    if (std::abs(number) > std::numeric_limits<float>::max())
        fail(file_, value, label.text() + " expects a 32-bit float; " + value.dump() + " is out of range");
    return static_cast<float>(number);
}

platform::Color TreeReader::readColor(const FieldLabel& label, const Json& value) {
    // A lambda, so that the text is put together only when a colour is wrong.
    const auto expected = [&label] {
        return label.text() + " expects a colour, four numbers from 0 to 1 as [r, g, b, a]";
    };
    if (!value.is_array()) fail(file_, value, expected() + ", found " + found(value));
    // Alpha has no default; a list of three numbers is refused with its count.
    if (value.size() != 4) fail(file_, value, expected() + ", found " + std::to_string(value.size()) + " values");
    float channels[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const Json& channel = value[i];
        // The bad channel itself is reported, not the whole list, so the position leads to the
        // number to change.
        if (!channel.is_number() || channel.get<double>() < 0 || channel.get<double>() > 1)
            fail(file_, channel, expected() + ", found " + (channel.is_number() ? channel.dump() : found(channel)));
        channels[i] = channel.get<float>();
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// `site` is taken by value: it already names the object, component and setting, and each entry
// fills in its own target and position before a copy is queued.
std::vector<BindingDef> TreeReader::readBindings(const FieldLabel& label, const Json& value, PendingReference site) {
    std::vector<BindingDef> bindings;
    for (const Json& entry : value) {
        // Tested first so that the label's text is not put together for every well-formed entry.
        if (!entry.is_object()) expectObject(file_, entry, "a handler binding of " + label.text());
        checkKeys(file_, entry, "a handler binding", {"target", "class", "handler"});
        const Json& target = required(file_, entry, "target", "a handler binding");
        // Unlike an object field, a binding cannot have a null target.
        if (!target.is_string())
            fail(file_, target,
                 "the target of a handler binding should be an object's path or name, found " + found(target));
        const Json& classNode = required(file_, entry, "class", "a handler binding");
        const std::string& className = textOf(file_, classNode, "class");
        const engine::ClassInfo* cls = loader_.classNamed(className);
        if (cls == nullptr) fail(file_, classNode, "unknown class " + inQuotes(className));
        const Json& handlerNode = required(file_, entry, "handler", "a handler binding");
        const std::string& handler = textOf(file_, handlerNode, "handler");
        // The handler is checked against the class named in the file at once; whether the target
        // carries that class can be told only in resolve().
        if (cls->handler(handler) == nullptr)
            fail(file_, handlerNode, className + " has no public handler " + inQuotes(handler));
        site.where = &target;
        // The present size is the position that this binding gets from push_back below.
        site.binding = bindings.size();
        pending_.push_back(site);
        bindings.push_back({ObjectIndex{}, className, handler});
    }
    return bindings;
}

// ---------------------------------------------------------------- references

Tree TreeReader::finish() {
    // Goes in the order the references were read, so of several bad ones the first is reported.
    for (const PendingReference& pending : pending_) resolve(pending);
    return std::move(objects_);
}

void TreeReader::resolve(const PendingReference& pending) {
    // By now the vectors no longer grow, so references into them may be held.
    ComponentDef& component = objects_[pending.object].components[pending.component];
    FieldSetting& setting = component.settings[pending.setting];
    const std::string& reference = pending.where->get_ref<const std::string&>();
    const int index = find(reference, *pending.where);
    const ObjectDef& target = objects_[static_cast<std::size_t>(index)];
    const auto carries = [&target](auto&& matches) {
        return std::any_of(target.components.begin(), target.components.end(),
                           [&](const ComponentDef& c) { return matches(*c.cls); });
    };
    // A binding asks for a component whose class has exactly the name written in the file, while a
    // field below asks foundAs() about the field's type.
    if (pending.binding) {
        BindingDef& binding = std::get<std::vector<BindingDef>>(setting.value)[*pending.binding];
        if (!carries([&](const engine::ClassInfo& cls) { return cls.name == binding.className; }))
            fail(file_, *pending.where,
                 "the binding's target " + inQuotes(reference) + " carries no " + binding.className + " to run " +
                     binding.handler + " on");
        binding.target.index = index;
        return;
    }
    const engine::FieldInfo& field = *setting.field;
    if (field.kind == FieldKind::ComponentRef &&
        !carries([&](const engine::ClassInfo& cls) { return cls.foundAs(field.refType); }))
        fail(file_, *pending.where,
             field.name + " of " + component.cls->name + " refers to " + inQuotes(reference) + ", which carries no " +
                 classOfType(loader_.classes(), field.refType));
    // Replaces the unset index from readValue. For a component reference too, the object is stored
    // and not the component; the check above only ensures that a matching one is there.
    setting.value = ObjectIndex{index};
}

// A path from the top of the tree, "A/B/C", or a name that only one object has.
int TreeReader::find(const std::string& reference, const Json& where) {
    if (reference.empty()) fail(file_, where, "the reference is empty; write null to leave it unset");
    // A single part is searched for in the whole tree, not only at its top. In a prefab this is
    // also the way to refer to the root, which paths start below.
    if (reference.find('/') == std::string::npos) return findByName(reference, where);
    // Each step looks up one part under the object reached so far. For "A/B" in a scene, "-1/A"
    // might give 3, and then "3/B" gives the result.
    int at = pathBase_;
    std::string_view rest = reference;
    for (;;) {
        const std::size_t cut = rest.find('/');
        const std::string_view part = rest.substr(0, cut);
        // Refuses a slash at the start or end and two in a row, as in "/A", "A/" and "A//B".
        if (part.empty())
            fail(file_, where, inQuotes(reference) + " is not a path: its parts are object names between single '/'");
        const auto child = siblings_.find(siblingKey(at, part));
        if (child == siblings_.end()) {
            // Says how far the path got: the last object found, or, if the first part already
            // failed, where paths start.
            const std::string missing = at != pathBase_ ? inQuotes(pathOf(at)) + " has no child "
                                        : pathBase_ < 0 ? scope_ + " has no top-level object "
                                                        : "the prefab's root has no child ";
            fail(file_, where, "no object " + inQuotes(reference) + " in " + scope_ + ": " + missing + inQuotes(part));
        }
        at = child->second;
        // There was no further '/', so the part just found was the last one.
        if (cut == std::string_view::npos) return at;
        rest.remove_prefix(cut + 1);
    }
}

int TreeReader::findByName(const std::string& name, const Json& where) {
    // All objects are entered at once, those copied from prefabs included, with the indices of
    // equal names in tree order.
    if (byName_.empty())
        for (std::size_t i = 0; i < objects_.size(); ++i) byName_[objects_[i].name].push_back(static_cast<int>(i));
    const auto named = byName_.find(name);
    if (named == byName_.end()) fail(file_, where, "no object named " + inQuotes(name) + " in " + scope_);
    if (named->second.size() > 1)
        fail(file_, where,
             inQuotes(name) + " names " + std::to_string(named->second.size()) + " objects in " + scope_ +
                 "; write a path such as " + inQuotes(pathOf(named->second.front())));
    return named->second.front();
}

// From the top of the tree; in a prefab, from below its root (the root's own name).
std::string TreeReader::pathOf(int index) const {
    const ObjectDef& object = objects_[static_cast<std::size_t>(index)];
    // The recursion ends at a top-level object or, in a prefab, at a child of the root. For a root
    // 0 with Arm as 1 and Hand under it as 2, index 2 gives "Arm/Hand", the form that find()
    // reads.
    if (object.parent < 0 || object.parent == pathBase_) return object.name;
    return pathOf(object.parent) + '/' + object.name;
}

}  // namespace

std::unique_ptr<Content> Content::load(const std::filesystem::path& folder, const engine::ClassRegistry& classes) {
    // The first problem leaves here as an exception, before a Content exists, so a caller gets
    // either everything or nothing.
    Loader loader(folder, classes);
    loader.load();
    std::unique_ptr<Content> content(new Content());
    content->data_->folder = folder;
    content->data_->buildList = std::move(loader.buildList);
    content->data_->scenes = std::move(loader.scenes);
    // Moving the vector hands over the same clip allocations, so the clip pointers inside the
    // scenes still point to them.
    content->data_->clips = std::move(loader.clips);
    content->data_->clipFiles = std::move(loader.clipFiles);
    return content;
}

}  // namespace engine
