/*
 * Walks objects from a scene's roots down and builds insertion-ordered JSON. dumpScene calls
 * dumpObject for each root, which recurses into children and passes each component to dumpFields.
 * There a DumpVisitor receives the fields one by one and writes them into a JSON object it holds
 * by reference. Lists and records get a nested visitor over a temporary object, so nested data
 * comes out as nested JSON.
 */
#include "platform/scene/dump.hpp"

#include <string>

#include "platform/scene/data_asset.hpp"
#include "platform/scene/events.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

Json vec(const Vec3& v) {
    return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

class DumpVisitor final : public FieldVisitor {
public:
    explicit DumpVisitor(Json& out) : out_(out) {}

    void onValue(std::string_view n, bool& v) override { put(n, v); }
    // Enumerations land here too, as plain numbers: onEnum is not overridden and its default
    // forwards to this overload.
    void onValue(std::string_view n, int32_t& v) override { put(n, v); }
    void onValue(std::string_view n, float& v) override { put(n, v); }
    void onValue(std::string_view n, double& v) override { put(n, v); }
    void onValue(std::string_view n, std::string& v) override { put(n, v); }
    void onValue(std::string_view n, Vec2& v) override { put(n, Json{{"x", v.x}, {"y", v.y}}); }
    void onValue(std::string_view n, Vec3& v) override { put(n, vec(v)); }
    void onValue(std::string_view n, Quat& v) override {
        put(n, Json{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
    }
    void onValue(std::string_view n, Color& v) override {
        put(n, Json{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}});
    }
    void onRef(std::string_view n, RefBase& ref, std::string_view type) override {
        // Tested first because the target is dereferenced below; a reference that is not alive is
        // written as null.
        if (!ref.alive()) {
            put(n, nullptr);
            return;
        }
        const Object* o = ref.toComponent ? &ref.component()->object() : ref.object();
        put(n, Json{{"type", std::string(type)}, {"object", o->name()}});
    }
    void onList(std::string_view n, ListAccess& list) override {
        Json arr = Json::array();
        for (size_t i = 0; i < list.size(); ++i) {
            Json holder = Json::object();
            DumpVisitor inner(holder);
            list.visitElement(i, inner);
            // Elements are visited unnamed, so put stores each under the key looked up here.
            // Unwrapping it turns a vector of 3 and 5 into [3, 5] rather than a list of one-key
            // objects.
            arr.push_back(holder.contains("") ? holder[""] : holder);
        }
        put(n, std::move(arr));
    }
    void onRecord(std::string_view n, RecordAccess& record) override {
        Json obj = Json::object();
        DumpVisitor inner(obj);
        record.visitFields(inner);
        put(n, std::move(obj));
    }
    void onEvent(std::string_view n, EventListBase& events) override {
        // Counts authored and run-time listeners alike, including those whose owner is gone, until
        // the next invoke drops them.
        put(n, Json{{"listeners", events.listenerCount()}});
    }
    void onAsset(std::string_view n, std::shared_ptr<const DataAsset>& asset) override {
        if (asset) {
            put(n, asset->path());
        } else {
            put(n, nullptr);
        }
    }

private:
    template <class V>
    void put(std::string_view n, V&& v) {
        // Parentheses, not braces: a braced value could be taken as an initializer list and
        // wrapped in an array.
        out_[std::string(n)] = Json(std::forward<V>(v));
    }
    Json& out_;
};

}  // namespace

Json dumpFields(Component& component) {
    // Starts as an object so that a component listing no fields gives {} rather than null.
    Json fields = Json::object();
    DumpVisitor v(fields);
    component.visitFields(v);
    return fields;
}

Json dumpObject(const Object& o) {
    Json j;
    j["name"] = o.name();
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["layer"] = o.layer();
    j["position"] = vec(o.node().position());
    j["rotation"] = vec(o.node().eulerAngles());
    j["scale"] = vec(o.node().lossyScale());
    Json comps = Json::array();
    for (auto& c : o.components()) {
        Json cj;
        cj["type"] = std::string(c->typeName());
        cj["enabled"] = c->enabled();
        cj["fields"] = dumpFields(*c);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    // Recursion goes as deep as the hierarchy; inactive children are not filtered out here.
    for (Object* c : o.children())
        children.push_back(dumpObject(*c));
    j["children"] = std::move(children);
    return j;
}

Json dumpScene(const Scene& scene) {
    Json roots = Json::array();
    for (Object* r : scene.roots())
        roots.push_back(dumpObject(*r));
    return Json{{"objects", std::move(roots)}};
}

}  // namespace platform
