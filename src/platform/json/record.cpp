/*
 * Turns a record's fields into indented JSON text and back, and lists JSON keys that match no
 * field. The record drives the work: visitFields or visitElement hands fields to a visitor, and
 * separate visitors here probe, write, read and check keys. Nested records and lists get a fresh
 * inner visitor that shares the output text, the load error or the list of findings with its outer
 * one. Reading and key checking are templates over the two JSON value types, so both parsers'
 * results take the same path. The visitors must agree on which lists count as data, so they ask
 * the same probe before touching one.
 */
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
    // Stays false unless one of the callbacks below runs, so a kind of field without an override
    // here counts as not saved.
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
    // The first element speaks for the whole list. For an empty list the record really is changed
    // for a moment, from size 0 to 1 and back, even while it is only being saved, so the list must
    // not be read elsewhere meanwhile.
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

    // Lets writeObject tell an object without written fields from one that needs its closing brace
    // on a line of its own.
    bool wroteAny() const { return count_ > 0; }

    void onValue(std::string_view n, bool& v) override { raw(n, v ? "true" : "false"); }
    void onValue(std::string_view n, int32_t& v) override { raw(n, std::to_string(v)); }
    void onValue(std::string_view n, float& v) override { raw(n, formatJsonNumber(v)); }
    void onValue(std::string_view n, double& v) override { raw(n, formatJsonNumber(v)); }
    // Quoting also escapes the text and replaces invalid UTF-8, so a string with such bytes does
    // not come back byte for byte.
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
    // Saved as its number, so renumbering an enumeration's values changes what existing texts
    // mean.
    void onEnum(std::string_view n, int32_t& v, int32_t) override { raw(n, std::to_string(v)); }
    void onList(std::string_view n, ListAccess& list) override {
        // This must come before begin: once the key is written the list can no longer be left out
        // without breaking the JSON.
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
            // The element writer gets the deeper indent because it writes no padding for itself.
            // If the element is a record, its fields then land one level deeper still and its
            // closing brace lines up with its opening one.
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

    // The opening brace gets no newline here; the first field's begin adds it. A record that
    // writes nothing therefore comes out as "{}". With indent 0 the fields sit at four spaces and
    // the closing brace at none; with indent 1 they sit at eight and four.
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
        // Counted before the separator is chosen, so 1 means the first field, which gets a newline
        // without a comma. Element mode counts too but writes nothing, since the enclosing list
        // has already placed the separator and padding.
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
    // Writes a vector, rotation or colour as an object with one component per line, one level
    // deeper than its own key. The component keys go out unescaped, so they must be plain literals
    // such as "x".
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

// Where a reader stands: a chain of keys and list indexes whose text ("SplinePoints[2].x") is
// only made for a message. The chain's root is the top level, whose text is empty.
struct KeyPath {
    // Points at a KeyPath owned by a caller further up the stack. A path used as a parent must
    // therefore be a named local that outlives its children, which is why the visitors store base
    // and at before building inner ones.
    const KeyPath* parent = nullptr;
    std::string_view key;
    size_t index = 0;
    bool indexed = false;

    KeyPath member(std::string_view name) const { return {this, name, 0, false}; }
    KeyPath element(size_t i) const { return {this, {}, i, true}; }
    // Builds the text from the root down. For "SplinePoints[2].x" the root gives "", the first
    // member is added without a dot because the text before it is empty, the index appends "[2]",
    // and the last member adds ".x".
    std::string text() const {
        if (parent == nullptr) return {};
        std::string p = parent->text();
        if (indexed) return fmt::format("{}[{}]", p, index);
        if (p.empty()) return std::string(key);
        p += '.';
        p += key;
        return p;
    }
};

// Shared by reference among a reader and its inner readers, so a fault deep inside stops the outer
// ones too. A non-empty message is the failure flag, so a fault must never be stored with an empty
// text.
struct LoadState {
    std::string error;
    bool failed() const { return !error.empty(); }
};

// Reads fields from a parsed value: V is a JsonValue (the quick reader's) or a JsonTreeValue.
template <class V>
class JsonReader final : public FieldVisitor {
public:
    // Object mode: fields are looked up by name in `node`. Element mode: `node` is the value.
    JsonReader(V node, bool element, const KeyPath& path, LoadState& state)
        : node_(node), element_(element), path_(path), state_(state) {}

    void onValue(std::string_view n, bool& v) override {
        // The test asks whether the key is present, not whether its value is true: a present false
        // or null still enters. An absent key leaves the field as it was, while null is refused as
        // the wrong type.
        if (V j = find(n)) {
            if (!j.isBool()) return fail(n, "expected true or false", j);
            v = j.asBool();
        }
    }
    void onValue(std::string_view n, int32_t& v) override {
        if (V j = find(n)) readInt(n, j, v);
    }
    // Reads into a copy so that a number outside the enumeration never reaches the field. With a
    // valueCount of 3, the numbers 0 to 2 pass and 3 is refused; a negative valueCount turns the
    // range check off.
    void onEnum(std::string_view n, int32_t& v, int32_t valueCount) override {
        V j = find(n);
        if (!j) return;
        int32_t read = v;
        readInt(n, j, read);
        if (state_.failed()) return;
        // A number the enumeration does not name would act as none of its values.
        if (valueCount >= 0 && (read < 0 || read >= valueCount)) {
            state_.error = fmt::format("{}: {} names no value (0 to {})", keyPath(n).text(), read,
                                       valueCount - 1);
            return;
        }
        v = read;
    }
    void onValue(std::string_view n, float& v) override {
        if (V j = find(n)) readFloat(keyPath(n), j, v);
    }
    void onValue(std::string_view n, double& v) override {
        if (V j = find(n)) {
            if (!j.isNumber()) return fail(n, "expected a number", j);
            v = j.asDouble();
        }
    }
    void onValue(std::string_view n, std::string& v) override {
        if (V j = find(n)) {
            if (!j.isString()) return fail(n, "expected a string", j);
            // Copies the characters, because asString only gives a view into storage that belongs
            // to the parsed value.
            v.assign(j.asString());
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
        V j = find(n);
        // Asked before the type check, so a list that is not saved is ignored whatever its key
        // holds, instead of failing the load.
        if (!j || !listHoldsData(list)) return;
        if (!j.isArray()) return fail(n, "expected an array", j);
        const KeyPath base = keyPath(n);
        // Emptying first keeps old elements from showing through: an element's missing keys would
        // otherwise keep what the earlier element at that index held.
        list.resize(0);
        list.resize(j.size());
        j.forEachElement([&](size_t i, V e) {
            // The walk over the array cannot be stopped early, so the remaining elements are
            // passed over. The list already has its full size by then.
            if (state_.failed()) return;
            const KeyPath at = base.element(i);
            JsonReader inner(e, true, at, state_);
            list.visitElement(i, inner);
        });
    }
    void onRecord(std::string_view n, RecordAccess& record) override {
        V j = find(n);
        if (!j) return;
        if (!j.isObject()) return fail(n, "expected an object", j);
        const KeyPath at = keyPath(n);
        JsonReader inner(j, false, at, state_);
        record.visitFields(inner);
    }

private:
    // After a failure this finds nothing, which turns the remaining field visits into no-ops. That
    // keeps the first error from being overwritten and lets visitFields run to its end without
    // knowing about it. In element mode the name is ignored.
    V find(std::string_view n) const {
        if (state_.failed()) return {};
        if (element_) return node_;
        return node_.find(n);
    }
    // An element has no key of its own, so its path is already complete, such as
    // "SplinePoints[2]".
    KeyPath keyPath(std::string_view n) const { return element_ ? path_ : path_.member(n); }
    void fail(std::string_view n, std::string_view problem, V got) {
        failAt(keyPath(n), problem, got);
    }
    void failAt(const KeyPath& path, std::string_view problem, V got) {
        const std::string p = path.text();
        state_.error =
            fmt::format("{}: {}, got {}", p.empty() ? "(top level)" : p, problem, got.describe());
    }
    void readInt(std::string_view n, V j, int32_t& v) {
        // Unsigned values are compared as unsigned. Converted to int64_t first,
        // 18446744073709551615 would become -1 and pass the range check.
        if (j.isInteger()) {  // signed or unsigned
            if (j.isUnsigned() ? j.asUnsigned() > INT32_MAX
                               : (j.asInt() < INT32_MIN || j.asInt() > INT32_MAX))
                return failAt(keyPath(n), "out of range for a 32-bit integer", j);
            v = static_cast<int32_t>(j.asInt());
            return;
        }
        if (j.isFloat()) {
            // 3.0 is an integer written with a point; 3.5 is not.
            double d = j.asDouble();
            // The range is checked before the cast because converting a double that does not fit
            // an int32_t is undefined. So 3.0 gives 3, 3.5 is refused here, and 1e10 is whole but
            // refused by the next check.
            if (d != std::floor(d)) return failAt(keyPath(n), "expected an integer", j);
            if (d < INT32_MIN || d > INT32_MAX)
                return failAt(keyPath(n), "out of range for a 32-bit integer", j);
            v = static_cast<int32_t>(d);
            return;
        }
        fail(n, "expected an integer", j);
    }
    void readFloat(const KeyPath& path, V j, float& v) {
        if (!j.isNumber()) return failAt(path, "expected a number", j);
        double d = j.asDouble();
        // Halfway between the largest float and 2^128: anything at or beyond rounds to infinity.
        // (FLT_MAX itself prints as 3.4028235e+38, a little above FLT_MAX, and must read back.)
        constexpr double kFloatOverflow = 0x1.ffffffp+127;
        // The comparison includes equality because a tie rounds to the even neighbour, which here
        // is 2^128 and so infinity. The sign is dropped so that large negative numbers are held to
        // the same limit.
        if (std::abs(d) >= kFloatOverflow)
            return failAt(path, "out of range for a 32-bit float", j);
        v = static_cast<float>(d);
    }
    // Reads the named components of one value. Keys and targets pair up by position, so both lists
    // need the same length, at most the four that the local copy holds. A missing component keeps
    // its current value: (1, 2, 3) read from {"y": 5} becomes (1, 5, 3).
    void readFloats(std::string_view n, std::initializer_list<const char*> keys,
                    std::initializer_list<float*> targets) {
        V j = find(n);
        if (!j) return;
        if (!j.isObject()) {
            std::string expected = "expected an object with keys";
            for (const char* k : keys)
                expected += fmt::format(" {}", k);
            return fail(n, expected, j);
        }
        // Components go into a copy first so a bad one leaves the whole value untouched.
        float values[4];
        size_t i = 0;
        for (float* t : targets)
            values[i++] = *t;
        const KeyPath base = keyPath(n);
        i = 0;
        for (const char* k : keys) {
            if (V c = j.find(k)) {
                readFloat(base.member(k), c, values[i]);
                // Leaves before the write-back below, so the targets still hold their old values.
                if (state_.failed()) return;
            }
            // Advances for a missing key as well, or the later components would land in the wrong
            // slots.
            ++i;
        }
        i = 0;
        for (float* t : targets)
            *t = values[i++];
    }

    V node_;
    bool element_;
    const KeyPath& path_;
    LoadState& state_;
};

// --- keys no field reads -----------------------------------------------------------------------

// Walks a record beside a parsed value and lists the keys that name no field. Visiting a list
// resizes it to the JSON array, so it runs on a copy of the record.
template <class V>
class KeyChecker final : public FieldVisitor {
public:
    KeyChecker(V node, bool element, const KeyPath& path, std::vector<std::string>& out)
        : node_(node), element_(element), path_(path), out_(out) {}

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
        // A list that is not saved is never noted, so a key for it is reported as unknown.
        if (!listHoldsData(list)) return;
        note(n);
        V j = find(n);
        if (!j || !j.isArray()) return;
        const KeyPath base = keyPath(n);
        // Makes an element for each JSON entry, so that visitElement has something to visit at
        // each index.
        list.resize(j.size());
        j.forEachElement([&](size_t i, V e) {
            const KeyPath at = base.element(i);
            KeyChecker inner(e, true, at, out_);
            list.visitElement(i, inner);
        });
    }
    void onRecord(std::string_view n, RecordAccess& record) override {
        note(n);
        V j = find(n);
        if (!j || !j.isObject()) return;
        const KeyPath at = keyPath(n);
        KeyChecker inner(j, false, at, out_);
        record.visitFields(inner);
        // Comes after the inner visit, when the names are complete. Unknown keys of nested objects
        // are therefore listed before those of the object around them.
        inner.reportUnread();
    }

    // After the record's fields were visited: the keys of this object that none of them named.
    void reportUnread() {
        // An element-mode checker has collected no names, so reporting from it would call each key
        // unknown.
        if (element_ || !node_.isObject()) return;
        std::vector<std::string_view> names(names_.begin(), names_.end());
        unread(names);
    }

private:
    V find(std::string_view n) const {
        if (element_) return node_;
        return node_.find(n);
    }
    KeyPath keyPath(std::string_view n) const { return element_ ? path_ : path_.member(n); }
    void note(std::string_view n) {
        if (!element_) names_.emplace_back(n);
    }
    // The components are not fields the record visits, so their fixed names go straight to unread
    // in place of collected ones.
    void parts(std::string_view n, std::initializer_list<std::string_view> keys) {
        note(n);
        V j = find(n);
        if (!j || !j.isObject()) return;
        const KeyPath at = keyPath(n);
        KeyChecker inner(j, false, at, out_);
        inner.unread(std::vector<std::string_view>(keys));
    }
    static bool sameButCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        // The casts matter: std::tolower is undefined for a negative char, which bytes outside
        // ASCII can be.
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    void unread(const std::vector<std::string_view>& known) {
        // Compares each key with the known names exactly, and the return leaves only this key's
        // call. If "Speed" is known, a key "speed" inside "Ship" gives: Ship.speed: unknown key
        // (the key is "Speed").
        node_.forEachMember([&](std::string_view key, V) {
            for (std::string_view k : known)
                if (k == key) return;
            // The last field whose name differs only in case is the one named.
            std::string_view likely;
            for (std::string_view k : known)
                if (sameButCase(k, key)) likely = k;
            const std::string path = path_.text();
            const std::string where =
                path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
            out_.push_back(likely.empty()
                               ? fmt::format("{}: unknown key", where)
                               : fmt::format("{}: unknown key (the key is \"{}\")", where, likely));
        });
    }

    V node_;
    bool element_;
    const KeyPath& path_;
    std::vector<std::string>& out_;
    // Owned copies, so the names stay valid until reportUnread whatever the visited record does
    // with its own.
    std::vector<std::string> names_;
};

template <class V>
std::vector<std::string> unknownKeys(RecordAccess& record, V object) {
    std::vector<std::string> out;
    // Something other than an object has no keys to report; loadFields is the one that refuses it.
    if (!object.isObject()) return out;
    const KeyPath top;
    KeyChecker<V> checker(object, false, top, out);
    record.visitFields(checker);
    checker.reportUnread();
    return out;
}

template <class V>
LoadResult loadFields(RecordAccess& record, V object) {
    // Keys that name no field do not fail a load; only unknownKeys looks for them. On a failure,
    // fields read before the faulty one keep their new values, so a caller that needs all or
    // nothing must load into a copy.
    LoadState state;
    if (!object.isObject()) {
        return {false, fmt::format("(top level): expected an object, got {}", object.describe())};
    }
    const KeyPath top;
    JsonReader<V> reader(object, false, top, state);
    record.visitFields(reader);
    if (state.failed()) return {false, state.error};
    return {true, {}};
}

}  // namespace

// Resizes the record's lists to match the JSON, so pass a copy. The tree is only pointed to and
// must stay alive during the call.
std::vector<std::string> unknownFieldKeys(RecordAccess& record, const Json& object) {
    return unknownKeys(record, JsonTreeValue(object));
}
std::vector<std::string> unknownFieldKeys(RecordAccess& record, JsonValue object) {
    return unknownKeys(record, object);
}

// The text starts at indent 0 and ends with the closing brace, without a final newline. Empty
// lists are briefly resized on the way, so the record must be modifiable.
std::string saveFields(RecordAccess& record) {
    std::string out;
    JsonTextWriter::writeObject(out, 0, record);
    return out;
}

// Both overloads run the same reader, so the rules and messages do not depend on which parser
// produced the value.
LoadResult loadFieldsInPlace(RecordAccess& record, const Json& object) {
    return loadFields(record, JsonTreeValue(object));
}
LoadResult loadFieldsInPlace(RecordAccess& record, JsonValue object) {
    return loadFields(record, object);
}

}  // namespace platform
