#include "content/content_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>
#if GARAGE_SIMDJSON
#include <simdjson.h>
#endif

#include "content/string_map.h"
#include "engine/content_error.h"
#include "engine/float_text.h"
#include "engine/limits.h"

namespace engine {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kPadding = 64;  // readable bytes past the text, for the fast parser

// Line and column from 1; a column counts characters, not bytes.
std::string placeOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    std::size_t lineStart = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    for (std::size_t i = lineStart; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    for (std::size_t i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    return std::to_string(line) + ':' + std::to_string(column);
}

[[noreturn]] void failAtOffset(const std::string& file, std::string_view text, std::size_t offset,
                               const std::string& message) {
    throw ContentError(file + ':' + placeOf(text, offset) + ": " + message);
}

// A problem the tree builder found in a text the parser accepts so far: at a value
// (by its index in the tree), or at the key that names it.
struct Problem {
    std::size_t value = 0;
    bool atKey = false;
    std::string message;
    std::optional<std::size_t> firstKey;  // a key given twice: the member that has it first
};

// ---------------------------------------------------------------- the tree

// The keys of the objects open so far, to find a key given twice. An object's first
// few keys lie side by side on one stack shared by every open object (an inner
// object's keys above its outer one's, gone when it closes), where looking through
// them costs no trip to the object's members spread over the file's values; past
// them the object gets a table, which keeps the test linear.
class OpenKeys {
public:
    struct Object {
        std::uint32_t begin = 0;  // its first key on the stack
        std::uint32_t count = 0;  // its keys so far
    };

    Object open() const { return {top_, 0}; }
    // False when `object`, the innermost open one at `depth` (from 0), has `key` already.
    bool insert(Object& object, std::size_t depth, std::string_view key) {
        if (object.count >= kKeptSideBySide) return insertInTable(object, depth, key);
        for (std::uint32_t i = object.begin; i < top_; ++i)
            if (equalStrings({data_[i], size_[i]}, key)) return false;
        data_[top_] = key.data();
        size_[top_++] = static_cast<std::uint32_t>(key.size());
        ++object.count;
        return true;
    }
    void close(const Object& object) { top_ = object.begin; }

private:
    static constexpr std::uint32_t kKeptSideBySide = 16;
    // Every open object may hold its first few, and no more objects are open than the nesting limit.
    static constexpr std::size_t kStack = kKeptSideBySide * static_cast<std::size_t>(limits::kJsonNesting);

    [[gnu::noinline]] bool insertInTable(Object& object, std::size_t depth, std::string_view key) {
        if (tables_.size() <= depth) tables_.resize(depth + 1);
        StringIndex& table = tables_[depth];
        if (object.count == kKeptSideBySide) {
            table = StringIndex();
            for (std::uint32_t i = object.begin; i < object.begin + kKeptSideBySide; ++i)
                table.insert({data_[i], size_[i]}, static_cast<int>(i - object.begin));
        }
        // Each key numbered in its order: a key already there keeps its own, lower number.
        const auto number = static_cast<int>(object.count++);
        return table.insert(key, number) == number;
    }

    // Left unset until used: every file makes one.
    const char* data_[kStack];
    std::uint32_t size_[kStack];
    std::uint32_t top_ = 0;
    std::vector<StringIndex> tables_;  // by depth: the table of the object open there, once it has one
};

}  // namespace

// Builds the values as the parser reports them, and stops at the first thing the
// parser lets through but content may not hold.
class JsonTreeBuilder {
public:
    JsonTreeBuilder(SourceFile& file) : file_(file) {
        file_.values.clear();
        // Content files run to some ten bytes a value; reserving for that spares the
        // vector most of its growing, which moves every value.
        file_.values.reserve(file_.source.size / kBytesPerValue + 1);
        file_.strings.reset(new char[file_.source.size]);  // uncleared: each byte is written before it is read
    }

    const std::optional<Problem>& problem() const { return problem_; }
    const std::optional<std::pair<std::size_t, std::string>>& syntaxError() const { return syntaxError_; }

