/*
 * Checks that loading a content folder leaves a binary form of it in a cache folder, and that a
 * later load uses that form just when it still matches. The fixture writes a small content folder,
 * load() reads it with the cache beside it, and described() flattens the result to text so that
 * two loads can be compared. From there the tests change one thing at a time: the content files,
 * the class list, the limits, the kept bytes, or the links and pipes in the folder. After most
 * such changes they load twice: the first load must go back to the files, the second must find the
 * cache rebuilt. The last group checks how environment variables pick the cache folder.
 */
#include "content/content_cache.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/class_registry.h"
#include "engine/content.h"
#include "engine/engine_classes.h"
#include "platform/class_builder.h"
#include "platform/component.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::Content;

// A game class of the test's own: a public handler for bindings to name.
class Lamp : public platform::Component {
public:
    // The handler is registered under the text "flip", which is the name the onClick binding in
    // kMain uses to reach it.
    static void describe(platform::ClassBuilder<Lamp>& builder) {
        builder.field("level", &Lamp::level).handler("flip", &Lamp::flip);
    }
    void flip() { on = !on; }

    std::int32_t level = 0;
    bool on = false;
};

// Binary mode matters because the kept form is read with this too, and its bytes must not be
// translated. A file that cannot be opened reads as empty.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the next load looks at the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A small content folder of every part the cache keeps: two scenes, a prefab, a clip,
// references, bindings and scene names; and a cache folder of its own.
class ContentCacheTest : public ::testing::Test {
protected:
    // The build list sets the scene numbers used below: 0 is "main", 1 is "two". The scene "two"
    // is just a prefab reference, so the prefab file is among the content the cache depends on.
    void SetUp() override {
        writeAll(
            folder / "build.json",
            R"({"scenes": [{"name": "main", "file": "scenes/main.json"}, {"name": "two", "file": "scenes/two.json"}]})");
        writeAll(folder / "scenes/main.json", kMain);
        writeAll(folder / "scenes/two.json", R"({"objects": [{"prefab": "prefabs/parts.json", "entry": "row"}]})");
        writeAll(folder / "prefabs/parts.json",
                 R"({"prefabs": {"row": {"name": "Row", "children": [{"name": "Car", "active": false}]}}})");
        writeAll(folder / "clips/beep.json", R"({"wave": "sine", "bpm": 120, "volume": 0.5, "notes": ["C4", "-:2"]})");
        classes = engine::ClassRegistry();
        // Button, Image, AudioSource and Timer come from the engine's own classes; Lamp is added
        // after them.
        engine::registerEngineClasses(classes);
        classes.add(engine::describeClass<Lamp>("Lamp"));
    }

    std::unique_ptr<Content> load() { return Content::load(folder, classes, cache); }
    // Takes the first .bin file it meets, which suits a cache folder with one kept form. The
    // iterator throws if the folder does not exist, so call this after a load that made it.
    fs::path cacheFile() const {
        for (const auto& entry : fs::directory_iterator(cache))
            if (entry.path().extension() == ".bin") return entry.path();
        return {};
    }

    // Other tests lean on these values and their order. Music is object 1, its AudioSource is its
    // component 0, and that one's settings are clip, volume, loop. The forged cases look for 0.25
    // and 0.75 by their bytes and for the counts of 3 objects, 5 components and 8 settings, so a
    // change here has to be carried over there.
    static constexpr const char* kMain = R"({"objects": [
        {"name": "Play", "components": [
            {"class": "Button", "fields": {"onClick": [{"target": "Music", "class": "Lamp", "handler": "flip"}]}},
            {"class": "Image", "fields": {"color": [1, 0.75, 0, 1]}}]},
        {"name": "Music", "components": [{"class": "AudioSource", "fields": {"clip": "clips/beep.json", "volume": 0.25, "loop": true}},
            {"class": "Lamp", "fields": {"level": -3}}]},
        {"name": "Wait", "components": [{"class": "Timer", "fields": {"seconds": 2, "show": "Play"}}]}]})";

    // Declared first because the paths below are built from it, and members are made in the order
    // of declaration. It is also destroyed after them.
    const testsupport::ScratchFolder scratch{"content_cache"};
    const fs::path& root = scratch.path();
    const fs::path folder = root / "content";
    const fs::path cache = root / "cache";
    engine::ClassRegistry classes;
};

