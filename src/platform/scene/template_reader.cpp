/*
 * Builds stored template hierarchies from JSON documents, noting problems as text and carrying on
 * past them. add keeps each document and creates an empty root for each usable template, so names
 * resolve whatever order they come in. ensureBuilt then takes a template through three passes:
 * buildTree makes the objects, addComponents attaches components, and TemplateFieldReader fills
 * their fields. Copies and references can call ensureBuilt for another template midway, and the
 * state in Pending keeps that from recursing without end.
 */
#include "platform/scene/template_reader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/component_types.hpp"
#include "platform/scene/data_asset.hpp"
#include "platform/scene/events.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/scene/template_paths.hpp"

namespace platform {

namespace {

// At the top of a template the path is empty, and the key then stands without a leading dot.
std::string member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
}
std::string element(const std::string& path, size_t i) {
    return fmt::format("{}[{}]", path, i);
}

// Where a field is, kept as links to its parents and written out only for a message: the
// fields of a template's components are many, its problems few.
struct FieldPath {
    const std::string* base = nullptr;  // the component's path, at the root
    const FieldPath* parent = nullptr;
    std::string_view key;
    // SIZE_MAX marks a step by key; any other value is a list position, and key is then unused.
    size_t index = SIZE_MAX;

    // Keeps the address of base and not a copy, so the string must outlive this path and those
    // made from it. The same goes for each parent link.
    static FieldPath root(const std::string& base) {
        FieldPath p;
        p.base = &base;
        return p;
    }
    FieldPath member(std::string_view k) const {
        FieldPath p;
        p.parent = this;
        p.key = k;
        return p;
    }
    FieldPath element(size_t i) const {
        FieldPath p;
        p.parent = this;
        p.index = i;
        return p;
    }
    // Writes the parents first by recursion: base "components[0].fields", then key "points", then
    // index 2 gives "components[0].fields.points[2]".
    std::string text() const {
        if (parent == nullptr) return base ? *base : std::string();
        const std::string up = parent->text();
        if (index != SIZE_MAX) return fmt::format("{}[{}]", up, index);
        return up.empty() ? std::string(key) : fmt::format("{}.{}", up, key);
    }
};

// Reads a 32-bit float; false (with the reason) when the value is not one.
bool toFloat(const Json& j, float& out, std::string& why) {
    if (!j.is_number()) {
        why = fmt::format("expected a number, got {}", describeJsonType(j));
        return false;
    }
    const double d = j.get<double>();
    // Halfway between the largest float, 0x1.fffffep+127, and 2 to the power 128. From here on,
    // rounding to nearest gives infinity; doubles just below still round to the largest float and
    // are accepted.
    constexpr double kFloatOverflow = 0x1.ffffffp+127;
    if (std::abs(d) >= kFloatOverflow) {
        why = "out of range for a 32-bit float";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool toInt(const Json& j, int32_t& out, std::string& why) {
    if (j.is_number_integer()) {
        // is_number_integer is also true of unsigned values, which need their own comparison:
        // 18446744073709551615 read as int64_t would become -1 and pass the range test.
        const bool fits = j.is_number_unsigned()
                              ? j.get<uint64_t>() <= INT32_MAX
                              : (j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX);
        if (!fits) {
            why = "out of range for a 32-bit integer";
            return false;
        }
        out = static_cast<int32_t>(j.get<int64_t>());
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // 3.0 is taken as 3, while 2.5 is refused. The range is tested before the cast, because
        // converting a double that doesn't fit an int32_t is undefined.
        if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) {
            why = "expected an integer";
            return false;
        }
        out = static_cast<int32_t>(d);
        return true;
    }
    why = fmt::format("expected an integer, got {}", describeJsonType(j));
    return false;
}

}  // namespace

// A component whose fields wait for the last pass of ensureBuilt. fields points into the stored
// JSON document and component at the instance on its object, so both must stay in place until
// then.
struct TemplateReader::ComponentToFill {
    Component* component;
    const Json* fields;
    std::string path;
};

// Fills fields from a JSON object (or one list element), leaving each bad value at what it was.
class TemplateFieldReader final : public FieldVisitor {
public:
    // With element true, node is the value itself and path already names it; otherwise node is an
    // object whose keys are the field names. node is held by reference and must outlive the
    // reader.
    TemplateFieldReader(TemplateReader& reader, TemplateReader::Pending& p, const Json& node,
                        bool element, FieldPath path)
        : reader_(reader), p_(p), node_(node), element_(element), path_(path) {}

