/*
 * Checks how a component's field and the text written for it convert and compare. A field reaches
 * the functions under test as a FieldKind and an untyped address: fieldText prints it, fieldEquals
 * reads an expected text as that kind and compares, and expectedTextProblem judges a text with no
 * field at hand. Plain kinds run against one shared constant Fields, while object references and
 * bindings need a running scene, which the ObjectReference fixture starts before it takes its
 * handle. Splitting lists and naming keys have checks of their own.
 */
#include "engine/field_text.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/class_registry.h"
#include "engine/keys.h"
#include "engine/scene_object.h"
#include "engine_fixture.h"
#include "platform/ref.h"

namespace {

using platform::FieldKind;

// One value of each plain kind, as a component's fields would hold them.
struct Fields {
    bool flag = true;
    std::int32_t count = 42;
    // No float is exactly 0.3; this one is about 0.300000012, so the cases below can tell a
    // comparison of floats from one of doubles.
    float speed = 0.3f;
    float whole = 3.0f;
    std::string text = "level1";
    std::string empty;
    platform::Color color{1, 0, 0.5f, 1};
    platform::Clip theme{"theme1", 2.0};
    // Points into this same object, as the lists below do, so a copy of Fields would still refer
    // to the original's clips.
    platform::AudioClip clip = &theme;
    platform::AudioClip noClip = nullptr;
    std::vector<platform::AudioClip> clips{&theme, nullptr};
    // A space and a comma both separate list elements, so these two names survive in a list only
    // when quoted.
    platform::Clip sunrise{"sun rise", 1.0};
    platform::Clip comma{"dawn, dusk", 1.0};
    // The name itself is say "hi" \o/ and its printed form puts a backslash before each inner
    // quote and backslash.
    platform::Clip quoted{"say \"hi\" \\o/", 1.0};
    std::vector<platform::AudioClip> namedClips{&sunrise, &comma, &theme};
    std::vector<platform::AudioClip> oddClips{&quoted};
};

struct CompareCase {
    const char* name;
    FieldKind kind;
    // Gives the address of the field to compare. Its type is lost on the way, so kind must name
    // the member's real type: the compiler cannot catch a Float row that points at an int.
    const void* (*value)(const Fields&);
    const char* expected;
    bool equal;
};

// Read only when a test runs: the rows hold functions rather than addresses, so building them does
// not depend on this object.
const Fields fields;

// The lambda captures nothing, which is what lets it convert to the plain function pointer in
// CompareCase.
#define FIELD(member) [](const Fields& f) -> const void* { return &f.member; }

class FieldEquals : public ::testing::TestWithParam<CompareCase> {};

TEST_P(FieldEquals, ComparesAsTheFieldsOwnType) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(engine::fieldEquals(c.kind, c.value(fields), c.expected), c.equal)
        << c.expected << " against " << engine::fieldText(c.kind, c.value(fields));
}