// What a scene holds, as text, to compare a load from files with one from the cache.
std::string described(const Content& content) {
    // Fields appear by name and by the type their value holds, not by the value itself: two
    // contents that differ just in a volume give the same text. Tests that care about a value have
    // to read it themselves.
    std::string text;
    for (std::size_t i = 0; i < content.buildList().size(); ++i) {
        // The scene's number is its position in the build list.
        const engine::SceneDef& scene = content.scene(static_cast<int>(i));
        text += content.buildList()[i].name + " " + content.buildList()[i].file + " " + scene.name + "\n";
        for (const engine::ObjectDef& object : scene.objects) {
            text += "  " + object.name + " " + std::to_string(object.parent) + (object.active ? " on" : " off") + "\n";
            for (const engine::ComponentDef& component : scene.componentsOf(object)) {
                text += "    " + component.cls->name + ":";
                for (const engine::FieldSetting& setting : scene.settingsOf(component))
                    text += " " + setting.field->name + "#" + std::to_string(setting.value.index());
                text += "\n";
            }
        }
    }
    for (const auto& clip : content.clips()) {
        // A clip may have no recipe, which counts as 0 notes here.
        const engine::ClipRecipe* recipe = content.clipRecipe(*clip);
        text += clip->name + " " + std::to_string(clip->lengthSeconds) + " " +
                std::to_string(recipe != nullptr ? recipe->notes.size() : 0) + "\n";
    }
    return text;
}

TEST_F(ContentCacheTest, TheSecondLoadComesFromTheCacheAndHoldsTheSame) {
    const auto fromFiles = load();
    EXPECT_FALSE(fromFiles->cameFromCache());
    // Without a kept form the second load could not come from the cache, and the checks after it
    // would say nothing about why.
    ASSERT_FALSE(cacheFile().empty()) << "nothing was kept";
    const auto fromCache = load();
    EXPECT_TRUE(fromCache->cameFromCache());
    EXPECT_EQ(described(*fromCache), described(*fromFiles));
    const engine::SceneDef& scene = fromCache->scene(0);
    const engine::ComponentDef& music = scene.componentsOf(scene.objects[1])[0];
    // The clip is held as a pointer, which cannot be stored in a file. The comparison shows that
    // it was pointed at the clip of this very content, not left over from the load that wrote the
    // cache.
    EXPECT_EQ(std::get<platform::AudioClip>(scene.settingsOf(music)[0].value), fromCache->clips()[0].get());
    EXPECT_EQ(fromCache->clipRecipe(*fromCache->clips()[0])->wave, engine::Wave::Sine);
    // Object 0 is Play, its component 0 the Button, and that one's setting 0 the onClick list.
    const auto& onClick =
        std::get<std::vector<engine::BindingDef>>(scene.settingsOf(scene.componentsOf(scene.objects[0])[0])[0].value);
    // The file names the target "Music"; the loaded binding holds its place among the scene's
    // objects, 1.
    EXPECT_EQ(onClick.at(0).target.index, 1);
    EXPECT_EQ(onClick.at(0).handler, "flip");
    // A negative number has to keep its sign through the binary form.
    EXPECT_EQ(std::get<std::int32_t>(scene.settingsOf(scene.componentsOf(scene.objects[1])[1])[0].value), -3);
}

// `change` is a plain function pointer, so the cases can be lambdas as long as they capture
// nothing; the folder comes in as the argument.
struct ChangeCase {
    const char* name;
    void (*change)(const fs::path& folder);
};