    void onValue(std::string_view n, bool& v) override {
        if (const Json* j = find(n)) {
            if (j->is_boolean())
                v = j->get<bool>();
            else
                bad(n, fmt::format("expected true or false, got {}", describeJsonType(*j)));
        }
    }
    void onValue(std::string_view n, int32_t& v) override {
        if (const Json* j = find(n)) {
            std::string why;
            if (!toInt(*j, v, why)) bad(n, why);
        }
    }
    void onEnum(std::string_view n, int32_t& v, int32_t valueCount) override {
        const Json* j = find(n);
        if (!j) return;
        // Read into a local first, since a well-formed integer can still name no value. A
        // valueCount of 3 allows 0 to 2, and a negative one turns the range test off.
        int32_t read = v;
        std::string why;
        if (!toInt(*j, read, why)) return bad(n, why);
        if (valueCount >= 0 && (read < 0 || read >= valueCount))
            return bad(n, fmt::format("{} names no value (0 to {})", read, valueCount - 1));
        v = read;
    }
    void onValue(std::string_view n, float& v) override {
        if (const Json* j = find(n)) {
            std::string why;
            float f = v;
            if (toFloat(*j, f, why))
                v = f;
            else
                bad(n, why);
        }
    }
    void onValue(std::string_view n, double& v) override {
        if (const Json* j = find(n)) {
            if (j->is_number())
                v = j->get<double>();
            else
                bad(n, fmt::format("expected a number, got {}", describeJsonType(*j)));
        }
    }
    void onValue(std::string_view n, std::string& v) override {
        if (const Json* j = find(n)) {
            if (j->is_string())
                v = j->get<std::string>();
            else
                bad(n, fmt::format("expected a string, got {}", describeJsonType(*j)));
        }
    }
    void onValue(std::string_view n, Vec2& v) override { floats(n, {"x", "y"}, {&v.x, &v.y}); }
    void onValue(std::string_view n, Vec3& v) override {
        floats(n, {"x", "y", "z"}, {&v.x, &v.y, &v.z});
    }
    void onValue(std::string_view n, Quat& v) override {
        floats(n, {"x", "y", "z", "w"}, {&v.x, &v.y, &v.z, &v.w});
    }
    void onValue(std::string_view n, Color& v) override {
        floats(n, {"r", "g", "b", "a"}, {&v.r, &v.g, &v.b, &v.a});
    }
    void onRef(std::string_view n, RefBase& ref, std::string_view type) override {
        const Json* j = find(n);
        if (!j) return;
        if (j->is_null()) {
            // null is a deliberate empty reference and clears whatever the field held, unlike a
            // missing key, which leaves it.
            ref.id = {};
            ref.registry = nullptr;
            return;
        }
        if (!j->is_string())
            return bad(n, fmt::format("expected a path, got {}", describeJsonType(*j)));
        const std::string text = j->get<std::string>();
        std::string why;
        // This may build another template on the way, when the path leads inside one.
        if (!reader_.resolve(p_, text, type, ref, why))
            bad(n, fmt::format("\"{}\": {}", text, why));
    }
    void onList(std::string_view n, ListAccess& list) override {
        const Json* j = find(n);
        if (!j) return;
        if (!j->is_array())
            return bad(n, fmt::format("expected an array, got {}", describeJsonType(*j)));
        const FieldPath base = at(n);
        // Emptying the list first drops its former elements, so the new ones don't start from old
        // values. The length then follows the file, even where single elements turn out bad.
        list.resize(0);
        list.resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            // The inner reader gives its node for whatever name visitElement asks for. An element
            // that is a record so passes through onRecord, whose own reader looks for unknown
            // keys.
            TemplateFieldReader inner(reader_, p_, (*j)[i], true, base.element(i));
            list.visitElement(i, inner);
            inner.reportUnread();
        }
    }
    void onRecord(std::string_view n, RecordAccess& record) override {
        const Json* j = find(n);
        if (!j) return;
        if (!j->is_object())
            return bad(n, fmt::format("expected an object, got {}", describeJsonType(*j)));
        TemplateFieldReader inner(reader_, p_, *j, false, at(n));
        record.visitFields(inner);
        inner.reportUnread();
    }
    void onEvent(std::string_view n, EventListBase&) override {
        // find also marks the key as read, so reportUnread doesn't name it a second time.
        if (find(n)) bad(n, "an event list's listeners are wired in code, not in a file");
    }
    void onAsset(std::string_view n, std::shared_ptr<const DataAsset>& asset) override {
        const Json* j = find(n);
        if (!j) return;
        if (j->is_null()) {
            asset.reset();
            return;
        }
        if (!j->is_string())
            return bad(n,
                       fmt::format("expected a data asset's path, got {}", describeJsonType(*j)));
        // The first request for a path may run its folder's loader. The field shares the asset
        // with the library.
        auto found = reader_.engine_.templates().loadAsset(j->get<std::string>());
        if (!found) return bad(n, fmt::format("no data asset \"{}\"", j->get<std::string>()));
        asset = std::move(found);
    }

