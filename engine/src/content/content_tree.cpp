/*
 * Builds the flat tree of one scene or one prefab entry from its JSON: objects, components and
 * settings lie in three arrays and refer to each other by index. reserveFor() sizes the arrays,
 * readObject() walks the JSON parent first, and an instance appends a finished prefab tree with
 * its indices shifted. References to objects are only noted on the way, since they may name an
 * object that comes later; finish() resolves them and gives the tree away. Each added object
 * passes through the sibling index, which refuses duplicate names and later serves to follow
 * paths, while bare names have an index of their own.
 */
#include "content/content_tree.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <variant>

#include "content/string_map.h"
#include "engine/limits.h"

namespace engine {

namespace {

// Moves references from an entry's own indices to those of the tree it is copied into: with `by`
// 5, target 2 becomes 7. An unset reference is negative and stays so.
void shiftIndices(FieldSetting& setting, int by) {
    if (ObjectIndex* target = std::get_if<ObjectIndex>(&setting.value); target != nullptr && target->index >= 0)
        target->index += by;
    // A binding's target is shifted without that test, so it must have been resolved before the
    // entry is copied.
    if (auto* bindings = std::get_if<std::vector<BindingDef>>(&setting.value))
        for (BindingDef& binding : *bindings) binding.target.index += by;
}

using TreeSize = TreeReader::TreeSize;

// A setting that names an object names it by its index in the tree, which differs
// wherever an entry is placed: a component with one gets settings of its own.
bool namesAnObject(const FieldSetting& setting) {
    // The type decides and not the value, so a component whose reference is unset gets its own
    // settings too.
    return std::holds_alternative<ObjectIndex>(setting.value) ||
           std::holds_alternative<std::vector<BindingDef>>(setting.value);
}

// What a tree's own objects hold. Only counted: anything malformed is left for the
// reading to refuse, at its place.
void count(const Json& object, TreeSize& size) {
    if (!object.is_object()) return;
    // An instance counts as one object, though its root arrives with the copy. The totals only
    // guide reservations, so being a little off costs room and nothing else.
    ++size.objects;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (equalStrings(it.key(), "prefab")) ++size.instances;
        if (!it->is_array()) continue;
        if (equalStrings(it.key(), "children")) {
            for (const Json& child : *it) count(child, size);
        } else if (equalStrings(it.key(), "components")) {
            for (const Json& component : *it) {
                ++size.components;
                if (!component.is_object()) continue;
                for (auto field = component.begin(); field != component.end(); ++field)
                    if (field->is_object() && equalStrings(field.key(), "fields")) size.settings += field->size();
            }
        }
    }
}

}  // namespace

// Lists count by the size of their elements, not by what a clip refers to. An object named "Door"
// with one text setting "Hi" comes to 4 + 2 = 6 bytes.
std::size_t textBytesOf(const Tree& tree) {
    std::size_t bytes = 0;
    for (const ObjectDef& object : tree.objects) bytes += object.name.size();
    for (const ComponentDef& component : tree.components) {
        for (const FieldSetting& setting : tree.settingsOf(component)) {
            if (const auto* text = std::get_if<std::string>(&setting.value)) bytes += text->size();
            if (const auto* clips = std::get_if<std::vector<platform::AudioClip>>(&setting.value))
                bytes += clips->size() * sizeof(platform::AudioClip);
            if (const auto* bindings = std::get_if<std::vector<BindingDef>>(&setting.value))
                for (const BindingDef& binding : *bindings)
                    bytes += sizeof(BindingDef) + binding.className.size() + binding.handler.size();
        }
    }
    return bytes;
}

// Expects a finished tree whose settings no longer grow, because the components keep a pointer
// into that array.
void shareWhatCopiesCan(Tree& entry) {
    for (ComponentDef& component : entry.components) {
        // Already shared means copied from a nested entry, and the pointer leads to that entry's
        // settings; it has to stay.
        if (component.shared != nullptr) continue;
        const std::span<const FieldSetting> settings = entry.settingsOf(component);
        // The pointer is to the start of the whole array, not to the component's run, so
        // settings.first keeps its meaning as an offset. A component without settings passes the
        // test as well.
        if (std::none_of(settings.begin(), settings.end(), namesAnObject)) component.shared = entry.settings.data();
    }
}

