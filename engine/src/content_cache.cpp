/*
 * Keeps loaded content in one binary file, so that a later start can take it from there while
 * nothing it was made from has changed. write() puts the list of source files and their hashes
 * first, then the payload that PayloadWriter lays out. read() checks the header, hashes each
 * listed file anew, and only then lets PayloadReader rebuild the data. The two payload classes
 * must go through the same members in the same order, since little in the bytes says what comes
 * next. Unbelievable, thrown by a failed check, ends in read() as false, with the caller's data
 * untouched.
 */
#include "engine/src/content_cache.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "engine/content.h"
#include "engine/limits.h"
#include "engine/src/content_file.h"
#include "engine/src/content_folder.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Raised for every change to what is kept or how, so that no older form is read as a newer one.
constexpr std::uint32_t kFormatVersion = 1;
// Eight characters with no terminating NUL, so that sizeof kMagic is just what the header holds
// and what memcmp compares.
constexpr char kMagic[8] = {'g', 'a', 'r', 'a', 'g', 'e', 'C', 'C'};

// Each step can be undone (a shift of more than half the width, a product with an odd number), so
// different inputs give different outputs; what it adds is that a change in one bit spreads over
// the word.
std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// ---------------------------------------------------------------- writing

class Writer {
public:
    // The bytes go out in the machine's own order and width. Reader::get must be called with the
    // same type, as nothing in the output tells how wide a value was.
    template <class T>
    requires std::is_arithmetic_v<T>
    void put(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_.append(bytes, sizeof(T));
    }
    // A 32-bit length and then the bytes, with no terminator: "ab" takes 4 + 2 = 6 bytes.
    void put(std::string_view text) {
        put(static_cast<std::uint32_t>(text.size()));
        out_.append(text);
    }
    void count(std::size_t n) { put(static_cast<std::uint32_t>(n)); }
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

// ---------------------------------------------------------------- reading

struct Unbelievable {};  // the kept form is not what this format says it is

class Reader {
public:
    // Holds a view, not a copy: the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    template <class T>
    requires std::is_arithmetic_v<T> T get() {
        need(sizeof(T));
        T value;
        // Copied rather than read through a cast pointer, since strings of any length come before
        // and the value may lie at any address.
        std::memcpy(&value, rest_.data(), sizeof(T));
        rest_.remove_prefix(sizeof(T));
        return value;
    }
    // The length is checked against what is left before anything is allocated, and the text is
    // copied, so it may outlive the bytes read from.
    std::string text() {
        const auto size = get<std::uint32_t>();
        need(size);
        std::string value(rest_.substr(0, size));
        rest_.remove_prefix(size);
        return value;
    }
    // A count of things that each take at least `least` bytes: never more than the rest
    // could hold, so a corrupt count cannot make a reader reserve without end.
    std::size_t count(std::size_t least = 1) {
        const auto n = get<std::uint32_t>();
        // With 100 bytes left and things of at least 16 bytes, 6 passes and 7 is refused. Dividing
        // the rest, rather than multiplying the count, cannot overflow.
        if (n > rest_.size() / least) throw Unbelievable{};
        return n;
    }
    // An index below `size`; -1 too when `orNone`.
    int index(std::size_t size, bool orNone = false) {
        const auto i = get<std::int32_t>();
        // Compared as signed 64-bit numbers, because -1 against an unsigned size would turn into a
        // huge number. For size 3, 0 to 2 pass, and -1 with `orNone`; for size 0, nothing but that
        // -1 can.
        if (i < (orNone ? -1 : 0) || i >= static_cast<std::int64_t>(size)) throw Unbelievable{};
        return i;
    }
    bool done() const { return rest_.empty(); }

private:
    void need(std::size_t bytes) const {
        if (rest_.size() < bytes) throw Unbelievable{};
    }

