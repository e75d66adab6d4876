/*
 * Checks JSON text and finds places in it without building a tree of values. A Scanner moves one
 * cursor through the text by recursive descent and throws a Stop at the first problem, which the
 * entry points turn into a result. findJsonProblem walks the whole text; locateJsonValue follows a
 * path, skipping the siblings that come before each step, and leaves out checks that
 * findJsonProblem has already made. Offsets are in bytes throughout, and positionAt turns one into
 * a line and column.
 */
#include "engine/src/json_text.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/float_text.h"

namespace engine {

namespace {

// Deeper nesting is refused before it can exhaust the stack of a recursive reader.
constexpr int kMaxDepth = 256;
// Skipped by the scanner at the start of the text, and not counted as a column by positionAt.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Thrown to leave any depth of recursion at once. It is not a std::exception, so whoever runs a
// Scanner has to catch this type.
struct Stop {
    JsonProblem problem;
};

// Bytes outside printable ASCII are spelled in hex, since one byte of a longer UTF-8 character
// would make the message itself invalid: the first byte of "é" reads "the byte 0xC3".
std::string shown(char c) {
    if (c == '\n' || c == '\r') return "the end of the line";
    if (c == '\t') return "a tab";
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
    static constexpr char hex[] = "0123456789ABCDEF";
    return std::string("the byte 0x") + hex[byte >> 4] + hex[byte & 0xF];
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isWordChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each continuation byte carries six bits, the highest first. U+00E9 takes two bytes: 0xC0 | 3
// gives 0xC3 and 0x80 | 0x29 gives 0xA9. Surrogates must be combined or refused before this call.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Each reading method starts with the cursor on the first character of its item and leaves it just
// past the last; skipping the space around items is the caller's job. The text is only viewed, so
// it must outlive the scanner.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {
        if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) at_ = kByteOrderMark.size();
    }

    void document() {
        skipSpace();
        if (atEnd()) fail(at_, "the file is empty; it should hold one JSON object");
        value(0);
        skipSpace();
        if (!atEnd()) fail(at_, "syntax error: " + shown(peek()) + " after the end of the JSON value");
    }

    std::size_t at() const { return at_; }

    // Steps into the member `wanted` of the object at the cursor; false when it has none.
    bool enterMember(std::string_view wanted) {
        // After false the cursor stays wherever the search stopped, so no further step can be
        // taken from it.
        if (atEnd() || peek() != '{') return false;
        ++at_;
        for (;;) {
            skipSpace();
            if (atEnd() || peek() != '"') return false;
            const std::string_view key = string(true);
            skipSpace();
            ++at_;  // ':'
            skipSpace();
            if (key == wanted) return true;
            // Skips the value of another key. A member lies at least one level deep in the
            // document, so counting from 1 cannot reach the depth limit in a text that was
            // accepted whole.
            value(1);
            skipSpace();
            if (atEnd() || peek() != ',') return false;
            ++at_;
        }
    }

    // Steps into element `wanted` of the array at the cursor; false when it has none.
    bool enterElement(std::size_t wanted) {
        if (atEnd() || peek() != '[') return false;
        ++at_;
        // In [10, 20] index 1 skips 10 and its comma and stops on the 2 of 20; index 2 meets ']'
        // where a comma would have to be and gives false.
        for (std::size_t index = 0;; ++index) {
            skipSpace();
            if (atEnd() || peek() == ']') return false;
            if (index == wanted) return true;
            value(1);
            skipSpace();
            if (atEnd() || peek() != ',') return false;
            ++at_;
        }
    }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++at_;
    }