    /// Keys of this object that no field read.
    void reportUnread() {
        // Equal counts mean that nothing is left over, which relies on each field name being asked
        // for once per object. A key with a bad value counts as read, since it has its own message
        // already.
        if (element_ || !node_.is_object() || read_.size() == node_.size()) return;
        for (auto it = node_.begin(); it != node_.end(); ++it)
            if (std::find(read_.begin(), read_.end(), it.key()) == read_.end())
                reader_.problem(p_, path_.member(it.key()).text(), "unknown key");
    }

private:
    // Null means the key is missing, and callers then return without touching the field; this is
    // how defaults set in code survive. The views kept in read_ point at keys inside the document.
    const Json* find(std::string_view n) {
        if (element_) return &node_;
        if (!node_.is_object()) return nullptr;
        for (auto it = node_.begin(); it != node_.end(); ++it)
            if (it.key() == n) {
                read_.push_back(it.key());
                return &*it;
            }
        return nullptr;
    }
    FieldPath at(std::string_view n) const { return element_ ? path_ : path_.member(n); }
    void bad(std::string_view n, std::string_view why) { reader_.problem(p_, at(n).text(), why); }
    void floats(std::string_view n, std::initializer_list<std::string_view> keys,
                std::initializer_list<float*> outs) {
        const Json* j = find(n);
        if (!j) return;
        if (!j->is_object())
            return bad(n, fmt::format("expected an object, got {}", describeJsonType(*j)));
        // Each key names one part; the parts keep their values where a key is missing.
        for (auto it = j->begin(); it != j->end(); ++it) {
            // keys and outs advance together, so the second key writes the second float. {"y": 2}
            // read into a Vec3 of (1, 1, 1) gives (1, 2, 1).
            auto out = outs.begin();
            float* target = nullptr;
            for (std::string_view k : keys) {
                if (it.key() == k) target = *out;
                ++out;
            }
            if (target == nullptr) {
                reader_.problem(p_, at(n).member(it.key()).text(), "unknown key");
                continue;
            }
            std::string why;
            float f = *target;
            if (toFloat(*it, f, why))
                *target = f;
            else
                reader_.problem(p_, at(n).member(it.key()).text(), why);
        }
    }

    TemplateReader& reader_;
    TemplateReader::Pending& p_;
    const Json& node_;
    bool element_;
    FieldPath path_;
    std::vector<std::string_view> read_;  // the keys of node_ that a field read
};