    bool null() {
        add(JsonType::Null);
        return true;
    }
    bool boolean(bool flag) {
        add(JsonType::Boolean).scalar_.flag = flag;
        return true;
    }
    bool number_integer(nlohmann::json::number_integer_t number) {
        add(JsonType::Integer).scalar_.integer = number;
        return true;
    }
    bool number_unsigned(nlohmann::json::number_unsigned_t number) {
        add(JsonType::Unsigned).scalar_.unsignedInteger = number;
        return true;
    }
    // A number too large for a double never gets here: the parser refuses it.
    bool number_float(nlohmann::json::number_float_t number, const std::string&) { return number_float(number); }
    bool number_float(double number) {
        add(JsonType::Float).scalar_.floating = number;
        return true;
    }
    bool string(std::string& text) { return string(std::string_view(text)); }
    bool string(std::string_view text) {
        setText(add(JsonType::String), text);
        return true;
    }
    bool binary(nlohmann::json::binary_t&) { return false; }  // JSON text has no binary values
    bool start_object(std::size_t) { return open(JsonType::Object); }
    bool start_array(std::size_t) { return open(JsonType::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& key) { return this->key(std::string_view(key)); }
    bool key(std::string_view key) {
        pendingKey_ = keep(key);
        Open& object = open_.back();
        return keys_.insert(object.keys, open_.size() - 1, pendingKey_) || twice(object.index);
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ...": the
        // place is ours to give, in characters.
        std::string_view words = error.what();
        if (words.starts_with('[')) words.remove_prefix(std::min(words.size(), words.find("] ") + 2));
        if (words.starts_with("parse error at line "))
            words.remove_prefix(std::min(words.size(), words.find(": ") + 2));
        // A number too large is noticed at its end; it is shown at its start.
        constexpr int kNumberOverflow = 406;
        const std::size_t back = error.id == kNumberOverflow ? token.size() : 1;
        syntaxError_.emplace(position >= back ? position - back : 0, std::string(words));
        return false;
    }

#if GARAGE_SIMDJSON
    // Copies a document the fast parser read, in the file's order, through the same
    // reports as the streaming parser makes, so the same checks stop it; false where
    // one does, or (with no problem noted) where the tape holds what it cannot read.
    // The document is read straight off its tape in one pass: walking it through the
    // element API cost more than the parse itself.
    bool copy(const simdjson::dom::document& document);
#endif

private:
    static constexpr std::size_t kBytesPerValue = 10;

    struct Open {
        std::uint32_t index;
        bool object;
        std::uint32_t last = 0;  // its last value so far; 0 (the first value of all) for none
        OpenKeys::Object keys;   // of an object
    };

    std::uint32_t index(const Json& value) const {
        return static_cast<std::uint32_t>(&value - file_.values.data());
    }

    std::string_view keep(std::string_view text) {
        char* at = file_.strings.get() + stringsUsed_;
        std::copy(text.begin(), text.end(), at);
        stringsUsed_ += text.size();
        return {at, text.size()};
    }

    bool stop(Problem problem) {
        problem_ = std::move(problem);
        return false;
    }

    // The pending key is given twice in object `at`.
    bool twice(std::uint32_t at) {
        const Json& parent = file_.values[at];
        std::size_t first = 0;
        for (const Json& sibling : parent)
            if (sibling.key() == pendingKey_) first = index(sibling);
        return stop(
            {file_.values.size(), true, "the key " + inQuotes(pendingKey_) + " appears twice in one object", first});
    }

    // Places a new value after `last` (0 for the first) in container `parent`.
    std::uint32_t place(std::uint32_t parent, std::uint32_t last) {
        const auto at = static_cast<std::uint32_t>(file_.values.size());
        file_.values.emplace_back();
        Json* const values = file_.values.data();
        if (last != 0) values[last].toNext_ = at - last;  // the first comes right after its container
        ++values[parent].size_;
        return at;
    }

    // A new value in the innermost open container, under the pending key in an object.
    Json& add(JsonType type) {
        if (open_.empty()) {
            Json& root = file_.values.emplace_back();
            root.type_ = type;
            return root;
        }
        Open& container = open_.back();
        container.last = place(container.index, container.last);
        Json& value = file_.values[container.last];
        value.type_ = type;
        if (container.object) {
            value.key_ = pendingKey_.data();
            value.keyLength_ = static_cast<std::uint32_t>(pendingKey_.size());
        }
        return value;
    }

    void setText(Json& value, std::string_view text) {
        const std::string_view kept = keep(text);
        value.type_ = JsonType::String;
        value.scalar_.text = kept.data();
        value.size_ = static_cast<std::uint32_t>(kept.size());
    }

    bool open(JsonType type) {
        const std::uint32_t at = index(add(type));
        // Checked before the reader below goes one level deeper, so no file can
        // exhaust the stack of a recursive reader.
        if (open_.size() >= static_cast<std::size_t>(limits::kJsonNesting)) return stop(nestingProblem(at));
        open_.push_back({at, type == JsonType::Object, 0, keys_.open()});
        return true;
    }

    static Problem nestingProblem(std::uint32_t at) {
        return {
            at,
            false,
            "values are nested more than " + std::to_string(limits::kJsonNesting) + " levels deep (the nesting limit)",
            {}};
    }

    bool close() {
        if (open_.back().object) keys_.close(open_.back().keys);
        open_.pop_back();
        return true;
    }

    SourceFile& file_;
    std::size_t stringsUsed_ = 0;
    std::vector<Open> open_;  // innermost last
    OpenKeys keys_;
    std::string_view pendingKey_;
    std::optional<Problem> problem_;
    std::optional<std::pair<std::size_t, std::string>> syntaxError_;  // byte offset, words
};

#if GARAGE_SIMDJSON
bool JsonTreeBuilder::copy(const simdjson::dom::document& document) {
    // The tape's layout (simdjson's documented one, stable across its versions): one
    // 64-bit word per value in text order, its kind in the top byte; a key is a
    // string word before its value; a number's value is the word after it; a
    // string's payload is where its 32-bit length and bytes lie in the string buffer.
    using simdjson::internal::JSON_VALUE_MASK;
    const std::uint64_t* const tape = document.tape.get();
    const std::uint8_t* const strings = document.string_buf.get();
    const auto textAt = [strings](std::uint64_t word) {
        const std::uint8_t* at = strings + (word & JSON_VALUE_MASK);
        std::uint32_t length = 0;
        std::memcpy(&length, at, sizeof length);
        return std::string_view(reinterpret_cast<const char*>(at + sizeof length), length);
    };
    const std::size_t end = (tape[0] & JSON_VALUE_MASK) - 1;  // the root's closing word, past the last value
    for (std::size_t i = 1; i < end; ++i) {
        std::uint64_t word = tape[i];
        char kind = static_cast<char>(word >> 56);
        if (kind == '}' || kind == ']') {
            close();
            continue;
        }
        std::uint32_t at = 0;
        if (open_.empty()) {
            file_.values.emplace_back();
        } else {
            Open& container = open_.back();
            if (container.object) {
                pendingKey_ = keep(textAt(word));
                if (!keys_.insert(container.keys, open_.size() - 1, pendingKey_)) return twice(container.index);
                word = tape[++i];
                kind = static_cast<char>(word >> 56);
            }
            at = container.last = place(container.index, container.last);
            if (container.object) {
                file_.values[at].key_ = pendingKey_.data();
                file_.values[at].keyLength_ = static_cast<std::uint32_t>(pendingKey_.size());
            }
        }
        Json& value = file_.values[at];
        switch (kind) {
            case '{':
            case '[': {
                const bool object = kind == '{';
                value.type_ = object ? JsonType::Object : JsonType::Array;
                // Checked before going one level deeper, as the streaming reports are.
                if (open_.size() >= static_cast<std::size_t>(limits::kJsonNesting)) return stop(nestingProblem(at));
                open_.push_back({at, object, 0, keys_.open()});
                break;
            }
            case '"': setText(value, textAt(word)); break;
            case 'l':
                value.type_ = JsonType::Integer;
                value.scalar_.integer = static_cast<std::int64_t>(tape[++i]);
                break;
            case 'u':
                value.type_ = JsonType::Unsigned;
                value.scalar_.unsignedInteger = tape[++i];
                break;
            case 'd':
                value.type_ = JsonType::Float;
                std::memcpy(&value.scalar_.floating, &tape[++i], sizeof value.scalar_.floating);
                break;
            case 't':
            case 'f':
                value.type_ = JsonType::Boolean;
                value.scalar_.flag = kind == 't';
                break;
            case 'n': break;        // a value starts as null
            default: return false;  // a kind this reader does not know, with no problem noted
        }
    }
    return true;
}
#endif

namespace {

// ---------------------------------------------------------------- positions

// Reads the text as the parser does, noting how far the parser has read, so that a
// value's place is known without keeping any position while all goes well.
class CountingInput {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingInput(const char* at, const char** reached) : at_(at), reached_(reached) {}
    const char& operator*() const {
        *reached_ = at_;
        return *at_;
    }
    CountingInput& operator++() {
        ++at_;
        return *this;
    }
    CountingInput operator++(int) {
        CountingInput before = *this;
        ++at_;
        return before;
    }
    bool operator==(const CountingInput& other) const { return at_ == other.at_; }

private:
    const char* at_;
    const char** reached_;
};

// Finds where value `wanted` (or its key) begins. The parser reports a value once it
// has read it (a number, one character more); what lies between the end of one
// report and the start of the next value or key is only blanks, ',' and ':'.
class Locator {
public:
    Locator(std::string_view text, std::size_t wanted, bool atKey)
        : text_(text), wanted_(wanted), atKey_(atKey), reached_(text.data()) {
        if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) end_ = kByteOrderMark.size();
    }