    std::string_view rest_;
};

// ---------------------------------------------------------------- the payload

enum class ValueKind : std::uint8_t { Bool, Int, Float, Text, Color, Object, Clip, ClipList, Bindings };

// Which kinds of field take which kind of value, as the loader makes them.
bool takes(FieldKind field, ValueKind value) {
    // The value kind may come straight from a byte of the file. One that names no ValueKind equals
    // none of those below, so it is refused as well.
    switch (field) {
        case FieldKind::Bool: return value == ValueKind::Bool;
        case FieldKind::Int: return value == ValueKind::Int;
        case FieldKind::Float: return value == ValueKind::Float;
        case FieldKind::Text:
        case FieldKind::SceneName: return value == ValueKind::Text;
        case FieldKind::Color: return value == ValueKind::Color;
        case FieldKind::Object:
        case FieldKind::ComponentRef: return value == ValueKind::Object;
        case FieldKind::Clip: return value == ValueKind::Clip;
        case FieldKind::ClipList: return value == ValueKind::ClipList;
        case FieldKind::Bindings: return value == ValueKind::Bindings;
    }
    return false;
}

class PayloadWriter {
public:
    // Pointers mean nothing in another run, so classes and clips are written as their positions,
    // which these two maps give for a pointer. A class position holds only for the same classes in
    // the same order; the fingerprint in the header covers that.
    PayloadWriter(Writer& out, const Content::Data& data, const ClassRegistry& classes) : out_(out), data_(data) {
        for (std::size_t i = 0; i < classes.all().size(); ++i) classIndex_[classes.all()[i].get()] = i;
        for (std::size_t i = 0; i < data.clips.size(); ++i) clipIndex_[data.clips[i].get()] = static_cast<int>(i);
    }

    void write() {
        out_.count(data_.buildList.size());
        for (const BuildEntry& entry : data_.buildList) {
            out_.put(entry.name);
            out_.put(entry.file);
        }
        // Clips go before the scenes, because field values name clips by index and the reader
        // checks such an index against the clips it already has.
        out_.count(data_.clips.size());
        for (std::size_t i = 0; i < data_.clips.size(); ++i) {
            out_.put(data_.clips[i]->name);
            out_.put(data_.clips[i]->lengthSeconds);
            // Recipes run parallel to the clips: recipe i belongs to clip i. at() throws where one
            // is lacking.
            const ClipRecipe& recipe = data_.clipRecipes.at(i);
            out_.put(static_cast<std::uint8_t>(recipe.wave));
            out_.put(recipe.bpm);
            out_.put(recipe.volume);
            out_.count(recipe.notes.size());
            for (const Note& note : recipe.notes) {
                out_.put(note.frequency);
                out_.put(note.beats);
            }
        }
        out_.count(data_.scenes.size());
        for (const SceneDef& scene : data_.scenes) writeScene(scene);
    }

private:
    void writeScene(const SceneDef& scene) {
        out_.put(scene.name);
        out_.put(scene.file);
        out_.count(scene.objects.size());
        for (const ObjectDef& object : scene.objects) {
            out_.put(object.name);
            out_.put(static_cast<std::int32_t>(object.parent));
            out_.put(static_cast<std::uint8_t>(object.active));
            out_.count(object.components.size());
            for (const ComponentDef& component : object.components) {
                out_.count(classIndex_.at(component.cls));
                out_.count(component.settings.size());
                for (const FieldSetting& setting : component.settings) {
                    // A field is kept as its distance from the first field of its class, so
                    // `setting.field` must point into that very list and not at a copy of the
                    // field.
                    out_.count(static_cast<std::size_t>(setting.field - component.cls->fields.data()));
                    // The type held picks the overload of writeValue, which puts a kind byte
                    // before the value; from that byte the reader knows what to read.
                    std::visit([this](const auto& value) { writeValue(value); }, setting.value);
                }
            }
        }
    }

