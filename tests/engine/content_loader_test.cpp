/*
 * Loads content folders through Content::load and checks what comes out: the scenes, settings,
 * bindings and clips of a good folder, or the message of the ContentError that refuses a bad one.
 * A bad case lays its files over a good folder; a '$' in one of them gives the line and column the
 * message must begin with, and is taken out before the file is written. The limit cases go through
 * the same fixture with generated inputs and, for some, small limits. Further tests load folders
 * at a limit, or put links and pipes in place of files.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "content/content_file.h"
#include "content/content_folder.h"
#include "engine/class_registry.h"
#include "engine/content.h"
#include "engine/content_error.h"
#include "engine/engine_classes.h"
#include "engine/limits.h"
#include "engine/scene_def.h"
#include "platform/component.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::Content;
using engine::ContentError;
using engine::ObjectIndex;
using ::testing::AllOf;
using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// One scene-set field of each kind under two inspector headings, a run-time
// field and a public handler.
class Gauge : public platform::Component {
public:
    // The names given here are the keys a scene file uses, and the calls decide what it may set:
    // presses is registered through runtime, so a scene that sets it is refused, and level through
    // sceneName, so its text must name a scene of the build list. A heading goes to the first
    // field after it alone: enabled carries "1. ayarlar" and target "2. baglar", while label
    // carries none.
    static void describe(platform::ClassBuilder<Gauge>& builder) {
        builder.heading("1. ayarlar")
            .field("enabled", &Gauge::enabled)
            .field("count", &Gauge::count)
            .field("speed", &Gauge::speed)
            .field("label", &Gauge::label)
            .field("tint", &Gauge::tint)
            .sceneName("level", &Gauge::level)
            .heading("2. baglar")
            .field("target", &Gauge::target)
            .field("peer", &Gauge::peer)
            .field("sound", &Gauge::sound)
            .field("playlist", &Gauge::playlist)
            .field("onPress", &Gauge::onPress)
            .runtime("presses", &Gauge::presses)
            .handler("press", &Gauge::press);
    }
    // A binding finds this by the registered name "press"; one that asks for "push" is refused, as
    // Gauge has no such public handler.
    void press() { ++presses; }

    bool enabled = false;
    std::int32_t count = 0;
    float speed = 0;
    std::string label;
    platform::Color tint;
    std::string level;
    platform::Ref<platform::GameObject> target;
    // A reference to a component: the file names an object, and the load refuses it when that
    // object carries no Gauge.
    platform::Ref<Gauge> peer;
    platform::AudioClip sound = nullptr;
    // An entry may be null: the good folder's list reads as theme, nullptr, click, and the gap
    // keeps its place.
    std::vector<platform::AudioClip> playlist;
    std::vector<platform::HandlerBinding> onPress;
    std::int32_t presses = 0;
};

// The engine's classes are registered first and the test's Gauge beside them, since the cases use
// both: Button, Vehicle, Ground and Race come from the engine. Each caller gets a registry of its
// own, by value.
engine::ClassRegistry testClasses() {
    engine::ClassRegistry classes;
    engine::registerEngineClasses(classes);
    classes.add(engine::describeClass<Gauge>("Gauge"));
    return classes;
}

// Only ContentError is turned into text. Another exception leaves the function and fails the test
// by itself. A folder that loads gives a fixed sentence that matches none of the expected
// messages, so a missing refusal shows up as a readable mismatch.
std::string loadError(const fs::path& folder, const engine::limits::ContentLimits& limits = {}) {
    const engine::ClassRegistry classes = testClasses();
    try {
        // The content itself is dropped at once: a bad folder is judged by its message alone.
        Content::load(folder, classes, limits);
    } catch (const ContentError& error) {
        return error.what();
    }
    return "(loaded without an error)";
}

// ---------------------------------------------------------------- a good folder

class GoodContent : public ::testing::Test {
protected:
    // A component's settings, which its scene holds.
    struct Found {
        // A view into settings that the content holds, valid no longer than the fixture's content.
        std::span<const engine::FieldSetting> settings;
    };

    // Finds the first component of that class on the object, in the order the scene gives them.
    // `object` is an index into the scene's depth-first list, so 0 is Panel and 11 is Play in
    // scene 0. A bad index throws from at, and a class not found throws below, because a function
    // that returns a value cannot use ASSERT.
    Found component(int object, std::string_view className, int sceneIndex = 0) const {
        const engine::SceneDef& scene = content->scene(sceneIndex);
        for (const engine::ComponentDef& c : scene.componentsOf(scene.objects.at(static_cast<std::size_t>(object))))
            if (c.cls->name == className) return {scene.settingsOf(c)};
        throw std::runtime_error("no " + std::string(className) + " on object " + std::to_string(object));
    }
    // Returns the setting's own value, a reference into the content. A field without a setting
    // throws rather than giving the class's default; level, for one, has none on Panel.
    static const engine::FieldValue& value(const Found& c, std::string_view field) {
        for (const engine::FieldSetting& setting : c.settings)
            if (setting.field->name == field) return setting.value;
        throw std::runtime_error("no setting " + std::string(field));
    }
    // An object index in the scene that holds the component, or -1 where the reference names no
    // object. std::get throws if the field's value is of another kind.
    static int target(const Found& c, std::string_view field) { return std::get<ObjectIndex>(value(c, field)).index; }
    // The content owns the clip; the result is nullptr when no clip has that name.
    const platform::Clip* clipNamed(std::string_view name) const {
        for (const auto& clip : content->clips())
            if (clip->name == name) return clip.get();
        return nullptr;
    }

    // Members are set up in the order they are declared, so folder and classes must stay above
    // content, whose load reads both; for the same reason classes is destroyed after content.
    // GoogleTest makes a new fixture for each test, so the folder is loaded anew each time.
    const fs::path folder = fs::path(GARAGE_TEST_DATA) / "scene_files" / "good";
    engine::ClassRegistry classes = testClasses();
    std::unique_ptr<Content> content = Content::load(folder, classes);
};

// The size is asserted first, since the lines after it index the list and would read past the end
// of a shorter one. A scene's index in the build list, 1 for track, is also the number that
// content->scene takes.
TEST_F(GoodContent, BuildListKeepsOrderAndNormalisesFiles) {
    ASSERT_EQ(content->buildList().size(), 2u);
    EXPECT_EQ(content->buildList()[0].name, "garage");
    EXPECT_EQ(content->buildList()[0].file, "scenes/garage.json");
    EXPECT_EQ(content->buildList()[1].file, "scenes/track.json");
    EXPECT_EQ(content->buildIndexOf("track"), 1);
    EXPECT_EQ(content->scene(1).name, "track");
    EXPECT_EQ(content->scene(1).file, "scenes/track.json");
}

TEST_F(GoodContent, ObjectsComeDepthFirstWithPrefabCopiesInPlace) {
    // Name, index of the parent in this same list, and the object's own active flag. A parent of
    // -1 means the top of the scene.
    std::vector<std::tuple<std::string, int, bool>> objects;
    for (const engine::ObjectDef& object : content->scene(0).objects)
        objects.emplace_back(object.name, object.parent, object.active);
    // By index: Panel 0, Dial 1, Rows 2, Row1 3, Car 4, Wheel 5, Badge 6, Row2 7, Car 8, Wheel 9,
    // Badge 10, Play 11. A parent comes before its children, and the second copy lies 4 places
    // after the first, so its Wheel has parent 8 where the first one's has 4. Row2 is inactive
    // while its Car is active: the flag is the object's own and takes nothing from its parent.
    const std::vector<std::tuple<std::string, int, bool>> expected{
        {"Panel", -1, true}, {"Dial", 0, false}, {"Rows", -1, true},  {"Row1", 2, true},
        {"Car", 3, true},    {"Wheel", 4, true}, {"Badge", 3, false}, {"Row2", 2, false},
        {"Car", 7, true},    {"Wheel", 8, true}, {"Badge", 7, false}, {"Play", -1, true}};
    EXPECT_EQ(objects, expected);
}

// Object 0 refers to objects 3 and 1, which both come after it, so the load cannot settle a
// reference at the moment it reads it.
TEST_F(GoodContent, ReferencesResolveByPathOrNameAlsoForward) {
    const Found panel = component(0, "Gauge");
    EXPECT_EQ(target(panel, "target"), 3);  // "Rows/Row1", further down the file
    EXPECT_EQ(target(panel, "peer"), 1);    // "Dial", a component reference by name
    // Dial's target names no object.
    EXPECT_EQ(target(component(1, "Gauge"), "target"), -1);
}

// Row1 is object 3 and Row2 object 7. The same references give 5 and 4 in the first copy, 9 and 8
// in the second: the indexes move by 4, as the copies do. With indexes shared between copies, Row2
// would point at the Wheel of Row1.
TEST_F(GoodContent, ReferencesInsideAPrefabPointIntoTheirOwnCopy) {
    EXPECT_EQ(target(component(3, "Gauge"), "target"), 5);
    EXPECT_EQ(target(component(3, "Gauge"), "peer"), 4);
    EXPECT_EQ(target(component(7, "Gauge"), "target"), 9);
    EXPECT_EQ(target(component(7, "Gauge"), "peer"), 8);
}

TEST_F(GoodContent, SettingsKeepTheFileOrderTheirValuesAndHeadings) {
    const Found panel = component(0, "Gauge");
    std::vector<std::string> names;
    for (const engine::FieldSetting& setting : panel.settings) names.push_back(setting.field->name);
    // Not the order of registration, in which enabled comes first and target seventh. level is
    // missing from the list because settings exist for the fields that were set, not for the whole
    // class.
    EXPECT_EQ(names, (std::vector<std::string>{"target", "label", "enabled", "count", "speed", "tint", "peer", "sound",
                                               "playlist", "onPress"}));
    EXPECT_EQ(std::get<bool>(value(panel, "enabled")), true);
    EXPECT_EQ(std::get<std::int32_t>(value(panel, "count")), -7);
    EXPECT_EQ(std::get<float>(value(panel, "speed")), 2.0f);
    EXPECT_EQ(std::get<std::string>(value(panel, "label")), "level1");
    EXPECT_EQ(std::get<platform::Color>(value(panel, "tint")), (platform::Color{1, 0.5f, 0, 1}));
    // Settings 0, 1 and 2 are target, label and enabled. The two that stand first after a heading
    // in describe carry it; label, fourth after its heading, has an empty one. So an empty heading
    // means "same group as the field registered before", not "no group".
    EXPECT_EQ(panel.settings[0].field->heading, "2. baglar");
    EXPECT_EQ(panel.settings[2].field->heading, "1. ayarlar");
    EXPECT_EQ(panel.settings[1].field->heading, "");
}

TEST_F(GoodContent, BindingsNameTargetClassAndHandler) {
    // The class and the handler are kept as text beside the index of the target, here object 1,
    // Dial.
    const auto& onPress = std::get<std::vector<engine::BindingDef>>(value(component(0, "Gauge"), "onPress"));
    ASSERT_EQ(onPress.size(), 1u);
    EXPECT_EQ(onPress[0].target.index, 1);
    EXPECT_EQ(onPress[0].className, "Gauge");
    EXPECT_EQ(onPress[0].handler, "press");
    // Object 11 is Play. Its binding points back to object 0, Panel, and sits in a field of an
    // engine class, so both directions and both sources of classes are covered.
    const auto& onClick = std::get<std::vector<engine::BindingDef>>(value(component(11, "Button"), "onClick"));
    ASSERT_EQ(onClick.size(), 1u);
    EXPECT_EQ(onClick[0].target.index, 0);
}

TEST_F(GoodContent, EachClipIsReadOnceWithItsLengthFromTheRecipe) {
    // Several fields in two scenes name these clips, yet there are two in all. The checks further
    // down compare pointers and not names, which is what shows that the uses of one file share one
    // clip.
    ASSERT_EQ(content->clips().size(), 2u);
    const platform::Clip* theme = content->clips()[0].get();
    const platform::Clip* click = content->clips()[1].get();
    EXPECT_EQ(theme->name, "theme1");
    // Beats times 60 over the beats per minute: 5 × 60 / 120 is 2.5 s.
    EXPECT_DOUBLE_EQ(theme->lengthSeconds, 5 * 60.0 / 120);  // beats 1 + 2 + 1 + 0.5 + 0.5
    EXPECT_EQ(click->name, "click");
    // Half a beat at 480 beats a minute, 0.0625 s.
    EXPECT_DOUBLE_EQ(click->lengthSeconds, 0.5 * 60.0 / 480);
    // Asserted before the two lines that follow this pointer. They tie the recipe to the clip:
    // five notes, and a length that agrees with the clip's own.
    ASSERT_NE(content->clipRecipe(*theme), nullptr);
    EXPECT_EQ(content->clipRecipe(*theme)->notes.size(), 5u);
    EXPECT_DOUBLE_EQ(content->clipRecipe(*theme)->seconds(), theme->lengthSeconds);

    const Found panel = component(0, "Gauge");
    EXPECT_EQ(std::get<platform::AudioClip>(value(panel, "sound")), theme);
    // The null entry stays in the list, so click keeps index 2.
    EXPECT_EQ(std::get<std::vector<platform::AudioClip>>(value(panel, "playlist")),
              (std::vector<platform::AudioClip>{theme, nullptr, click}));
    EXPECT_EQ(std::get<platform::AudioClip>(value(component(11, "AudioSource"), "clip")), click);
    // "clips/./theme1.json" in the second scene is the same file, so the same clip.
    EXPECT_EQ(std::get<platform::AudioClip>(value(component(0, "Gauge", 1), "sound")), theme);
    EXPECT_EQ(clipNamed("theme1"), theme);
}

// ---------------------------------------------------------------- bad content

constexpr char kMark = '$';

// The text of a scene with Gauge `fields` on object "A" and a bare object "B".
std::string withGauge(const std::string& fields) {
    // The fields are spliced in as raw JSON, so a case can pass a value of the wrong kind, a
    // broken token or the mark itself. B carries no component, which makes it the target for cases
    // where a reference finds an object but not the class it needs.
    return R"({"objects": [{"name": "A", "components": [{"class": "Gauge", "fields": {)" + fields +
           R"(}}]}, {"name": "B"}]})";
}

// Cases that write a bad clips/beep.json pair it with this scene, so that the load has a reason to
// read the clip. Constants in one source file are set up from top to bottom, so this one has to
// stay above the case table that copies it, and kArtScene above kUsesArt.
const std::string kUsesBeep = withGauge(R"("sound": "clips/beep.json")");

// The text of a scene whose object "A" draws `drawing` (a JSON value) with an Art.
std::string withArt(const std::string& drawing) {
    // Here too the mark may be part of the argument, in front of the value that should be refused.
    return R"({"objects": [{"name": "A", "components": [{"class": "Sprite"}, {"class": "Art", "fields": {"drawing": )" +
           drawing + "}}]}]}";
}

const std::string kArtScene = withArt(R"("art/car.json")");
// An art case writes a bad art/car.json and adds this pair, which points the scene at it.
const std::pair<std::string, std::string> kUsesArt{"scenes/main.json", kArtScene};

// `item` `count` times, comma separated.
std::string repeated(const std::string& item, int count) {
    // No comma follows the last item, and a count of 0 gives empty text. art_too_many_parts asks
    // for 257 circles, each good in itself, one past the limit of 256.
    std::string text;
    for (int i = 0; i < count; ++i) text += (i > 0 ? ", " : "") + item;
    return text;
}

// A scene whose object "A" carries one component of the engine's class `cls`.
std::string withOne(const std::string& cls, const std::string& fields) {
    // The component sets just the fields the case names, and the others keep their defaults, so
    // the one under test is the one to be refused.
    return R"({"objects": [{"name": "A", "components": [{"class": ")" + cls + R"(", "fields": {)" + fields + "}}]}]}";
}

// A ground line of `count` points a metre apart.
std::string groundLine(int count) {
    // x rises by 1 from point to point and y stays 0, so spacing and extent are in order and the
    // count alone is wrong: 4097 points reach x 4096, far inside 100000, but are one more than the
    // limit allows.
    std::string text;
    for (int i = 0; i < count; ++i) text += (i > 0 ? ", " : "") + std::to_string(i) + " 0";
    return text;
}

// A scene of `count` vehicles, each on an object of its own; its start marked.
std::string vehicles(int count) {
    // The mark stands before the first character, so the refusal is expected at 1:1, for the scene
    // as a whole. A vehicle counts as 3 bodies: 341 of them make 1023, within the limit of 1024,
    // and 342 make 1026.
    std::string text = std::string(1, kMark) + R"({"objects": [)";
    // The names are numbered because two objects of one name at the top of a scene are refused for
    // that alone.
    for (int i = 0; i < count; ++i)
        text += std::string(i > 0 ? ", " : "") + R"({"name": "V)" + std::to_string(i) +
                R"(", "components": [{"class": "Vehicle"}]})";
    return text + "]}";
}

// One refusal: what to write, how to prepare the place around it, and what the message must say.
// writeFolder uses files, largeFile and setup; the test uses limits and says. The tables fill the
// fields by position and stop where the defaults will do, so a new field belongs at the end and
// needs a default.
struct BadCase {
    // Becomes part of the test's name and of the scratch folder's, so it holds letters, digits and
    // underscores, and no two cases in a table share one.
    const char* name;
    // Written over a small good folder; one of them marks where the problem lies with '$'.
    std::vector<std::pair<std::string, std::string>> files;
    // A part of the message, looked for anywhere in it; the place in front comes from the mark.
    const char* says;
    // Runs once the files are written, and gets the folder above content, so that it can build
    // something outside the content folder.
    void (*setup)(const fs::path& root) = nullptr;
    engine::limits::ContentLimits limits{};  // small ones show a limit on a small input
    // A file too large to make in every test program's start: made when it is written.
    std::pair<std::string, std::string> (*largeFile)() = nullptr;
};

// The file behind the link exists and is a good scene, so the link that leaves the folder is the
// one thing wrong. The content folder has to exist by now, which writeFolder sees to by running
// the setup last.
void linkOutside(const fs::path& root) {
    fs::create_directories(root / "outside");
    // The unnamed stream is destroyed at the end of the statement, which closes the file with its
    // text written out. The tests below depend on this too, as they load straight after writing.
    std::ofstream(root / "outside" / "main.json") << R"({"objects": []})";
    fs::create_directory_symlink(root / "outside", root / "content" / "linked");
}

// Good in itself, so that what a case writes over it is what gets refused. A case replaces one of
// these files by giving the same path. The entry row holds a Car with a Gauge, which
// ambiguous_name places twice to get two objects of one name.
const std::vector<std::pair<std::string, std::string>> kBaseFolder{
    {"build.json", R"({"scenes": [{"name": "main", "file": "scenes/main.json"}]})"},
    {"scenes/main.json", R"({"objects": []})"},
    {"prefabs/parts.json",
     R"({"prefabs": {"row": {"name": "Row", "children": [{"name": "Car", "components": [{"class": "Gauge"}]}]}}})"},
    {"clips/beep.json", R"({"bpm": 120, "notes": ["C4"]})"},
};

// clang-format off
const BadCase kBadCases[] = {
    // Not JSON.
    {"missing_comma", {{"scenes/main.json", R"({"objects": [{"name": "A"} ${"name": "B"}]})"}}, "syntax error while parsing array - unexpected '{'; expected ']'"},
    {"unclosed_string", {{"scenes/main.json", R"({"objects": [{"name": "A}]}$)"}}, "invalid string: missing closing quote"},
    {"trailing_comma", {{"scenes/main.json", R"({"objects": [{"name": "A",$}]})"}}, "syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"bare_word", {{"scenes/main.json", R"({"objects": [{"name": $Garage}]})"}}, "invalid literal"},
    {"control_character_in_string", {{"scenes/main.json", "{\"objects\": [{\"name\": \"A$\tB\"}]}"}}, "invalid string: control character U+0009 (HT) must be escaped"},
    {"key_twice", {{"scenes/main.json", "{\"objects\": [{\"name\": \"A\",\n $\"name\": \"B\"}]}"}}, "the key \"name\" appears twice in one object (first on line 1)"},
    {"key_twice_in_a_large_object", {{"scenes/main.json", withGauge(R"("enabled": true, "count": 1, "speed": 2, "label": "x", "tint": [1, 1, 1, 1], "target": null, "peer": null, "sound": null, "playlist": [], "onPress": [], $"count": 2)")}}, "the key \"count\" appears twice in one object"},
    {"empty_file", {{"scenes/main.json", "$"}}, "the file is empty"},
    {"nul_after_value", {{"scenes/main.json", std::string(R"({"objects": []}$)") + std::string(1, '\0') + "junk"}}, "a NUL byte (0x00), which JSON text never holds"},
    // What the scanner hands to the streaming parser, for its words.
    {"lone_high_surrogate", {{"scenes/main.json", R"({"objects": [{"name": "A\uD800$"}]})"}}, "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
    {"lone_low_surrogate", {{"scenes/main.json", R"({"objects": [{"name": "A\uDC0$0"}]})"}}, "surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF"},
    {"ill_formed_utf8", {{"scenes/main.json", "{\"objects\": [{\"name\": \"A$\xC0\xAF\"}]}"}}, "ill-formed UTF-8 byte"},
    {"encoded_surrogate", {{"scenes/main.json", "{\"objects\": [{\"name\": \"A\xED$\xA0\x80\"}]}"}}, "ill-formed UTF-8 byte"},
    {"leading_zero", {{"scenes/main.json", withGauge(R"("count": 0$1)")}}, "unexpected number literal"},
    {"number_too_large", {{"scenes/main.json", withGauge(R"("speed": $1e999)")}}, "number overflow parsing '1e999'"},
    {"nested_too_deep", {{"scenes/main.json", R"({"objects": )" + std::string(engine::limits::kJsonNesting - 1, '[') + "$" + std::string(45, '[') + std::string(engine::limits::kJsonNesting + 44, ']') + "}"}}, "values are nested more than 64 levels deep (the nesting limit)"},
    // One level too deep only: the scanner reads it, and refuses it itself.
    {"nested_one_level_too_deep", {{"scenes/main.json", R"({"objects": )" + std::string(engine::limits::kJsonNesting - 1, '[') + "$[" + std::string(engine::limits::kJsonNesting, ']') + "}"}}, "values are nested more than 64 levels deep (the nesting limit)"},
    {"lines_and_characters_counted", {{"scenes/main.json", "{\"objects\": [\n  {\"name\": \"Çağrı\", \"active\": $\"yes\"}]}"}}, "\"active\" should be true or false, found a string"},
    // The build list.
    {"build_list_empty", {{"build.json", R"({"scenes": $[]})"}}, "the build list names no scene"},
    {"build_list_name_twice", {{"build.json", R"({"scenes": [{"name": "main", "file": "scenes/main.json"}, {"name": $"main", "file": "scenes/main.json"}]})"}}, "the scene name \"main\" appears twice in the build list"},
    {"build_list_name_twice_far_apart", {{"build.json", R"({"scenes": [{"name": "main", "file": "scenes/main.json"}, {"name": "b", "file": "scenes/main.json"}, {"name": "c", "file": "scenes/main.json"}, {"name": $"b", "file": "scenes/main.json"}]})"}}, "the scene name \"b\" appears twice in the build list (first at index 1)"},
    {"build_list_unknown_key", {{"build.json", R"({"scenes": [{"name": "main", "file": "scenes/main.json", "index": $0}]})"}}, "unknown key \"index\" in an entry of the build list"},
    {"scene_file_missing", {{"build.json", R"({"scenes": [{"name": "main", "file": $"scenes/nope.json"}]})"}}, "the scene file \"scenes/nope.json\" does not exist"},
    {"path_climbs_out", {{"build.json", R"({"scenes": [{"name": "main", "file": $"scenes/../../main.json"}]})"}}, "leads out of the content folder"},
    {"path_absolute", {{"build.json", R"({"scenes": [{"name": "main", "file": $"/etc/hostname"}]})"}}, "is an absolute path"},
    {"path_with_nul", {{"build.json", R"({"scenes": [{"name": "main", "file": $"scenes/main.json\u0000.png"}]})"}}, "the path \"scenes/main.json\\u0000.png\" holds a NUL character"},
    {"path_through_link_out", {{"build.json", R"({"scenes": [{"name": "main", "file": $"linked/main.json"}]})"}}, "leads out of the content folder through a link", linkOutside},
    // Classes, fields and keys.
    {"unknown_class", {{"scenes/main.json", R"({"objects": [{"name": "A", "components": [{"class": $"Gauges"}]}]})"}}, "unknown class \"Gauges\""},
    {"unknown_field", {{"scenes/main.json", withGauge(R"("colour": $[1, 1, 1, 1])")}}, "Gauge has no field \"colour\""},
    {"run_time_field", {{"scenes/main.json", withGauge(R"("presses": $3)")}}, "presses of Gauge is run-time state"},
    {"unknown_object_key", {{"scenes/main.json", R"({"objects": [{"name": "A", "colour": $1}]})"}}, "unknown key \"colour\" in an object"},
    {"unknown_component_key", {{"scenes/main.json", R"({"objects": [{"name": "A", "components": [{"class": "Gauge", "field": ${}}]}]})"}}, "unknown key \"field\" in a component"},
    {"unknown_instance_key", {{"scenes/main.json", R"({"objects": [{"prefab": "prefabs/parts.json", "entry": "row", "children": $[]}]})"}}, "unknown key \"children\" in a prefab instance"},
    // Values of the wrong kind.
    {"reference_is_number", {{"scenes/main.json", withGauge(R"("target": $5)")}}, "target of Gauge expects an object reference (a path or a name), found a number"},
    {"component_reference_is_bool", {{"scenes/main.json", withGauge(R"("peer": $true)")}}, "peer of Gauge expects a reference to an object carrying a Gauge"},
    {"bool_is_string", {{"scenes/main.json", withGauge(R"("enabled": $"yes")")}}, "enabled of Gauge expects true or false, found a string"},
    {"integer_above_32_bits", {{"scenes/main.json", withGauge(R"("count": $2147483648)")}}, "count of Gauge expects a 32-bit integer; 2147483648 is out of range"},
    {"integer_below_32_bits", {{"scenes/main.json", withGauge(R"("count": $-2147483649)")}}, "-2147483649 is out of range"},
    {"integer_with_fraction", {{"scenes/main.json", withGauge(R"("count": $1.5)")}}, "count of Gauge expects an integer, found 1.5"},
    {"float_out_of_range", {{"scenes/main.json", withGauge(R"("speed": $1e39)")}}, "speed of Gauge expects a 32-bit float"},
    {"colour_of_three", {{"scenes/main.json", withGauge(R"("tint": $[1, 0, 0])")}}, "tint of Gauge expects a colour, four numbers from 0 to 1 as [r, g, b, a], found 3 values"},
    {"colour_channel_above_one", {{"scenes/main.json", withGauge(R"("tint": [1, $1.5, 0, 1])")}}, "found 1.5"},
    {"scene_name_not_in_build_list", {{"scenes/main.json", withGauge(R"("level": $"mian")")}}, "level of Gauge names the scene \"mian\", which is not in the build list (it holds main)"},
    {"scene_name_is_number", {{"scenes/main.json", withGauge(R"("level": $1)")}}, "level of Gauge expects the name of a scene in the build list, found a number"},
    {"clip_list_entry_is_number", {{"scenes/main.json", withGauge(R"("playlist": ["clips/beep.json", $3])")}}, "an entry of playlist of Gauge expects a clip"},
    {"key_name_unknown", {{"scenes/main.json", R"({"objects": [{"name": "A", "components": [{"class": "Button", "fields": {"keys": ["1", $"F5"]}}]}]})"}}, "an entry of keys of Button expects a key name (\"0\" to \"9\", \"back\", \"left\", \"right\", \"up\" and \"down\"), found \"F5\""},
    {"key_name_not_text", {{"scenes/main.json", R"({"objects": [{"name": "A", "components": [{"class": "Button", "fields": {"focusKeys": [$2]}}]}]})"}}, "an entry of focusKeys of Button expects a key name"},
    {"keys_not_a_list", {{"scenes/main.json", R"({"objects": [{"name": "A", "components": [{"class": "Button", "fields": {"keys": $"back"}}]}]})"}}, "keys of Button expects a list of key names"},
    // Art files.
    {"art_file_missing", {{"scenes/main.json", withArt(R"($"art/none.json")")}}, "art/none.json"},
    {"art_drawing_not_text", {{"scenes/main.json", withArt("$3")}}, "drawing of Art expects a drawing (the path of an art file) or null, found a number"},
    {"art_without_parts", {{"art/car.json", R"(${"wheels": []})"}, kUsesArt}, "\"parts\""},
    {"art_unknown_key", {{"art/car.json", R"({"parts": [], "colour": $1})"}, kUsesArt}, "unknown key \"colour\" in an art file; it takes parts, wheels and wheel"},
    {"art_part_two_shapes", {{"art/car.json", R"({"parts": [${"box": [0, 0, 1, 1], "circle": [0, 0], "radius": 1, "color": "paint"}]})"}, kUsesArt}, "a part is exactly one of \"polygon\", \"box\" and \"circle\""},
    {"art_polygon_odd", {{"art/car.json", R"({"parts": [{"polygon": $[0, 0, 1, 0, 1], "color": "paint"}]})"}, kUsesArt}, "a polygon is 3 to 64 points, as x y pairs; found 5 numbers"},
    {"art_number_far_out", {{"art/car.json", R"({"parts": [{"box": [0, 0, $1000, 1], "color": "paint"}]})"}, kUsesArt}, "a drawing's numbers lie from -10 to 10 (parts of its box), found 1000"},
    {"art_colour_unknown", {{"art/car.json", R"({"parts": [{"box": [0, 0, 1, 1], "color": $"blue"}]})"}, kUsesArt}, "a part's color is \"paint\", \"trim\" or four numbers"},
    {"art_darkened_trim", {{"art/car.json", R"({"parts": [{"box": [0, 0, 1, 1], "color": "trim", "darken": $0.5}]})"}, kUsesArt}, "only the paint is darkened"},
    {"art_circle_without_radius", {{"art/car.json", R"({"parts": [${"circle": [0, 0], "color": "paint"}]})"}, kUsesArt}, "radius"},
    {"art_wheels_without_wheel", {{"art/car.json", R"({"parts": [], "wheels": $[{"at": [0.2, 0.8], "radius": 0.2}]})"}, kUsesArt}, "wheels are placed, but no \"wheel\" says how one looks"},
    {"art_box_in_a_wheel", {{"art/car.json", R"({"parts": [], "wheel": [${"box": [0, 0, 1, 1], "color": "paint"}]})"}, kUsesArt}, "a wheel is made of polygons and circles, which turn with it; a box does not"},
    {"art_too_many_parts", {{"art/car.json", R"({"parts": $[)" + repeated(R"({"circle": [0, 0], "radius": 1, "color": "paint"})", 257) + "]}"}, kUsesArt}, "the drawing has more than 256 parts (the limit on parts per drawing)"},
    // References.
    {"no_object_of_that_name", {{"scenes/main.json", withGauge(R"("target": $"Nowhere")")}}, "no object named \"Nowhere\" in the scene"},
    {"no_object_at_that_path", {{"scenes/main.json", withGauge(R"("target": $"A/B")")}}, "no object \"A/B\" in the scene: \"A\" has no child \"B\""},
    {"path_with_empty_part", {{"scenes/main.json", withGauge(R"("target": $"A//B")")}}, "\"A//B\" is not a path"},
    {"empty_reference", {{"scenes/main.json", withGauge(R"("target": $"")")}}, "the reference is empty"},
    {"ambiguous_name", {{"scenes/main.json", R"({"objects": [{"name": "A", "components": [{"class": "Gauge", "fields": {"target": $"Car"}}]}, {"prefab": "prefabs/parts.json", "entry": "row", "name": "R1"}, {"prefab": "prefabs/parts.json", "entry": "row", "name": "R2"}]})"}}, "\"Car\" names 2 objects in the scene; write a path such as \"R1/Car\""},
    {"component_reference_without_component", {{"scenes/main.json", withGauge(R"("peer": $"B")")}}, "peer of Gauge refers to \"B\", which carries no Gauge"},
    {"binding_target_without_class", {{"scenes/main.json", withGauge(R"("onPress": [{"target": $"B", "class": "Gauge", "handler": "press"}])")}}, "the binding's target \"B\" carries no Gauge"},
    {"binding_handler_unknown", {{"scenes/main.json", withGauge(R"("onPress": [{"target": "A", "class": "Gauge", "handler": $"push"}])")}}, "Gauge has no public handler \"push\""},
    {"binding_class_unknown", {{"scenes/main.json", withGauge(R"("onPress": [{"target": "A", "class": $"Gauges", "handler": "press"}])")}}, "unknown class \"Gauges\""},
    // Race pedals.
    {"pedal_of_a_third_player", {{"scenes/main.json", R"({"objects": [{"name": "P", "components": [{"class": "Pedal", "fields": {"player": $3, "pedal": "gas", "key": "W"}}]}]})"}}, "should be 1 or 2 (row 1's car or row 2's), found 3"},
    {"pedal_neither_gas_nor_brake", {{"scenes/main.json", R"({"objects": [{"name": "P", "components": [{"class": "Pedal", "fields": {"player": 1, "pedal": $"clutch", "key": "W"}}]}]})"}}, "should be \"gas\" or \"brake\", found \"clutch\""},
    {"pedal_key_not_a_name", {{"scenes/main.json", R"({"objects": [{"name": "P", "components": [{"class": "Pedal", "fields": {"player": 1, "pedal": "gas", "key": $"W\n"}}]}]})"}}, "should be a key's name"},
    {"pedal_without_a_key", {{"scenes/main.json", R"({"objects": [{"name": "P", "components": [{"class": "Pedal", "fields": {"player": 2, "pedal": "brake", "key": $""}}]}]})"}}, "should be a key's name"},
    // Names.
    {"name_twice_among_siblings", {{"scenes/main.json", R"({"objects": [{"name": "P", "children": [{"name": "C"}, {"name": $"C"}]}]})"}}, "two objects are named \"C\" under \"P\""},
    {"instance_name_taken", {{"scenes/main.json", R"({"objects": [{"name": "Row"}, ${"prefab": "prefabs/parts.json", "entry": "row"}]})"}}, "two objects are named \"Row\" at the top of the scene"},
    {"slash_in_name", {{"scenes/main.json", R"({"objects": [{"name": $"A/B"}]})"}}, "contains '/'"},
    {"empty_name", {{"scenes/main.json", R"({"objects": [{"name": $""}]})"}}, "an object's name cannot be empty"},
    {"no_name", {{"scenes/main.json", R"({"objects": [${"active": true}]})"}}, "an object needs \"name\""},
    // Prefabs.
    {"prefab_entry_missing", {{"scenes/main.json", R"({"objects": [{"prefab": "prefabs/parts.json", "entry": $"wheel"}]})"}}, "prefabs/parts.json has no prefab entry \"wheel\""},
    {"prefab_contains_itself", {{"scenes/main.json", R"({"objects": [{"prefab": "prefabs/parts.json", "entry": "row"}]})"}, {"prefabs/parts.json", R"({"prefabs": {"row": {"name": "Row", "children": [{"prefab": "prefabs/parts.json", "entry": $"row"}]}}})"}}, "the prefab entry \"row\" of prefabs/parts.json would contain itself"},
    {"prefab_loop_through_another_entry", {{"scenes/main.json", R"({"objects": [{"prefab": "prefabs/parts.json", "entry": "a"}]})"}, {"prefabs/parts.json", R"({"prefabs": {"a": {"name": "A", "children": [{"prefab": "prefabs/parts.json", "entry": "b"}]}, "b": {"name": "B", "children": [{"prefab": "prefabs/parts.json", "entry": $"a"}]}}})"}}, "the prefab entry \"a\" of prefabs/parts.json would contain itself"},
    {"problem_in_an_entry_no_scene_places", {{"scenes/main.json", R"({"objects": [{"prefab": "prefabs/parts.json", "entry": "row"}]})"}, {"prefabs/parts.json", R"({"prefabs": {"row": {"name": "Row"}, "spare": {"name": "Spare", "components": [{"class": $"Gauges"}]}}})"}}, "unknown class \"Gauges\""},
    {"problem_inside_prefab", {{"scenes/main.json", R"({"objects": [{"prefab": "prefabs/parts.json", "entry": "row"}]})"}, {"prefabs/parts.json", R"({"prefabs": {"row": {"name": "Row", "components": [{"class": "Gauge", "fields": {"target": $"Wheel"}}]}}})"}}, "no object named \"Wheel\" in the prefab \"row\""},
    {"prefab_path_climbs_out", {{"scenes/main.json", R"({"objects": [{"prefab": $"../parts.json", "entry": "row"}]})"}}, "leads out of the content folder"},
    // Clip recipes.
    {"clip_missing", {{"scenes/main.json", withGauge(R"("sound": $"clips/nope.json")")}}, "the clip \"clips/nope.json\" does not exist"},
    {"clip_path_climbs_out", {{"scenes/main.json", withGauge(R"("playlist": [$"../beep.json"])")}}, "leads out of the content folder"},
    {"clip_bad_wave", {{"scenes/main.json", kUsesBeep}, {"clips/beep.json", R"({"wave": $"saw", "bpm": 120, "notes": ["C4"]})"}}, "the wave should be one of square, triangle, sine and noise"},
    {"clip_bad_note", {{"scenes/main.json", kUsesBeep}, {"clips/beep.json", R"({"bpm": 120, "notes": ["C4", $"H2"]})"}}, "the note \"H2\" is not a pitch"},
    {"clip_note_without_beats", {{"scenes/main.json", kUsesBeep}, {"clips/beep.json", R"({"bpm": 120, "notes": [$"E4:0"]})"}}, "should give a positive number of beats"},
    {"clip_bpm_not_positive", {{"scenes/main.json", kUsesBeep}, {"clips/beep.json", R"({"bpm": $-60, "notes": ["C4"]})"}}, "bpm should be a number above 0, found -60"},
    {"clip_loud_volume", {{"scenes/main.json", kUsesBeep}, {"clips/beep.json", R"({"bpm": 120, "volume": $2, "notes": ["C4"]})"}}, "volume should be a number from 0 to 1"},
    {"clip_word_for_beats", {{"scenes/main.json", kUsesBeep}, {"clips/beep.json", R"({"bpm": 120, "notes": [$"C4:two"]})"}}, "the note \"C4:two\" should give a positive number of beats"},
    {"clip_number_for_note", {{"scenes/main.json", kUsesBeep}, {"clips/beep.json", R"({"bpm": 120, "notes": [$60]})"}}, "a note should be a string such as \"E4:2\", found a number"},
    {"clip_longer_than_the_limit", {{"scenes/main.json", kUsesBeep}, {"clips/beep.json", R"({"bpm": $1e-10, "notes": ["C4"]})"}}, "the clip lasts 6e+11 s, more than the clip length limit of 600 s"},
    {"clip_just_over_the_limit", {{"scenes/main.json", kUsesBeep}, {"clips/beep.json", R"({"bpm": $60, "notes": ["C4:600", "-:0.5"]})"}}, "the clip lasts 600.5 s, more than the clip length limit of 600 s"},
    {"clip_without_notes", {{"scenes/main.json", kUsesBeep}, {"clips/beep.json", R"({"bpm": 120, "notes": $[]})"}}, "a clip needs at least one note"},
    // Physics: bodies and their limits.
    {"vehicle_without_mass", {{"scenes/main.json", withOne("Vehicle", R"("mass": $0)")}}, "mass of Vehicle should be from 1 to 100000 (the limits on masses), found 0"},
    {"vehicle_wheel_too_small", {{"scenes/main.json", withOne("Vehicle", R"("wheelRadius": $0.01)")}}, "wheelRadius of Vehicle should be from 0.05 to 50"},
    {"vehicle_negative_width", {{"scenes/main.json", withOne("Vehicle", R"("chassisWidth": $-4)")}}, "chassisWidth of Vehicle should be from 0.05 to 50"},
    {"vehicle_without_spring", {{"scenes/main.json", withOne("Vehicle", R"("springHz": $0)")}}, "springHz of Vehicle should be above 0 and at most 30"},
    {"vehicle_without_motor", {{"scenes/main.json", withOne("Vehicle", R"("torque": $0)")}}, "torque of Vehicle should be above 0"},
    {"vehicle_too_fast", {{"scenes/main.json", withOne("Vehicle", R"("topSpeed": $300)")}}, "topSpeed of Vehicle should be above 0 and at most 200 (the limit on speed), found 300"},
    {"vehicle_of_row_three", {{"scenes/main.json", withOne("Vehicle", R"("row": $3)")}}, "row of Vehicle should be from 1 to 2 (row 1 or row 2), found 3"},
    {"vehicle_negative_grip", {{"scenes/main.json", withOne("Vehicle", R"("grip": $-1)")}}, "grip of Vehicle should be from 0 to 5"},
    {"ground_of_one_point", {{"scenes/main.json", withOne("Ground", R"("points": $"0 0")")}}, "a line needs at least 2 points, found 1"},
    {"ground_going_back", {{"scenes/main.json", withOne("Ground", R"("points": $"0 0, 10 1, 5 2")")}}, "point 3's x 5 does not lie at least 0.05 right of the point before"},
    {"ground_with_a_word", {{"scenes/main.json", withOne("Ground", R"("points": $"0 0, ten 1")")}}, "point 2's x \"ten\" is not a number"},
    {"ground_point_without_y", {{"scenes/main.json", withOne("Ground", R"("points": $"0 0, 10")")}}, "point 2 lacks its y"},
    {"ground_without_commas", {{"scenes/main.json", withOne("Ground", R"("points": $"0 0 10 1")")}}, "point 1 is followed by \"1\" where a comma should stand"},
    {"ground_beyond_the_world", {{"scenes/main.json", withOne("Ground", R"("points": $"0 0, 1e6 0")")}}, "is not a number within the world's extent (100000)"},
    {"ground_infinite", {{"scenes/main.json", withOne("Ground", R"("points": $"0 0, inf 0")")}}, "point 2's x \"inf\" is not a number"},
    {"ground_too_many_points", {{"scenes/main.json", withOne("Ground", R"("points": $")" + groundLine(4097) + "\"")}}, "more than 4096 points (the limit on points per ground)"},
    {"ground_slippery_beyond_limit", {{"scenes/main.json", withOne("Ground", R"("friction": $6)")}}, "friction of Ground should be from 0 to 5"},
    {"race_countdown_too_long", {{"scenes/main.json", withOne("Race", R"("countdown": $61)")}}, "countdown of Race should be from 0 to 60"},
    {"race_reset_at_once", {{"scenes/main.json", withOne("Race", R"("resetAfter": $0)")}}, "resetAfter of Race should be above 0"},
    {"race_computer_too_fast", {{"scenes/main.json", withOne("Race", R"("computerPace": $1.5)")}}, "computerPace of Race should be from 0 to 1"},
    {"race_finish_beyond_the_world", {{"scenes/main.json", withOne("Race", R"("finish": $2e5)")}}, "finish of Race should be from -100000 to 100000"},
    {"bodies_beyond_the_limit", {{"scenes/main.json", vehicles(342)}}, "the scene would put 1026 bodies into its physics world, more than 1024 (the limit on bodies per scene)"},
    // Strings tables, read whether or not a scene shows their texts.
    {"strings_table_cut_short", {{"strings/tr.json", R"({"language": "Türkçe", "strings": {"garage.title": "GARAJ"$)"}}, "syntax error while parsing object"},
    {"strings_text_not_a_string", {{"strings/tr.json", R"({"language": "Türkçe", "strings": {"garage.title": $3}})"}}, "\"garage.title\" should be a string, found a number"},
    {"strings_without_language", {{"strings/tr.json", R"(${"strings": {}})"}}, "\"language\""},
    {"strings_unknown_key", {{"strings/tr.json", R"({"language": "Türkçe", "strings": {}, "texts": ${}})"}}, "texts"},
    {"strings_key_twice", {{"strings/tr.json", R"({"language": "Türkçe", "strings": {"a": "1", $"a": "2"}})"}}, "twice"},
};
// clang-format on

// Line and column of the mark, counting characters as an editor does.
std::string markedPlace(const std::string& file, const std::string& text) {
    std::size_t line = 1, column = 1;
    // The text must hold a mark: without one, find gives npos and the loop would run past the end
    // of the text. writeFolder checks for it before the call.
    const std::size_t mark = text.find(kMark);
    for (std::size_t i = 0; i < mark; ++i) {
        // The line break itself still belongs to the old line, so the character after it is column
        // 1 of the next.
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    // The colon and blank at the end belong to the prefix: without them a place of 2:3 would also
    // match a message at 2:31.
    return file + ':' + std::to_string(line) + ':' + std::to_string(column) + ": ";
}

// SetUp makes the scratch folder, writeFolder fills it, and the test loads root/content. The
// content lies one level below root, which leaves room beside it for what a case puts outside the
// content folder.
class BadContent : public ::testing::TestWithParam<BadCase> {
protected:
    void SetUp() override {
        scratch.emplace("content_" + std::string(GetParam().name));
        root = scratch->path();
    }

    // Writes the folder and returns where the mark says the problem lies.
    std::string writeFolder() {
        // Stays empty when no file has a mark, which the test then reports.
        std::string where;
        // A copy, because the marks are cut out of the texts below and the case tables are
        // constant.
        std::vector<std::pair<std::string, std::string>> files = kBaseFolder;
        // The case's files come after the base ones, so one with the same path is written later
        // and replaces the base file; the rest of the base folder stays.
        files.insert(files.end(), GetParam().files.begin(), GetParam().files.end());
        // Called here, while the test runs, so that a text of 100,000 keys or 4000 entries is made
        // by the one test that needs it.
        if (GetParam().largeFile != nullptr) files.push_back(GetParam().largeFile());
        for (auto& [file, text] : files) {
            // The place is worked out before the mark is cut, and stays right afterwards, since
            // the character behind the mark moves into its position. There is room for one mark
            // per case: a second marked file would replace the place, and a second mark in the
            // same file would stay in the text.
            if (text.find(kMark) != std::string::npos) {
                where = markedPlace(file, text);
                text.erase(text.find(kMark), 1);
            }
            const fs::path path = root / "content" / file;
            fs::create_directories(path.parent_path());
            // Binary, so that NUL, ill-formed UTF-8 and line ends reach the loader just as the
            // case has them; trunc drops the text of a base file written earlier in the loop.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        }
        // Last, because linkOutside puts its link into the content folder, which the loop has
        // created by then.
        if (GetParam().setup != nullptr) GetParam().setup(root);
        return where;
    }

    // Empty until SetUp, because the folder's name depends on the case.
    std::optional<testsupport::ScratchFolder> scratch;
    fs::path root;
};

TEST_P(BadContent, IsRefusedNamingFileLineColumnAndTheProblem) {
    const std::string where = writeFolder();
    // Every text starts with the empty text, so without this line a case that lacks its mark would
    // pass the check of the place.
    ASSERT_FALSE(where.empty()) << "the case marks no place";
    const std::string message = loadError(root / "content", GetParam().limits);
    // Place and words are checked apart, so that a failure shows which of the two is off.
    EXPECT_THAT(message, StartsWith(where));
    EXPECT_THAT(message, HasSubstr(GetParam().says));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadContent, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& tested) {
                             // GoogleTest takes letters, digits and underscores in such a name,
                             // and no name twice within one instantiation.
                             return std::string(tested.param.name);
                         });

// ---------------------------------------------------------------- the limits

// A scene placing entry 0 of prefabs/made.json.
const std::pair<std::string, std::string> kPlacesMade{
    "scenes/main.json", R"({"objects": [{"prefab": "prefabs/made.json", "entry": "p0"}]})"};

// Entries p0 … p(count-1), one a line, each placing the next `times` times. The
// place that names entry `marked` is marked, or, with `atCopy`, that copy of it as a whole.
std::string prefabChain(int count, int times, int marked = -1, int atCopy = -1) {
    std::string text = "{\"prefabs\": {\n";
    for (int i = 0; i < count; ++i) {
        text += "\"p" + std::to_string(i) + "\": {\"name\": \"P\", \"children\": [";
        for (int copy = 0; copy < times && i + 1 < count; ++copy) {
            // `marked` is the entry being placed, so the mark lands on the line of the entry
            // before it: marked 16 stands in p15. With atCopy it goes before the brace of that
            // copy, where the cases expect a limit on copied things to be reported; without,
            // before the name in the first copy, where they expect the depth limit. The names C0,
            // C1 and so on differ because siblings may not share one.
            text += std::string(copy > 0 ? ", " : "") + (i + 1 == marked && copy == atCopy ? "$" : "") +
                    "{\"prefab\": \"prefabs/made.json\", \"entry\": " +
                    (i + 1 == marked && atCopy < 0 && copy == 0 ? "$" : "") + "\"p" + std::to_string(i + 1) +
                    "\", \"name\": \"C" + std::to_string(copy) + "\"}";
        }
        // prefabsAddingUp and doublingTo search the finished text for the closing braces and for
        // an entry without children, spelt as they are here, so a change to the spelling has to be
        // made there as well.
        text += std::string("]}") + (i + 1 < count ? "," : "") + "\n";
    }
    return text + "}}\n";
}

// One object with `count` keys after its name, the last of them `last`; the value of
// the first is marked when `markFirst`.
std::string manyKeys(int count, const std::string& last, bool markFirst = false) {
    std::string text = R"({"objects": [{"name": "A")";
    for (int i = 0; i + 1 < count; ++i)
        text += ", \"k" + std::to_string(i) + "\": " + (i == 0 && markFirst ? "$" : "") + "0";
    return text + ", " + last + ": 0}]}";
}

// `count` plain objects at the top of the scene, the last one's name marked.
std::string manyObjects(std::size_t count) {
    std::string text = R"({"objects": [)";
    for (std::size_t i = 0; i < count; ++i)
        text += std::string(i > 0 ? ",\n" : "") + "{\"name\": " + (i + 1 == count ? "$" : "") + "\"o" +
                std::to_string(i) + "\"}";
    return text + "]}";
}

// The object limits of the cases below: small, so that each is shown on a small input.
constexpr engine::limits::ContentLimits kSmallLimits{.objectsPerScene = 100, .objectsInContent = 450};

// A chain of 4 tripling entries (p0 holds 40 objects) and 12 entries that each place p0
// once. Counted as they are read (the chain 58, the scene's copy 40, then 41 for each
// further entry), the ninth of those passes the small content limit of 450.
std::string prefabsAddingUp() {
    // The chain and the scene's copy come to 58 + 40 = 98 objects. Eight further entries make 98 +
    // 8 × 41 = 426, and the ninth, q8, would make 467.
    std::string text = prefabChain(4, 3);
    // Cuts off the two closing braces, searched for from the end because entries hold braces too,
    // so that more entries can follow. The return puts them back.
    text.resize(text.rfind("}}"));
    // The mark goes before the copy that q8 places and not before q8 itself: the entry's own
    // object still fits, as 427 is within 450, and its copy of 40 does not.
    for (int i = 0; i < 12; ++i)
        text += ",\n\"q" + std::to_string(i) + "\": {\"name\": \"Q\", \"children\": [" + (i == 8 ? "$" : "") +
                "{\"prefab\": \"prefabs/made.json\", \"entry\": \"p0\"}]}";
    return text + "}}\n";
}

// Taken from the engine, so the chains follow the limit. The expected messages spell out 16 and
// would have to be changed along with it.
const int kDepth = engine::limits::kPrefabDepth;

// p0 places p1 twice and p1 places p2 twice, p2 being `leaf`; the copy `atCopy` of
// entry `marked` is marked.
std::string doublingTo(const std::string& leaf, int marked, int atCopy) {
    // The marks are set while the chain is made, before the leaf goes in. The leaf's own line
    // places nothing, so the swap cannot remove one.
    std::string text = prefabChain(3, 2, marked, atCopy);
    // Has to match what prefabChain writes for an entry without children, character for character.
    // If it does not, find gives npos and replace throws std::out_of_range.
    const std::string plainLeaf = R"("p2": {"name": "P", "children": []})";
    return text.replace(text.find(plainLeaf), plainLeaf.size(), "\"p2\": " + leaf);
}

// Gauges on one object: `components` of them, each setting `fields` of its fields.
std::string leafOfGauges(int components, int fields) {
    // `fields` may run from 0 to 5, the length of this list. None of the settings refers to
    // another object, and "main" is a scene of the base build list, so the leaf is valid wherever
    // it is placed.
    const char* settings[] = {R"("enabled": true)", R"("count": 1)", R"("speed": 2)", R"("label": "l")",
                              R"("level": "main")"};
    // 10 Gauges without fields make 10 components and no settings; 2 Gauges with 5 fields make 2
    // components and 10 settings. Doubled twice, that is 40 of the one kind in p0, above the limit
    // of 30, while the other count stays at 0 or 8.
    std::string text = R"({"name": "P", "components": [)";
    for (int c = 0; c < components; ++c) {
        text += std::string(c > 0 ? ", " : "") + R"({"class": "Gauge", "fields": {)";
        for (int f = 0; f < fields; ++f) text += std::string(f > 0 ? ", " : "") + settings[f];
        text += "}}";
    }
    return text + "]}";
}

// 10,000 bytes of label and 1 of name in a single component with a single setting, so that the
// copies grow large in text while objects, components and settings stay few.
const std::string kLeafOfLongText =
    R"({"name": "P", "components": [{"class": "Gauge", "fields": {"label": ")" + std::string(10'000, 'x') + R"("}}]})";

// The largest inputs, made when their case writes them.
std::pair<std::string, std::string> chain4000Deep() {
    // The mark is on the place that names p16, in p15. The refusal is expected there, although
    // nearly 4000 more entries follow, and not at the end of the chain.
    return {"prefabs/made.json", prefabChain(4000, 1, kDepth)};
}
std::pair<std::string, std::string> keys100000() {
    // The first of the unknown keys is the one reported, at its value, which carries the mark. "z"
    // closes the object with a key that repeats nothing.
    return {"scenes/main.json", manyKeys(100'000, "\"z\"", true)};
}
std::pair<std::string, std::string> keys100000LastTwice() {
    // The loop ends with k99998, so the second k0 stands 99,999 keys after the first. A check that
    // compared neighbouring keys alone would miss it.
    return {"scenes/main.json", manyKeys(100'000, "$\"k0\"")};
}

// 20 clips of 31 bytes, each lasting the clip length limit of 600 s: the second one
// passes the limit on the content's sound.
std::vector<std::pair<std::string, std::string>> twentyLongestClips() {
    // One beat at 0.1 beats a minute lasts 60 / 0.1 = 600 s, which is as long as a single clip may
    // be and fills the limit for the content's sound as well. So c0 fits, and c1 brings the sum to
    // 1200 s and carries the mark.
    std::vector<std::pair<std::string, std::string>> files;
    std::string playlist;
    for (int i = 0; i < 20; ++i) {
        const std::string clip = "clips/c" + std::to_string(i) + ".json";
        files.emplace_back(clip, R"({"bpm": 0.1, "notes": ["C4"]})");
        playlist += std::string(i > 0 ? ", " : "") + (i == 1 ? "$" : "") + "\"" + clip + "\"";
    }
    // The scene comes after the clips because its playlist is complete only when the loop has
    // ended. The order in which the files are written makes no difference to the load, which
    // starts afterwards.
    files.emplace_back("scenes/main.json", withGauge("\"playlist\": [" + playlist + "]"));
    return files;
}

// The same struct and the same checks as for kBadCases, with inputs made by the functions above. A
// case that gives limits names the ones it lowers and leaves the rest at their defaults, so that
// the limit in its message is the one passed first.
const BadCase kLimitCases[] = {
    {"clips_adding_up_beyond_the_sound_limit", twentyLongestClips(),
     "the content's clips would last 1200 s together, more than the limit of 600 s of sound in content"},
    {"prefab_chain_one_beyond_the_depth_limit",
     {kPlacesMade, {"prefabs/made.json", prefabChain(kDepth + 1, 1, kDepth)}},
     "prefabs are placed inside each other more than 16 deep (the prefab depth limit)"},
    {"prefab_chain_4000_deep",
     {kPlacesMade},
     "prefabs are placed inside each other more than 16 deep (the prefab depth limit)",
     nullptr,
     {},
     chain4000Deep},
    // Each entry doubles the one after it: 2^24 objects if it were expanded.
    {"prefabs_doubling_24_deep",
     {kPlacesMade, {"prefabs/made.json", prefabChain(24, 2, kDepth)}},
     "(the prefab depth limit)"},
    // Within the depth limit, each placing the next three times: 3^5 objects. Entry p2
    // holds 1 + 3 + 9 + 27 = 40, so the third copy of it in p1 is one too many for 100.
    {"prefabs_tripling_beyond_the_object_limit",
     {kPlacesMade, {"prefabs/made.json", prefabChain(6, 3, 2, 2)}},
     "the prefab \"p1\" would hold more than 100 objects (the limit on objects per scene)",
     nullptr,
     kSmallLimits},
    // A scene of two copies of an entry of 2^6 - 1 objects.
    {"scene_of_two_large_prefabs_beyond_the_object_limit",
     {{"scenes/main.json",
       R"({"objects": [{"prefab": "prefabs/made.json", "entry": "p0", "name": "A"}, ${"prefab": "prefabs/made.json", "entry": "p0", "name": "B"}]})"},
      {"prefabs/made.json", prefabChain(6, 2)}},
     "the scene would hold more than 100 objects (the limit on objects per scene)",
     nullptr,
     kSmallLimits},
    {"prefab_entries_adding_up_beyond_the_content_limit",
     {kPlacesMade, {"prefabs/made.json", prefabsAddingUp()}},
     "the content would hold more than 450 objects in its scenes and prefab entries together (the limit on objects "
     "in content)",
     nullptr,
     kSmallLimits},
    {"one_object_beyond_the_object_limit",
     {{"scenes/main.json", manyObjects(kSmallLimits.objectsPerScene + 1)}},
     "the scene would hold more than 100 objects (the limit on objects per scene)",
     nullptr,
     kSmallLimits},
    // What copies add up to, while every object limit holds: p1 holds two copies of the
    // leaf and p0 two of p1, so the second copy of p1 in p0 passes a limit of 30 per
    // scene or of 50 in content.
    {"prefab_copies_beyond_the_component_limit",
     {kPlacesMade, {"prefabs/made.json", doublingTo(leafOfGauges(10, 0), 1, 1)}},
     "the prefab \"p0\" would hold more than 30 components (the limit on components per scene)",
     nullptr,
     {.componentsPerScene = 30}},
    {"prefab_copies_beyond_the_setting_limit",
     {kPlacesMade, {"prefabs/made.json", doublingTo(leafOfGauges(2, 5), 1, 1)}},
     "the prefab \"p0\" would hold more than 30 field settings (the limit on field settings per scene)",
     nullptr,
     {.settingsPerScene = 30}},
    {"prefab_copies_beyond_the_component_limit_in_content",
     {kPlacesMade, {"prefabs/made.json", doublingTo(leafOfGauges(10, 0), 1, 1)}},
     "the content would hold more than 50 components in its scenes and prefab entries together (the limit on "
     "components in content)",
     nullptr,
     {.componentsInContent = 50}},
    // A text of 10,000 bytes in a file of some 10,300: its second copy in p1 passes 30,000.
    {"prefab_copies_beyond_the_text_limit",
     {kPlacesMade, {"prefabs/made.json", doublingTo(kLeafOfLongText, 2, 1)}},
     "the prefab \"p1\" would hold more than 30000 bytes of text with its copies (the limit on text per scene)",
     nullptr,
     {.textBytesPerScene = 30'000}},
    // Copied: 2 × 10,001 into p1, then 20,005 into p0, and again.
    {"prefab_copies_beyond_the_text_limit_in_content",
     {kPlacesMade, {"prefabs/made.json", doublingTo(kLeafOfLongText, 1, 1)}},
     "the content would hold more than 45000 bytes of text in its scenes and prefab entries together (the limit on "
     "bytes of text in content)",
     nullptr,
     {.textBytesInContent = 45'000}},
    {"object_of_100000_keys", {}, "unknown key \"k0\" in an object", nullptr, {}, keys100000},
    {"object_of_100000_keys_the_last_one_twice",
     {},
     "the key \"k0\" appears twice in one object (first on line 1)",
     nullptr,
     {},
     keys100000LastTwice},
};

// A second instantiation of the BadContent tests: the same check runs over this table under the
// prefix Limits, apart from the one under Cases.
INSTANTIATE_TEST_SUITE_P(Limits, BadContent, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<BadCase>& tested) {
                             return std::string(tested.param.name);
                         });

TEST(ContentLimits, APrefabChainAtTheDepthLimitLoads) {
    const testsupport::ScratchFolder scratch("content_chain_at_limit");
    const fs::path& folder = scratch.path();
    for (const auto& [file, text] : kBaseFolder) {
        fs::create_directories((folder / file).parent_path());
        // The scene file is replaced by the one that places p0, and the other base files are
        // written as they are. prefabs/parts.json is among them, which creates the folder that
        // made.json goes into.
        std::ofstream(folder / file) << (file == "scenes/main.json" ? kPlacesMade.second : text);
    }
    // 16 entries, against the 17 of prefab_chain_one_beyond_the_depth_limit: the two tests hold
    // the limit from both sides.
    std::ofstream(folder / "prefabs" / "made.json") << prefabChain(kDepth, 1);
    const engine::ClassRegistry classes = testClasses();
    const auto content = Content::load(folder, classes);
    // Each level adds one object, so the count shows that the chain was expanded down to its last
    // entry.
    EXPECT_EQ(content->scene(0).objects.size(), static_cast<std::size_t>(kDepth));
}

// Copies of an entry share the settings that name no object; one that names an
// object has its own, pointing into its own copy. Both outlive the load.
TEST(PrefabCopies, ShareTheirPlainSettingsAndKeepTheirOwnReferences) {
    const testsupport::ScratchFolder scratch("content_shared_settings");
    const fs::path& folder = scratch.path();
    // Scene a places the car twice, and scene b once behind another object, so the copies differ
    // in scene as well as in position.
    const std::vector<std::pair<std::string, std::string>> files{
        {"build.json",
         R"({"scenes": [{"name": "a", "file": "scenes/a.json"}, {"name": "b", "file": "scenes/b.json"}]})"},
        {"scenes/a.json",
         R"({"objects": [{"prefab": "prefabs/cars.json", "entry": "car", "name": "A1"},
                         {"prefab": "prefabs/cars.json", "entry": "car", "name": "A2"}]})"},
        {"scenes/b.json", R"({"objects": [{"name": "Lead"}, {"prefab": "prefabs/cars.json", "entry": "car"}]})"},
        {"prefabs/cars.json",
         R"({"prefabs": {"car": {"name": "Car", "components": [{"class": "Gauge", "fields": {"label": "fast", "count": 3}},
                                                               {"class": "Gauge", "fields": {"target": "Wheel"}}],
                                 "children": [{"name": "Wheel"}]}}})"},
    };
    for (const auto& [file, text] : files) {
        fs::create_directories((folder / file).parent_path());
        std::ofstream(folder / file) << text;
    }
    const engine::ClassRegistry classes = testClasses();
    const auto content = Content::load(folder, classes);
    // The settings of the car's two Gauges: the first sets label and count, the second target.
    struct Copy {
        std::span<const engine::FieldSetting> plain, referring;
    };
    // The spans point into the content, which stays alive to the end of the test.
    const auto copyAt = [&](int scene, std::size_t object) {
        const engine::SceneDef& def = content->scene(scene);
        const std::span<const engine::ComponentDef> components = def.componentsOf(def.objects.at(object));
        return Copy{def.settingsOf(components[0]), def.settingsOf(components[1])};
    };
    // The cars' indexes. Scene a holds A1 0, its Wheel 1, A2 2 and its Wheel 3; scene b holds Lead
    // 0, Car 1 and Wheel 2.
    const Copy copies[] = {copyAt(0, 0), copyAt(0, 2), copyAt(1, 1)};
    // The Wheel of each copy, which comes right after its car in that copy's own scene.
    const int wheels[] = {1, 3, 2};
    for (std::size_t i = 0; i < std::size(copies); ++i) {
        // Adds the number of the copy to a failure, since the lines below are the same for each of
        // them.
        SCOPED_TRACE(i);
        ASSERT_EQ(copies[i].plain.size(), 2u);
        EXPECT_EQ(std::get<std::string>(copies[i].plain[0].value), "fast");
        EXPECT_EQ(std::get<std::int32_t>(copies[i].plain[1].value), 3);
        // Equal values could still lie in separate blocks; an equal address shows that they do
        // not. Copy 2 is in scene b, so the sharing reaches across scenes.
        EXPECT_EQ(copies[i].plain.data(), copies[0].plain.data()) << "one block for every copy";
        ASSERT_EQ(copies[i].referring.size(), 1u);
        // A shared setting could hold one index only, and the right ones are 1, 3 and 2, so this
        // setting has to be separate for each copy.
        EXPECT_EQ(std::get<ObjectIndex>(copies[i].referring[0].value).index, wheels[i]);
    }
}

TEST(ContentLimits, ASceneAtTheObjectLimitLoads) {
    const testsupport::ScratchFolder scratch("content_objects_at_limit");
    const fs::path& folder = scratch.path();
    for (const auto& [file, text] : kBaseFolder) {
        fs::create_directories((folder / file).parent_path());
        std::ofstream(folder / file) << text;
    }
    // 100 objects, the limit itself; one_object_beyond_the_object_limit shows that 101 are
    // refused.
    std::string scene = manyObjects(kSmallLimits.objectsPerScene);
    // manyObjects marks its last object, and this test writes the file without writeFolder, so the
    // mark has to be cut here or the scene would not be JSON.
    scene.erase(scene.find(kMark), 1);
    std::ofstream(folder / "scenes" / "main.json", std::ios::trunc) << scene;
    const engine::ClassRegistry classes = testClasses();
    // The base prefab file adds the 2 objects of its entry row to the count for the content, which
    // at 102 stays well below 450.
    const auto content = Content::load(folder, classes, kSmallLimits);
    EXPECT_EQ(content->scene(0).objects.size(), kSmallLimits.objectsPerScene);
}

TEST(ContentLimits, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
    const testsupport::ScratchFolder scratch("content_file_too_large");
    const fs::path& folder = scratch.path();
    std::string text = R"({"scenes": [{"name": "main", "file": "scenes/main.json"}]})";
    // Blanks after the value keep the JSON good, so the size is the one thing to refuse. The scene
    // file named in it is not written; a load that went on past the size would fail with another
    // message.
    text.resize(engine::limits::kContentFileBytes + 1, ' ');
    std::ofstream(folder / "build.json") << text;
    // 4194304 is 4 × 1024 × 1024, and the file is one byte more. The message gives no line or
    // column, as it is about the file and not about a place in its text.
    EXPECT_EQ(loadError(folder),
              "build.json: the file is 4194305 bytes, more than the content file limit of 4194304 bytes");
}

TEST(ContentFolder, WithoutABuildListIsRefused) {
    const testsupport::ScratchFolder scratch("content_no_build_list");
    const fs::path& folder = scratch.path();
    fs::create_directories(folder / "scenes");
    // The folder is there and just the list is missing. The message names the file without a line
    // or column, there being no text to point into.
    EXPECT_THAT(loadError(folder), StartsWith("build.json: the build list \"build.json\" does not exist"));
}

// A pipe would block a reader that waited for its writer; a folder cannot be read.
TEST(ContentFolder, ASceneFileThatIsAPipeOrAFolderIsRefusedWithoutWaiting) {
    // Each kind gets a scratch folder of its own, since both use the path scenes/main.json.
    for (const bool pipe : {true, false}) {
        const testsupport::ScratchFolder scratch(pipe ? "content_scene_pipe" : "content_scene_folder");
        const fs::path& folder = scratch.path();
        fs::create_directories(folder / "scenes");
        std::ofstream(folder / "build.json") << R"({"scenes": [{"name": "main", "file": "scenes/main.json"}]})";
        const fs::path scene = folder / "scenes" / "main.json";
        if (pipe) {
            // No process opens this pipe for writing. On a POSIX system a plain open for reading
            // waits until one does, so a load that tried it would hang here instead of failing.
            ASSERT_EQ(::mkfifo(scene.c_str(), 0600), 0);
            // Where a system shows the pipe as a file (the web build's), it reads as empty.
            EXPECT_THAT(loadError(folder), AnyOf(HasSubstr("the scene file \"scenes/main.json\" is not a file"),
                                                 HasSubstr("scenes/main.json:1:1: the file is empty")));
        } else {
            // A folder where the file should be: the path exists, so a check for existence alone
            // would let it through.
            fs::create_directories(scene);
            EXPECT_THAT(loadError(folder), HasSubstr("the scene file \"scenes/main.json\" is not a file"));
        }
    }
}

// The window shows their texts, so they are content like any other: a table that is
// a pipe, a device or a file outside the folder is refused, never read.
TEST(ContentFolder, StringsTablesAreReadAsContentAndOnlyFromItsRegularFiles) {
    const testsupport::ScratchFolder scratch("content_strings");
    // One level down, so that secret.json can lie in the same scratch folder and still be outside
    // the content.
    const fs::path folder = scratch / "content";
    fs::create_directories(folder / "scenes");
    fs::create_directories(folder / "strings");
    std::ofstream(folder / "build.json") << R"({"scenes": [{"name": "main", "file": "scenes/main.json"}]})";
    std::ofstream(folder / "scenes" / "main.json") << R"({"objects": []})";
    std::ofstream(folder / "strings" / "tr.json") << R"({"language": "Türkçe", "strings": {"a": "bir", "b": "iki"}})";
    std::ofstream(folder / "strings" / "en.json") << R"({"language": "English", "strings": {"a": "one"}})";
    // Stands in the folder of the tables without being a .json file. It is expected to be passed
    // over: two tables are found below, and no error is raised.
    std::ofstream(folder / "strings" / "notes.txt") << "not a table";
    const engine::ClassRegistry classes = testClasses();
    {
        const auto content = Content::load(folder, classes);
        const std::vector<engine::StringsTable>& tables = content->stringsTables();
        ASSERT_EQ(tables.size(), 2u);
        // The language code is the file's name without .json, while the name in the next check is
        // the text under the key "language". en comes first although tr.json was written before
        // it.
        EXPECT_EQ(tables[0].language, "en");
        EXPECT_EQ(tables[1].name, "Türkçe");
        EXPECT_EQ(tables[1].texts, (std::vector<std::pair<std::string, std::string>>{{"a", "bir"}, {"b", "iki"}}));
    }
    // A well-formed table, so that a load which followed the link would succeed and loadError
    // would say so.
    std::ofstream(scratch / "secret.json") << R"({"language": "x", "strings": {"a": "secret"}})";
    const fs::path de = folder / "strings" / "de.json";
    fs::create_symlink(scratch / "secret.json", de);
    EXPECT_THAT(loadError(folder),
                AllOf(StartsWith("strings/de.json: "), HasSubstr("leads out of the content folder")));
    // Taken away so that the next step can use the same name, and because a leftover link would go
    // on being refused in place of what that step tests.
    fs::remove(de);
    // Refused, whatever the refusal: node's file system in the WebAssembly build follows
    // the link and reads the device, or the pipe below, as an empty file.
    fs::create_symlink("/dev/zero", de);
    // The device gives zero bytes without end, so a load that tried to read it all would not come
    // back. The check stops at the file's name and leaves the wording open.
    EXPECT_THAT(loadError(folder), StartsWith("strings/de.json:"));
    fs::remove(de);
    // Once more a pipe without a writer, this time where a table is looked for: the load has to
    // refuse it without waiting.
    ASSERT_EQ(::mkfifo(de.c_str(), 0600), 0);
    EXPECT_THAT(loadError(folder), StartsWith("strings/de.json:"));
    fs::remove(de);
    // A regular file with a well-formed table in it: the name alone is wrong, a word where a code
    // such as "de" belongs.
    std::ofstream(folder / "strings" / "Deutsch.json") << R"({"language": "Deutsch", "strings": {}})";
    EXPECT_THAT(loadError(folder), HasSubstr("strings/Deutsch.json: a strings table is named by its language code"));
}

// A file found is opened again only beneath the folder's own descriptor: a link to
// outside swapped in for the file, or for a folder on its way, between finding and
// reading it, is refused instead of read.
TEST(ContentFolder, AFileIsReadOnlyFromBeneathTheFolderWhateverWasSwappedInSinceItWasFound) {
    const testsupport::ScratchFolder scratch("content_swapped");
    fs::create_directories(scratch / "content" / "scenes");
    fs::create_directories(scratch / "outside");
    std::ofstream(scratch / "content" / "scenes" / "main.json") << R"({"objects": []})";
    std::ofstream(scratch / "outside" / "main.json") << R"({"objects": [{"name": "Secret"}]})";
    // Made before anything is swapped: the later reads go through this folder and the file found
    // in it, and not through a new search.
    const engine::ContentFolder folder(scratch / "content");
    std::string problem;
    // The one find in this test. The three reads below use its result, and the swaps happen
    // between them, which is the gap in time that the test is about.
    const std::optional<engine::ContentFile> file = folder.find("scenes/main.json", "scene file", problem);
    // When nothing is found, problem holds the reason, and the failure shows it.
    ASSERT_TRUE(file) << problem;
    // Shows that the file can be read before the swaps, so that the refusals below are due to them
    // and not to something wrong from the start.
    EXPECT_EQ(engine::readContentText(*file).view(), R"({"objects": []})");

    // Gives the message of the refusal, or "read" when there was none, which then fails the
    // expectations below with a plain mismatch.
    const auto refused = [&file] {
        try {
            engine::readContentText(*file);
        } catch (const engine::ContentError& error) {
            return std::string(error.what());
        }
        return std::string("read");
    };
    const fs::path scenes = scratch / "content" / "scenes";
    // First swap: the file itself becomes a link to a good scene outside, and the folder scenes
    // stays as it was.
    fs::remove(scenes / "main.json");
    fs::create_symlink(scratch / "outside" / "main.json", scenes / "main.json");
    // Either wording will do, since a refusal may speak of where the link leads or of the link
    // itself.
    const auto outsideOrLink =
        AnyOf(HasSubstr("leads out of the content folder through a link"), HasSubstr("is reached through a link"));
    EXPECT_THAT(refused(), AllOf(StartsWith("scenes/main.json: "), outsideOrLink));
    // Second swap: now the folder on the way is the link, and main.json behind it is a plain file,
    // so a look at the last part of the path alone would notice nothing. remove_all deletes the
    // link from the first swap and not the file it points to, so outside/main.json is still there
    // to be reached.
    fs::remove_all(scenes);
    fs::create_directory_symlink(scratch / "outside", scenes);
    EXPECT_THAT(refused(), AllOf(StartsWith("scenes/main.json: "), outsideOrLink));
}

TEST(ContentFolder, ThatDoesNotExistIsRefused) {
    const testsupport::ScratchFolder scratch("content_no_such_folder");
    // The scratch folder exists, but "missing" inside it is not created.
    EXPECT_THAT(loadError(scratch / "missing"), HasSubstr("there is no content folder here"));
}

}  // namespace
