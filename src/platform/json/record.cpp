#include "platform/json/record.hpp"

#include <fmt/format.h>

#include <cctype>
#include <cmath>

namespace platform {

namespace {

// --- which kinds belong in a record -----------------------------------------------------------

// Visits one value and notes whether it is something a record saves.
class KindProbe final : public FieldVisitor {
public:
    bool data = false;
    void onValue(std::string_view, bool&) override { data = true; }
    void onValue(std::string_view, int32_t&) override { data = true; }
    void onValue(std::string_view, float&) override { data = true; }
    void onValue(std::string_view, double&) override { data = true; }
    void onValue(std::string_view, std::string&) override { data = true; }
    void onValue(std::string_view, Vec2&) override { data = true; }
    void onValue(std::string_view, Vec3&) override { data = true; }
    void onValue(std::string_view, Quat&) override { data = true; }
    void onValue(std::string_view, Color&) override { data = true; }
    void onEnum(std::string_view, int32_t&, int32_t) override { data = true; }
    void onList(std::string_view, ListAccess&) override { data = true; }
    void onRecord(std::string_view, RecordAccess&) override { data = true; }
};

// A list of references (or events, or assets) is skipped like a single one. An empty list
// is probed through a temporary element.
bool listHoldsData(ListAccess& list) {
    KindProbe probe;
    if (list.size() > 0) {
        list.visitElement(0, probe);
    } else {
        list.resize(1);
        list.visitElement(0, probe);
        list.resize(0);
    }
    return probe.data;
}

// --- saving ------------------------------------------------------------------------------------

// Writes the fields straight to text, four spaces per level. Floats go through the float
// formatter and doubles through the double one, so 0.1f prints "0.1" and a double keeps all
// its digits.
class JsonTextWriter final : public FieldVisitor {
public:
    // Object mode: each field is written as a key. Element mode: the one value is written bare.
    JsonTextWriter(std::string& out, int indent, bool element)
        : out_(out), indent_(indent), element_(element) {}

    bool wroteAny() const { return count_ > 0; }

    void onValue(std::string_view n, bool& v) override { raw(n, v ? "true" : "false"); }
    void onValue(std::string_view n, int32_t& v) override { raw(n, std::to_string(v)); }
    void onValue(std::string_view n, float& v) override { raw(n, formatJsonNumber(v)); }
    void onValue(std::string_view n, double& v) override { raw(n, formatJsonNumber(v)); }
    void onValue(std::string_view n, std::string& v) override { raw(n, quoteJsonString(v)); }
    void onValue(std::string_view n, Vec2& v) override { floats(n, {{"x", v.x}, {"y", v.y}}); }
    void onValue(std::string_view n, Vec3& v) override {
        floats(n, {{"x", v.x}, {"y", v.y}, {"z", v.z}});
    }
    void onValue(std::string_view n, Quat& v) override {
        floats(n, {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
    }
    void onValue(std::string_view n, Color& v) override {
        floats(n, {{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}});
    }
    void onEnum(std::string_view n, int32_t& v, int32_t) override { raw(n, std::to_string(v)); }
    void onList(std::string_view n, ListAccess& list) override {
        if (!listHoldsData(list)) return;
        begin(n);
        if (list.size() == 0) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            out_ += i == 0 ? "\n" : ",\n";
            pad(indent_ + 1);
            JsonTextWriter inner(out_, indent_ + 1, true);
            list.visitElement(i, inner);
        }
        out_ += '\n';
        pad(indent_);
        out_ += ']';
    }
    void onRecord(std::string_view n, RecordAccess& record) override {
        begin(n);
        writeObject(out_, indent_, record);
    }

    static void writeObject(std::string& out, int indent, RecordAccess& record) {
        out += '{';
        JsonTextWriter inner(out, indent + 1, false);
        record.visitFields(inner);
        if (!inner.wroteAny()) {
            out += '}';
            return;
        }
        out += '\n';
        out.append(static_cast<size_t>(indent) * 4, ' ');
        out += '}';
    }

private:
    struct Part {
        const char* key;
        float value;
    };
    void pad(int level) { out_.append(static_cast<size_t>(level) * 4, ' '); }
    // Starts a value: in object mode the separator, indentation and key.
    void begin(std::string_view n) {
        ++count_;
        if (element_) return;
        out_ += count_ == 1 ? "\n" : ",\n";
        pad(indent_);
        out_ += quoteJsonString(n);
        out_ += ": ";
    }
    void raw(std::string_view n, const std::string& text) {
        begin(n);
        out_ += text;
    }
    void floats(std::string_view n, std::initializer_list<Part> parts) {
        begin(n);
        out_ += "{\n";
        bool first = true;
        for (const Part& p : parts) {
            if (!first) out_ += ",\n";
            first = false;
            pad(indent_ + 1);
            out_ += fmt::format("\"{}\": {}", p.key, formatJsonNumber(p.value));
        }
        out_ += '\n';
        pad(indent_);
        out_ += '}';
    }

    std::string& out_;
    int indent_;
    bool element_;
    int count_ = 0;
};

// --- loading -----------------------------------------------------------------------------------

struct LoadState {
    std::string error;
    bool failed() const { return !error.empty(); }
};

class JsonReader final : public FieldVisitor {
public:
    // Object mode: fields are looked up by name in `node`. Element mode: `node` is the value.
    JsonReader(const Json& node, bool element, std::string path, LoadState& state)
        : node_(node), element_(element), path_(std::move(path)), state_(state) {}