    void kind(ValueKind k) { out_.put(static_cast<std::uint8_t>(k)); }
    void clip(platform::AudioClip clip) {
        // No clip is written as -1, which Reader::index lets through when called with `orNone`.
        out_.put(static_cast<std::int32_t>(clip == nullptr ? -1 : clipIndex_.at(clip)));
    }
    void writeValue(bool value) {
        kind(ValueKind::Bool);
        out_.put(static_cast<std::uint8_t>(value));
    }
    void writeValue(std::int32_t value) {
        kind(ValueKind::Int);
        out_.put(value);
    }
    void writeValue(float value) {
        kind(ValueKind::Float);
        out_.put(value);
    }
    void writeValue(const std::string& value) {
        kind(ValueKind::Text);
        out_.put(value);
    }
    void writeValue(const platform::Color& value) {
        kind(ValueKind::Color);
        for (const float channel : {value.r, value.g, value.b, value.a}) out_.put(channel);
    }
    void writeValue(ObjectIndex value) {
        kind(ValueKind::Object);
        out_.put(static_cast<std::int32_t>(value.index));
    }
    void writeValue(platform::AudioClip value) {
        kind(ValueKind::Clip);
        clip(value);
    }
    void writeValue(const std::vector<platform::AudioClip>& value) {
        kind(ValueKind::ClipList);
        out_.count(value.size());
        for (const platform::AudioClip entry : value) clip(entry);
    }
    void writeValue(const std::vector<BindingDef>& value) {
        kind(ValueKind::Bindings);
        out_.count(value.size());
        for (const BindingDef& binding : value) {
            out_.put(static_cast<std::int32_t>(binding.target.index));
            out_.put(binding.className);
            out_.put(binding.handler);
        }
    }

    Writer& out_;
    const Content::Data& data_;
    std::unordered_map<const ClassInfo*, std::size_t> classIndex_;
    std::unordered_map<platform::AudioClip, int> clipIndex_;
};

// Reads what PayloadWriter wrote, believing nothing: every count, index and kind is
// checked against what it must be, so a damaged form is refused, never used.
class PayloadReader {
public:
    PayloadReader(Reader& in, const ClassRegistry& classes) : in_(in), classes_(classes) {}

    void read(Content::Data& data) {
        const std::size_t scenes = in_.count();
        data.buildList.resize(scenes);
        for (BuildEntry& entry : data.buildList) {
            entry.name = in_.text();
            entry.file = in_.text();
        }
        data.clips.resize(in_.count());
        data.clipRecipes.resize(data.clips.size());
        for (std::size_t i = 0; i < data.clips.size(); ++i) {
            // Each clip has an allocation of its own, so the pointers that field values take from
            // clip() stay good when the vector is moved to the caller with the rest of the data.
            data.clips[i] = std::make_unique<platform::Clip>();
            data.clips[i]->name = in_.text();
            data.clips[i]->lengthSeconds = in_.get<double>();
            ClipRecipe& recipe = data.clipRecipes[i];
            const auto wave = in_.get<std::uint8_t>();
            // Wave::Noise is taken as the last wave: a wave added after it would be refused here
            // until this bound moves too.
            if (wave > static_cast<std::uint8_t>(Wave::Noise)) throw Unbelievable{};
            recipe.wave = static_cast<Wave>(wave);
            recipe.bpm = in_.get<double>();
            recipe.volume = in_.get<float>();
            recipe.notes.resize(in_.count(2 * sizeof(double)));
            for (Note& note : recipe.notes) {
                note.frequency = in_.get<double>();
                note.beats = in_.get<double>();
            }
        }
        // clip() looks indexes up through this pointer, so it has to be set before the first scene
        // is read.
        clips_ = &data.clips;
        // Each scene has one entry in the build list, so the two counts must agree.
        if (in_.count() != scenes) throw Unbelievable{};
        data.scenes.resize(scenes);
        for (SceneDef& scene : data.scenes) readScene(scene);
        // Bytes left over mean that reader and writer disagree about the form, even if each value
        // read so far looked right.
        if (!in_.done()) throw Unbelievable{};
    }

private:
    void readScene(SceneDef& scene) {
        scene.name = in_.text();
        scene.file = in_.text();
        scene.objects.resize(in_.count());
        // Set before the objects are read, so that a value or binding may name an object that
        // comes later in the same scene.
        objects_ = scene.objects.size();
        for (std::size_t i = 0; i < scene.objects.size(); ++i) {
            ObjectDef& object = scene.objects[i];
            object.name = in_.text();
            // The bound is the object's own position: the first object can have only -1, no
            // parent, and object 3 only -1 to 2. This also rules out a cycle of parents.
            object.parent = in_.index(i, true);  // parents come before their children
            object.active = in_.get<std::uint8_t>() != 0;
            object.components.resize(in_.count());
            for (ComponentDef& component : object.components) {
                // Points into the registry, which must therefore outlive the data. It is set
                // before the settings, as the class gives the bound for their field indexes.
                component.cls = classes_.all()[static_cast<std::size_t>(in_.index(classes_.all().size()))].get();
                component.settings.resize(in_.count());
                for (FieldSetting& setting : component.settings) {
                    setting.field =
                        &component.cls->fields[static_cast<std::size_t>(in_.index(component.cls->fields.size()))];
                    const auto kind = static_cast<ValueKind>(in_.get<std::uint8_t>());
                    // Checked before the value is read, so that a field cannot end up holding a
                    // type its kind does not take.
                    if (!takes(setting.field->kind, kind)) throw Unbelievable{};
                    setting.value = readValue(kind);
                }
            }
        }
    }