class ChangedFile : public ContentCacheTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangedFile, IsReadAgainAndKeptAnew) {
    // Leaves a kept form of the unchanged folder, which the next load has to turn down.
    load();
    GetParam().change(folder);
    const auto changed = load();
    EXPECT_FALSE(changed->cameFromCache());
    const auto again = load();
    EXPECT_TRUE(again->cameFromCache());
    EXPECT_EQ(described(*again), described(*changed));
    // The reference load gets no cache folder, so it shows what the files alone give.
    EXPECT_EQ(described(*changed), described(*Content::load(folder, classes)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedFile,
    ::testing::Values(
        ChangeCase{"scene",
                   [](const fs::path& f) { writeAll(f / "scenes/two.json", R"({"objects": [{"name": "New"}]})"); }},
        ChangeCase{"prefab",
                   [](const fs::path& f) {
                       writeAll(f / "prefabs/parts.json", R"({"prefabs": {"row": {"name": "Row", "active": false}}})");
                   }},
        ChangeCase{"clip",
                   [](const fs::path& f) { writeAll(f / "clips/beep.json", R"({"bpm": 60, "notes": ["C4", "D4"]})"); }},
        ChangeCase{"build_list",
                   [](const fs::path& f) {
                       writeAll(f / "build.json", R"({"scenes": [{"name": "two", "file": "scenes/two.json"}]})");
                   }},
        ChangeCase{"one_byte_same_size",
                   [](const fs::path& f) {
                       // The two edits together turn the music's volume from 0.25 into 0.75. That
                       // is still an allowed volume and the file's length is the same, so looking
                       // at sizes alone would miss the change.
                       std::string text = readAll(f / "scenes/main.json");
                       text[text.find("0.25")] = '1';  // 0.25 → 1.25: same length, another value
                       text.replace(text.find("1.25"), 4, "0.75");
                       writeAll(f / "scenes/main.json", text);
                   }}),
    [](const ::testing::TestParamInfo<ChangeCase>& tested) { return std::string(tested.param.name); });

TEST_F(ContentCacheTest, ContentThatTurnedBadIsRefusedNotServedFromTheCache) {
    load();
    // The key "colour" is not one an object has. The good form kept a moment ago must not hide
    // that error.
    writeAll(folder / "scenes/two.json", R"({"objects": [{"name": "A", "colour": 1}]})");
    EXPECT_THROW(load(), engine::ContentError);
}

TEST_F(ContentCacheTest, BadContentIsNeverKept) {
    writeAll(folder / "scenes/two.json", R"({"objects": [{"name": ""}]})");
    EXPECT_THROW(load(), engine::ContentError);
    // The folder is checked first because cacheFile() throws when there is none; either way no
    // form may have been kept.
    EXPECT_TRUE(!fs::exists(cache) || cacheFile().empty());
}

TEST_F(ContentCacheTest, AnotherClassRegistryDoesNotBelieveIt) {
    load();
    engine::ClassRegistry more;
    engine::registerEngineClasses(more);
    more.add(engine::describeClass<Lamp>("Lamp"));
    // The extra class is used by no scene, so the content itself reads the same. The class list
    // alone is enough to turn the kept form down.
    engine::ClassInfo extra;
    extra.name = "Extra";
    more.add(std::move(extra));
    const auto loaded = Content::load(folder, more, cache);
    EXPECT_FALSE(loaded->cameFromCache());
}

// The registry keeps its fingerprint once worked out: an add must make it work it out again.
TEST_F(ContentCacheTest, AClassAddedToTheSameRegistryAfterALoadDoesNotBelieveIt) {
    load();
    engine::ClassRegistry moved = std::move(classes);
    // Moving the list does not change what is in it, so the form still matches. This also makes
    // the moved list work out its fingerprint before the add below.
    EXPECT_TRUE(Content::load(folder, moved, cache)->cameFromCache());
    engine::ClassInfo extra;
    extra.name = "Extra";
    moved.add(std::move(extra));
    EXPECT_FALSE(Content::load(folder, moved, cache)->cameFromCache());
}

TEST_F(ContentCacheTest, OtherLimitsDoNotBelieveIt) {
    load();
    // Both limits leave plenty of room for this content, which has 3 objects in one scene and 2 in
    // the other. The form is turned down because the limits differ, not because they are exceeded.
    const auto loaded = Content::load(folder, classes, cache, {.objectsPerScene = 10, .objectsInContent = 100});
    EXPECT_FALSE(loaded->cameFromCache());
}

struct DamageCase {
    const char* name;
    void (*damage)(std::string& bytes);
};

class DamagedCache : public ContentCacheTest, public ::testing::WithParamInterface<DamageCase> {};

// Four loads' worth of behaviour in one: the first keeps a form, the damaged form is passed over
// without an error, the content still equals the first load's, and the form written in its place
// is used again.
TEST_P(DamagedCache, IsNeverBelievedButRebuilt) {
    const std::string expected = described(*load());
    std::string bytes = readAll(cacheFile());
    GetParam().damage(bytes);
    // Writes over the same file, since the damaged form is found again under the same name.
    writeAll(cacheFile(), bytes);
    const auto loaded = load();
    EXPECT_FALSE(loaded->cameFromCache());
    EXPECT_EQ(described(*loaded), expected);
    EXPECT_TRUE(load()->cameFromCache()) << "the damaged cache was not rebuilt";
}

// The offsets follow the header, whose parts are listed in forge(): byte 0 is in the magic, byte 8
// is where the version starts, and a cut at 10 ends inside the 28-byte header. The other cases
// touch the payload or the length of the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCache,
    ::testing::Values(DamageCase{"empty", [](std::string& b) { b.clear(); }},
                      DamageCase{"truncated_header", [](std::string& b) { b.resize(10); }},
                      DamageCase{"truncated_payload", [](std::string& b) { b.resize(b.size() - 7); }},
                      DamageCase{"byte_flipped_in_payload", [](std::string& b) { b[b.size() / 2] ^= 0x20; }},
                      DamageCase{"last_byte_flipped", [](std::string& b) { b.back() ^= 0x01; }},
                      DamageCase{"other_format_version", [](std::string& b) { b[8] ^= 0x01; }},
                      DamageCase{"other_magic", [](std::string& b) { b[0] = 'G'; }},
                      DamageCase{"bytes_appended", [](std::string& b) { b += "more"; }}),
    [](const ::testing::TestParamInfo<DamageCase>& tested) { return std::string(tested.param.name); });

// ---------------------------------------------------------------- a form made by hand

// The bytes of a value as the kept form holds it.
template <class T>
std::string bytesOf(T value) {
    // The width comes from the argument's type, so it has to match the stored one: 0.25f gives 4
    // bytes, 0.25 gives 8, and a search for the wrong one finds nothing. The copy is in the
    // machine's own byte order, and T must be a type that can be copied byte by byte.
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// The kept form with the first of each value in its payload replaced, and its checksum
// made right again, as someone editing it by hand could.
void forge(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& replacements) {
    constexpr std::size_t kPayloadStart = 28, kChecksumAt = 20;  // after magic, version, fingerprint, checksum
    std::string bytes = readAll(file);
    for (const auto& [from, to] : replacements) {
        // The search starts after the header, so a match in the fingerprint or the old checksum
        // cannot be replaced by accident. Just the first match changes, and each pair works on the
        // result of the one before.
        const std::size_t at = bytes.find(from, kPayloadStart);
        // ASSERT leaves forge() but not the test that called it. The file is then unchanged and
        // the test goes on, with the failure recorded.
        ASSERT_NE(at, std::string::npos) << "the kept form holds no such value";
        bytes.replace(at, from.size(), to);
    }
    // Has to come after the replacements, since it covers the payload as it will be written. It
    // goes back into its 8 bytes of the header, which are not part of what it covers.
    const std::uint64_t checksum = engine::contentHash(std::string_view(bytes).substr(kPayloadStart));
    bytes.replace(kChecksumAt, sizeof checksum, bytesOf(checksum));
    writeAll(file, bytes);
}

// The counterpart of the ForgedCache cases: with an allowed value the edited form is used. That
// shows forge() makes a well-formed file, so the refusals there are due to the values.
TEST_F(ContentCacheTest, AFormMadeByHandWithAnAllowedValueIsBelieved) {
    load();
    forge(cacheFile(), {{bytesOf(0.25f), bytesOf(0.5f)}});  // the music's volume
    const auto loaded = load();
    ASSERT_TRUE(loaded->cameFromCache()) << "the forged form is not what the reader expects";
    const engine::SceneDef& scene = loaded->scene(0);
    // Setting 1 is the volume. Reading 0.5 proves the value came from the edited form, as the file
    // still says 0.25.
    EXPECT_EQ(std::get<float>(scene.settingsOf(scene.componentsOf(scene.objects[1])[0])[1].value), 0.5f);
}

// More than one replacement is needed where one value alone would be refused for another reason
// than the one being tested.
struct ForgedCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> replacements;
};

class ForgedCache : public ContentCacheTest, public ::testing::WithParamInterface<ForgedCase> {};

// The checksum is right in these forms, so just a check of the values themselves can turn them
// down. For the length limit, the tempo becomes 1e-10 beats a minute and the length 1.8e12 s.
// Three beats at that tempo do last 3 × 60 / 1e-10 = 1.8e12 s, so the two agree and the limit
// alone is left to refuse them.
TEST_P(ForgedCache, WithAValueNoFileCouldGiveIsNotBelieved) {
    const std::string expected = described(*load());
    forge(cacheFile(), GetParam().replacements);
    const auto loaded = load();
    EXPECT_FALSE(loaded->cameFromCache());
    EXPECT_EQ(described(*loaded), expected);
    EXPECT_TRUE(load()->cameFromCache()) << "the forged cache was not rebuilt";
}

// The kept form's opening of the scene "main": its file, then its counts of objects,
// components and settings (3, 5 and 8 as the folder has it).
std::string mainCounts(std::uint32_t objects, std::uint32_t components, std::uint32_t settings) {
    // 16 is the length of "scenes/main.json", stored before the text as a 32-bit number. Including
    // the file's name makes the match unique where the bare counts, small numbers, could turn up
    // elsewhere. The replacement keeps the same length, so what follows stays in place.
    return bytesOf(std::uint32_t{16}) + "scenes/main.json" + bytesOf(objects) + bytesOf(components) + bytesOf(settings);
}

// The clip lasts 1.5 s: C4 for a beat and a rest of two, at 120 beats a minute.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForgedCache,
    ::testing::Values(
        ForgedCase{"float_not_a_number", {{bytesOf(0.25f), bytesOf(std::numeric_limits<float>::quiet_NaN())}}},
        ForgedCase{"colour_channel_above_one", {{bytesOf(0.75f), bytesOf(2.0f)}}},
        ForgedCase{"clip_volume_above_one", {{bytesOf(0.5f), bytesOf(2.0f)}}},
        ForgedCase{"clip_length_not_its_recipes", {{bytesOf(1.5), bytesOf(1.0)}}},
        ForgedCase{"clip_beyond_the_length_limit", {{bytesOf(1.5), bytesOf(1.8e12)}, {bytesOf(120.0), bytesOf(1e-10)}}},
        ForgedCase{"note_of_no_beats", {{bytesOf(1.5), bytesOf(1.0)}, {bytesOf(2.0), bytesOf(0.0)}}},
        ForgedCase{"more_components_than_the_objects_carry", {{mainCounts(3, 5, 8), mainCounts(3, 6, 8)}}},
        ForgedCase{"objects_carrying_more_components_than_the_scene", {{mainCounts(3, 5, 8), mainCounts(3, 4, 8)}}},
        ForgedCase{"more_settings_than_the_components_hold", {{mainCounts(3, 5, 8), mainCounts(3, 5, 9)}}},
        ForgedCase{"components_holding_more_settings_than_the_scene", {{mainCounts(3, 5, 8), mainCounts(3, 5, 7)}}}),
    [](const ::testing::TestParamInfo<ForgedCase>& tested) { return std::string(tested.param.name); });