// ---------------------------------------------------------------- siblings

std::size_t SiblingIndex::hash(int parent, std::string_view name) {
    const std::size_t text = stringHash(name);
    // The parent is mixed in so that equal names under different parents start at different slots.
    // For the top level, -1 becomes the largest size_t, and the sum wraps round to 0x9E3779B8,
    // which is well defined for unsigned numbers.
    return text ^ (static_cast<std::size_t>(parent) + 0x9E3779B9u + (text << 6) + (text >> 2));
}

namespace {

bool named(const ObjectDef& object, int parent, std::string_view name) {
    return object.parent == parent && equalStrings(object.name, name);
}

}  // namespace

// The slot that holds the object, or the free slot where it would go.
std::size_t SiblingIndex::slotOf(const Tree& tree, int parent, std::string_view name) const {
    // The mask works only for a power of two, so kScanned, from which the sizes are doubled, must
    // be one too. The search ends only at a match or a free slot; add() keeps at least half the
    // slots free.
    const std::size_t mask = slots_.size() - 1;
    // Taken slots are stepped over one by one, wrapping at the end: with 8 slots, a search
    // starting at 7 goes on at 0.
    for (std::size_t slot = hash(parent, name) & mask;; slot = (slot + 1) & mask) {
        const int index = slots_[slot];
        if (index < 0 || named(tree.objects[static_cast<std::size_t>(index)], parent, name)) return slot;
    }
}

int SiblingIndex::find(const Tree& tree, int parent, std::string_view name) const {
    // A free slot holds -1, which is also the answer for not found, so the slot's content can be
    // returned as it is.
    if (!slots_.empty()) return slots_[slotOf(tree, parent, name)];
    for (std::size_t i = 0; i < tree.objects.size(); ++i)
        if (named(tree.objects[i], parent, name)) return static_cast<int>(i);
    return -1;
}

// The object must already be in the tree, and those before it must have been added in order.
// Returns false when a sibling has the same name, and the index is then left without it.
bool SiblingIndex::add(const Tree& tree, int index) {
    const ObjectDef& object = tree.objects[static_cast<std::size_t>(index)];
    // Small trees are compared one by one and get no table, unless reserve() has made one.
    if (slots_.empty() && index < kScanned) {
        for (int i = 0; i < index; ++i)
            if (named(tree.objects[static_cast<std::size_t>(i)], object.parent, object.name)) return false;
        return true;
    }
    // Keeps the table at most half full: with 64 slots, index 31 needs 64 and fits, while index 32
    // needs 66 and doubles it. An empty table fails the test too, which creates the first one.
    if (2 * (static_cast<std::size_t>(index) + 1) > slots_.size()) rebuild(tree, index);
    int& slot = slots_[slotOf(tree, object.parent, object.name)];
    // slotOf() stops at a taken slot only if parent and name match, so this is a duplicate.
    if (slot >= 0) return false;
    slot = index;
    return true;
}

// Call it before the first add(): objects accepted by scanning are not entered into the table made
// here. An existing table is left alone, since assigning would empty it.
void SiblingIndex::reserve(std::size_t count) {
    if (count <= kScanned || !slots_.empty()) return;
    // Doubles until twice the count fits, so 100 objects get at least 200 slots and add() need not
    // rebuild on the way.
    std::size_t size = 4 * kScanned;
    while (size < 2 * count) size *= 2;
    slots_.assign(size, -1);
}

void SiblingIndex::rebuild(const Tree& tree, int count) {
    // On the first build the doubled size is 0, and the minimum applies.
    slots_.assign(std::max<std::size_t>(4 * kScanned, 2 * slots_.size()), -1);
    // Leaves out the object at `count`, the one add() is about to enter; otherwise it would meet
    // itself and be refused as a duplicate.
    for (int index = 0; index < count; ++index) {
        const ObjectDef& object = tree.objects[static_cast<std::size_t>(index)];
        slots_[slotOf(tree, object.parent, object.name)] = index;
    }
}