    platform::AudioClip clip() {
        const int i = in_.index(clips_->size(), true);
        return i < 0 ? nullptr : (*clips_)[static_cast<std::size_t>(i)].get();
    }

    FieldValue readValue(ValueKind kind) {
        // in_place_type names the alternative outright where a bool, number or pointer might
        // otherwise be converted to another one.
        switch (kind) {
            case ValueKind::Bool: return FieldValue(std::in_place_type<bool>, in_.get<std::uint8_t>() != 0);
            case ValueKind::Int: return FieldValue(std::in_place_type<std::int32_t>, in_.get<std::int32_t>());
            case ValueKind::Float: return FieldValue(std::in_place_type<float>, in_.get<float>());
            case ValueKind::Text: return FieldValue(std::in_place_type<std::string>, in_.text());
            case ValueKind::Color: {
                platform::Color color;
                // One statement for each channel, as the order must be that of writeValue, and the
                // order in which function arguments are evaluated is not fixed.
                color.r = in_.get<float>();
                color.g = in_.get<float>();
                color.b = in_.get<float>();
                color.a = in_.get<float>();
                return FieldValue(color);
            }
            // -1 stands for no object here, whereas the target of a binding, below, must be an
            // object of the scene.
            case ValueKind::Object: return FieldValue(ObjectIndex{in_.index(objects_, true)});
            case ValueKind::Clip: return FieldValue(std::in_place_type<platform::AudioClip>, clip());
            case ValueKind::ClipList: {
                std::vector<platform::AudioClip> clips(in_.count(sizeof(std::int32_t)));
                for (platform::AudioClip& entry : clips) entry = clip();
                return FieldValue(std::move(clips));
            }
            case ValueKind::Bindings: {
                // A binding takes at least 12 bytes: a 4-byte index and the 4-byte lengths of two
                // strings that may be empty.
                std::vector<BindingDef> bindings(in_.count(sizeof(std::int32_t) + 2 * sizeof(std::uint32_t)));
                for (BindingDef& binding : bindings) {
                    binding.target.index = in_.index(objects_);
                    binding.className = in_.text();
                    binding.handler = in_.text();
                }
                return FieldValue(std::move(bindings));
            }
        }
        throw Unbelievable{};
    }

