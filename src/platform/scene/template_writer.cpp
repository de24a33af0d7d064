/*
 * Turns a tree of objects into JSON, going down from the root through the children. writeObject
 * writes what belongs to the placement of one object, then either names the template it copies or
 * merges in the result of writeBody, which calls writeObject again for the children. Component
 * fields arrive through FieldWriter, a visitor handed to components, records and list elements,
 * and references pass through RefNamer to become paths. What cannot be expressed goes into a
 * shared list of problems while the writing carries on.
 */
#include "platform/scene/template_writer.hpp"

#include <fmt/format.h>

#include "platform/engine/engine.hpp"
#include "platform/json/json_float.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/component_types.hpp"
#include "platform/scene/data_asset.hpp"
#include "platform/scene/events.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/scene/template_paths.hpp"

namespace platform {

namespace {

Json vec3(const Vec3& v) {
    return Json{{"x", jsonFloat(v.x)}, {"y", jsonFloat(v.y)}, {"z", jsonFloat(v.z)}};
}

// Where references point, as paths from the template being written.
struct RefNamer {
    const Object& root;
    const TemplateLibrary& library;
    const ComponentTypes& types;
    std::vector<std::string>& problems;

    // Null stands both for a reference that is not alive and for one that cannot be expressed;
    // only the second adds a problem. A target under root gets a path alone, one in another
    // template also gets that template's name.
    Json name(const RefBase& ref) const {
        if (!ref.alive()) return nullptr;
        RefPath p;
        const Object* target = ref.object();
        if (ref.toComponent) {
            const Component* c = ref.component();
            target = &c->object();
            p.componentType = std::string(types.nameOf(*c));
            if (p.componentType.empty()) {
                problems.push_back(
                    fmt::format("a reference to a {}, a type not registered", c->typeName()));
                return nullptr;
            }
            // The index counts earlier components of the same type only: among types A, B, A, a
            // reference to the last one raises it once.
            for (const auto& other : target->components()) {
                if (other.get() == c) break;
                if (types.nameOf(*other) == p.componentType) ++p.componentIndex;
            }
        }
        p.objectPath = childPathOf(root, *target);
        // An empty path is taken to mean that the target is not under root, so its topmost
        // ancestor is looked for among the templates.
        if (p.objectPath.empty()) {
            const Object* top = target;
            while (top->parent() != nullptr)
                top = top->parent();
            // Compares the object itself, not just the name: a loose object that happens to share
            // a template's name must not be written as that template.
            if (library.find(top->name()) != top) {
                problems.push_back(
                    fmt::format("a reference to \"{}\", which no template holds", target->name()));
                return nullptr;
            }
            p.templateName = top->name();
            p.objectPath = childPathOf(*top, *target);
        }
        return formatRefPath(p);
    }
};

// Drops what equals the defaults: keys of objects equal to theirs, recursively through
// nested records. Objects of plain values (vectors, colours) stay whole.
void stripDefaults(Json& value, const Json& defaults) {
    if (!value.is_object() || !defaults.is_object()) return;
    // erase() returns the position after the removed key, so only the branches that keep a key
    // step forward.
    for (auto it = value.begin(); it != value.end();) {
        auto d = defaults.find(it.key());
        if (d == defaults.end()) {
            ++it;
            continue;
        }
        if (*it == *d) {
            it = value.erase(it);
            continue;
        }
        // A changed vector keeps all its members: {x:1, y:0, z:0} against zeros stays as it is,
        // not {x:1}. An object with at least one structured member is stripped key by key instead.
        bool plain = it->is_object();
        for (const Json& member : *it)
            if (member.is_structured()) plain = false;
        if (it->is_object() && !plain) stripDefaults(*it, *d);
        ++it;
    }
}

class FieldWriter final : public FieldVisitor {
public:
    // With `element` set, the visited value becomes the whole of `out` and its name is ignored;
    // otherwise it is stored in `out` under its name.
    FieldWriter(Json& out, bool element, const RefNamer& refs)
        : out_(out), element_(element), refs_(refs) {}