// ---------------------------------------------------------------- links and other files

struct ArrangeCase {
    // Ends the test's name, as in the other tables of cases.
    const char* name;
    void (*arrange)(const fs::path& root, const fs::path& folder);
};

// A file or folder moved to `to` and a link to it left in its place.
void moveAndLink(const fs::path& from, const fs::path& to) {
    // rename() does not make missing folders, so the parent of the new place has to exist first.
    fs::create_directories(to.parent_path());
    fs::rename(from, to);
    // Asks about `to`, because after the rename nothing is left at `from`. The link stores `to` as
    // given, and a relative path would be looked up from the link's own folder, so pass an
    // absolute one.
    if (fs::is_directory(to))
        fs::create_directory_symlink(to, from);
    else
        fs::create_symlink(to, from);
}

class LinkWithinTheFolder : public ContentCacheTest, public ::testing::WithParamInterface<ArrangeCase> {};

// Links that stay within the content folder are the loader's to allow, and the cache
// follows the loader.
TEST_P(LinkWithinTheFolder, IsServedFromTheCache) {
    // Arranged before the first load, so the form is made from the linked files and the second
    // load has to find them unchanged through the link.
    GetParam().arrange(root, folder);
    const auto fromFiles = load();
    const auto fromCache = load();
    EXPECT_TRUE(fromCache->cameFromCache());
    EXPECT_EQ(described(*fromCache), described(*fromFiles));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkWithinTheFolder,
    ::testing::Values(
        ArrangeCase{"folder", [](const fs::path&, const fs::path& f) { moveAndLink(f / "scenes", f / "kept/scenes"); }},
        ArrangeCase{"file", [](const fs::path&,
                               const fs::path& f) { moveAndLink(f / "clips/beep.json", f / "kept/beep.json"); }}),
    [](const ::testing::TestParamInfo<ArrangeCase>& tested) { return std::string(tested.param.name); });