private:
    // The offset is that of the opening quote, kept so that a duplicate can name the line of the
    // first use.
    struct Key {
        std::string_view text;
        std::size_t offset;
    };

    bool atEnd() const { return at_ >= text_.size(); }
    char peek() const { return text_[at_]; }

    // The offset is where the problem is shown, often the start of a token and so behind the
    // cursor.
    [[noreturn]] void fail(std::size_t offset, std::string message) const { throw Stop{{offset, std::move(message)}}; }

    // Counts lines from the start of the text, which is affordable because it runs only while an
    // error message is built.
    std::string lineOf(std::size_t offset) const { return std::to_string(positionAt(text_, offset).line); }

    // The first character alone decides which kind of value follows. Digits are tested before word
    // characters, which include them.
    void value(int depth) {
        if (atEnd()) fail(at_, "syntax error: the file ends where a value should be");
        const char c = peek();
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') {
            string();
            return;
        }
        if (c == '-' || isDigit(c)) return number();
        if (c == '\'') fail(at_, "syntax error: text goes in double quotes, not single quotes");
        if (isWordChar(c)) return word();
        fail(at_, "syntax error: expected a value, found " + shown(c));
    }

    void object(int depth) {
        const std::size_t open = at_;
        enter(depth);
        // keys_ is a stack shared by all open objects, and this object's keys begin here. In
        // {"a":{"a":1}} the inner object begins at index 1, so its "a" is not compared with the
        // outer one.
        const std::size_t firstKey = keys_.size();
        skipSpace();
        // An empty object ends here; inside the loop a '}' in place of a key can only follow a
        // comma.
        if (!atEnd() && peek() == '}') {
            ++at_;
            return;
        }
        for (;;) {
            skipSpace();
            if (atEnd()) unclosed("an object", open);
            if (peek() == '}') fail(at_, "syntax error: a comma before '}' with no member after it");
            if (peek() != '"') fail(at_, "syntax error: expected a key in double quotes, found " + shown(peek()));
            const std::size_t keyAt = at_;
            const std::string_view key = string(true);
            for (std::size_t i = firstKey; i < keys_.size(); ++i)
                if (keys_[i].text == key)
                    fail(keyAt, "the key \"" + std::string(key) + "\" appears twice in one object (first on line " +
                                    lineOf(keys_[i].offset) + ")");
            keys_.push_back({key, keyAt});
            skipSpace();
            if (atEnd()) unclosed("an object", open);
            if (peek() != ':') fail(at_, "syntax error: expected ':' after the key, found " + shown(peek()));
            ++at_;
            skipSpace();
            value(depth + 1);
            skipSpace();
            if (atEnd()) unclosed("an object", open);
            if (peek() == '}') break;
            if (peek() != ',') {
                fail(at_, "syntax error: expected ',' or '}' after a member, found " + shown(peek()) +
                              (peek() == '"' ? " (a comma may be missing)" : ""));
            }
            ++at_;
        }
        ++at_;
        // Drops this object's keys, so that the enclosing object again compares only with its own.
        keys_.resize(firstKey);
    }

    void array(int depth) {
        const std::size_t open = at_;
        enter(depth);
        skipSpace();
        if (!atEnd() && peek() == ']') {
            ++at_;
            return;
        }
        // An empty list has already returned, so a ']' at the top of the loop can only follow a
        // comma.
        for (;;) {
            skipSpace();
            if (atEnd()) unclosed("a list", open);
            if (peek() == ']') fail(at_, "syntax error: a comma before ']' with no element after it");
            value(depth + 1);
            skipSpace();
            if (atEnd()) unclosed("a list", open);
            if (peek() == ']') break;
            if (peek() != ',') fail(at_, "syntax error: expected ',' or ']' after an element, found " + shown(peek()));
            ++at_;
        }
        ++at_;
    }

    void enter(int depth) {
        // Depth counts from 0, so 256 open levels pass and the 257th is refused.
        if (depth >= kMaxDepth)
            fail(at_, "syntax error: values nested more than " + std::to_string(kMaxDepth) + " levels deep");
        ++at_;
    }

    // The problem is placed at the end of the text, where it shows, while the message names the
    // line of the bracket left open.
    [[noreturn]] void unclosed(std::string_view what, std::size_t open) const {
        fail(at_, "syntax error: the file ends inside " + std::string(what) + " that opens on line " + lineOf(open));
    }

    // The string's text with its escapes decoded; a view into the file when it has
    // none. Only a key's text outlives the next call.
    std::string_view string(bool isKey = false) {
        const std::size_t open = at_++;
        const std::size_t begin = at_;
        // Stays null until the first escape, so a string without escapes is never copied.
        std::string* decoded = nullptr;
        for (;;) {
            if (atEnd()) fail(open, "syntax error: this string is not closed");
            const char c = peek();
            if (c == '"') break;
            // The cast matters: where char is signed, bytes from 0x80 up are negative and would
            // pass for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                fail(at_, "syntax error: " + shown(c) +
                              " inside a string (a string closes on its own line; write \\n or \\t for these)");
            }
            if (c == '\\') {
                if (decoded == nullptr) {
                    // A key needs storage of its own because later keys are compared with it; a
                    // value's text may be overwritten by the next string. The assign brings in
                    // what was read before this escape and clears what scratch_ held.
                    decoded = isKey ? &decodedKeys_.emplace_back() : &scratch_;
                    decoded->assign(text_.substr(begin, at_ - begin));
                }
                escape(*decoded);
                continue;
            }
            const std::size_t start = at_;
            utf8Character();
            if (decoded != nullptr) decoded->append(text_.substr(start, at_ - start));
        }
        const std::string_view raw = text_.substr(begin, at_ - begin);
        ++at_;
        return decoded != nullptr ? std::string_view(*decoded) : raw;
    }

    // Starts on the backslash and ends past the whole escape, including the second half of a
    // surrogate pair. Errors point at the backslash.
    void escape(std::string& out) {
        const std::size_t start = at_++;
        if (atEnd()) fail(start, "syntax error: this string is not closed");
        const char c = text_[at_++];
        switch (c) {
            case '"': out += '"'; return;
            case '\\': out += '\\'; return;
            case '/': out += '/'; return;
            case 'b': out += '\b'; return;
            case 'f': out += '\f'; return;
            case 'n': out += '\n'; return;
            case 'r': out += '\r'; return;
            case 't': out += '\t'; return;
            case 'u': break;
            default:
                fail(start, "syntax error: \\" + std::string(1, c) + " is not an escape; write \\\\ for a backslash");
        }
        std::uint32_t code = hex4(start);
        if (code >= 0xDC00 && code <= 0xDFFF) fail(start, "syntax error: \\u escape of a lone low surrogate");
        if (code >= 0xD800 && code <= 0xDBFF) {
            // hex4 never moves past the end, so substr is in range here; near the end it gives
            // fewer than two characters and the comparison fails.
            if (text_.substr(at_, 2) != "\\u")
                fail(start, "syntax error: \\u escape of a high surrogate without its pair");
            at_ += 2;
            const std::uint32_t low = hex4(start);
            if (low < 0xDC00 || low > 0xDFFF)
                fail(start, "syntax error: \\u escape of a high surrogate without its pair");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
    }

    std::uint32_t hex4(std::size_t escapeStart) {
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            const int digit = atEnd() ? -1 : hexValue(peek());
            if (digit < 0) fail(escapeStart, "syntax error: \\u needs four hexadecimal digits");
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        return code;
    }

    // RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
    void utf8Character() {
        const std::size_t start = at_;
        const auto lead = static_cast<unsigned char>(text_[at_++]);
        if (lead < 0x80) return;
        int continuations = 0;
        // These bounds apply to the next continuation byte. Some lead bytes narrow them for the
        // first one: E0 80 80 would spell U+0000 in three bytes, and is refused because 0x80 is
        // below 0xA0.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuations = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuations = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuations = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            fail(start, "syntax error: the text is not valid UTF-8");
        }
        for (int i = 0; i < continuations; ++i, ++at_) {
            // The end of the text reads as 0, below every lower bound, so a character cut short is
            // refused too.
            const auto byte = atEnd() ? 0 : static_cast<unsigned char>(peek());
            if (byte < low || byte > high) fail(start, "syntax error: the text is not valid UTF-8");
            low = 0x80;
            high = 0xBF;
        }
    }

    void number() {
        const std::size_t start = at_;
        if (peek() == '-') ++at_;
        if (atEnd() || !isDigit(peek())) fail(start, "syntax error: a '-' with no digits after it");
        // Tested after the sign, so -01 is refused as well, while 0, -0 and 0.5 pass.
        if (peek() == '0' && at_ + 1 < text_.size() && isDigit(text_[at_ + 1]))
            fail(start, "syntax error: a number cannot start with 0 unless it is 0 (or 0.something)");
        digits();
        if (!atEnd() && peek() == '.') {
            ++at_;
            if (atEnd() || !isDigit(peek())) fail(start, "syntax error: a number needs digits after its '.'");
            digits();
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            ++at_;
            if (!atEnd() && (peek() == '+' || peek() == '-')) ++at_;
            if (atEnd() || !isDigit(peek())) fail(start, "syntax error: a number needs digits in its exponent");
            digits();
        }
        // Catches 12abc, and also 0x1F, where the number would otherwise end after the 0.
        if (!atEnd() && isWordChar(peek())) fail(start, "syntax error: a number runs into letters");
        const std::string_view number = text_.substr(start, at_ - start);
        // Only an exponent or some 300 digits reach beyond a double.
        if ((number.find_first_of("eE") != std::string_view::npos || number.size() > 300) && readsAsInfinity(number))
            fail(start, "the number " + std::string(number) + " is too large");
    }

    void digits() {
        while (!atEnd() && isDigit(peek())) ++at_;
    }

    // Takes the whole run of word characters before comparing, so that True or nullx is reported
    // in full.
    void word() {
        const std::size_t start = at_;
        while (!atEnd() && isWordChar(peek())) ++at_;
        const std::string_view word = text_.substr(start, at_ - start);
        if (word == "true" || word == "false" || word == "null") return;
        fail(start, "syntax error: unknown word '" + std::string(word) +
                        "' (text goes in double quotes; the words are true, false and null)");
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::vector<Key> keys_;                // of the objects open at the cursor, outermost first
    std::deque<std::string> decodedKeys_;  // keys with escapes; a deque keeps views into it valid
    // Decoded text of the latest value string that had an escape.
    std::string scratch_;
};

}  // namespace