    std::optional<std::size_t> find() {
        const char* begin = text_.data();
        nlohmann::json::sax_parse(CountingInput(begin, &reached_), CountingInput(begin + text_.size(), &reached_),
                                  this);
        return found_;
    }

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(nlohmann::json::number_integer_t) { return value(); }
    bool number_unsigned(nlohmann::json::number_unsigned_t) { return value(); }
    bool number_float(nlohmann::json::number_float_t, const std::string&) { return value(); }
    bool string(std::string&) { return value(); }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t) { return value(); }
    bool start_array(std::size_t) { return value(); }
    bool end_object() { return passed(); }
    bool end_array() { return passed(); }
    bool key(std::string&) {
        if (atKey_ && values_ == wanted_) return at(start());
        return passed();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) { return false; }

private:
    std::size_t start() const {
        std::size_t at = end_;
        while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\n' || text_[at] == '\r' ||
                                     text_[at] == ',' || text_[at] == ':'))
            ++at;
        return at;
    }
    bool value() {
        if (!atKey_ && values_ == wanted_) return at(start());
        ++values_;
        return passed();
    }
    bool passed() {
        end_ = static_cast<std::size_t>(reached_ - text_.data()) + 1;
        return true;
    }
    bool at(std::size_t offset) {
        found_ = offset;
        return false;
    }

    std::string_view text_;
    std::size_t wanted_;
    bool atKey_;
    const char* reached_;
    std::size_t end_ = 0;
    std::size_t values_ = 0;
    std::optional<std::size_t> found_;
};