class LinkOutOfTheFolder : public ContentCacheTest, public ::testing::WithParamInterface<ArrangeCase> {};

// The bytes are the very ones kept, but the loader refuses a path that leads out of the
// content folder, so the cache must not serve it either.
TEST_P(LinkOutOfTheFolder, IsRefusedThoughItsBytesAreUnchanged) {
    // Done before the files move, so that a form with matching bytes is there to tempt the next
    // load.
    load();
    GetParam().arrange(root, folder);
    // Caught by hand rather than with EXPECT_THROW, because the message matters: a refusal for
    // another reason, such as a missing file, must not pass.
    try {
        load();
        ADD_FAILURE() << "content behind a link out of the folder was used";
    } catch (const engine::ContentError& refused) {
        EXPECT_THAT(refused.what(), ::testing::HasSubstr("leads out of the content folder through a link"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkOutOfTheFolder,
                         ::testing::Values(ArrangeCase{"folder",
                                                       [](const fs::path& r, const fs::path& f) {
                                                           moveAndLink(f / "prefabs", r / "outside/prefabs");
                                                       }},
                                           ArrangeCase{"file",
                                                       [](const fs::path& r, const fs::path& f) {
                                                           moveAndLink(f / "scenes/two.json", r / "outside/two.json");
                                                       }}),
                         [](const ::testing::TestParamInfo<ArrangeCase>& tested) {
                             return std::string(tested.param.name);
                         });

// A pipe at a path that is read must not make the start wait for a writer.
TEST_F(ContentCacheTest, APipeInPlaceOfTheKeptFormNeitherBlocksNorIsBelieved) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's file system makes no pipes";
#else
    load();
    // Remembered before the removal, as cacheFile() finds the path by searching the folder and
    // would then find nothing.
    const fs::path kept = cacheFile();
    // mkfifo fails if something already exists at the path.
    fs::remove(kept);
    ASSERT_EQ(::mkfifo(kept.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits until someone opens it for writing, and no one
    // does here. A load that did so would hang the test rather than fail it.
    EXPECT_FALSE(load()->cameFromCache());
    EXPECT_TRUE(load()->cameFromCache()) << "the kept form was not written anew over the pipe";
#endif
}

TEST_F(ContentCacheTest, APipeInPlaceOfAContentFileIsRefusedWithoutBlocking) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's file system makes no pipes";
#else
    load();
    // This time a content file is replaced. The kept form from the load above must not stand in
    // for it, so the load has to throw.
    fs::remove(folder / "scenes/two.json");
    ASSERT_EQ(::mkfifo((folder / "scenes/two.json").c_str(), 0600), 0);
    EXPECT_THROW(load(), engine::ContentError);
#endif
}

TEST_F(ContentCacheTest, ACacheFolderThatCannotBeMadeLeavesLoadingAlone) {
    // A plain file where a parent folder is needed, so the cache folder below it cannot be
    // created.
    writeAll(root / "not_a_folder", "x");
    const auto loaded = Content::load(folder, classes, root / "not_a_folder" / "cache");
    EXPECT_FALSE(loaded->cameFromCache());
    // Both scenes are there: a cache that cannot be written costs speed, not content.
    EXPECT_EQ(loaded->buildList().size(), 2u);
}

// The environment's answer, with XDG_CACHE_HOME and HOME as the case sets them and
// both put back afterwards.
struct CacheFolderCase {
    // Null and empty are different inputs in the two variables below: null removes the variable,
    // "" sets it to nothing. The cases expect both to be passed over.
    const char* name;
    const char* xdgCacheHome;  // unset when null
    const char* home;          // unset when null
    const char* folder;
};

// The environment belongs to the whole process, so a value left behind would reach later tests.
// Each case therefore saves both variables before it changes them.
class UserCacheFolder : public ::testing::TestWithParam<CacheFolderCase> {
protected:
    void SetUp() override {
        set("XDG_CACHE_HOME", GetParam().xdgCacheHome);
        set("HOME", GetParam().home);
    }
    void TearDown() override {
        // A variable that was not set before is removed again, rather than set to an empty text.
        for (const auto& [name, value] : saved_) set(name.c_str(), value ? value->c_str() : nullptr);
    }

private:
    void set(const char* name, const char* value) {
        // The two calls from SetUp() each save a value. Those from TearDown() find two saved and
        // add nothing, which they must not do: the loop there is walking this very vector, and
        // growing it would break the loop. A third variable needs this count raised.
        if (saved_.size() < 2) {
            const char* before = std::getenv(name);
            // Copied into a string at once, because the pointer getenv returns may no longer be
            // good after the setenv below.
            saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        }
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // One entry for each variable, with no value where it was unset.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_P(UserCacheFolder, FollowsTheEnvironment) {
#ifdef __EMSCRIPTEN__
    EXPECT_EQ(Content::userCacheFolder(), fs::path()) << "the web build keeps nothing";
#else
    EXPECT_EQ(Content::userCacheFolder(), fs::path(GetParam().folder));
#endif
}

// XDG_CACHE_HOME wins when it is an absolute path: /var/c gives /var/c/garage. Relative, empty or
// unset, it is passed over for HOME, where .cache is added: /home/u gives /home/u/.cache/garage.
// With no usable HOME either, the answer is an empty path, meaning no cache.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserCacheFolder,
    ::testing::Values(CacheFolderCase{"xdg_cache_home", "/var/c", "/home/u", "/var/c/garage"},
                      CacheFolderCase{"relative_xdg_cache_home_is_ignored", "c", "/home/u", "/home/u/.cache/garage"},
                      CacheFolderCase{"empty_xdg_cache_home_is_ignored", "", "/home/u", "/home/u/.cache/garage"},
                      CacheFolderCase{"home_alone", nullptr, "/home/u", "/home/u/.cache/garage"},
                      CacheFolderCase{"neither_means_no_cache", nullptr, nullptr, ""},
                      CacheFolderCase{"empty_home_means_no_cache", nullptr, "", ""}),
    [](const ::testing::TestParamInfo<CacheFolderCase>& tested) { return std::string(tested.param.name); });

}  // namespace
