// What a content file parses into, through the scanner or, where the scanner hands
// the text on, through the streaming parser: the same tree either way.

#include "content/content_file.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/float_text.h"

namespace {

using engine::Json;
using engine::JsonType;

// A value written out with each number's kind: 5 an integer, 5u one above the
// signed range, 5f a double.
std::string shape(const Json& value) {
    // Each case returns, so the kind of a value shows in its text. A number read as the wrong kind
    // fails the comparison even where the amounts are equal, as 5 and 5f differ.
    switch (value.type()) {
        case JsonType::Null: return "null";
        case JsonType::Boolean: return value.flag() ? "true" : "false";
        case JsonType::Integer: return std::to_string(value.integer());
        case JsonType::Unsigned: return std::to_string(value.unsignedInteger()) + "u";
        case JsonType::Float: return engine::shortestText(value.number()) + "f";
        // Text goes between quotes as it stands, with no escaping, so the expected shapes hold raw
        // quotes, line breaks and NUL bytes where the parsed string has them.
        case JsonType::String: return '"' + std::string(value.text()) + '"';
        case JsonType::Array:
        case JsonType::Object: {
            std::string text(1, value.is_array() ? '[' : '{');
            for (auto it = value.begin(); it != value.end(); ++it) {
                // Until the first element is added the text is just the opening bracket, so a
                // length above 1 means a comma is due. An empty array or object comes out as [] or
                // {}.
                if (text.size() > 1) text += ',';
                if (value.is_object()) text += std::string(it.key()) + ':';
                text += shape(*it);
            }
            return text + (value.is_array() ? ']' : '}');
        }
    }
    // Reached only by a type outside the cases above.
    return "?";
}

// The tree is turned into text while the local file that holds it is still alive, so the result
// does not depend on anything the reader or the file owns.
std::string parsed(std::string_view text) {
    engine::SourceReader reader;
    const engine::SourceFile file = reader.parse("t.json", engine::ContentText::copyOf(text));
    return shape(file.root());
}

// Both texts are std::string because a case may hold a NUL byte, as nul_written_as_an_escape does
// in its shape; a const char* would end there.
struct ParseCase {
    const char* name;
    std::string text;
    std::string shape;
};

class Parsed : public ::testing::TestWithParam<ParseCase> {};

// One comparison covers kinds, values, keys and nesting at once, as shape writes them in the order
// in which the tree gives them.
TEST_P(Parsed, IntoTheTreeTheTextHolds) {
    EXPECT_EQ(parsed(GetParam().text), GetParam().shape);
}

// clang-format off
const ParseCase kParseCases[] = {
    {"every_kind", R"({"a": 1, "b": -2, "c": 1.5, "d": 1e2, "e": -0.0, "f": true, "g": false, "h": null, "i": "x"})",
     R"({a:1,b:-2,c:1.5f,d:100f,e:-0f,f:true,g:false,h:null,i:"x"})"},
    {"integers_at_the_ends_of_64_bits", "[9223372036854775807, 9223372036854775808, 18446744073709551615, -9223372036854775808, -0]",
     "[9223372036854775807,9223372036854775808u,18446744073709551615u,-9223372036854775808,0]"},
    // The streaming parser reads these as doubles.
    {"integers_beyond_64_bits", "[18446744073709551616, -9223372036854775809]", "[18446744073709551616f,-9223372036854775808f]"},
    {"doubles_rounded_to_nearest", "[0.1, 2.2250738585072014e-308, 1.7976931348623157e308, 1e-400, 5E-1, 1.0e+1]",
     "[0.1f,2.2250738585072014e-308f,1.7976931348623157e+308f,0f,0.5f,10f]"},
    {"escapes", R"(["\"\\\/", "a\nb\tc\rd\be\ff", "\u00e9\u20AC\uD83D\uDE00", "\u0041"])",
     "[\"\"\\/\",\"a\nb\tc\rd\be\ff\",\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\",\"A\"]"},
    {"escape_after_a_long_plain_run", R"({"key with \"quotes\"": "abcdefghijklmnopqrstuvwxyz\u00e9"})",
     "{key with \"quotes\":\"abcdefghijklmnopqrstuvwxyz\xC3\xA9\"}"},
    {"nul_written_as_an_escape", R"(["a\u0000b"])", std::string("[\"a") + '\0' + "b\"]"},
    {"characters_of_two_three_and_four_bytes", "[\"\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80 \xEF\xBF\xBD\"]",
     "[\"\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80 \xEF\xBF\xBD\"]"},
    {"byte_order_mark_and_blanks", "\xEF\xBB\xBF \t\r\n{ \"a\" :\n        [ ] ,\"b\":{}}\n\n", "{a:[],b:{}}"},
    {"nested_empties", R"([[[]], {"a": {"b": {}}}, []])", "[[[]],{a:{b:{}}},[]]"},
    {"a_value_alone", " 42 ", "42"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, Parsed, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& tested) { return tested.param.name; });

}  // namespace
