/*
 * Turns records into JSON and puts edits back into a record's existing text. RecordJson sends a
 * ToJson visitor over the fields, giving the snapshots that EditedRecordText compares. Merge then
 * applies just the differences to the parsed text, so keys the record type does not know survive
 * an edit.
 */
#include "editor/record_json.hpp"

#include "platform/json/json_float.hpp"

namespace Tarvok::Editor {

namespace {

using platform::Json;
using platform::jsonFloat;

class ToJson final : public platform::FieldVisitor {
public:
    Json out = Json::object();
    // A list element has no name: its value is the one value visited.
    Json element;

    void onValue(std::string_view n, bool& v) override { put(n, v); }
    void onValue(std::string_view n, int32_t& v) override { put(n, v); }
    void onValue(std::string_view n, float& v) override { put(n, jsonFloat(v)); }
    void onValue(std::string_view n, double& v) override { put(n, v); }
    void onValue(std::string_view n, std::string& v) override { put(n, v); }
    void onValue(std::string_view n, platform::Vec2& v) override {
        put(n, Json{{"x", jsonFloat(v.x)}, {"y", jsonFloat(v.y)}});
    }
    void onValue(std::string_view n, platform::Vec3& v) override {
        put(n, Json{{"x", jsonFloat(v.x)}, {"y", jsonFloat(v.y)}, {"z", jsonFloat(v.z)}});
    }
    void onValue(std::string_view n, platform::Quat& v) override {
        put(n, Json{{"x", jsonFloat(v.x)},
                    {"y", jsonFloat(v.y)},
                    {"z", jsonFloat(v.z)},
                    {"w", jsonFloat(v.w)}});
    }
    void onValue(std::string_view n, platform::Color& v) override {
        put(n, Json{{"r", jsonFloat(v.r)},
                    {"g", jsonFloat(v.g)},
                    {"b", jsonFloat(v.b)},
                    {"a", jsonFloat(v.a)}});
    }
    // Written as its number, not by name.
    void onEnum(std::string_view n, int32_t& v, int32_t) override { put(n, v); }
    void onRecord(std::string_view n, platform::RecordAccess& r) override { put(n, RecordJson(r)); }
    void onList(std::string_view n, platform::ListAccess& list) override {
        Json array = Json::array();
        for (size_t i = 0; i < list.size(); ++i) {
            // Each element gets a fresh visitor, since its nameless value lands in that visitor's
            // element; a shared one would mix it with the outer record's.
            ToJson inner;
            list.visitElement(i, inner);
            array.push_back(std::move(inner.element));
        }
        put(n, std::move(array));
    }

private:
    void put(std::string_view name, Json value) {
        // An empty name marks a list element, whose value is the whole result rather than a member
        // of out.
        if (name.empty())
            element = std::move(value);
        else
            out[std::string(name)] = std::move(value);
    }
};

// Writes into `into` what differs between `before` and `after`, into the same place.
void Merge(Json& into, const Json& before, const Json& after) {
    // Equal snapshots leave the text's own value alone, even where it differs from both.
    if (before == after) return;
    if (into.is_object() && before.is_object() && after.is_object()) {
        // Take text {"a":1,"k":5}, before {"a":1,"b":0} and after {"a":1,"b":2}. a is unchanged
        // and skipped, b is missing from the text and gets added, and k is never visited, giving
        // {"a":1,"k":5,"b":2}. A key found in before but not in after is not removed.
        for (const auto& [key, value] : after.items()) {
            const auto was = before.find(key);
            if (was != before.end() && *was == value) continue;
            auto at = into.find(key);
            if (at == into.end() || was == before.end())
                into[key] = value;
            else
                Merge(*at, *was, value);
        }
        return;
    }
    // Elements are paired by index, which makes sense only while all three lengths agree. Going
    // from 2 elements to 3 falls through to the end, where the whole array is replaced.
    if (into.is_array() && before.is_array() && after.is_array() && into.size() == before.size() &&
        before.size() == after.size()) {
        for (size_t i = 0; i < after.size(); ++i)
            Merge(into[i], before[i], after[i]);
        return;
    }
    into = after;
}

}  // namespace

std::string EditedRecordText(const std::string& text, const Json& before, const Json& after) {
    platform::JsonParseResult parsed = platform::parseJson(text);
    // Text that is not a JSON object offers nothing to merge into, so the full new snapshot takes
    // its place.
    if (!parsed.ok || !parsed.value.is_object()) return after.dump(4);
    Merge(parsed.value, before, after);
    // The text is laid out anew with four-space indentation, even when no value differs.
    return parsed.value.dump(4);
}

Json RecordJson(platform::RecordAccess& record) {
    ToJson visitor;
    record.visitFields(visitor);
    // A member is not moved on return by itself, so the move is spelled out to avoid copying the
    // whole tree.
    return std::move(visitor.out);
}

std::string RecordText(platform::RecordAccess& record) {
    return RecordJson(record).dump(4);
}

}  // namespace Tarvok::Editor
