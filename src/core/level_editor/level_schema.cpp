/*
 * Describes each registered kind by visiting its record's fields for names and types, then adds
 * defaults read from saved records. Visiting changes a record, because each list is resized to one
 * element to make the element's fields visible. LevelSchema therefore works with two records per
 * kind: one saved untouched for the true defaults, and one visited first and saved afterwards for
 * the element defaults. AddDefaults walks the described keys and both saved forms side by side.
 */
#include "core/level_editor/level_schema.hpp"

#include <algorithm>
#include <string>

#include "platform/scene/object.hpp"
#include "platform/scene/template_library.hpp"

namespace Tarvok::Tools::LevelEditor {

namespace {

using OJson = nlohmann::ordered_json;

// Describes the fields of a record: their keys and types, in field order. Lists are given one
// element so that its fields can be visited (and its defaults saved afterwards); callers
// describe a fresh record of their own.
class Describe final : public platform::FieldVisitor {
public:
    OJson keys = OJson::array();

    void onValue(std::string_view n, bool&) override { add(n, "bool"); }
    void onValue(std::string_view n, int32_t&) override { add(n, "int"); }
    void onValue(std::string_view n, float&) override { add(n, "float"); }
    void onValue(std::string_view n, double&) override { add(n, "double"); }
    void onValue(std::string_view n, std::string&) override { add(n, "string"); }
    void onValue(std::string_view n, platform::Vec2&) override { add(n, "vec2"); }
    void onValue(std::string_view n, platform::Vec3&) override { add(n, "vec3"); }
    void onValue(std::string_view n, platform::Quat&) override { add(n, "quat"); }
    void onValue(std::string_view n, platform::Color&) override { add(n, "color"); }
    // A negative count leaves "values" out of the entry.
    void onEnum(std::string_view n, int32_t&, int32_t count) override {
        OJson& k = add(n, "enum");
        if (count >= 0) k["values"] = count;
    }
    void onRecord(std::string_view n, platform::RecordAccess& r) override {
        Describe inner;
        r.visitFields(inner);
        add(n, "record")["keys"] = std::move(inner.keys);
    }
    // The resize has to come first, since an empty list has no element 0 to visit. Nested lists
    // are resized in the same way by the inner visitor.
    void onList(std::string_view n, platform::ListAccess& list) override {
        list.resize(1);
        Describe inner;
        list.visitElement(0, inner);
        // The element arrives as an ordinary entry with a name; without "key", a float element
        // becomes { "type": "float" }. An element that reports nothing becomes an empty object.
        OJson element = inner.keys.empty() ? OJson::object() : std::move(inner.keys[0]);
        element.erase("key");
        add(n, "list")["element"] = std::move(element);
    }

private:
    // The returned reference points into `keys` and may dangle after the next add, so callers use
    // it at once.
    OJson& add(std::string_view name, const char* type) {
        OJson k = OJson::object();
        k["key"] = std::string(name);
        k["type"] = type;
        keys.push_back(std::move(k));
        return keys.back();
    }
};

// Gives each described key its default from the saved record: `fresh` is the record as made,
// `filled` the one whose lists hold one element (the lists' element defaults).
void AddDefaults(OJson& keys, const OJson& fresh, const OJson& filled) {
    for (OJson& k : keys) {
        const std::string& key = k["key"].get_ref<const std::string&>();
        // Taken from `fresh`, so a list that starts empty shows [] and not the element that
        // Describe put in.
        if (fresh.contains(key)) k["default"] = fresh[key];
        if (k["type"] == "record" && fresh.contains(key) && filled.contains(key))
            AddDefaults(k["keys"], fresh[key], filled[key]);
        if (k["type"] == "list" && filled.contains(key) && filled[key].is_array() &&
            !filled[key].empty()) {
            OJson& element = k["element"];
            // The untouched record may have no element here, so this one serves as both sources
            // for a record element's keys.
            const OJson& first = filled[key][0];
            if (element["type"] == "record")
                AddDefaults(element["keys"], first, first);
            else
                element["default"] = first;
        }
    }
}

}  // namespace

nlohmann::ordered_json LevelSchema(const KindRegistry& kinds,
                                   const platform::TemplateLibrary& templates) {
    std::vector<std::string> names = templates.names();
    // Sorted once, so every kind lists its templates in the same order.
    std::sort(names.begin(), names.end());
    OJson out = OJson::object();
    OJson list = OJson::array();
    for (const LevelKind& kind : kinds.kinds()) {
        OJson k = OJson::object();
        k["kind"] = kind.name;
        OJson carriers = OJson::array();
        // One template can appear under several kinds, because findIn also searches active
        // descendants.
        for (const std::string& name : names)
            if (platform::Object* tpl = templates.find(name); tpl && kind.findIn(*tpl))
                carriers.push_back(name);
        k["templates"] = std::move(carriers);
        if (kind.makeRecord) {
            const OJson fresh = OJson::parse(kind.makeRecord()->Save());
            std::unique_ptr<KindRecord> described = kind.makeRecord();
            Describe d;
            described->Fields().visitFields(d);
            // The second save must follow the visit: only then do the lists hold the element whose
            // defaults are wanted.
            AddDefaults(d.keys, fresh, OJson::parse(described->Save()));
            k["keys"] = std::move(d.keys);
        } else {
            k["keys"] = nullptr;
        }
        list.push_back(std::move(k));
    }
    out["kinds"] = std::move(list);
    return out;
}

}  // namespace Tarvok::Tools::LevelEditor