// The message is an owned string, so the problem remains valid after the scanner and the text are
// gone.
std::optional<JsonProblem> findJsonProblem(std::string_view text) {
    try {
        Scanner(text).document();
        return std::nullopt;
    } catch (const Stop& stop) {
        return stop.problem;
    }
}

std::optional<std::size_t> locateJsonValue(std::string_view text, const std::vector<JsonStep>& path) {
    Scanner scanner(text);
    try {
        // The steps look for '{' or '[' exactly at the cursor. With an empty path, this alone
        // finds the start of the whole value.
        scanner.skipSpace();
        for (const JsonStep& step : path) {
            const bool entered = std::holds_alternative<std::size_t>(step)
                                     ? scanner.enterElement(std::get<std::size_t>(step))
                                     : scanner.enterMember(std::get<std::string_view>(step));
            if (!entered) return std::nullopt;
        }
        // For {"a": [5, 7]} and the path "a", 1 the result is 10, the offset of the 7.
        return scanner.at();
    } catch (const Stop&) {
        return std::nullopt;
    }
}

// A dot goes only between a key and what precedes it, so a path that begins with an index reads
// "[0].name".
std::string jsonPathText(const std::vector<JsonStep>& path) {
    std::string text;
    for (const JsonStep& step : path) {
        if (const std::size_t* index = std::get_if<std::size_t>(&step)) {
            text += '[' + std::to_string(*index) + ']';
        } else {
            if (!text.empty()) text += '.';
            text += std::get<std::string_view>(step);
        }
    }
    return text;
}

TextPosition positionAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextPosition position;
    std::size_t lineStart = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    for (std::size_t i = lineStart; i < offset; ++i) {
        if (text[i] == '\n') {
            ++position.line;
            lineStart = i + 1;
        }
    }
    // Bytes of the form 10xxxxxx continue a character and add no column, so what follows an "é" at
    // the start of a line is in column 2.
    for (std::size_t i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++position.column;
    return position;
}

}  // namespace engine