// The float rows turn on rounding. Near 0.3 floats lie about 0.00000003 apart, so 0.30000001 and
// 0.299999999999999988898 both round to the stored float and match, while 0.3000001 lands three
// floats higher and does not. Unquoted, the three clip names split into five elements (sun, rise,
// dawn, dusk, theme1), so that list differs. The lambda at the end supplies each test's name
// suffix, so names must be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldEquals,
    ::testing::Values(
        CompareCase{"bool_same", FieldKind::Bool, FIELD(flag), "true", true},
        CompareCase{"bool_other", FieldKind::Bool, FIELD(flag), "false", false},
        CompareCase{"bool_spelled_as_number", FieldKind::Bool, FIELD(flag), "1", false},
        CompareCase{"int_same", FieldKind::Int, FIELD(count), "42", true},
        CompareCase{"int_other", FieldKind::Int, FIELD(count), "43", false},
        CompareCase{"int_written_as_float", FieldKind::Int, FIELD(count), "42.0", false},
        CompareCase{"float_nearest", FieldKind::Float, FIELD(speed), "0.3", true},
        CompareCase{"float_same_float_longer", FieldKind::Float, FIELD(speed), "0.30000001", true},
        CompareCase{"float_next_float", FieldKind::Float, FIELD(speed), "0.3000001", false},
        CompareCase{"float_not_a_double_compare", FieldKind::Float, FIELD(speed), "0.299999999999999988898", true},
        CompareCase{"float_whole", FieldKind::Float, FIELD(whole), "3", true},
        CompareCase{"float_not_a_number", FieldKind::Float, FIELD(whole), "three", false},
        CompareCase{"text_same", FieldKind::Text, FIELD(text), "level1", true},
        CompareCase{"text_other", FieldKind::Text, FIELD(text), "level 1", false},
        CompareCase{"text_empty", FieldKind::Text, FIELD(empty), "", true},
        CompareCase{"color_same", FieldKind::Color, FIELD(color), "1 0 0.5 1", true},
        CompareCase{"color_spaced", FieldKind::Color, FIELD(color), " 1  0 0.50 1 ", true},
        CompareCase{"color_other", FieldKind::Color, FIELD(color), "1 0 0.5 0", false},
        CompareCase{"color_short", FieldKind::Color, FIELD(color), "1 0 0.5", false},
        CompareCase{"clip_by_name", FieldKind::Clip, FIELD(clip), "theme1", true},
        CompareCase{"clip_not_none", FieldKind::Clip, FIELD(clip), "none", false},
        CompareCase{"no_clip_is_none", FieldKind::Clip, FIELD(noClip), "none", true},
        CompareCase{"clips_bracketed", FieldKind::ClipList, FIELD(clips), "[theme1, none]", true},
        CompareCase{"clips_spaced", FieldKind::ClipList, FIELD(clips), "theme1 none", true},
        CompareCase{"clips_too_few", FieldKind::ClipList, FIELD(clips), "theme1", false},
        CompareCase{"clips_order", FieldKind::ClipList, FIELD(clips), "none theme1", false},
        CompareCase{"clips_quoted_names", FieldKind::ClipList, FIELD(namedClips),
                    R"(["sun rise", "dawn, dusk", theme1])", true},
        CompareCase{"clips_names_split_unquoted", FieldKind::ClipList, FIELD(namedClips),
                    "[sun rise, dawn, dusk, theme1]", false},
        CompareCase{"clips_quote_inside", FieldKind::ClipList, FIELD(oddClips), R"(["say \"hi\" \\o/"])", true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FieldText, PrintsWhatFieldEqualsAccepts) {
    struct Printed {
        FieldKind kind;
        const void* value;
        const char* text;
    };
    const Printed printed[] = {
        {FieldKind::Bool, &fields.flag, "true"},
        {FieldKind::Int, &fields.count, "42"},
        {FieldKind::Float, &fields.speed, "0.3"},
        {FieldKind::Float, &fields.whole, "3"},
        {FieldKind::Text, &fields.text, "level1"},
        {FieldKind::Color, &fields.color, "1 0 0.5 1"},
        {FieldKind::Clip, &fields.clip, "theme1"},
        {FieldKind::Clip, &fields.noClip, "none"},
        {FieldKind::ClipList, &fields.clips, "[theme1, none]"},
        {FieldKind::ClipList, &fields.namedClips, R"(["sun rise", "dawn, dusk", theme1])"},
        {FieldKind::ClipList, &fields.oddClips, R"(["say \"hi\" \\o/"])"},
    };
    // The second check feeds back what fieldText really returned, not the table's text, so
    // printing that fieldEquals cannot read fails here even if the table was changed to agree with
    // it.
    for (const Printed& p : printed) {
        EXPECT_EQ(engine::fieldText(p.kind, p.value), p.text);
        EXPECT_TRUE(engine::fieldEquals(p.kind, p.value, engine::fieldText(p.kind, p.value))) << p.text;
    }
}

// A text is refused for its form alone. -2147483648 is the smallest 32-bit int and passes,
// 2147483648 is one past the largest and fails, and 1e999 is too large for a float. Object and
// Clip take these arbitrary words, while a key list fails on a name that is no key.
TEST(FieldText, ExpectedTextThatCanNeverMatchIsAProblem) {
    struct Written {
        FieldKind kind;
        const char* text;
        bool good;
    };
    const Written written[] = {
        {FieldKind::Bool, "true", true},       {FieldKind::Bool, "yes", false},
        {FieldKind::Int, "-2147483648", true}, {FieldKind::Int, "2147483648", false},
        {FieldKind::Int, "+1", false},         {FieldKind::Float, "1e-3", true},
        {FieldKind::Float, "nan", false},      {FieldKind::Float, "1e999", false},
        {FieldKind::Color, "0 0 0 1", true},   {FieldKind::Color, "0 0 0 1 1", false},
        {FieldKind::Object, "anything", true}, {FieldKind::Clip, "whatever", true},
        {FieldKind::Keys, "[1, back]", true},  {FieldKind::Keys, "[1, F5]", false},
    };
    // The function returns a problem or nothing, so an empty result means a good text.
    for (const Written& w : written)
        EXPECT_EQ(!engine::expectedTextProblem(w.kind, w.text).has_value(), w.good) << w.text;
}

