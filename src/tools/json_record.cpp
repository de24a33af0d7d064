/*
 * Converts records to and from JSON text by walking their fields with a visitor. Lists and nested
 * records get a fresh Writer or Reader over their own part of the document, so both directions
 * recurse along the record's shape. The Readers of one call share a single problem string: the
 * first error fills it, and later lookups then return null, which leaves the remaining fields
 * alone. Fields read before the error keep their new values, which is why RecordFromJson works on
 * a copy.
 */
#include "tools/json_record.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace Tarvok::Extentions {

namespace {

// Floats print as their shortest text (0.1, not 0.10000000149011612); keys keep field order.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;
constexpr int kMaxDepth = 32;

// Scans the raw text before it is parsed, so that too deep a nesting is refused before a document
// is built from it. Brackets inside strings do not count: {"a":"[["} has depth 1. The escape flag
// keeps \" from ending a string. Whether the brackets match is left to the parser.
bool depthWithin(const std::string& text) {
    int depth = 0;
    bool inString = false, escape = false;
    for (char c : text) {
        if (inString) {
            if (escape)
                escape = false;
            else if (c == '\\')
                escape = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The outermost object counts as level 1, so 32 open levels pass and the 33rd fails.
            if (++depth > kMaxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Fills one JSON value: named fields become keys of an object, while an unnamed value replaces the
// whole of out_.
class Writer final : public platform::FieldVisitor {
  public:
    explicit Writer(Json& out) : out_(out) {}
    void onValue(std::string_view n, bool& v) override { put(n, v); }
    void onValue(std::string_view n, int32_t& v) override { put(n, v); }
    void onValue(std::string_view n, float& v) override { put(n, finite(v)); }
    // Doubles are narrowed to float, the number type of this Json, so digits beyond float
    // precision are lost.
    void onValue(std::string_view n, double& v) override { put(n, finite(static_cast<float>(v))); }
    void onValue(std::string_view n, std::string& v) override { put(n, v); }
    void onValue(std::string_view n, platform::Vec2& v) override {
        put(n, Json{{"x", finite(v.x)}, {"y", finite(v.y)}});
    }
    void onValue(std::string_view n, platform::Vec3& v) override {
        put(n, Json{{"x", finite(v.x)}, {"y", finite(v.y)}, {"z", finite(v.z)}});
    }
    void onValue(std::string_view n, platform::Quat& v) override {
        put(n, Json{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
    }
    void onValue(std::string_view n, platform::Color& v) override {
        put(n, Json{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}});
    }
    void onList(std::string_view n, platform::ListAccess& list) override {
        // Starting as an array makes an empty list print as [] rather than null.
        Json arr = Json::array();
        for (size_t i = 0; i < list.size(); ++i) {
            // Null until the element's Writer assigns to it through its reference.
            Json element;
            Writer w(element);
            list.visitElement(i, w);
            arr.push_back(std::move(element));
        }
        put(n, std::move(arr));
    }
    void onRecord(std::string_view n, platform::RecordAccess& r) override {
        Json obj = Json::object();
        Writer w(obj);
        r.visitFields(w);
        put(n, std::move(obj));
    }

  private:
    // JSON has no notation for NaN or infinity, so 0 is written in their place.
    static float finite(float f) { return std::isfinite(f) ? f : 0.0f; }
    template <class V>
    void put(std::string_view name, V&& v) {
        if (name.empty())
            out_ = Json(std::forward<V>(v));  // a list element
        else
            out_[std::string(name)] = Json(std::forward<V>(v));
    }
    Json& out_;
};

// Reads from one JSON value, held by reference, so the parsed document must outlive it. where_ is
// the path to that value and serves only the error text.
class Reader final : public platform::FieldVisitor {
  public:
    Reader(const Json& in, std::string where, std::string& problem)
        : in_(in), where_(std::move(where)), problem_(problem) {}

    void onValue(std::string_view n, bool& v) override {
        if (const Json* j = get(n)) {
            if (j->is_boolean())
                v = j->get<bool>();
            else
                fail(n, "a boolean", *j);
        }
    }
    void onValue(std::string_view n, int32_t& v) override {
        if (const Json* j = get(n)) {
            // Anything but a number becomes NaN, so a wrong type and a bad value share one error
            // branch. 3.0 is accepted as 3; 3.5 and 2147483648 are refused.
            double d = j->is_number() ? j->get<double>() : std::nan("");
            if (std::isfinite(d) && d == std::floor(d) &&
                d >= std::numeric_limits<int32_t>::min() &&
                d <= std::numeric_limits<int32_t>::max())
                v = static_cast<int32_t>(d);
            else
                fail(n, "a 32-bit integer", *j);
        }
    }
    void onValue(std::string_view n, float& v) override { number(n, v); }
    void onValue(std::string_view n, double& v) override {
        float f = static_cast<float>(v);
        number(n, f);
        v = f;
    }
    void onValue(std::string_view n, std::string& v) override {
        if (const Json* j = get(n)) {
            if (j->is_string())
                v = j->get<std::string>();
            else
                fail(n, "a string", *j);
        }
    }
    void onValue(std::string_view n, platform::Vec2& v) override {
        components(n, &v.x, {"x", "y"});
    }
    void onValue(std::string_view n, platform::Vec3& v) override {
        components(n, &v.x, {"x", "y", "z"});
    }
    void onValue(std::string_view n, platform::Color& v) override {
        components(n, &v.r, {"r", "g", "b", "a"});
    }
    void onList(std::string_view n, platform::ListAccess& list) override {
        const Json* j = get(n);
        if (j == nullptr) return;
        if (!j->is_array()) return fail(n, "an array", *j);
        // The list takes the array's length before its elements are read in place, so a list of
        // five read from two entries ends with two.
        list.resize(j->size());
        for (size_t i = 0; i < j->size() && problem_.empty(); ++i) {
            // The element's path carries its index: a bad field x in the third entry of items is
            // reported as items[2].x.
            Reader r((*j)[i], fmt::format("{}[{}]", path(n), i), problem_);
            list.visitElement(i, r);
        }
    }
    void onRecord(std::string_view n, platform::RecordAccess& rec) override {
        const Json* j = get(n);
        if (j == nullptr) return;
        if (!j->is_object()) return fail(n, "an object", *j);
        Reader r(*j, path(n), problem_);
        rec.visitFields(r);
    }

  private:
    // Null means either that the key is absent or that an error was already recorded; callers
    // leave the field unchanged in both cases. A key holding JSON null is still found, and then
    // fails the type check.
    const Json* get(std::string_view n) const {
        if (!problem_.empty()) return nullptr;
        if (n.empty()) return &in_;  // a list element
        auto it = in_.find(std::string(n));
        return it == in_.end() ? nullptr : &*it;
    }
    std::string path(std::string_view n) const {
        if (n.empty()) return where_;
        return where_.empty() ? std::string(n) : where_ + "." + std::string(n);
    }
    void number(std::string_view n, float& v) {
        if (const Json* j = get(n)) {
            if (j->is_number())
                v = j->get<float>();
            else
                fail(n, "a number", *j);
        }
    }
    // Stores through a pointer to the first component, so the keys must follow the order of the
    // floats in memory, and those must be adjacent.
    void components(std::string_view n, float* first, std::initializer_list<const char*> keys) {
        const Json* j = get(n);
        if (j == nullptr) return;
        if (!j->is_object()) return fail(n, "an object", *j);
        int i = 0;
        for (const char* k : keys) {
            auto it = j->find(k);
            if (it != j->end()) {
                if (!it->is_number()) return fail(std::string(n) + "." + k, "a number", *it);
                first[i] = it->get<float>();
            }
            // Advances for absent keys too, so each key keeps its slot: {"y":5} read over (1, 2,
            // 3) gives (1, 5, 3).
            ++i;
        }
    }
    void fail(std::string_view n, const char* expected, const Json& found) {
        // Keeps the first problem; a later one would not replace it.
        if (problem_.empty())
            problem_ =
                fmt::format("{}: expected {}, found {}", path(n), expected, found.type_name());
    }
    const Json& in_;
    std::string where_;
    std::string& problem_;
};

}  // namespace

std::string WriteRecord(platform::RecordAccess& record) {
    // Begins as an object so that a record without fields still gives {}.
    Json out = Json::object();
    Writer w(out);
    record.visitFields(w);
    return out.dump(4);
}

std::string ReadRecordInto(platform::RecordAccess& record, const std::string& json) {
    // Empty text counts as success and leaves the record untouched.
    if (json.empty()) return {};
    if (!depthWithin(json)) return fmt::format("nesting deeper than {} levels", kMaxDepth);
    // The false turns off exceptions: malformed text gives a discarded value, which the next line
    // checks.
    Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded()) return "malformed JSON";
    if (!doc.is_object()) return fmt::format("expected an object, found {}", doc.type_name());
    std::string problem;
    Reader r(doc, "", problem);
    record.visitFields(r);
    return problem;
}

}  // namespace Tarvok::Extentions