void TemplateReader::add(const std::string& file, Json document) {
    // Pending keeps positions and not addresses, so later calls can add to sources_ without
    // upsetting earlier entries.
    const size_t source = sources_.size();
    sources_.push_back({file, std::move(document)});
    const Json& doc = sources_.back().document;
    auto list = doc.is_object() ? doc.find("templates") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        problems_.push_back(fmt::format("{}: expected an object with a \"templates\" array", file));
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "templates")
            problems_.push_back(fmt::format("{}: {}: unknown key", file, it.key()));
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& t = (*list)[i];
        auto name = t.is_object() ? t.find("name") : t.end();
        if (!t.is_object() || name == t.end() || !name->is_string() ||
            name->get<std::string>().empty()) {
            problems_.push_back(
                fmt::format("{}: templates[{}]: expected an object with a \"name\"", file, i));
            continue;
        }
        const std::string n = name->get<std::string>();
        // Tested before create, because the library destroys the root it holds under a name when
        // another is created with that name. The first template would lose its root.
        if (byName_.count(n) > 0) {
            problems_.push_back(fmt::format(
                "{}: templates[{}]: a second template \"{}\" (the first is kept)", file, i, n));
            continue;
        }
        Pending p;
        p.file = source;
        p.index = i;
        p.name = n;
        p.root = Ref<Object>(engine_.templates().create(n));
        // size() is the index that the push_back below is about to fill.
        byName_.emplace(n, pending_.size());
        pending_.push_back(std::move(p));
    }
}

std::vector<std::string> TemplateReader::namesIn(const std::string& file) const {
    std::vector<std::string> out;
    for (const Pending& p : pending_)
        if (sources_[p.file].file == file) out.push_back(p.name);
    return out;
}

const Json& TemplateReader::templateJson(const Pending& p) const {
    return sources_[p.file].document["templates"][p.index];
}

// A message reads like "gates.json: Gate: children[0].layer: expected the name of a layer", with
// "(template)" as the path when the problem concerns the whole template.
void TemplateReader::problem(const Pending& p, const std::string& path, std::string_view what) {
    problems_.push_back(fmt::format("{}: {}: {}: {}", sources_[p.file].file, p.name,
                                    path.empty() ? "(template)" : path, what));
}

// References into pending_ are held across nested builds, so nothing called from here may add
// templates.
void TemplateReader::build() {
    for (Pending& p : pending_)
        ensureBuilt(p);
}

void TemplateReader::ensureBuilt(Pending& p) {
    if (p.state == Pending::State::Built) return;
    // If A holds a copy of B and B one of A, building A builds B, which asks for A again and ends
    // here. buildTree then puts an empty object in B where the copy would be, and both builds run
    // to their end.
    if (p.state == Pending::State::Building) {
        problem(p, "", "the template contains a copy of itself");
        return;
    }
    Object* root = p.root.get();
    if (root == nullptr) return;
    // Set before any work, since both the tree and the fields can lead back here for the same
    // template.
    p.state = Pending::State::Building;
    const Json& j = templateJson(p);
    buildTree(p, *root, j, "", true);
    // The list is complete before the first field is read, so a field can refer to a component on
    // a later child. Its paths must also stay put meanwhile, because the readers keep their
    // addresses.
    std::vector<ComponentToFill> fill;
    addComponents(p, *root, j, "", fill);
    for (ComponentToFill& f : fill) {
        TemplateFieldReader reader(*this, p, *f.fields, false, FieldPath::root(f.path));
        f.component->visitFields(reader);
        reader.reportUnread();
    }
    p.state = Pending::State::Built;
}