    Reader& in_;
    const ClassRegistry& classes_;
    const std::vector<std::unique_ptr<platform::Clip>>* clips_ = nullptr;
    std::size_t objects_ = 0;
};

// ---------------------------------------------------------------- the registry

// What the checks depended on besides the files: every class, field and handler the
// content could name, and the limits it was checked within.
std::uint64_t fingerprintOf(const ClassRegistry& classes) {
    // All of it is written to one string and hashed at the end. The order of classes and fields
    // counts too, because the payload names them by position: two fields swapped must give another
    // fingerprint. With the limits in it, content accepted under an old limit is checked again
    // under a new one.
    Writer out;
    out.put(kFormatVersion);
    out.put(static_cast<std::uint64_t>(limits::kContentFileBytes));
    out.put(limits::kJsonNesting);
    out.put(limits::kPrefabDepth);
    out.put(static_cast<std::uint64_t>(limits::kObjectsPerScene));
    out.put(static_cast<std::uint64_t>(limits::kObjectsInContent));
    out.put(limits::kClipSeconds);
    for (const auto& cls : classes.all()) {
        out.put(cls->name);
        out.put(std::string_view(cls->type.name()));
        for (const std::type_index& also : cls->alsoFoundAs) out.put(std::string_view(also.name()));
        out.count(cls->fields.size());
        for (const FieldInfo& field : cls->fields) {
            out.put(field.name);
            out.put(static_cast<std::uint8_t>(field.kind));
            out.put(static_cast<std::uint8_t>(field.sceneSet));
            out.put(std::string_view(field.refType.name()));
        }
        out.count(cls->handlers.size());
        for (const HandlerInfo& handler : cls->handlers) out.put(handler.name);
    }
    return contentHash(out.bytes());
}

std::string hex(std::uint64_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Filled from the last digit to the first and always 16 long: 0x1f gives fourteen zeros and
    // then "1f".
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = digits[value & 0xF];
    return text;
}

// The whole of a file into `bytes`, at most `limit` + 1 of them; false when it cannot
// be read. Unbuffered, into a buffer kept from call to call: every start reads all
// the files of its content this way, and copying or allocating anew would be most of it.
bool readInto(const fs::path& path, std::string& bytes, std::size_t limit) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) return false;
    std::setvbuf(in.get(), nullptr, _IONBF, 0);
    // Starts with all the room left from earlier calls, and 64 KiB at the least.
    bytes.resize(std::max<std::size_t>(bytes.capacity(), 64 * 1024));
    std::size_t used = 0;
    for (;;) {
        used += std::fread(bytes.data() + used, 1, bytes.size() - used, in.get());
        // A short read means the end of the file or an error. With a limit of 100000 and a new
        // buffer, 65536 bytes are read, then the buffer grows to 100001; a longer file fills that
        // and stops the loop, and the caller knows it by a size above the limit.
        if (used < bytes.size() || used > limit) break;
        bytes.resize(std::min(2 * bytes.size(), limit + 1));
    }
    bytes.resize(used);
    // fread gives a short count for an error as well as for the end of the file; only ferror tells
    // them apart.
    return std::ferror(in.get()) == 0;
}

// One buffer for each thread. A later use overwrites it, so the reference must not be held across
// another call that fills it.
std::string& scratch() {
    thread_local std::string bytes;
    return bytes;
}

// Header: magic, format version, registry fingerprint, payload hash; then the payload.
constexpr std::size_t kHeaderBytes = sizeof kMagic + sizeof(std::uint32_t) + 2 * sizeof(std::uint64_t);
// Far more than any content within the limits makes; a larger file is no cache of ours.
constexpr std::size_t kMaxCacheBytes = 256 * 1024 * 1024;

}  // namespace

std::uint64_t contentHash(std::string_view bytes, std::uint64_t seed) {
    // Four lanes of eight bytes, each word mixed in, the lanes folded at the end: fast
    // enough to hash every file of a scene on each start, and any changed byte changes it.
    constexpr std::uint64_t k1 = 0x87c37b91114253d5ULL, k2 = 0x4cf5ad432745937fULL;
    // Lanes start from different values, so equal words in different lanes do not lead to equal
    // states. Of 77 bytes, 64 go through the lanes in two rounds, 8 through the loop for single
    // words, and 5 into the tail.
    std::uint64_t lanes[4] = {seed ^ 0x9e3779b97f4a7c15ULL, seed ^ k1, seed ^ k2, seed};
    std::size_t at = 0;
    for (; at + 32 <= bytes.size(); at += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + at + 8 * lane, 8);
            // A product carries changes only towards the higher bits; the rotation brings those
            // down again, where the next product can spread them.
            lanes[lane] = std::rotl(lanes[lane] ^ (word * k1), 31) * k2;
        }
    }
    // The length goes in because the tail is filled up with zeros: without it, a text and the same
    // text with a NUL added could hash alike.
    std::uint64_t h = mix(bytes.size() * 0x9e3779b97f4a7c15ULL);
    for (const std::uint64_t lane : lanes) h = mix(h ^ lane);
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        h = std::rotl(h ^ (word * k1), 31) * k2;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
    return mix(h ^ (tail * k1));
}