    void onValue(std::string_view n, bool& v) override {
        if (const Json* j = find(n)) {
            if (!j->is_boolean()) return fail(n, "expected true or false", *j);
            v = j->get<bool>();
        }
    }
    void onValue(std::string_view n, int32_t& v) override {
        if (const Json* j = find(n)) readInt(n, *j, v);
    }
    void onEnum(std::string_view n, int32_t& v, int32_t valueCount) override {
        const Json* j = find(n);
        if (j == nullptr) return;
        int32_t read = v;
        readInt(n, *j, read);
        if (state_.failed()) return;
        // A number the enumeration does not name would act as none of its values.
        if (valueCount >= 0 && (read < 0 || read >= valueCount)) {
            state_.error =
                fmt::format("{}: {} names no value (0 to {})", keyPath(n), read, valueCount - 1);
            return;
        }
        v = read;
    }
    void onValue(std::string_view n, float& v) override {
        if (const Json* j = find(n)) readFloat(keyPath(n), *j, v);
    }
    void onValue(std::string_view n, double& v) override {
        if (const Json* j = find(n)) {
            if (!j->is_number()) return fail(n, "expected a number", *j);
            v = j->get<double>();
        }
    }
    void onValue(std::string_view n, std::string& v) override {
        if (const Json* j = find(n)) {
            if (!j->is_string()) return fail(n, "expected a string", *j);
            v = j->get<std::string>();
        }
    }
    void onValue(std::string_view n, Vec2& v) override { readFloats(n, {"x", "y"}, {&v.x, &v.y}); }
    void onValue(std::string_view n, Vec3& v) override {
        readFloats(n, {"x", "y", "z"}, {&v.x, &v.y, &v.z});
    }
    void onValue(std::string_view n, Quat& v) override {
        readFloats(n, {"x", "y", "z", "w"}, {&v.x, &v.y, &v.z, &v.w});
    }
    void onValue(std::string_view n, Color& v) override {
        readFloats(n, {"r", "g", "b", "a"}, {&v.r, &v.g, &v.b, &v.a});
    }
    void onList(std::string_view n, ListAccess& list) override {
        const Json* j = find(n);
        if (!j || !listHoldsData(list)) return;
        if (!j->is_array()) return fail(n, "expected an array", *j);
        std::string base = keyPath(n);
        list.resize(0);
        list.resize(j->size());
        for (size_t i = 0; i < j->size() && !state_.failed(); ++i) {
            JsonReader inner((*j)[i], true, fmt::format("{}[{}]", base, i), state_);
            list.visitElement(i, inner);
        }
    }
    void onRecord(std::string_view n, RecordAccess& record) override {
        const Json* j = find(n);
        if (!j) return;
        if (!j->is_object()) return fail(n, "expected an object", *j);
        JsonReader inner(*j, false, keyPath(n), state_);
        record.visitFields(inner);
    }

private:
    const Json* find(std::string_view n) const {
        if (state_.failed()) return nullptr;
        if (element_) return &node_;
        auto it = node_.find(std::string(n));
        return it == node_.end() ? nullptr : &*it;
    }
    std::string keyPath(std::string_view n) const {
        if (element_) return path_;
        if (path_.empty()) return std::string(n);
        return fmt::format("{}.{}", path_, n);
    }
    void fail(std::string_view n, std::string_view problem, const Json& got) {
        failAt(keyPath(n), problem, got);
    }
    void failAt(const std::string& path, std::string_view problem, const Json& got) {
        state_.error = fmt::format("{}: {}, got {}", path.empty() ? "(top level)" : path, problem,
                                   describeJsonType(got));
    }
    void readInt(std::string_view n, const Json& j, int32_t& v) {
        if (j.is_number_integer()) {  // signed or unsigned
            if (j.is_number_unsigned()
                    ? j.get<uint64_t>() > INT32_MAX
                    : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
                return failAt(keyPath(n), "out of range for a 32-bit integer", j);
            v = static_cast<int32_t>(j.get<int64_t>());
            return;
        }
        if (j.is_number_float()) {
            // 3.0 is an integer written with a point; 3.5 is not.
            double d = j.get<double>();
            if (d != std::floor(d)) return failAt(keyPath(n), "expected an integer", j);
            if (d < INT32_MIN || d > INT32_MAX)
                return failAt(keyPath(n), "out of range for a 32-bit integer", j);
            v = static_cast<int32_t>(d);
            return;
        }
        fail(n, "expected an integer", j);
    }
    void readFloat(const std::string& path, const Json& j, float& v) {
        if (!j.is_number()) return failAt(path, "expected a number", j);
        double d = j.get<double>();
        // Halfway between the largest float and 2^128: anything at or beyond rounds to infinity.
        // (FLT_MAX itself prints as 3.4028235e+38, a little above FLT_MAX, and must read back.)
        constexpr double kFloatOverflow = 0x1.ffffffp+127;
        if (std::abs(d) >= kFloatOverflow)
            return failAt(path, "out of range for a 32-bit float", j);
        v = static_cast<float>(d);
    }
    void readFloats(std::string_view n, std::initializer_list<const char*> keys,
                    std::initializer_list<float*> targets) {
        const Json* j = find(n);
        if (!j) return;
        if (!j->is_object()) {
            std::string expected = "expected an object with keys";
            for (const char* k : keys)
                expected += fmt::format(" {}", k);
            return fail(n, expected, *j);
        }
        // Components go into a copy first so a bad one leaves the whole value untouched.
        std::vector<float> values;
        for (float* t : targets)
            values.push_back(*t);
        std::string base = keyPath(n);
        size_t i = 0;
        for (const char* k : keys) {
            auto it = j->find(k);
            if (it != j->end()) {
                readFloat(fmt::format("{}.{}", base, k), *it, values[i]);
                if (state_.failed()) return;
            }
            ++i;
        }
        i = 0;
        for (float* t : targets)
            *t = values[i++];
    }

    const Json& node_;
    bool element_;
    std::string path_;
    LoadState& state_;
};

// --- keys no field reads -----------------------------------------------------------------------

// Walks a record beside a JSON value and lists the keys that name no field. Visiting a list
// resizes it to the JSON array, so it runs on a copy of the record.
class KeyChecker final : public FieldVisitor {
public:
    KeyChecker(const Json& node, bool element, std::string path, std::vector<std::string>& out)
        : node_(node), element_(element), path_(std::move(path)), out_(out) {}