// A button's keys print in one order and compare as a set.
TEST(FieldText, KeysReadAsTheirNames) {
    engine::KeySet keys;
    EXPECT_EQ(engine::fieldText(FieldKind::Keys, &keys), "[]");
    EXPECT_TRUE(engine::fieldEquals(FieldKind::Keys, &keys, "[]"));
    keys.add(engine::Key::Back);
    keys.add(engine::Key::D3);
    // Back was added first yet 3 prints first: the order does not follow the calls to add.
    EXPECT_EQ(engine::fieldText(FieldKind::Keys, &keys), "[3, back]");
    EXPECT_TRUE(engine::fieldEquals(FieldKind::Keys, &keys, "back 3"));
    EXPECT_FALSE(engine::fieldEquals(FieldKind::Keys, &keys, "[3]"));
    EXPECT_FALSE(engine::fieldEquals(FieldKind::Keys, &keys, "[3, back, F5]"));
    // Names must lead back to their own key. The loop relies on the keys being numbered from 0 to
    // kKeyCount - 1 without gaps.
    for (int key = 0; key < engine::kKeyCount; ++key)
        EXPECT_EQ(engine::keyNamed(engine::keyName(static_cast<engine::Key>(key))), static_cast<engine::Key>(key));
    // Key names are matched by case: "back" is one, "Back" is not.
    EXPECT_FALSE(engine::keyNamed("Back"));
}

TEST(FieldText, ListElementsAcceptBracketsCommasAndSpaces) {
    using Elements = std::vector<std::string>;
    EXPECT_EQ(engine::listElements("[a, b]"), (Elements{"a", "b"}));
    EXPECT_EQ(engine::listElements("a,b"), (Elements{"a", "b"}));
    EXPECT_EQ(engine::listElements(" a  b "), (Elements{"a", "b"}));
    EXPECT_EQ(engine::listElements("[]"), Elements{});
    EXPECT_EQ(engine::listElements(""), Elements{});
    // Quotes make an empty element possible, whereas empty brackets hold no element at all.
    EXPECT_EQ(engine::listElements(R"(["a b", "" ,c])"), (Elements{"a b", "", "c"}));
    // Without a closing quote the element runs to the end of the text, comma and spaces included.
    EXPECT_EQ(engine::listElements(R"("unclosed, still one)"), (Elements{"unclosed, still one"}));
}

// A handle to a root object of a running scene; loading another scene destroys it.
class ObjectReference : public enginetest::EngineTest {
protected:
    // The handle can be taken only after run() has started scene m, which creates the object. The
    // scene "other" is handed over now so that a test can start it later.
    ObjectReference() {
        testsupport::SceneBuilder m = maker("m");
        m.object("Garage");
        run({m.def(), maker("other").def()});
        ref = object("Garage").ref();
    }

    engine::SceneObject& garage() { return object("Garage"); }

    platform::Ref<platform::GameObject> ref;
};

TEST_F(ObjectReference, ReadsAsThePathAndMatchesPathOrName) {
    EXPECT_EQ(engine::fieldText(FieldKind::Object, &ref), "Garage");
    EXPECT_TRUE(engine::fieldEquals(FieldKind::Object, &ref, "Garage"));
    EXPECT_FALSE(engine::fieldEquals(FieldKind::Object, &ref, "none"));
    EXPECT_EQ(engine::referencedObject(FieldKind::Object, &ref), &garage());
}

TEST_F(ObjectReference, AMissingReferenceIsNone) {
    // Starting the other scene destroys Garage, so ref now points at something gone, while never
    // has pointed at nothing from the outset. Both must read alike.
    ASSERT_TRUE(engine->start("other"));
    platform::Ref<platform::GameObject> never;
    for (const platform::Ref<platform::GameObject>* missing : {&ref, &never}) {
        EXPECT_EQ(engine::fieldText(FieldKind::Object, missing), "none");
        EXPECT_TRUE(engine::fieldEquals(FieldKind::Object, missing, "none"));
        EXPECT_FALSE(engine::fieldEquals(FieldKind::Object, missing, "Garage"));
        EXPECT_EQ(engine::referencedObject(FieldKind::Object, missing), nullptr);
    }
}

TEST_F(ObjectReference, BindingsReadAsTargetClassAndHandler) {
    // The second binding has an empty target, which prints as none in the place of the object's
    // path; class and handler follow after dots.
    const std::vector<platform::HandlerBinding> bindings{{ref, "MenuMAnager", "rakamArttir"},
                                                         {{}, "SpeedSc", "SpeedDown"}};
    EXPECT_EQ(engine::fieldText(FieldKind::Bindings, &bindings),
              "[Garage.MenuMAnager.rakamArttir, none.SpeedSc.SpeedDown]");
    EXPECT_TRUE(
        engine::fieldEquals(FieldKind::Bindings, &bindings, "Garage.MenuMAnager.rakamArttir none.SpeedSc.SpeedDown"));
    EXPECT_FALSE(engine::fieldEquals(FieldKind::Bindings, &bindings, "Garage.MenuMAnager.rakamArttir"));
}

}  // namespace