ContentCache::ContentCache(fs::path cacheFolder, const fs::path& contentFolder, const ClassRegistry& classes)
    : classes_(classes), fingerprint_(fingerprintOf(classes)) {
    // When the content folder cannot be opened, folder_ stays empty; read() then returns false and
    // write() does nothing.
    try {
        folder_.emplace(contentFolder);
    } catch (const ContentError&) {
        return;  // the loader says what is missing
    }
    // Named by a hash of the content folder's path, so that content from several folders can share
    // one cache folder.
    file_ = std::move(cacheFolder) / ("content-" + hex(contentHash(folder_->root().string())) + ".bin");
}

bool ContentCache::read(Content::Data& data) const {
    if (!folder_) return false;
    // The kept form is read whole first, then each file into the scratch buffer.
    std::string kept;
    // readInto stops just past the limit and still returns true, so the size has to be checked as
    // well: a file cut off there is not whole.
    if (!readInto(file_, kept, kMaxCacheBytes) || kept.size() > kMaxCacheBytes) return false;
    if (kept.size() < kHeaderBytes || std::memcmp(kept.data(), kMagic, sizeof kMagic) != 0) return false;
    try {
        // The 20 bytes after the magic: version (4), fingerprint (8) and payload hash (8). The
        // calls to get() below must keep this order.
        Reader header(std::string_view(kept).substr(sizeof kMagic, kHeaderBytes - sizeof kMagic));
        if (header.get<std::uint32_t>() != kFormatVersion || header.get<std::uint64_t>() != fingerprint_) return false;
        const std::string_view payload = std::string_view(kept).substr(kHeaderBytes);
        if (header.get<std::uint64_t>() != contentHash(payload)) return false;
        Reader in(payload);
        // The files it was made from, each as it is now: any change and the files are read again.
        for (std::size_t files = in.count(), i = 0; i < files; ++i) {
            const std::string relative = in.text();
            const auto hash = in.get<std::uint64_t>();
            std::string problem;
            const std::optional<ContentFile> found = folder_->find(relative, "file", problem);
            if (!found) return false;
            std::string& now = scratch();
            // A file that has grown past the limit counts as changed, like one with another hash,
            // and the loader gets to judge it.
            if (!readInto(found->location, now, limits::kContentFileBytes) || now.size() > limits::kContentFileBytes ||
                contentHash(now) != hash)
                return false;
        }
        Content::Data made;
        PayloadReader(in, classes_).read(made);
        // The folder is not part of the kept form, so it is carried over from the caller's data
        // before that is replaced.
        made.folder = data.folder;
        data = std::move(made);
        return true;
    } catch (const Unbelievable&) {
        return false;
    }
}

// Each `hash` must be contentHash of the file's bytes with the default seed, as read() compares it
// with just that. Failures to write the file are not reported; the content is then simply not kept
// this time.
void ContentCache::write(const Content::Data& data, const std::vector<ReadFile>& files) const {
    if (!folder_) return;
    Writer payload;
    payload.count(files.size());
    for (const ReadFile& file : files) {
        payload.put(file.relative);
        payload.put(file.hash);
    }
    PayloadWriter(payload, data, classes_).write();
    Writer whole;
    whole.bytes().append(kMagic, sizeof kMagic);
    whole.put(kFormatVersion);
    whole.put(fingerprint_);
    whole.put(contentHash(payload.bytes()));
    whole.bytes() += payload.bytes();
    // Written beside it and renamed over it, so that a reader never meets half a file.
    std::error_code error;
    // The error is not looked at: without the folder, fopen fails below and write() gives up
    // there.
    fs::create_directories(file_.parent_path(), error);
    // The random part of the name keeps two processes that write at once out of each other's file.
    // Being in the same folder, it is on the same file system, which a rename needs.
    const fs::path part = file_.string() + "." + hex(std::random_device()()) + ".part";
    {
        // The inner block ends before the rename, so that fclose has handed over what stdio still
        // buffers by the time the file takes its final name.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(part.c_str(), "wb"), &std::fclose);
        if (!out) return;
        if (std::fwrite(whole.bytes().data(), 1, whole.bytes().size(), out.get()) != whole.bytes().size()) {
            fs::remove(part, error);
            return;
        }
    }
    fs::rename(part, file_, error);
    if (error) fs::remove(part, error);
}

}  // namespace engine