    void onValue(std::string_view n, bool&) override { note(n); }
    void onValue(std::string_view n, int32_t&) override { note(n); }
    void onValue(std::string_view n, float&) override { note(n); }
    void onValue(std::string_view n, double&) override { note(n); }
    void onValue(std::string_view n, std::string&) override { note(n); }
    void onValue(std::string_view n, Vec2&) override { parts(n, {"x", "y"}); }
    void onValue(std::string_view n, Vec3&) override { parts(n, {"x", "y", "z"}); }
    void onValue(std::string_view n, Quat&) override { parts(n, {"x", "y", "z", "w"}); }
    void onValue(std::string_view n, Color&) override { parts(n, {"r", "g", "b", "a"}); }
    void onEnum(std::string_view n, int32_t&, int32_t) override { note(n); }
    void onList(std::string_view n, ListAccess& list) override {
        if (!listHoldsData(list)) return;
        note(n);
        const Json* j = find(n);
        if (j == nullptr || !j->is_array()) return;
        std::string base = keyPath(n);
        list.resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            KeyChecker inner((*j)[i], true, fmt::format("{}[{}]", base, i), out_);
            list.visitElement(i, inner);
        }
    }
    void onRecord(std::string_view n, RecordAccess& record) override {
        note(n);
        const Json* j = find(n);
        if (j == nullptr || !j->is_object()) return;
        KeyChecker inner(*j, false, keyPath(n), out_);
        record.visitFields(inner);
        inner.reportUnread();
    }

