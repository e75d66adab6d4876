#include "content/content_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include <fast_float/fast_float.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "content/string_map.h"
#include "engine/content_error.h"
#include "engine/float_text.h"
#include "engine/limits.h"

namespace engine {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Readable bytes past the text, all NUL: the scanner reads a few at once, and stops
// at the NUL, which the text itself never holds.
constexpr std::size_t kPadding = 64;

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
    bool string(std::string& text) {
        setText(add(JsonType::String), keep(text));
        return true;
    }
    bool binary(nlohmann::json::binary_t&) { return false; }  // JSON text has no binary values
    bool start_object(std::size_t) { return open(JsonType::Object); }
    bool start_array(std::size_t) { return open(JsonType::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& key) { return keyKept(keep(key)); }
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

    // Reads the text (`end` followed by kPadding NUL bytes) in one pass, straight
    // into the values, through the same checks as the streaming parser's reports;
    // false where one stops it (a problem noted), or, with none noted, where the text
    // holds anything the streaming parser might read otherwise or refuse: a syntax
    // error, a number beyond 64 bits or a double, an escape or a byte that is not
    // well-formed. Strings without an escape stay where they are in the text.
    bool read(const char* at, const char* end);

private:
    static constexpr std::size_t kBytesPerValue = 10;

    struct Open {
        std::uint32_t index;
        bool object;
        std::uint32_t last = 0;  // its last value so far; 0 (the first value of all) for none
        OpenKeys::Object keys;   // of an object
    };

    std::uint32_t index(const Json& value) const { return static_cast<std::uint32_t>(&value - file_.values.data()); }

    // The end of the decoded strings so far, in a block made for the first: one as
    // long as the text, since no string decodes longer than it is written.
    char* stringsEnd() {
        if (!file_.strings) file_.strings.reset(new char[file_.source.size]);  // each byte written before it is read
        return file_.strings.get() + stringsUsed_;
    }

    std::string_view keep(std::string_view text) {
        char* at = stringsEnd();
        std::copy(text.begin(), text.end(), at);
        stringsUsed_ += text.size();
        return {at, text.size()};
    }

    bool keyKept(std::string_view key) {
        pendingKey_ = key;
        Open& object = open_.back();
        return keys_.insert(object.keys, open_.size() - 1, key) || twice(object.index);
    }

    bool readKey(const char*& at);
    std::optional<std::string_view> readString(const char*& at);
    std::optional<std::string_view> decodeString(const char* begin, const char*& at);
    bool readScalar(const char*& at);
    bool readNumber(const char*& at);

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

    void setText(Json& value, std::string_view kept) {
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

namespace {

// ---------------------------------------------------------------- the scanner

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kTopBits = 0x8080808080808080;

std::uint64_t eightBytes(const char* at) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

// The first byte from `at` that is a quote, a backslash, a control character (the
// NUL past the text among them) or part of a character beyond ASCII: where a run of
// a string that needs no closer look ends.
const char* plainRunEnd(const char* at) {
    if constexpr (std::endian::native != std::endian::little) {
        while (*at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20 &&
               static_cast<unsigned char>(*at) < 0x80)
            ++at;
        return at;
    }
    for (;; at += 8) {
        const std::uint64_t bytes = eightBytes(at);
        const std::uint64_t quotes = bytes ^ (kEachByte * '"');
        const std::uint64_t backslashes = bytes ^ (kEachByte * '\\');
        const std::uint64_t zeroQuote = (quotes - kEachByte) & ~quotes;
        const std::uint64_t zeroBackslash = (backslashes - kEachByte) & ~backslashes;
        const std::uint64_t control = (bytes - kEachByte * 0x20) & ~bytes;
        // A byte's top bit is set where it may be one of those; the first one set is
        // one of them for certain, as only such a byte carries a borrow to the next.
        const std::uint64_t ends = (zeroQuote | zeroBackslash | control | bytes) & kTopBits;
        if (ends != 0) return at + std::countr_zero(ends) / 8;
    }
}

bool blankByte(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

const char* skipBlanks(const char* at) {
    while (blankByte(*at)) {
        ++at;
        while (eightBytes(at) == kEachByte * ' ') at += 8;  // indentation
    }
    return at;
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the well-formed UTF-8 character whose first byte, at `at`, is 0x80
// or above; 0 where the bytes are not one.
std::size_t characterLength(const char* at) {
    const auto byte = [at](int i) { return static_cast<unsigned char>(at[i]); };
    const auto follows = [&byte](int i, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    const unsigned lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
    if (lead == 0xE0) return follows(1, 0xA0) && follows(2) ? 3 : 0;
    if (lead == 0xED) return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;  // no surrogates
    if (lead >= 0xE1 && lead <= 0xEF) return follows(1) && follows(2) ? 3 : 0;
    if (lead == 0xF0) return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3) return follows(1) && follows(2) && follows(3) ? 4 : 0;
    if (lead == 0xF4) return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    return 0;
}

// Digits that a double holds exactly, times or over a power of ten that it holds
// exactly, are one correctly rounded operation away, as the streaming parser's
// reading rounds them: most of a content file's numbers. False for the others.
bool exactDouble(std::uint64_t digits, int exponent, bool negative, double& number) {
    static constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t kExactDigits = std::uint64_t{1} << 53;
    constexpr int kLargestExactPower = 22;
    if (digits > kExactDigits || exponent < -kLargestExactPower || exponent > kLargestExactPower) return false;
    number = static_cast<double>(digits);
    number = exponent < 0 ? number / kExactPowers[-exponent] : number * kExactPowers[exponent];
    if (negative) number = -number;
    return true;
}

// The four hex digits at `at` as a number; -1 where they are not four hex digits.
int hexCode(const char* at) {
    int code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = at[i];
        int value = 0;
        if (digit(c))
            value = c - '0';
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else
            return -1;
        code = code * 16 + value;
    }
    return code;
}

char* appendUtf8(char* out, std::uint32_t code) {
    const auto put = [&out](std::uint32_t byte) { *out++ = static_cast<char>(byte); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | code >> 6);
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | code >> 12);
        put(0x80 | (code >> 6 & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | code >> 18);
        put(0x80 | (code >> 12 & 0x3F));
        put(0x80 | (code >> 6 & 0x3F));
        put(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace

bool JsonTreeBuilder::read(const char* at, const char* const end) {
    if (std::string_view(at, static_cast<std::size_t>(end - at)).starts_with(kByteOrderMark))
        at += kByteOrderMark.size();
    at = skipBlanks(at);
    for (;;) {
        const char first = *at;
        if (first == '{' || first == '[') {
            const bool object = first == '{';
            if (!open(object ? JsonType::Object : JsonType::Array)) return false;
            at = skipBlanks(at + 1);
            if (*at != (object ? '}' : ']')) {
                if (object && !readKey(at)) return false;
                continue;  // to its first value
            }
            close();
            ++at;
        } else if (!readScalar(at)) {
            return false;
        }
        // Past a value: the next one, or the ends of the containers it closes.
        for (;;) {
            at = skipBlanks(at);
            if (open_.empty()) return at == end;
            const bool object = open_.back().object;
            if (*at == ',') {
                at = skipBlanks(at + 1);
                if (object && !readKey(at)) return false;
                break;
            }
            if (*at != (object ? '}' : ']')) return false;
            close();
            ++at;
        }
    }
}

bool JsonTreeBuilder::readKey(const char*& at) {
    if (*at != '"') return false;
    ++at;
    const std::optional<std::string_view> key = readString(at);
    if (!key || !keyKept(*key)) return false;
    at = skipBlanks(at);
    if (*at != ':') return false;
    at = skipBlanks(at + 1);
    return true;
}

std::optional<std::string_view> JsonTreeBuilder::readString(const char*& at) {
    const char* const begin = at;
    for (;;) {
        at = plainRunEnd(at);
        const auto c = static_cast<unsigned char>(*at);
        if (c == '"') return std::string_view(begin, static_cast<std::size_t>(at++ - begin));
        if (c == '\\') return decodeString(begin, at);
        if (c < 0x20) return std::nullopt;
        const std::size_t length = characterLength(at);
        if (length == 0) return std::nullopt;
        at += length;
    }
}

std::optional<std::string_view> JsonTreeBuilder::decodeString(const char* begin, const char*& at) {
    char* const decoded = stringsEnd();
    char* out = std::copy(begin, at, decoded);
    for (;;) {
        const auto c = static_cast<unsigned char>(*at);
        if (c == '"') break;
        if (c < 0x20) return std::nullopt;
        if (c >= 0x80) {
            const std::size_t length = characterLength(at);
            if (length == 0) return std::nullopt;
            out = std::copy(at, at + length, out);
            at += length;
            continue;
        }
        if (c != '\\') {
            *out++ = *at++;
            continue;
        }
        const char escaped = at[1];
        at += 2;
        switch (escaped) {
            case '"':
            case '\\':
            case '/': *out++ = escaped; break;
            case 'b': *out++ = '\b'; break;
            case 'f': *out++ = '\f'; break;
            case 'n': *out++ = '\n'; break;
            case 'r': *out++ = '\r'; break;
            case 't': *out++ = '\t'; break;
            case 'u': {
                const int code = hexCode(at);
                if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return std::nullopt;
                at += 4;
                if (code < 0xD800 || code > 0xDBFF) {
                    out = appendUtf8(out, static_cast<std::uint32_t>(code));
                    break;
                }
                // A high surrogate: the low one must follow.
                const int low = at[0] == '\\' && at[1] == 'u' ? hexCode(at + 2) : -1;
                if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
                at += 6;
                out = appendUtf8(out, 0x10000 + (static_cast<std::uint32_t>(code - 0xD800) << 10) +
                                          static_cast<std::uint32_t>(low - 0xDC00));
                break;
            }
            default: return std::nullopt;
        }
    }
    ++at;
    const auto length = static_cast<std::size_t>(out - decoded);
    stringsUsed_ += length;
    return std::string_view(decoded, length);
}

bool JsonTreeBuilder::readScalar(const char*& at) {
    const auto literal = [&at](std::string_view word) {
        if (std::string_view(at, word.size()) != word) return false;
        at += word.size();
        return true;
    };
    switch (*at) {
        case '"': {
            ++at;
            const std::optional<std::string_view> text = readString(at);
            if (!text) return false;
            setText(add(JsonType::String), *text);
            return true;
        }
        case 't':
        case 'f': {
            const bool flag = *at == 't';
            if (!literal(flag ? "true" : "false")) return false;
            add(JsonType::Boolean).scalar_.flag = flag;
            return true;
        }
        case 'n':
            if (!literal("null")) return false;
            add(JsonType::Null);
            return true;
        default: return readNumber(at);
    }
}

bool JsonTreeBuilder::readNumber(const char*& at) {
    const char* const begin = at;
    const bool negative = *at == '-';
    if (negative) ++at;
    // Every digit, before the point and after it, read into one number as it is
    // passed; past 19 of them it may have wrapped, and is not used.
    std::uint64_t digitsValue = 0;
    const auto readDigits = [&at, &digitsValue] {
        const char* const first = at;
        for (; digit(*at); ++at) digitsValue = digitsValue * 10 + static_cast<unsigned>(*at - '0');
        return static_cast<std::size_t>(at - first);
    };
    std::size_t digits = 0;
    if (*at == '0') {
        ++at;
        digits = 1;
    } else {
        if (*at < '1' || *at > '9') return false;
        digits = readDigits();
    }
    const char* const integerEnd = at;
    int exponent = 0;  // of ten, to multiply digitsValue by
    if (*at == '.') {
        ++at;
        const std::size_t decimals = readDigits();
        if (decimals == 0) return false;
        digits += decimals;
        exponent = -static_cast<int>(std::min<std::size_t>(decimals, 1000));
    }
    if (*at == 'e' || *at == 'E') {
        ++at;
        const bool below = *at == '-';
        if (*at == '+' || *at == '-') ++at;
        if (!digit(*at)) return false;
        int written = 0;
        for (; digit(*at); ++at)
            if (written < 100000) written = written * 10 + (*at - '0');
        exponent += below ? -written : written;
    }
    if (at != integerEnd) {
        double number = 0;
        if (digits > 19 || !exactDouble(digitsValue, exponent, negative, number)) {
            const auto [stop, error] = fast_float::from_chars(begin, at, number);
            if (error != std::errc() || stop != at || !std::isfinite(number)) return false;
        }
        add(JsonType::Float).scalar_.floating = number;
        return true;
    }
    std::uint64_t magnitude = digitsValue;
    if (digits > 19) {  // it may have wrapped: read again, checking
        magnitude = 0;
        for (const char* d = negative ? begin + 1 : begin; d != at; ++d)
            if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
                __builtin_add_overflow(magnitude, static_cast<unsigned>(*d - '0'), &magnitude))
                return false;
    }
    constexpr std::uint64_t kLargestSigned = std::numeric_limits<std::int64_t>::max();
    if (negative) {
        if (magnitude > kLargestSigned + 1) return false;
        add(JsonType::Integer).scalar_.integer = static_cast<std::int64_t>(0 - magnitude);
    } else if (magnitude <= kLargestSigned) {
        add(JsonType::Integer).scalar_.integer = static_cast<std::int64_t>(magnitude);
    } else {
        add(JsonType::Unsigned).scalar_.unsignedInteger = magnitude;
    }
    return true;
}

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

ContentText ContentText::copyOf(std::string_view text) {
    ContentText copy{std::unique_ptr<char[]>(new char[text.size() + kPadding]), text.size()};
    std::fill_n(std::copy(text.begin(), text.end(), copy.bytes.get()), kPadding, '\0');
    return copy;
}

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
    // for the scanner's NUL bytes past the end.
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

bool SourceReader::parseFast(SourceFile& file) {
    JsonTreeBuilder builder(file);
    const char* const text = file.source.bytes.get();
    if (builder.read(text, text + file.source.size)) return true;
    if (!builder.problem()) return false;
    refuse(file, *builder.problem());
}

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
