#include "content/content_cache.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "content/content_file.h"
#include "content/content_folder.h"
#include "engine/content.h"
#include "engine/limits.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Raised for every change to what is kept or how, so that no older form is read as a newer one.
// 2: files hashed by folded products; 3: in six lanes; 4: a scene's counts of components and
// settings ahead of its objects.
constexpr std::uint32_t kFormatVersion = 4;
constexpr char kMagic[8] = {'g', 'a', 'r', 'a', 'g', 'e', 'C', 'C'};

// ---------------------------------------------------------------- writing

class Writer {
public:
    template <class T>
    requires std::is_arithmetic_v<T>
    void put(T value) { std::memcpy(room(sizeof(T)), &value, sizeof(T)); }
    void put(std::string_view text) {
        put(static_cast<std::uint32_t>(text.size()));
        raw(text);
    }
    void count(std::size_t n) { put(static_cast<std::uint32_t>(n)); }
    void raw(std::string_view bytes) {
        if (!bytes.empty()) std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    }
    std::string_view bytes() const { return {out_.get(), used_}; }
    // Empty again, its storage kept.
    void clear() { used_ = 0; }

private:
    // Where the next `n` bytes go: most puts are a few bytes, and growing a text for each
    // was most of writing.
    char* room(std::size_t n) {
        if (capacity_ - used_ < n) {
            const std::size_t capacity = std::max(2 * capacity_, used_ + n + 4096);
            std::unique_ptr<char[]> bigger(new char[capacity]);  // uncleared: written before read
            if (used_ > 0) std::memcpy(bigger.get(), out_.get(), used_);
            out_ = std::move(bigger);
            capacity_ = capacity;
        }
        char* at = out_.get() + used_;
        used_ += n;
        return at;
    }

    std::unique_ptr<char[]> out_;
    std::size_t used_ = 0, capacity_ = 0;
};

// ---------------------------------------------------------------- reading

struct Unbelievable {};  // the kept form is not what this format says it is