    // After the record's fields were visited: the keys of this object that none of them named.
    void reportUnread() {
        if (element_ || !node_.is_object()) return;
        std::vector<std::string_view> names(names_.begin(), names_.end());
        unread(names);
    }

private:
    const Json* find(std::string_view n) const {
        if (element_) return &node_;
        if (!node_.is_object()) return nullptr;
        auto it = node_.find(std::string(n));
        return it == node_.end() ? nullptr : &*it;
    }
    std::string keyPath(std::string_view n) const {
        if (element_) return path_;
        if (path_.empty()) return std::string(n);
        return fmt::format("{}.{}", path_, n);
    }
    void note(std::string_view n) {
        if (!element_) names_.emplace_back(n);
    }
    void parts(std::string_view n, std::initializer_list<std::string_view> keys) {
        note(n);
        const Json* j = find(n);
        if (j == nullptr || !j->is_object()) return;
        KeyChecker inner(*j, false, keyPath(n), out_);
        inner.unread(std::vector<std::string_view>(keys));
    }
    void unread(const std::vector<std::string_view>& known) {
        auto lower = [](std::string_view t) {
            std::string l(t);
            for (char& c : l)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return l;
        };
        for (auto it = node_.begin(); it != node_.end(); ++it) {
            const std::string& key = it.key();
            bool found = false;
            std::string_view sameButCase;
            for (std::string_view k : known) {
                if (k == key) found = true;
                if (lower(k) == lower(key)) sameButCase = k;
            }
            if (found) continue;
            std::string where = path_.empty() ? key : fmt::format("{}.{}", path_, key);
            out_.push_back(sameButCase.empty() ? fmt::format("{}: unknown key", where)
                                               : fmt::format("{}: unknown key (the key is \"{}\")",
                                                             where, sameButCase));
        }
    }

    const Json& node_;
    bool element_;
    std::string path_;
    std::vector<std::string>& out_;
    std::vector<std::string> names_;
};

}  // namespace

std::vector<std::string> unknownFieldKeys(RecordAccess& record, const Json& object) {
    std::vector<std::string> out;
    if (!object.is_object()) return out;
    KeyChecker checker(object, false, "", out);
    record.visitFields(checker);
    checker.reportUnread();
    return out;
}

std::string saveFields(RecordAccess& record) {
    std::string out;
    JsonTextWriter::writeObject(out, 0, record);
    return out;
}

LoadResult loadFieldsInPlace(RecordAccess& record, const Json& object) {
    LoadState state;
    if (!object.is_object()) {
        return {false,
                fmt::format("(top level): expected an object, got {}", describeJsonType(object))};
    }
    JsonReader reader(object, false, "", state);
    record.visitFields(reader);
    if (state.failed()) return {false, state.error};
    return {true, {}};
}

}  // namespace platform