std::string lineOf(const SourceFile& file, std::size_t value, bool atKey) {
    const std::optional<std::size_t> offset = Locator(file.text(), value, atKey).find();
    const std::string place = placeOf(file.text(), offset.value_or(file.source.size));
    return place.substr(0, place.find(':'));
}

[[noreturn]] void failAtValue(const SourceFile& file, std::size_t value, bool atKey, const std::string& message) {
    const std::optional<std::size_t> offset = Locator(file.text(), value, atKey).find();
    failAtOffset(file.name, file.text(), offset.value_or(file.source.size), message);
}

[[noreturn]] void refuse(const SourceFile& file, const Problem& problem) {
    std::string message = problem.message;
    if (problem.firstKey) message += " (first on line " + lineOf(file, *problem.firstKey, true) + ")";
    failAtValue(file, problem.value, problem.atKey, message);
}

// A file open for reading, closed when it goes out of scope.
struct OpenFile {
    // Never blocks: a pipe put where a file was found reads as empty or fails, never waits.
    explicit OpenFile(const ContentFile& file)
        : descriptor(file.folder != nullptr ? file.folder->openBeneath(file.relative)
                                            : ::open(file.location.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~OpenFile() {
        if (descriptor >= 0) ::close(descriptor);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int descriptor;
};

bool blank(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

ContentText readContentText(const ContentFile& file) {
    // The size is checked before anything is read, so a huge file costs nothing.
    if (file.size > limits::kContentFileBytes)
        throw ContentError(file.relative + ": the file is " + std::to_string(file.size) +
                           " bytes, more than the content file limit of " + std::to_string(limits::kContentFileBytes) +
                           " bytes");
    const OpenFile open(file);
    if (open.descriptor < 0) {
        const int error = errno;
        if (error == EXDEV)
            throw ContentError(file.relative + ": the file leads out of the content folder through a link");
        if (error == ELOOP)
            throw ContentError(file.relative +
                               ": the file is reached through a link, which this system cannot follow "
                               "safely");
        throw ContentError(file.relative + ": the file cannot be read: " + std::strerror(error));
    }
    // What was opened is what is read: a file swapped in since it was found is checked
    // again, from its descriptor.
    struct stat status {};
    if (::fstat(open.descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        throw ContentError(file.relative + ": the file is not a regular file");
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > limits::kContentFileBytes)
        throw ContentError(file.relative + ": the file is " + std::to_string(size) +
                           " bytes, more than the content file limit of " + std::to_string(limits::kContentFileBytes) +
                           " bytes");
    // Read up to one byte past the size, to tell a file that grew meanwhile, with room
    // for the fast parser's padding past the end, so that it parses in place.
    const std::size_t wanted = static_cast<std::size_t>(size) + 1;
    ContentText text{std::unique_ptr<char[]>(new char[wanted + kPadding]), 0};
    // One call: a regular file reads short only at its end, so asking for more than it
    // holds reads all of it (system calls are a good part of reading a small file).
    ::ssize_t count = 0;
    do count = ::read(open.descriptor, text.bytes.get(), wanted);
    while (count < 0 && errno == EINTR);
    if (count < 0) throw ContentError(file.relative + ": the file cannot be read");
    const auto got = static_cast<std::size_t>(count);
    if (got == wanted)
        throw ContentError(file.relative + ": the file changed while it was read; it was " + std::to_string(size) +
                           " bytes");
    text.size = got;
    std::fill_n(text.bytes.get() + got, kPadding, '\0');
    return text;
}

#if GARAGE_SIMDJSON
struct SourceReader::Parser {
    simdjson::dom::parser& fast;
};

namespace {

constexpr std::size_t kInitialCapacity = 128 * 1024;  // most shipped files fit; a larger one grows it
// One level more than the nesting limit, so that the tree builder sees a file just
// too deep and refuses it with its own message.
constexpr std::size_t kFastDepth = static_cast<std::size_t>(limits::kJsonNesting) + 1;

void allocate(simdjson::dom::parser& parser, std::size_t capacity) {
    if (parser.allocate(capacity, kFastDepth) != simdjson::SUCCESS) throw std::bad_alloc();
}

// Kept from load to load on each thread: making its buffers anew cost more than
// parsing the shipped files.
simdjson::dom::parser& threadParser() {
    thread_local simdjson::dom::parser parser;
    if (parser.capacity() == 0) allocate(parser, kInitialCapacity);
    return parser;
}

// A large file grew the buffers; they are not kept beyond the file that needed them,
// so that the pages it took are not held through the rest of the load.
void shrinkBuffers(simdjson::dom::parser& parser) {
    if (parser.capacity() > kInitialCapacity) allocate(parser, kInitialCapacity);
}

}  // namespace

SourceReader::SourceReader() : parser_(std::make_unique<Parser>(Parser{threadParser()})) {}

SourceReader::~SourceReader() {
    shrinkBuffers(parser_->fast);  // after a file the fast parser refused
}

bool SourceReader::parseFast(SourceFile& file) {
    static_assert(kPadding >= simdjson::SIMDJSON_PADDING);
    if (parser_->fast.parse(file.source.bytes.get(), file.source.size, false).error() != simdjson::SUCCESS)
        return false;
    JsonTreeBuilder builder(file);
    const bool copied = builder.copy(parser_->fast.doc);
    shrinkBuffers(parser_->fast);
    if (copied) return true;
    if (!builder.problem()) return false;
    refuse(file, *builder.problem());
}
#else
struct SourceReader::Parser {};

SourceReader::SourceReader() = default;
SourceReader::~SourceReader() = default;

bool SourceReader::parseFast(SourceFile&) {
    return false;
}
#endif

SourceFile SourceReader::parse(std::string name, ContentText text) {
    SourceFile file{std::move(name), std::move(text), {}, {}};
    const std::string_view source = file.text();
    if (blank(source)) failAtOffset(file.name, source, 0, "the file is empty; it should hold one JSON object");
    // The streaming parser takes a NUL byte for the end of the text and would ignore
    // what follows.
    if (const std::size_t nul = source.find('\0'); nul != std::string_view::npos)
        failAtOffset(file.name, source, nul, "a NUL byte (0x00), which JSON text never holds");
    if (parseFast(file)) return file;
    JsonTreeBuilder builder(file);
    if (!nlohmann::json::sax_parse(source.begin(), source.end(), &builder)) {
        if (const std::optional<Problem>& problem = builder.problem()) refuse(file, *problem);
        const auto& [offset, words] = builder.syntaxError().value();
        failAtOffset(file.name, source, offset, words);
    }
    return file;
}

SourceFile SourceReader::read(const ContentFile& file) {
    return parse(file.relative, readContentText(file));
}

void fail(const SourceFile& file, const Json& at, const std::string& message) {
    failAtValue(file, static_cast<std::size_t>(&at - file.values.data()), false, message);
}

void failAtKey(const SourceFile& file, const Json& member, const std::string& message) {
    failAtValue(file, static_cast<std::size_t>(&member - file.values.data()), true, message);
}

// ---------------------------------------------------------------- values

std::string Json::dump() const {
    switch (type_) {
        case JsonType::Integer: return std::to_string(scalar_.integer);
        case JsonType::Unsigned: return std::to_string(scalar_.unsignedInteger);
        case JsonType::Float: return shortestText(scalar_.floating);
        default: return found(*this);
    }
}

std::string found(const Json& value) {
    switch (value.type()) {
        case JsonType::Null: return "null";
        case JsonType::Boolean: return value.flag() ? "true" : "false";
        case JsonType::Integer:
        case JsonType::Unsigned:
        case JsonType::Float: return "a number";
        case JsonType::String: return "a string";
        case JsonType::Array: return "a list";
        case JsonType::Object: return "an object";
    }
    return "a value of another kind";
}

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

const Json* member(const Json& object, std::string_view key) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (equalStrings(it.key(), key)) return &*it;
    return nullptr;
}

void expectObject(const SourceFile& file, const Json& value, std::string_view what) {
    if (!value.is_object())
        fail(file, value, std::string(what) + " should be an object in braces, found " + found(value));
}

void expectList(const SourceFile& file, const Json& value, std::string_view what) {
    if (!value.is_array()) fail(file, value, std::string(what) + " should be a list, found " + found(value));
}

void checkKeys(const SourceFile& file, const Json& object, std::string_view what,
               std::initializer_list<std::string_view> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&](std::string_view key) { return equalStrings(key, it.key()); }))
            fail(file, *it,
                 "unknown key " + inQuotes(it.key()) + " in " + std::string(what) + "; it takes " + listed(allowed));
    }
}

const Json& required(const SourceFile& file, const Json& object, std::string_view key, std::string_view what) {
    const Json* value = member(object, key);
    if (value == nullptr) fail(file, object, std::string(what) + " needs " + inQuotes(key));
    return *value;
}

std::string_view textOf(const SourceFile& file, const Json& value, std::string_view key) {
    if (!value.is_string()) fail(file, value, inQuotes(key) + " should be a string, found " + found(value));
    return value.text();
}

bool flagOf(const SourceFile& file, const Json& value, std::string_view key) {
    if (!value.is_boolean()) fail(file, value, inQuotes(key) + " should be true or false, found " + found(value));
    return value.flag();
}

}  // namespace engine