// Makes the objects below o and sets placement, active flag and layer, leaving components to
// addComponents. top is true for the template's root, which can't itself be a copy.
void TemplateReader::buildTree(Pending& p, Object& o, const Json& j, const std::string& path,
                               bool top) {
    static const std::set<std::string, std::less<>> kKeys = {"name",  "template",   "active",
                                                             "layer", "position",   "rotation",
                                                             "scale", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (kKeys.count(it.key()) == 0) problem(p, member(path, it.key()), "unknown key");
    if (top && j.contains("template"))
        problem(p, "template", "a template is not a copy of another one (written as a child)");

    // Borrowed for its type checks and messages. A missing key leaves the default set below, and
    // unknown keys have been dealt with by kKeys above.
    TemplateFieldReader fields(*this, p, j, false, FieldPath::root(path));
    bool active = true;
    Vec3 position(0.0f), scale(1.0f);
    Quat rotation = identityRotation();
    fields.onValue("active", active);
    fields.onValue("position", position);
    fields.onValue("rotation", rotation);
    fields.onValue("scale", scale);
    o.node().setLocal(position, rotation, scale);
    o.setActive(active);
    if (auto layer = j.find("layer"); layer != j.end()) {
        // A value that isn't a string becomes -1 and shares the message for a name that gives a
        // negative index. The object then keeps the layer it had.
        const int index =
            layer->is_string() ? engine_.physics().layerIndex(layer->get<std::string>()) : -1;
        if (index < 0)
            problem(p, member(path, "layer"), "expected the name of a layer");
        else
            o.setLayer(index);
    }

    auto children = j.find("children");
    if (children == j.end()) return;
    if (!children->is_array()) {
        problem(p, member(path, "children"), "expected an array");
        return;
    }
    // An entry that isn't an object or has no name string makes no child. addComponents skips by
    // the same rule, and the two must agree or components would land on the wrong object.
    for (size_t i = 0; i < children->size(); ++i) {
        const Json& c = (*children)[i];
        const std::string at = element(member(path, "children"), i);
        if (!c.is_object()) {
            problem(p, at, "expected an object");
            continue;
        }
        auto name = c.find("name");
        if (name == c.end() || !name->is_string()) {
            problem(p, at, "expected a \"name\"");
            continue;
        }
        auto copyOf = c.find("template");
        if (copyOf == c.end()) {
            Object& child = engine_.scene().createStoredObject(name->get<std::string>(), &o);
            buildTree(p, child, c, at, false);
            continue;
        }
        // A copy of another template, with its own placement.
        auto other = copyOf->is_string() ? byName_.find(copyOf->get<std::string>()) : byName_.end();
        Object* made = nullptr;
        if (other == byName_.end()) {
            problem(p, member(at, "template"), "no template of that name");
        } else {
            // The source is built first so that the copy gets its components and filled fields,
            // not the bare root that add made. Its state is still Building when it is this
            // template or one whose build led here.
            Pending& source = pending_[other->second];
            ensureBuilt(source);
            if (source.state == Pending::State::Built && source.root)
                made = &engine_.scene().instantiateStored(*source.root, &o);
        }
        // An empty object holds the place of a failed copy, so later siblings keep their positions
        // and paths that name this child still find an object.
        if (made == nullptr) made = &engine_.scene().createStoredObject({}, &o);
        made->setName(name->get<std::string>());
        for (const char* key : {"components", "children", "layer"})
            if (c.contains(key))
                problem(p, member(at, key), "a copy of a template takes only its placement");
        // The placement replaces the source root's as a whole: a key left out means the origin, no
        // rotation, scale 1 or active, and not the value the source has.
        TemplateFieldReader place(*this, p, c, false, FieldPath::root(at));
        bool childActive = true;
        Vec3 pos(0.0f), sc(1.0f);
        Quat rot = identityRotation();
        place.onValue("active", childActive);
        place.onValue("position", pos);
        place.onValue("rotation", rot);
        place.onValue("scale", sc);
        made->node().setLocal(pos, rot, sc);
        made->setActive(childActive);
    }
}

// Walks the JSON and the finished tree side by side, parents before children, and collects in out
// the components that have fields to read.
void TemplateReader::addComponents(Pending& p, Object& o, const Json& j, const std::string& path,
                                   std::vector<ComponentToFill>& out) {
    if (j.contains("template")) return;  // a copy brings its own
    if (auto comps = j.find("components"); comps != j.end()) {
        if (!comps->is_array()) {
            problem(p, member(path, "components"), "expected an array");
        } else {
            for (size_t i = 0; i < comps->size(); ++i) {
                const Json& c = (*comps)[i];
                const std::string at = element(member(path, "components"), i);
                auto type = c.is_object() ? c.find("type") : c.end();
                if (!c.is_object() || type == c.end() || !type->is_string()) {
                    problem(p, at, "expected an object with a \"type\"");
                    continue;
                }
                std::unique_ptr<Component> made = types_.create(type->get<std::string>());
                if (!made) {
                    problem(p, member(at, "type"),
                            fmt::format("no component type \"{}\"", type->get<std::string>()));
                    continue;
                }
                for (auto it = c.begin(); it != c.end(); ++it)
                    if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                        problem(p, member(at, it.key()), "unknown key");
                // made is empty after the move, so the rest goes through added, whose address out
                // keeps.
                Component& added = o.addComponent(std::move(made));
                if (auto enabled = c.find("enabled"); enabled != c.end()) {
                    if (enabled->is_boolean())
                        added.setEnabled(enabled->get<bool>());
                    else
                        problem(p, member(at, "enabled"), "expected true or false");
                }
                // Queued and not read here, because a reference may name a component that hasn't
                // been made yet. Without "fields" the component isn't visited and keeps its own
                // defaults.
                if (auto fields = c.find("fields"); fields != c.end()) {
                    if (fields->is_object())
                        out.push_back({&added, &*fields, member(at, "fields")});
                    else
                        problem(p, member(at, "fields"), "expected an object");
                }
            }
        }
    }
    auto children = j.find("children");
    if (children == j.end() || !children->is_array()) return;
    // next counts the children that buildTree made, i the entries in the file. If entry 0 was bad,
    // entry 1 is child 0, while messages still give the file's index.
    size_t next = 0;
    for (size_t i = 0; i < children->size(); ++i) {
        const Json& c = (*children)[i];
        // A copy of a template passes this test and uses up a child, so next moves past it
        // although the call returns at once.
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) continue;
        if (next >= o.childCount()) break;
        addComponents(p, o.child(next++), c, element(member(path, "children"), i), out);
    }
}