class Reader {
public:
    explicit Reader(std::string_view bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    template <class T>
    requires std::is_arithmetic_v<T> T get() {
        need(sizeof(T));
        T value;
        std::memcpy(&value, at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    // Valid as long as the bytes read from.
    std::string_view text() {
        const auto size = get<std::uint32_t>();
        need(size);
        const std::string_view value(at_, size);
        at_ += size;
        return value;
    }
    // A count of things that each take at least `least` bytes: never more than the rest
    // could hold, so a corrupt count cannot make a reader reserve without end.
    std::size_t count(std::size_t least = 1) {
        const auto n = get<std::uint32_t>();
        if (n > left() / least) throw Unbelievable{};
        return n;
    }
    // An index below `size`; -1 too when `orNone`.
    int index(std::size_t size, bool orNone = false) {
        const auto i = get<std::int32_t>();
        if (i < (orNone ? -1 : 0) || i >= static_cast<std::int64_t>(size)) throw Unbelievable{};
        return i;
    }
    bool done() const { return at_ == end_; }
    // At least `bytes` are left.
    void need(std::size_t bytes) const {
        if (left() < bytes) throw Unbelievable{};
    }

private:
    std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }

    // What is left to read, as two pointers: one moves, where a view would move two fields.
    const char* at_;
    const char* end_;
};

// ---------------------------------------------------------------- the payload

enum class ValueKind : std::uint8_t { Bool, Int, Float, Text, Color, Object, Clip, ClipList, Bindings };

// Which kind of value a kind of field takes, as the loader makes them.
constexpr ValueKind valueKindOf(FieldKind field) {
    switch (field) {
        case FieldKind::Bool: return ValueKind::Bool;
        case FieldKind::Int: return ValueKind::Int;
        case FieldKind::Float: return ValueKind::Float;
        case FieldKind::Text:
        case FieldKind::SceneName: return ValueKind::Text;
        case FieldKind::Color: return ValueKind::Color;
        case FieldKind::Object:
        case FieldKind::ComponentRef: return ValueKind::Object;
        case FieldKind::Clip: return ValueKind::Clip;
        case FieldKind::ClipList: return ValueKind::ClipList;
        case FieldKind::Bindings: return ValueKind::Bindings;
    }
    return ValueKind::Bool;
}

// The same as a table made once: looked up for every setting read, where the switch was
// a jump the processor mostly mispredicted.
constexpr std::size_t kFieldKinds = static_cast<std::size_t>(FieldKind::Bindings) + 1;  // the last kind
constexpr auto kValueKindOf = [] {
    std::array<ValueKind, kFieldKinds> table{};
    for (std::size_t i = 0; i < kFieldKinds; ++i) table[i] = valueKindOf(static_cast<FieldKind>(i));
    return table;
}();

bool takes(FieldKind field, ValueKind value) {
    const auto index = static_cast<std::size_t>(field);
    return index < kFieldKinds && kValueKindOf[index] == value;
}

class PayloadWriter {
public:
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
        out_.count(data_.clips.size());
        for (std::size_t i = 0; i < data_.clips.size(); ++i) {
            out_.put(data_.clips[i]->name);
            out_.put(data_.clips[i]->lengthSeconds);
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
        out_.count(scene.components.size());
        out_.count(scene.settings.size());
        for (const ObjectDef& object : scene.objects) {
            out_.put(object.name);
            out_.put(static_cast<std::int32_t>(object.parent));
            out_.put(static_cast<std::uint8_t>(object.active));
            const std::span<const ComponentDef> components = scene.componentsOf(object);
            out_.count(components.size());
            for (const ComponentDef& component : components) {
                out_.count(classIndex_.at(component.cls));
                const std::span<const FieldSetting> settings = scene.settingsOf(component);
                out_.count(settings.size());
                for (const FieldSetting& setting : settings) {
                    out_.count(static_cast<std::size_t>(setting.field - component.cls->fields.data()));
                    std::visit([this](const auto& value) { writeValue(value); }, setting.value);
                }
            }
        }
    }

    void kind(ValueKind k) { out_.put(static_cast<std::uint8_t>(k)); }
    void clip(platform::AudioClip clip) {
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

// A value the loader would have refused. The checksum tells damage, not intent: a form
// made by hand must not hand the game what no file could (a clip too long to
// synthesise, a float that is not a number).
void believe(bool check) {
    if (!check) throw Unbelievable{};
}

bool isChannel(float value) {
    return value >= 0 && value <= 1;  // false for NaN too
}

bool isPositive(double value) {
    return std::isfinite(value) && value > 0;
}

void checkRecipe(const platform::Clip& clip, const ClipRecipe& recipe) {
    believe(isPositive(recipe.bpm) && recipe.volume >= 0 && recipe.volume <= 1 && !recipe.notes.empty());
    for (const Note& note : recipe.notes)
        believe(std::isfinite(note.frequency) && note.frequency >= 0 && isPositive(note.beats));
    believe(recipe.seconds() <= limits::kClipSeconds && clip.lengthSeconds == recipe.seconds());
}

// Reads what PayloadWriter wrote, believing nothing: every count, index and kind is
// checked against what it must be, and every value against what the loader allows, so
// a damaged form is refused, never used.
class PayloadReader {
public:
    PayloadReader(Reader& in, const ClassRegistry& classes, const limits::ContentLimits& limits)
        : in_(in), classes_(classes), limits_(limits) {}

    // Lists grow as their entries are read, beyond the first few never to a count read
    // beforehand: a corrupt count runs out of bytes before it can claim much memory. Each
    // count is bounded by the fewest bytes an entry takes. A scene's arrays are the
    // exception, made at their counts at once: together their fewest bytes must be left,
    // which bounds them to a few times the bytes of the kept form.
    void read(Content::Data& data) {
        const std::size_t scenes = in_.count(2 * sizeof(std::uint32_t));
        makeRoom(data.buildList, scenes);
        for (std::size_t i = 0; i < scenes; ++i) {
            BuildEntry& entry = data.buildList.emplace_back();
            entry.name = in_.text();
            entry.file = in_.text();
        }
        const std::size_t clips = in_.count(kLeastClipBytes);
        makeRoom(data.clips, clips);
        makeRoom(data.clipRecipes, clips);
        for (std::size_t i = 0; i < clips; ++i) readClip(data);
        clips_ = &data.clips;
        if (in_.count() != scenes) throw Unbelievable{};
        data.scenes.resize(scenes);
        for (SceneDef& scene : data.scenes) readScene(scene);
        if (!in_.done()) throw Unbelievable{};
    }

private:
    static constexpr std::size_t kRoomAtOnce = 64;

    template <class T>
    static void makeRoom(std::vector<T>& list, std::size_t count) {
        list.reserve(std::min(count, kRoomAtOnce));
    }

    // A name, a length, the wave, bpm and volume, a count of notes.
    static constexpr std::size_t kLeastClipBytes = 2 * sizeof(std::uint32_t) + 2 * sizeof(double) + 1 + sizeof(float);

    void readClip(Content::Data& data) {
        auto clip = std::make_unique<platform::Clip>();
        clip->name = in_.text();
        clip->lengthSeconds = in_.get<double>();
        ClipRecipe recipe;
        const auto wave = in_.get<std::uint8_t>();
        if (wave > static_cast<std::uint8_t>(Wave::Noise)) throw Unbelievable{};
        recipe.wave = static_cast<Wave>(wave);
        recipe.bpm = in_.get<double>();
        recipe.volume = in_.get<float>();
        const std::size_t notes = in_.count(2 * sizeof(double));
        makeRoom(recipe.notes, notes);
        for (std::size_t i = 0; i < notes; ++i) {
            Note note;
            note.frequency = in_.get<double>();
            note.beats = in_.get<double>();
            recipe.notes.push_back(note);
        }
        checkRecipe(*clip, recipe);
        data.clips.push_back(std::move(clip));
        data.clipRecipes.push_back(std::move(recipe));
    }

    // The fewest bytes of an object (a name, a parent, a flag and a count of components),
    // a component (a class and a count of settings) and a setting (a field, a kind and a
    // value of one byte).
    static constexpr std::size_t kLeastObjectBytes = 3 * sizeof(std::uint32_t) + 1;
    static constexpr std::size_t kLeastComponentBytes = 2 * sizeof(std::uint32_t);
    static constexpr std::size_t kLeastSettingBytes = sizeof(std::uint32_t) + 2;

    void readScene(SceneDef& scene) {
        scene.name = in_.text();
        scene.file = in_.text();
        objects_ = in_.count(kLeastObjectBytes);
        objectsInContent_ += objects_;
        believe(objects_ <= limits_.objectsPerScene && objectsInContent_ <= limits_.objectsInContent);
        const std::size_t components = in_.count(kLeastComponentBytes);
        const std::size_t settings = in_.count(kLeastSettingBytes);
        in_.need(objects_ * kLeastObjectBytes + components * kLeastComponentBytes + settings * kLeastSettingBytes);
        scene.objects.reserve(objects_);
        scene.components.reserve(components);
        scene.settings.reserve(settings);
        for (std::size_t i = 0; i < objects_; ++i) {
            ObjectDef& object = scene.objects.emplace_back();
            object.name = in_.text();
            object.parent = in_.index(i, true);  // parents come before their children
            object.active = in_.get<std::uint8_t>() != 0;
            const std::size_t carried = in_.count(kLeastComponentBytes);
            believe(carried <= components - scene.components.size());
            object.components = {static_cast<std::uint32_t>(scene.components.size()),
                                 static_cast<std::uint32_t>(carried)};
            for (std::size_t c = 0; c < carried; ++c) readComponent(scene, settings);
        }
        believe(scene.components.size() == components && scene.settings.size() == settings);
    }

    // Made in place, as are its settings' values: moving a value costs as much as reading it.
    void readComponent(SceneDef& scene, std::size_t settingsInScene) {
        ComponentDef& component = scene.components.emplace_back();
        component.cls = classes_.all()[static_cast<std::size_t>(in_.index(classes_.all().size()))].get();
        // A field is set once at most, so a class's fields bound the settings.
        const std::size_t settings = in_.count(kLeastSettingBytes);
        believe(settings <= component.cls->fields.size() && settings <= settingsInScene - scene.settings.size());
        component.settings = {static_cast<std::uint32_t>(scene.settings.size()), static_cast<std::uint32_t>(settings)};
        for (std::size_t i = 0; i < settings; ++i) {
            const FieldInfo& field =
                component.cls->fields[static_cast<std::size_t>(in_.index(component.cls->fields.size()))];
            const auto kind = static_cast<ValueKind>(in_.get<std::uint8_t>());
            if (!takes(field.kind, kind)) throw Unbelievable{};
            FieldSetting& setting = scene.settings.emplace_back();
            setting.field = &field;
            readValue(kind, setting.value);
        }
    }

    platform::AudioClip clip() {
        const int i = in_.index(clips_->size(), true);
        return i < 0 ? nullptr : (*clips_)[static_cast<std::size_t>(i)].get();
    }

    // Into `value` in place: moving a short text copies it through a call. Inlined into the
    // loop over a scene's settings, where calling it was a fifth of reading a setting.
    [[gnu::always_inline]] void readValue(ValueKind kind, FieldValue& value) {
        switch (kind) {
            case ValueKind::Bool: value.emplace<bool>(in_.get<std::uint8_t>() != 0); return;
            case ValueKind::Int: value.emplace<std::int32_t>(in_.get<std::int32_t>()); return;
            case ValueKind::Float: {
                const auto number = in_.get<float>();
                believe(std::isfinite(number));
                value.emplace<float>(number);
                return;
            }
            case ValueKind::Text: value.emplace<std::string>(in_.text()); return;
            case ValueKind::Color: {
                platform::Color color;
                color.r = in_.get<float>();
                color.g = in_.get<float>();
                color.b = in_.get<float>();
                color.a = in_.get<float>();
                believe(isChannel(color.r) && isChannel(color.g) && isChannel(color.b) && isChannel(color.a));
                value.emplace<platform::Color>(color);
                return;
            }
            case ValueKind::Object: value.emplace<ObjectIndex>(ObjectIndex{in_.index(objects_, true)}); return;
            case ValueKind::Clip: value.emplace<platform::AudioClip>(clip()); return;
            case ValueKind::ClipList: {
                auto& clips = value.emplace<std::vector<platform::AudioClip>>();
                const std::size_t entries = in_.count(sizeof(std::int32_t));
                makeRoom(clips, entries);
                for (std::size_t i = 0; i < entries; ++i) clips.push_back(clip());
                return;
            }
            case ValueKind::Bindings: {
                auto& bindings = value.emplace<std::vector<BindingDef>>();
                const std::size_t entries = in_.count(sizeof(std::int32_t) + 2 * sizeof(std::uint32_t));
                makeRoom(bindings, entries);
                for (std::size_t i = 0; i < entries; ++i) {
                    BindingDef& binding = bindings.emplace_back();
                    binding.target.index = in_.index(objects_);
                    binding.className = in_.text();
                    binding.handler = in_.text();
                }
                return;
            }
        }
        throw Unbelievable{};
    }

    Reader& in_;
    const ClassRegistry& classes_;
    const limits::ContentLimits& limits_;
    const std::vector<std::unique_ptr<platform::Clip>>* clips_ = nullptr;
    std::size_t objects_ = 0;  // in the scene being read
    std::size_t objectsInContent_ = 0;
};

// ---------------------------------------------------------------- the registry

// What the checks depended on besides the files: every class, field and handler the
// content could name, and the limits it was checked within.
std::uint64_t fingerprintOf(const ClassRegistry& classes, const limits::ContentLimits& given) {
    thread_local Writer out;  // storage kept from load to load
    out.clear();
    out.put(kFormatVersion);
    out.put(static_cast<std::uint64_t>(limits::kContentFileBytes));
    out.put(limits::kJsonNesting);
    out.put(limits::kPrefabDepth);
    out.put(static_cast<std::uint64_t>(given.objectsPerScene));
    out.put(static_cast<std::uint64_t>(given.objectsInContent));
    out.put(limits::kClipSeconds);
    out.put(classes.fingerprint());
    return contentHash(out.bytes());
}

std::string hex(std::uint64_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = digits[value & 0xF];
    return text;
}

// An open file, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }

    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }

private:
    int fd_;
};

// Opened for reading only, never waiting: a pipe planted at a path must not block a start.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// A file's bytes, read into storage that is never cleared and grows as the files of one
// read of the cache need. It goes with the read: a start reads once, and storage kept to
// the program's end was resident memory for nothing.
class FileBuffer {
public:
    // The whole of the file open at `file`, at most `limit` + 1 bytes of it (more is never
    // read); none when it cannot be read (a folder). Valid until the next read. Its end is
    // where a read first comes short: no call asks the system what the file is, since a
    // call per file was a tenth of a start from the cache. Of anything but a regular file
    // (a pipe, which never blocks here) that may be early, and what was read is found
    // wrong by its hash.
    std::optional<std::string_view> read(const Descriptor& file, std::size_t limit) {
        if (!file.open()) return std::nullopt;
        grow(std::min(kFirstCapacity, limit) + 1, 0);
        std::size_t used = 0;
        for (;;) {
            if (used == capacity_) grow(std::min(2 * capacity_, limit + 1), used);
            const ::ssize_t got = ::read(file.get(), bytes_.get() + used, capacity_ - used);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return std::nullopt;
            used += static_cast<std::size_t>(got);
            if (got == 0 || used > limit || used < capacity_) break;
        }
        return std::string_view(bytes_.get(), used);
    }

private:
    // Room for `capacity` bytes, the first `kept` of them as they were.
    void grow(std::size_t capacity, std::size_t kept) {
        if (capacity <= capacity_) return;
        std::unique_ptr<char[]> bytes(new char[capacity]);  // uncleared: read into before use
        if (kept > 0) std::memcpy(bytes.get(), bytes_.get(), kept);
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }

    static constexpr std::size_t kFirstCapacity = 64 * 1024;

    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
};

// The content folder's files, opened the quick way when their path is plain: relative to
// the folder, every folder on the way found to be a folder and no link, the file opened
// without following a link. That is the loader's rule for such a path, in a few calls
// that each look up one name; anything else (a link within the content, a system without
// these calls) is found the loader's own way.
class QuickFiles {
public:
    explicit QuickFiles(const fs::path& folder)
#ifdef __EMSCRIPTEN__
        // Its file system takes the paths but not every flag: the loader's way only.
        : folder_(-1) {
        (void)folder;
    }
#else
        : folder_(::open(folder.c_str(), kReadFlags | O_DIRECTORY)) {
    }
#endif

    // The file at `relative`, or a closed descriptor when it is to be found the loader's
    // way. The folders found plain are kept as views of `relative`: it must outlive this.
    Descriptor open(std::string_view relative) {
        char path[1024];
        if (!folder_.open() || relative.size() >= sizeof path || !ContentFolder::isPlain(relative))
            return Descriptor(-1);
        relative.copy(path, relative.size());
        path[relative.size()] = '\0';
        for (std::size_t cut = relative.find('/'); cut != std::string_view::npos; cut = relative.find('/', cut + 1)) {
            const std::string_view folder = relative.substr(0, cut);
            if (std::find(plainFolders_.begin(), plainFolders_.end(), folder) != plainFolders_.end()) continue;
            path[cut] = '\0';
            struct stat status {};
            const bool plain =
                ::fstatat(folder_.get(), path, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
            path[cut] = '/';
            if (!plain) return Descriptor(-1);
            plainFolders_.push_back(folder);
        }
        return Descriptor(::openat(folder_.get(), path, kReadFlags | O_NOFOLLOW));
    }

private:
    Descriptor folder_;
    std::vector<std::string_view> plainFolders_;  // found to be folders, not links
};

// The file at `relative` as the loader finds it, the content folder made known to `folder`
// the first time; a closed descriptor when the loader would find none.
Descriptor openTheLoadersWay(std::optional<ContentFolder>& folder, const fs::path& contentFolder,
                             std::string_view relative) {
    try {
        if (!folder) folder.emplace(contentFolder);
    } catch (const ContentError&) {
        return Descriptor(-1);
    }
    std::string problem;
    const std::optional<ContentFile> found = folder->find(relative, "file", problem);
    return Descriptor(found ? ::open(found->location.c_str(), kReadFlags) : -1);
}

// Header: magic, format version, registry fingerprint, payload hash; then the payload.
constexpr std::size_t kHeaderBytes = sizeof kMagic + sizeof(std::uint32_t) + 2 * sizeof(std::uint64_t);
// Far more than the shipped content makes (about 120 KB); larger content is read from
// its files each time, and a larger kept form is not believed.
constexpr std::size_t kMaxCacheBytes = 16 * 1024 * 1024;

}  // namespace

ContentCache::ContentCache(fs::path cacheFolder, const fs::path& contentFolder, const ClassRegistry& classes,
                           const limits::ContentLimits& limits)
    : contentFolder_(contentFolder), classes_(classes), limits_(limits), fingerprint_(fingerprintOf(classes, limits)) {
    // Named by the folder's path as given, made absolute: resolving its links would cost a
    // call for every part of it on each start. A folder reached another way keeps another form.
    std::error_code error;
    const fs::path absolute = fs::absolute(contentFolder, error).lexically_normal();
    if (error || contentFolder.empty()) return;
    file_ = std::move(cacheFolder) / ("content-" + hex(contentHash(absolute.string())) + ".bin");
}

bool ContentCache::read(Content::Data& data) const {
    if (file_.empty()) return false;
    // The kept form is read whole first, then each file in turn.
    FileBuffer keptBuffer, fileBuffer;
    const std::optional<std::string_view> kept =
        keptBuffer.read(Descriptor(::open(file_.c_str(), kReadFlags)), kMaxCacheBytes);
    if (!kept || kept->size() > kMaxCacheBytes) return false;
    if (kept->size() < kHeaderBytes || std::memcmp(kept->data(), kMagic, sizeof kMagic) != 0) return false;
    try {
        Reader header(kept->substr(sizeof kMagic, kHeaderBytes - sizeof kMagic));
        if (header.get<std::uint32_t>() != kFormatVersion || header.get<std::uint64_t>() != fingerprint_) return false;
        const std::string_view payload = kept->substr(kHeaderBytes);
        if (header.get<std::uint64_t>() != contentHash(payload)) return false;
        Reader in(payload);
        // The files it was made from, each as it is now: any change and the files are read again.
        QuickFiles quick(contentFolder_);
        std::optional<ContentFolder> folder;
        for (std::size_t files = in.count(), i = 0; i < files; ++i) {
            const std::string_view relative = in.text();
            const auto hash = in.get<std::uint64_t>();
            Descriptor file = quick.open(relative);
            if (!file.open()) file = openTheLoadersWay(folder, contentFolder_, relative);
            const std::optional<std::string_view> now = fileBuffer.read(file, limits::kContentFileBytes);
            if (!now || now->size() > limits::kContentFileBytes || contentHash(*now) != hash) return false;
        }
        Content::Data made;
        PayloadReader(in, classes_, limits_).read(made);
        made.folder = data.folder;
        data = std::move(made);
        return true;
    } catch (const Unbelievable&) {
        return false;
    }
}

void ContentCache::write(const Content::Data& data, const std::vector<ReadFile>& files) const {
    if (file_.empty()) return;
    Writer payload;
    payload.count(files.size());
    for (const ReadFile& file : files) {
        payload.put(file.relative);
        payload.put(file.hash);
    }
    PayloadWriter(payload, data, classes_).write();
    Writer whole;
    whole.raw(std::string_view(kMagic, sizeof kMagic));
    whole.put(kFormatVersion);
    whole.put(fingerprint_);
    whole.put(contentHash(payload.bytes()));
    whole.raw(payload.bytes());
    if (whole.bytes().size() > kMaxCacheBytes) return;
    // Written beside it and renamed over it, so that a reader never meets half a file.
    std::error_code error;
    fs::create_directories(file_.parent_path(), error);
    const fs::path part = file_.string() + "." + hex(std::random_device()()) + ".part";
    {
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