    void onValue(std::string_view n, bool& v) override { put(n, v); }
    void onValue(std::string_view n, int32_t& v) override { put(n, v); }
    void onValue(std::string_view n, float& v) override { put(n, jsonFloat(v)); }
    void onValue(std::string_view n, double& v) override { put(n, v); }
    void onValue(std::string_view n, std::string& v) override { put(n, v); }
    void onValue(std::string_view n, Vec2& v) override {
        put(n, Json{{"x", jsonFloat(v.x)}, {"y", jsonFloat(v.y)}});
    }
    void onValue(std::string_view n, Vec3& v) override { put(n, vec3(v)); }
    void onValue(std::string_view n, Quat& v) override {
        put(n, Json{{"x", jsonFloat(v.x)},
                    {"y", jsonFloat(v.y)},
                    {"z", jsonFloat(v.z)},
                    {"w", jsonFloat(v.w)}});
    }
    void onValue(std::string_view n, Color& v) override {
        put(n, Json{{"r", jsonFloat(v.r)},
                    {"g", jsonFloat(v.g)},
                    {"b", jsonFloat(v.b)},
                    {"a", jsonFloat(v.a)}});
    }
    // Enumerations are written as their number, not as a name.
    void onEnum(std::string_view n, int32_t& v, int32_t) override { put(n, v); }
    void onRef(std::string_view n, RefBase& ref, std::string_view) override {
        put(n, refs_.name(ref));
    }
    void onList(std::string_view n, ListAccess& list) override {
        // The size is both the index of the extra element and the length to return to: a list of 3
        // grows to 4, element 3 is visited, and the list shrinks to 3 again. The component's own
        // list is changed meanwhile, so the second resize must not be skipped.
        const size_t size = list.size();
        // A fresh element, for what each element leaves at its defaults.
        list.resize(size + 1);
        Json defaults;
        {
            FieldWriter w(defaults, true, refs_);
            list.visitElement(size, w);
        }
        list.resize(size);
        Json arr = Json::array();
        for (size_t i = 0; i < size; ++i) {
            Json e;
            FieldWriter w(e, true, refs_);
            list.visitElement(i, w);
            // A record element equal to the fresh one becomes {} but is still pushed, so the list
            // keeps its length and order. Plain numbers and strings are not objects and pass
            // unchanged.
            stripDefaults(e, defaults);
            arr.push_back(std::move(e));
        }
        put(n, std::move(arr));
    }
    void onRecord(std::string_view n, RecordAccess& record) override {
        Json obj = Json::object();
        FieldWriter w(obj, false, refs_);
        // The inner writer is never in element mode, so the record's members are keyed by name
        // even when the record itself is a list element.
        record.visitFields(w);
        put(n, std::move(obj));
    }
    void onEvent(std::string_view n, EventListBase& events) override {
        // Listeners are wired in code when the game builds or starts an object.
        if (events.listenerCount() > 0)
            refs_.problems.push_back(
                fmt::format("{}: the event list has listeners, which a file cannot hold", n));
    }
    void onAsset(std::string_view n, std::shared_ptr<const DataAsset>& asset) override {
        put(n, asset ? Json(asset->path()) : Json());
    }

private:
    template <class V>
    void put(std::string_view n, V&& v) {
        if (element_)
            out_ = Json(std::forward<V>(v));
        else
            out_[std::string(n)] = Json(std::forward<V>(v));
    }
    Json& out_;
    bool element_;
    const RefNamer& refs_;
};

// visitFields hands out references that can be changed, which is why the component is not const
// here.
Json fieldsOf(Component& c, const RefNamer& refs) {
    Json out = Json::object();
    FieldWriter w(out, false, refs);
    c.visitFields(w);
    return out;
}

}  // namespace

// The root is passed as its own base for paths, and as top, so that it is not taken for a copy of
// the template stored under its name.
Json TemplateWriter::write(const Object& root, std::vector<std::string>& problems) const {
    return writeObject(root, root, true, problems);
}

// `root` is what reference paths and messages start from; `o` is the object whose contents are
// written.
Json TemplateWriter::writeBody(const Object& root, const Object& o,
                               std::vector<std::string>& problems) const {
    Json j = Json::object();
    if (o.layer() != 0) j["layer"] = engine_.physics().layerName(o.layer());
    const RefNamer refs{root, engine_.templates(), types_, problems};
    Json comps = Json::array();
    for (const auto& c : o.components()) {
        const std::string_view type = types_.nameOf(*c);
        if (type.empty()) {
            problems.push_back(fmt::format("{}: the component type {} is not registered",
                                           childPathOf(root, o), c->typeName()));
            continue;
        }
        Json cj;
        cj["type"] = std::string(type);
        if (!c->enabled()) cj["enabled"] = false;
        Json fields = fieldsOf(*c, refs);
        // When no fresh component can be made, the fields are written in full. Problems met while
        // visiting the fresh one go to a throwaway list, as they say nothing about the object
        // being written.
        if (std::unique_ptr<Component> fresh = types_.create(type)) {
            std::vector<std::string> ignored;
            const RefNamer none{root, engine_.templates(), types_, ignored};
            stripDefaults(fields, fieldsOf(*fresh, none));
        }
        if (!fields.empty()) cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    Json children = Json::array();
    for (const Object* child : o.children())
        children.push_back(writeObject(root, *child, false, problems));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

// Each side is written with itself as root, so references within its own tree give the same path
// in both. The object's own position or active state does not count, but those of its children do,
// since writeObject includes them.
bool TemplateWriter::isCopyOf(const Object& o, const Object& tpl) const {
    std::vector<std::string> ignored;
    return writeBody(o, o, ignored) == writeBody(tpl, tpl, ignored);
}

Json TemplateWriter::writeObject(const Object& root, const Object& o, bool top,
                                 std::vector<std::string>& problems) const {
    Json j;
    j["name"] = o.name();
    if (!nameFitsPath(o.name()))
        problems.push_back(
            fmt::format("\"{}\": a name with '/', '#' or '[' (or '@' first)", o.name()));
    const Object* tpl = top ? nullptr : engine_.templates().find(o.name());
    // A child named like the template being written is spelled out in full, as a template cannot
    // hold a copy of itself.
    const bool copy = tpl != nullptr && tpl != &root && isCopyOf(o, *tpl);
    if (copy) j["template"] = o.name();
    // Active state and transform are written for copies too: an unchanged copy moved to (2, 0, 0)
    // has just its name, template and position.
    if (!o.activeSelf()) j["active"] = false;
    const Node& n = o.node();
    if (n.localPosition() != Vec3(0.0f)) j["position"] = vec3(n.localPosition());
    if (n.localRotation() != identityRotation()) {
        const Quat& q = n.localRotation();
        j["rotation"] = Json{{"x", jsonFloat(q.x)},
                             {"y", jsonFloat(q.y)},
                             {"z", jsonFloat(q.z)},
                             {"w", jsonFloat(q.w)}};
    }
    if (n.localScale() != Vec3(1.0f)) j["scale"] = vec3(n.localScale());
    if (copy) return j;
    Json body = writeBody(root, o, problems);
    // The body's keys are layer, components and children, none of them set above, so the merge
    // overwrites nothing.
    for (auto it = body.begin(); it != body.end(); ++it)
        j[it.key()] = std::move(*it);
    return j;
}

}  // namespace platform