// ---------------------------------------------------------------- names

NameIndex::NameIndex(const Tree& tree) : tree_(tree) {
    // At least 16 slots and at most half of them used, so even an empty tree has a free slot to
    // end a search. For 20 objects the size goes 16, 32, 64.
    std::size_t size = 16;
    while (size < 2 * tree.objects.size()) size *= 2;
    slots_.assign(size, {});
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        Named& slot = slots_[slotOf(tree.objects[i].name)];
        // Only the first object of a name is remembered; later ones raise the count. Two objects
        // "Lamp" at 3 and 8 leave first 3 and count 2.
        if (slot.count++ == 0) slot.first = static_cast<int>(i);
    }
}

NameIndex::Named NameIndex::find(std::string_view name) const {
    // An unknown name ends at a free slot, so the caller sees count 0.
    return slots_[slotOf(name)];
}

// The slot that counts `name`, or the free one where it would.
std::size_t NameIndex::slotOf(std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = stringHash(name) & mask;; slot = (slot + 1) & mask) {
        const Named& named = slots_[slot];
        // The count is tested first because `first` names an object only in a slot that is in use.
        if (named.count == 0 || equalStrings(tree_.objects[static_cast<std::size_t>(named.first)].name, name))
            return slot;
    }
}

// ---------------------------------------------------------------- the reader

TreeReader::TreeReader(LoadContext& load, const SourceFile& file, std::optional<std::string_view> prefabEntry,
                       int depth)
    : load_(load), file_(file), prefabEntry_(prefabEntry), pathBase_(prefabEntry ? 0 : -1), depth_(depth) {}

std::string TreeReader::scope() const {
    return prefabEntry_ ? "the prefab " + inQuotes(*prefabEntry_) : "the scene";
}

// readField() is handed this reader and not the load; this and the methods after it pass its
// questions on.
const engine::ClassRegistry& TreeReader::classes() const {
    return load_.classes();
}
const engine::ClassInfo* TreeReader::classNamed(std::string_view name) {
    return load_.classNamed(name);
}
bool TreeReader::isScene(std::string_view name) const {
    return load_.isScene(name);
}
std::string TreeReader::sceneNames() const {
    return load_.sceneNames();
}
platform::AudioClip TreeReader::clip(const SourceFile& from, const Json& path) {
    return load_.clip(from, path);
}
const Drawing* TreeReader::drawing(const SourceFile& from, const Json& path) {
    return load_.drawing(from, path);
}
// Only while readComponent reads a setting: the last of the tree's, in its last component.
void TreeReader::refer(const Json& where, std::optional<std::size_t> binding) {
    // Kept as positions because the arrays may move as they grow. The JSON node is kept by
    // address, so the parse must live until finish().
    pending_.push_back({&where, tree_.components.size() - 1, tree_.settings.size() - 1, binding});
}

// ---------------------------------------------------------------- objects

void TreeReader::reserveFor(const Json& objects) {
    // Call once, before reading: the totals add up in counted_, and reserveCopies() compares its
    // progress with them.
    TreeSize& size = counted_;
    if (objects.is_array())
        for (const Json& object : objects) count(object, size);
    else
        count(objects, size);
    tree_.objects.reserve(size.objects);
    tree_.components.reserve(size.components);
    tree_.settings.reserve(size.settings);
    siblings_.reserve(size.objects);
}