// Finds the object first and then, if the text has a '#' part, a component on it. type is what the
// field holds, "Object" for an object. ref is written only on success, so a bad path leaves the
// field as it was.
bool TemplateReader::resolve(Pending& p, const std::string& text, std::string_view type,
                             RefBase& ref, std::string& why) {
    std::optional<RefPath> path = parseRefPath(text);
    if (!path) {
        why = "not a path";
        return false;
    }
    Object* from = p.root.get();
    if (!path->templateName.empty()) {
        auto other = byName_.find(path->templateName);
        if (other == byName_.end()) {
            // The library can hold templates that this reader didn't add, and those may be
            // referred to as well.
            from = engine_.templates().find(path->templateName);
        } else {
            // Leaving out the build for a bare "@Gate" lets two templates refer to each other's
            // roots without a cycle.
            Pending& source = pending_[other->second];
            // Its root exists already; what is inside it, once it is built.
            if (path->objectPath != "." || !path->componentType.empty()) ensureBuilt(source);
            from = source.root.get();
        }
        if (from == nullptr) {
            why = "no template of that name";
            return false;
        }
    }
    Object* target = from ? objectAtPath(*from, path->objectPath) : nullptr;
    if (target == nullptr) {
        why = "no object at that path";
        return false;
    }
    const bool wantsObject = type == "Object";
    if (path->componentType.empty()) {
        if (!wantsObject) {
            why = fmt::format("names an object, the field holds a {}", type);
            return false;
        }
        // registry and id are set as a pair, just as onRef clears both for null.
        ref.registry = target->registry();
        ref.id = target->slotId();
        return true;
    }
    if (wantsObject) {
        why = "names a component, the field holds an object";
        return false;
    }
    int index = path->componentIndex;
    // Only components whose type name equals the written one are counted: "MeshRenderer[1]" passes
    // over the first, taking index from 1 to 0, and stops at the second. isA then compares with
    // the field's type, so a field of a base type accepts a derived component, but the path must
    // name the derived type.
    for (const auto& c : target->components()) {
        if (types_.nameOf(*c) != path->componentType || index-- > 0) continue;
        if (!types_.isA(path->componentType, type)) {
            why = fmt::format("a {} is not a {}", path->componentType, type);
            return false;
        }
        ref.registry = c->registry();
        ref.id = c->slotId();
        return true;
    }
    why = fmt::format("no {} on that object", path->componentType);
    return false;
}

}  // namespace platform
