#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_folder.h"
#include "content/quoted_text.h"
#include "engine/equal_strings.h"

namespace engine {

// One JSON file of the content folder, read whole and parsed into a light tree of
// values, kept with its text so that a problem found in any value can be shown at
// its line and column.

enum class JsonType : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

// A value of a parsed file. A file's values live in one vector in the file's order
// (a component's settings apply in that order), linked to their first member and
// next sibling; strings and keys are views into the file's text, or into its own
// buffer of decoded strings where an escape changes them.
class Json {
public:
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
        std::string_view key() const { return at_->key(); }

    private:
        const Json* at_ = nullptr;
    };

    JsonType type() const { return type_; }
    bool is_null() const { return type_ == JsonType::Null; }
    bool is_boolean() const { return type_ == JsonType::Boolean; }
    bool is_number() const {
        return type_ == JsonType::Integer || type_ == JsonType::Unsigned || type_ == JsonType::Float;
    }
    bool is_number_integer() const { return type_ == JsonType::Integer || type_ == JsonType::Unsigned; }
    bool is_number_unsigned() const { return type_ == JsonType::Unsigned; }
    bool is_number_float() const { return type_ == JsonType::Float; }
    bool is_string() const { return type_ == JsonType::String; }
    bool is_array() const { return type_ == JsonType::Array; }
    bool is_object() const { return type_ == JsonType::Object; }

    bool flag() const { return scalar_.flag; }
    std::int64_t integer() const { return scalar_.integer; }
    std::uint64_t unsignedInteger() const { return scalar_.unsignedInteger; }
    // Any number, as a double.
    double number() const {
        switch (type_) {
            case JsonType::Integer: return static_cast<double>(scalar_.integer);
            case JsonType::Unsigned: return static_cast<double>(scalar_.unsignedInteger);
            case JsonType::Float: return scalar_.floating;
            default: return 0;
        }
    }
    std::string_view text() const { return type_ == JsonType::String ? std::string_view(scalar_.text, size_) : ""; }
    std::string_view key() const { return {key_, keyLength_}; }  // as a member of an object
    // A number as the file's reader prints it, for messages.
    std::string dump() const;

    std::size_t size() const { return is_array() || is_object() ? size_ : 0; }
    bool empty() const { return size() == 0; }
    // A container's first value comes right after it.
    const_iterator begin() const { return const_iterator(size() != 0 ? this + 1 : nullptr); }
    const_iterator end() const { return const_iterator(); }
    const Json& operator[](std::size_t index) const { return *std::next(begin(), static_cast<std::ptrdiff_t>(index)); }

private:
    friend class JsonTreeBuilder;

    const Json* next() const { return toNext_ != 0 ? this + toNext_ : nullptr; }

    // Packed into 32 bytes: a file's values are its largest part while it is read,
    // and every page of them is one the program has to be given.
    union {
        bool flag;
        std::int64_t integer;
        std::uint64_t unsignedInteger;
        double floating;
        const char* text;
    } scalar_{};
    const char* key_ = nullptr;
    std::uint32_t keyLength_ = 0;
    std::uint32_t size_ = 0;  // a container's values, a string's bytes
    // The next sibling, as a distance forward in the vector, which stays right as it
    // grows; 0 for none.
    std::uint32_t toNext_ = 0;
    JsonType type_ = JsonType::Null;
};
static_assert(sizeof(Json) <= 32);

// The bytes of a file, followed by NUL bytes for the scanner, which reads a few at
// once: one block, left uncleared, since every byte of the text is read in.
struct ContentText {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;

    // Bytes already read, with the NUL bytes after them.
    static ContentText copyOf(std::string_view text);

    std::string_view view() const { return {bytes.get(), size}; }
};

struct SourceFile {
    std::string name;  // relative to the content folder
    ContentText source;
    // The strings and keys that escapes change, decoded: never longer than the text,
    // so one block that never moves holds them all, and the values' views into it stay
    // valid. Made only for a file that needs it.
    std::unique_ptr<char[]> strings;
    std::vector<Json> values;

    const Json& root() const { return values.front(); }
    std::string_view text() const { return source.view(); }
};

// The bytes of a content file, refused beyond the content file limit before they are
// read; throws ContentError.
ContentText readContentText(const ContentFile& file);

// Reads and parses content files. A file goes through a one-pass scanner first,
// which writes the values straight from the text; only when it stops short of the
// end does the streaming parser read the file again, for the place and the words of
// the refusal (and to accept what only it reads). Either way the checks that a
// parser lets through are the same: a key given twice in one object (a tree would
// silently keep one) and values nested deeper than the nesting limit.
class SourceReader {
public:
    // Throws ContentError, at the line and column, for a file larger than the content
    // file limit, text that is not one JSON value, a NUL byte, and the checks above.
    SourceFile read(const ContentFile& file);
    // The same for text already read, named `name` in messages.
    SourceFile parse(std::string name, ContentText text);

private:
    // True when the scanner read the file into `file`; false to read it the slow way.
    bool parseFast(SourceFile& file);
};

// ---------------------------------------------------------------- refusals

// The problem lies in `at`, a value of `file`: "FILE:LINE:COLUMN: message".
[[noreturn]] void fail(const SourceFile& file, const Json& at, const std::string& message);
// The same at the key that names `member` in its object.
[[noreturn]] void failAtKey(const SourceFile& file, const Json& member, const std::string& message);

// "a string", "a list", "true": what a message says it found.
std::string found(const Json& value);
// "a, b and c".
std::string listed(std::initializer_list<std::string_view> words);

// ---------------------------------------------------------------- checked access

const Json* member(const Json& object, std::string_view key);
void expectObject(const SourceFile& file, const Json& value, std::string_view what);
void expectList(const SourceFile& file, const Json& value, std::string_view what);
// `object` holds only the keys its kind takes; a misspelt key would otherwise be
// ignored without a word.
void checkKeys(const SourceFile& file, const Json& object, std::string_view what,
               std::initializer_list<std::string_view> allowed);
const Json& required(const SourceFile& file, const Json& object, std::string_view key, std::string_view what);
std::string_view textOf(const SourceFile& file, const Json& value, std::string_view key);
bool flagOf(const SourceFile& file, const Json& value, std::string_view key);

}  // namespace engine