// Room for a copy of `placed` and, when an array is full, for as many more copies as
// instances follow: a tree's instances are mostly of a few entries alike. Never more
// than a few times what the array holds, as growing by doubling would reach anyway.
void TreeReader::reserveCopies(const Tree& placed, std::size_t copiedSettings) {
    // The instances still to come after this one, which is the 1 subtracted: of 5 counted with 1
    // copied, 3 follow. The test keeps the unsigned subtraction from wrapping.
    const std::size_t following =
        counted_.instances > copied_.instances ? counted_.instances - copied_.instances - 1 : 0;
    // What the file itself still holds: counted less what was read so far, the copies aside.
    const auto reserve = [following](auto& array, std::size_t each, std::size_t counted, std::size_t copied) {
        const std::size_t needed = array.size() + each;
        if (needed <= array.capacity()) return;
        // What is in the array without the copies came from the file itself, so the rest of
        // `counted` is still to be read.
        const std::size_t own = array.size() - copied;
        // With 10 elements, 4 of them copied, 20 counted, 5 per copy and 3 copies following:
        // needed is 15, and hoped is 15 + 15 + 14 = 44. That is within 4 * 15 = 60, so 44 are
        // reserved.
        const std::size_t hoped = needed + each * following + (counted > own ? counted - own : 0);
        if (hoped <= 4 * needed) array.reserve(hoped);
    };
    reserve(tree_.objects, placed.objects.size(), counted_.objects, copied_.objects);
    reserve(tree_.components, placed.components.size(), counted_.components, copied_.components);
    reserve(tree_.settings, copiedSettings, counted_.settings, copied_.settings);
    // Raised only now, because `following` above already leaves out the current instance. The
    // caller must go on to append just what is noted here, or the next call's sums are wrong.
    ++copied_.instances;
    copied_.objects += placed.objects.size();
    copied_.components += placed.components.size();
    copied_.settings += copiedSettings;
}

void TreeReader::readObject(const Json& node, int parent) {
    expectObject(file_, node, "a scene object");
    const ObjectMembers members = membersOf(node, kObjectKeyNames);
    // The "prefab" key alone makes a node an instance; which other keys are allowed depends on it.
    if (members[kPrefab] != nullptr) return readInstance(node, members, parent);
    // checkKeys() runs only if there is something to refuse, such as "entry" without "prefab"; the
    // usual object is spared the second pass.
    if (members.unknown || members[kEntry] != nullptr)
        checkKeys(file_, node, "an object", {"name", "active", "components", "children"});
    const Json& name = members[kName] != nullptr ? *members[kName] : required(file_, node, "name", "an object");
    // Limits come before the object is made, so a tree never grows past them.
    makeRoom(1, name);
    std::string checkedName = objectName(name);
    const Json* active = members[kActive];
    tree_.addObject(std::move(checkedName), parent, active == nullptr || flagOf(file_, *active, "active"));
    // An index and not a reference is kept, because reading children grows the array and may move
    // it.
    const int index = checkAdded(name);
    // Read before the children, so that the object's components are one run.
    if (const Json* components = members[kComponents]) {
        expectList(file_, *components, "\"components\"");
        for (const Json& component : *components) readComponent(component);
    }
    if (const Json* children = members[kChildren]) {
        expectList(file_, *children, "\"children\"");
        // The parent is in the array before its children, so a parent's index is always the
        // smaller one.
        for (const Json& child : *children) readObject(child, index);
    }
}

// A copy of a prefab's tree, its root renamed or switched as the instance says.
void TreeReader::readInstance(const Json& node, const ObjectMembers& members, int parent) {
    // "components" and "children" are known keys, but an instance takes both from its entry and
    // may not set them.
    if (members.unknown || members[kComponents] != nullptr || members[kChildren] != nullptr)
        checkKeys(file_, node, "a prefab instance", {"prefab", "entry", "name", "active"});
    const Json& fileNode = *members[kPrefab];
    // Called only for its check that the value is text; the node itself is passed on.
    textOf(file_, fileNode, "prefab");
    const Json& entryNode =
        members[kEntry] != nullptr ? *members[kEntry] : required(file_, node, "entry", "a prefab instance");
    textOf(file_, entryNode, "entry");
    // This may read the entry now, with a reader and tree of its own. depth_ tells how many
    // prefabs are already open, which bounds the nesting.
    const PlacedEntry entry = load_.placePrefab(file_, fileNode, entryNode, depth_);
    // The deepest wins: placing entries of depth 1 and 3 gives 3, and the library makes this
    // entry's own depth 4.
    placedDepth_ = std::max(placedDepth_, entry.depth);
    const Tree& placed = entry.tree;
    // Counted before anything is copied: a few lines of prefabs placing prefabs
    // twice over would otherwise double the tree at every step.
    makeRoomForCopy(entry, node);
    std::size_t copiedSettings = 0;
    for (const ComponentDef& component : placed.components)
        if (component.shared == nullptr) copiedSettings += component.settings.count;
    reserveCopies(placed, copiedSettings);
    // Both bases are taken before anything is appended; they are the shift for every index of the
    // copy.
    const int base = static_cast<int>(tree_.objects.size());
    const auto componentBase = static_cast<std::uint32_t>(tree_.components.size());
    // The entry's arrays appended whole, each index shifted by what comes before them.
    const auto copy = [&](std::size_t i) -> ObjectDef& {
        // A component run that starts at 2 in the entry starts at 12 here if 10 components came
        // before. The returned reference holds only until the next copy(), which may move the
        // array.
        ObjectDef& object = tree_.objects.emplace_back(placed.objects[i]);
        object.components.first += componentBase;
        return object;
    };
    ObjectDef& root = copy(0);
    // The root has no parent inside its entry, so it gets the instance's parent instead of a
    // shifted index.
    root.parent = parent;
    const Json* name = members[kName];
    if (name != nullptr) root.name = objectName(*name);
    if (const Json* active = members[kActive]) root.active = flagOf(file_, *active, "active");
    // Comes after the renaming, since the sibling index enters the object under the name it has
    // now. A clash is reported at the given name, or at the whole instance if the entry's name was
    // kept.
    checkAdded(name != nullptr ? *name : node);
    for (std::size_t i = 1; i < placed.objects.size(); ++i) {
        copy(i).parent += base;
        // Names inside the entry already differ, but each object has to be entered so that paths
        // can lead into the copy. The call must follow each single copy because it looks at the
        // last object.
        checkAdded(node);
    }
    for (ComponentDef component : placed.components) {
        if (component.shared != nullptr) {
            // Nothing is copied, but the tree still holds these settings in the sense of the
            // limit, so they are counted.
            sharedSettings_ += component.settings.count;
        } else {
            const std::span<const FieldSetting> settings = placed.settingsOf(component);
            // The new run starts where the tree's settings end now, so this must come before the
            // first one is appended.
            component.settings.first = static_cast<std::uint32_t>(tree_.settings.size());
            for (const FieldSetting& setting : settings) shiftIndices(tree_.settings.emplace_back(setting), base);
        }
        tree_.components.push_back(component);
    }
}

// First the limit of this one tree, then the total of the whole load. A tree of exactly the limit
// is accepted.
void TreeReader::makeRoom(std::size_t count, const Json& where) {
    const std::size_t limit = load_.limits().objectsPerScene;
    if (tree_.objects.size() + count > limit)
        fail(file_, where,
             scope() + " would hold more than " + std::to_string(limit) + " objects (the limit on objects per scene)");
    load_.countObjects(count, file_, where);
}

// All limits are tested before the caller copies anything, so an oversized entry costs no memory.
void TreeReader::makeRoomForCopy(const PlacedEntry& entry, const Json& where) {
    const Tree& placed = entry.tree;
    makeRoom(placed.objects.size(), where);
    const limits::ContentLimits& limits = load_.limits();
    const auto holds = [&](std::size_t now, std::size_t more, std::size_t limit, std::string_view what,
                           std::string_view limitName) {
        if (now + more > limit)
            fail(file_, where,
                 scope() + " would hold more than " + std::to_string(limit) + " " + std::string(what) +
                     " (the limit on " + std::string(limitName) + ")");
    };
    holds(tree_.components.size(), placed.components.size(), limits.componentsPerScene, "components",
          "components per scene");
    // Both sides include shared settings, so sharing does not let a scene exceed its limit.
    holds(settingsHeld(), entry.settings, limits.settingsPerScene, "field settings", "field settings per scene");
    // The file's own text bounds what its own objects hold.
    holds(file_.text().size() + textBytesCopied_, entry.textBytes, limits.textBytesPerScene,
          "bytes of text with its copies", "text per scene");
    // Only the copies' bytes add up here. With a file of 1000 bytes, 300 copied before and 200
    // now, 1500 is held against the limit.
    textBytesCopied_ += entry.textBytes;
    load_.countCopy(entry, file_, where);
}

std::string TreeReader::objectName(const Json& value) {
    const std::string_view name = textOf(file_, value, "name");
    // find() refuses empty path parts, so an object without a name could not be reached by a path.
    if (name.empty()) fail(file_, value, "an object's name cannot be empty");
    if (name.find('/') != std::string::npos)
        fail(file_, value, "the name " + inQuotes(name) + " contains '/', which separates the parts of a path");
    return std::string(name);
}

// Enters the last object of the tree into the sibling index and returns its position. Parent and
// name must be final by now, because the index finds objects by both.
int TreeReader::checkAdded(const Json& where) {
    const int index = static_cast<int>(tree_.objects.size()) - 1;
    if (!siblings_.add(tree_, index)) {
        const ObjectDef& added = tree_.objects.back();
        const std::string under =
            added.parent < 0 ? "at the top of " + scope() : "under " + inQuotes(pathOf(added.parent));
        fail(file_, where,
             "two objects are named " + inQuotes(added.name) + " " + under + "; names must differ among siblings");
    }
    return index;
}

void TreeReader::readComponent(const Json& node) {
    expectObject(file_, node, "a component");
    static constexpr std::array<std::string_view, 2> kKeys = {"class", "fields"};
    const Members<2> members = membersOf(node, kKeys);
    if (members.unknown) checkKeys(file_, node, "a component", {"class", "fields"});
    const Json& classNode = members[0] != nullptr ? *members[0] : required(file_, node, "class", "a component");
    const engine::ClassInfo* cls = load_.classNamed(textOf(file_, classNode, "class"));
    if (cls == nullptr) fail(file_, classNode, "unknown class " + inQuotes(classNode.text()));
    // The reference stays good to the end: reading fields appends settings, never components.
    ComponentDef& component = tree_.addComponent(cls);
    const Json* fields = members[1];
    if (fields == nullptr) return;
    expectObject(file_, *fields, "\"fields\"");
    for (auto it = fields->begin(); it != fields->end(); ++it) {
        const engine::FieldInfo* field = cls->field(it.key());
        if (field == nullptr) fail(file_, *it, cls->name + " has no field " + inQuotes(it.key()));
        if (!field->sceneSet)
            fail(file_, *it,
                 std::string(it.key()) + " of " + cls->name + " is run-time state, which the scene cannot set");
        // Read into its place: a value made apart and moved in costs two visits of the variant.
        FieldSetting& setting = tree_.settings.emplace_back();
        // The component's settings form one run, so they are appended one after another and
        // nothing else may add settings in between.
        ++component.settings.count;
        setting.field = field;
        // The setting is already the last of the tree here, which refer() relies on when the value
        // names an object.
        readField(file_, *cls, *field, *it, *this, setting.value);
        // The rule gets the address of whichever type the value holds and answers with an empty
        // text if it is content. References are still unresolved at this point.
        if (field->rule != nullptr) {
            const std::string problem =
                std::visit([field](const auto& value) { return field->rule(&value); }, setting.value);
            if (!problem.empty()) fail(file_, *it, field->name + " of " + cls->name + " " + problem);
        }
    }
}

// ---------------------------------------------------------------- references

Tree TreeReader::finish() {
    // Only this file's own references are pending; those inside copied entries were resolved with
    // their entry and shifted. Since the tree is moved out, the reader is finished after this.
    for (const PendingReference& pending : pending_) resolve(pending);
    return std::move(tree_);
}

void TreeReader::resolve(const PendingReference& pending) {
    const ComponentDef& component = tree_.components[pending.component];
    FieldSetting& setting = tree_.settings[pending.setting];
    const std::string_view reference = pending.where->text();
    // find() refuses an unknown object instead of returning -1, so the index can be used directly.
    const int index = find(reference, *pending.where);
    const std::span<const ComponentDef> carried = tree_.componentsOf(tree_.objects[static_cast<std::size_t>(index)]);
    const auto carries = [&carried](auto&& matches) {
        return std::any_of(carried.begin(), carried.end(), [&](const ComponentDef& c) { return matches(*c.cls); });
    };
    if (pending.binding) {
        BindingDef& binding = std::get<std::vector<BindingDef>>(setting.value)[*pending.binding];
        // A binding needs a component of exactly the named class, whereas a component reference
        // below accepts any class that foundAs() allows for the field's type.
        if (!carries([&](const engine::ClassInfo& cls) { return cls.name == binding.className; }))
            fail(file_, *pending.where,
                 "the binding's target " + inQuotes(reference) + " carries no " + binding.className + " to run " +
                     binding.handler + " on");
        binding.target.index = index;
        return;
    }
    const engine::FieldInfo& field = *setting.field;
    // Other kinds of reference need no particular component on the object.
    if (field.kind == platform::FieldKind::ComponentRef &&
        !carries([&](const engine::ClassInfo& cls) { return cls.foundAs(field.refType); }))
        fail(file_, *pending.where,
             field.name + " of " + component.cls->name + " refers to " + inQuotes(reference) + ", which carries no " +
                 classOfType(load_.classes(), field.refType));
    setting.value = ObjectIndex{index};
}

// A path from the top of the tree, "A/B/C", or a name that only one object has.
int TreeReader::find(std::string_view reference, const Json& where) {
    if (reference.empty()) fail(file_, where, "the reference is empty; write null to leave it unset");
    if (reference.find('/') == std::string_view::npos) return findByName(reference, where);
    // Paths start at the top level in a scene, with parent -1, and at the root's children in a
    // prefab, with parent 0. In a prefab "Arm/Hand" is thus looked up below the root, whose own
    // name is no part of the path.
    int at = pathBase_;
    std::string_view rest = reference;
    for (;;) {
        const std::size_t cut = rest.find('/');
        const std::string_view part = rest.substr(0, cut);
        // Catches "/A", "A//B" and also "A/", whose last part is what remains after the slash:
        // nothing.
        if (part.empty())
            fail(file_, where, inQuotes(reference) + " is not a path: its parts are object names between single '/'");
        const int child = siblings_.find(tree_, at, part);
        if (child < 0) {
            const std::string missing = at != pathBase_ ? inQuotes(pathOf(at)) + " has no child "
                                        : pathBase_ < 0 ? scope() + " has no top-level object "
                                                        : "the prefab's root has no child ";
            fail(file_, where, "no object " + inQuotes(reference) + " in " + scope() + ": " + missing + inQuotes(part));
        }
        at = child;
        // The last part must return here: npos + 1 wraps to 0, so the line below would remove
        // nothing and look for the same name again.
        if (cut == std::string_view::npos) return at;
        rest.remove_prefix(cut + 1);
    }
}

int TreeReader::findByName(std::string_view name, const Json& where) {
    // Built at the first bare name. By then the whole tree has been read, which it needs, because
    // the index refers to the tree and would miss objects added later.
    if (!byName_) byName_.emplace(tree_);
    const NameIndex::Named named = byName_->find(name);
    if (named.count == 0) fail(file_, where, "no object named " + inQuotes(name) + " in " + scope());
    // Several objects of one name are refused rather than the first being taken, and the message
    // offers the path of the first as a pattern.
    if (named.count > 1)
        fail(file_, where,
             inQuotes(name) + " names " + std::to_string(named.count) + " objects in " + scope() +
                 "; write a path such as " + inQuotes(pathOf(named.first)));
    return named.first;
}

// From the top of the tree; in a prefab, from below its root (the root's own name).
std::string TreeReader::pathOf(int index) const {
    const ObjectDef& object = tree_.objects[static_cast<std::size_t>(index)];
    // Stops where find() starts, so the result can be written as a path. With root 0, "Arm" below
    // it and "Hand" below that, a prefab gives "Arm/Hand"; the root itself gives its own name.
    if (object.parent < 0 || object.parent == pathBase_) return object.name;
    return pathOf(object.parent) + '/' + object.name;
}

}  // namespace engine
