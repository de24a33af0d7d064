#pragma once
// The quick way to read JSON text from outside: simdjson's DOM reader, its parser kept by the
// JsonDoc between parses (one JsonDoc per loader reads many texts without allocating again).
//
// It is strict and deliberately narrow. It refuses everything parseJson refuses, and also a
// few rare things that parseJson accepts: a byte-order mark, an object with a key twice,
// integers beyond 64 bits and numbers beyond the range of a double (parseJson reads those as
// doubles), and a negative zero written as an integer (parseJson keeps it a signed integer,
// which the reader cannot tell from 0). A caller whose text is refused reads it again with
// parseJson, which accepts what it can and names the place of what it cannot. Whatever the
// quick reader accepts reads as parseJson would read it: the same values, the same kinds of
// numbers, the same key order.
//
// Readers written once for both trees take either a JsonValue (this one) or a JsonTreeValue
// (a parseJson tree); the two have the same members.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/json/json_text.hpp"

namespace platform {

class JsonDoc;

/// One value of a JsonDoc, or no value (a find that found nothing). Valid while its JsonDoc
/// lives and is not parsed again.
class JsonValue {
public:
    enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    JsonValue() = default;
    explicit operator bool() const { return doc_ != nullptr; }

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    /// Any number: a signed or unsigned integer or a float.
    bool isNumber() const;
    /// A number written without a fraction or exponent that fits 64 bits (signed or unsigned).
    bool isInteger() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
    /// An integer of 0 or more (the full parser keeps these apart from negative ones).
    bool isUnsigned() const { return kind() == Kind::Unsigned; }
    bool isFloat() const { return kind() == Kind::Float; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    bool asBool() const;
    int64_t asInt() const;
    uint64_t asUnsigned() const;
    /// Any number as a double (an integer converted, as the full parser converts it).
    double asDouble() const;
    std::string_view asString() const;

    /// Elements of an array or members of an object; 0 for anything else.
    size_t size() const;
    /// The member under `key` of an object; no value when absent or not an object.
    JsonValue find(std::string_view key) const;
    /// Calls f(index, element) for each element of an array, in order.
    template <class F>
    void forEachElement(F&& f) const;
    /// Calls f(key, value) for each member of an object, in the text's order.
    template <class F>
    void forEachMember(F&& f) const;

    /// "a number", "a string", "an object", "null", ... (as describeJsonType says).
    const char* describe() const;

private:
    friend class JsonDoc;
    JsonValue(const JsonDoc* doc, uint32_t index) : doc_(doc), index_(index) {}
    uint64_t word() const;
    char tag() const { return static_cast<char>(word() >> 56); }
    uint64_t payload() const { return word() & 0x00FFFFFFFFFFFFFFull; }
    uint64_t nextWord() const;
    uint32_t after() const;  // the index of the value after this one
    uint32_t end() const { return static_cast<uint32_t>(payload()) - 1; }  // a closing brace

    const JsonDoc* doc_ = nullptr;
    uint32_t index_ = 0;
};

/// A parsed text. The values it gives stay valid until it parses again or is destroyed; the
/// text itself may go once parse returns.
class JsonDoc {
public:
    JsonDoc();
    ~JsonDoc();
    JsonDoc(const JsonDoc&) = delete;
    JsonDoc& operator=(const JsonDoc&) = delete;

    /// Parses `text`; false when the quick reader refuses it (see above), and then the doc
    /// holds no value. Nesting deeper than `maxDepth` is refused like parseJson refuses it.
    bool parse(std::string_view text, int maxDepth = kMaxJsonDepth);
    /// The top value; no value when the last parse refused.
    JsonValue root() const { return ok_ ? JsonValue(this, 1) : JsonValue(); }

    /// A parser and its room, kept between docs on one thread.
    struct Reader;

private:
    friend class JsonValue;
    std::unique_ptr<Reader> reader_;
    // The parser's tape: one 64-bit word per value (a tag in the top byte), numbers followed
    // by a word of their value, arrays and objects by their elements and a closing word; and
    // its strings, each a 32-bit length and the bytes.
    const uint64_t* tape_ = nullptr;
    const char* strings_ = nullptr;
    bool ok_ = false;
};

/// A value of a parseJson tree, with the members of JsonValue.
class JsonTreeValue {
public:
    JsonTreeValue() = default;
    explicit JsonTreeValue(const Json& tree) : json_(&tree) {}
    explicit operator bool() const { return json_ != nullptr; }
    const Json& tree() const { return *json_; }

    bool isNull() const { return json_->is_null(); }
    bool isBool() const { return json_->is_boolean(); }
    bool isNumber() const { return json_->is_number(); }
    bool isInteger() const { return json_->is_number_integer(); }
    bool isUnsigned() const { return json_->is_number_unsigned(); }
    bool isFloat() const { return json_->is_number_float(); }
    bool isString() const { return json_->is_string(); }
    bool isArray() const { return json_->is_array(); }
    bool isObject() const { return json_->is_object(); }

    bool asBool() const { return json_->get<bool>(); }
    int64_t asInt() const { return json_->get<int64_t>(); }
    uint64_t asUnsigned() const { return json_->get<uint64_t>(); }
    double asDouble() const { return json_->get<double>(); }
    std::string_view asString() const { return json_->get_ref<const std::string&>(); }

    size_t size() const { return isArray() || isObject() ? json_->size() : 0; }
    JsonTreeValue find(std::string_view key) const {
        if (!isObject()) return {};
        auto it = json_->find(std::string(key));
        return it == json_->end() ? JsonTreeValue() : JsonTreeValue(*it);
    }
    template <class F>
    void forEachElement(F&& f) const {
        if (!isArray()) return;
        for (size_t i = 0; i < json_->size(); ++i)
            f(i, JsonTreeValue((*json_)[i]));
    }
    template <class F>
    void forEachMember(F&& f) const {
        if (!isObject()) return;
        for (auto it = json_->begin(); it != json_->end(); ++it)
            f(std::string_view(it.key()), JsonTreeValue(*it));
    }

    const char* describe() const { return describeJsonType(*json_); }

private:
    const Json* json_ = nullptr;
};

/// The value as a parseJson tree (for tests and the rare caller that needs one).
Json toJsonTree(JsonValue value);
/// The text `toJsonTree(value).dump(indent)` gives, written straight from the doc.
std::string dumpJson(JsonValue value, int indent);

// --- inline --------------------------------------------------------------------------------

inline uint64_t JsonValue::word() const {
    return doc_->tape_[index_];
}
inline uint64_t JsonValue::nextWord() const {
    return doc_->tape_[index_ + 1];
}
inline uint32_t JsonValue::after() const {
    switch (tag()) {
        case '[':
        case '{':
            return static_cast<uint32_t>(payload());
        case 'l':
        case 'u':
        case 'd':
            return index_ + 2;
        default:
            return index_ + 1;
    }
}
inline JsonValue::Kind JsonValue::kind() const {
    switch (tag()) {
        case 't':
        case 'f':
            return Kind::Bool;
        case 'l':
            // The full parser reads an integer of 0 or more as unsigned.
            return static_cast<int64_t>(nextWord()) < 0 ? Kind::Integer : Kind::Unsigned;
        case 'u':
            return Kind::Unsigned;
        case 'd':
            return Kind::Float;
        case '"':
            return Kind::String;
        case '[':
            return Kind::Array;
        case '{':
            return Kind::Object;
        default:
            return Kind::Null;
    }
}
inline bool JsonValue::isNumber() const {
    const char t = tag();
    return t == 'l' || t == 'u' || t == 'd';
}
inline bool JsonValue::asBool() const {
    return tag() == 't';
}
inline int64_t JsonValue::asInt() const {
    const uint64_t w = nextWord();
    if (tag() == 'd') {
        double d;
        std::memcpy(&d, &w, sizeof d);
        return static_cast<int64_t>(d);
    }
    return static_cast<int64_t>(w);
}
inline uint64_t JsonValue::asUnsigned() const {
    const uint64_t w = nextWord();
    if (tag() == 'd') {
        double d;
        std::memcpy(&d, &w, sizeof d);
        return static_cast<uint64_t>(d);
    }
    return w;
}
inline double JsonValue::asDouble() const {
    const uint64_t w = nextWord();
    switch (tag()) {
        case 'l':
            return static_cast<double>(static_cast<int64_t>(w));
        case 'u':
            return static_cast<double>(w);
        default: {
            double d;
            std::memcpy(&d, &w, sizeof d);
            return d;
        }
    }
}
inline std::string_view JsonValue::asString() const {
    const char* at = doc_->strings_ + payload();
    uint32_t length;
    std::memcpy(&length, at, sizeof length);
    return {at + sizeof length, length};
}
inline size_t JsonValue::size() const {
    const char t = tag();
    if (t != '[' && t != '{') return 0;
    const size_t count = (word() >> 32) & 0xFFFFFF;
    if (count < 0xFFFFFF) return count;
    // Counts this large are not kept: walk them.
    size_t n = 0;
    for (uint32_t i = index_ + 1, e = end(); i < e; ++n)
        i = t == '[' ? JsonValue(doc_, i).after() : JsonValue(doc_, i + 1).after();
    return n;
}
template <class F>
void JsonValue::forEachElement(F&& f) const {
    if (tag() != '[') return;
    size_t n = 0;
    for (uint32_t i = index_ + 1, e = end(); i < e; ++n) {
        const JsonValue v(doc_, i);
        f(n, v);
        i = v.after();
    }
}
template <class F>
void JsonValue::forEachMember(F&& f) const {
    if (tag() != '{') return;
    for (uint32_t i = index_ + 1, e = end(); i < e;) {
        const JsonValue v(doc_, i + 1);
        f(JsonValue(doc_, i).asString(), v);
        i = v.after();
    }
}
inline JsonValue JsonValue::find(std::string_view key) const {
    if (!doc_ || tag() != '{') return {};
    for (uint32_t i = index_ + 1, e = end(); i < e;) {
        const std::string_view k = JsonValue(doc_, i).asString();
        const JsonValue v(doc_, i + 1);
        // Field names mostly differ in length or in their first letter.
        if (k.size() == key.size() && (k.empty() || k[0] == key[0]) && k == key) return v;
        i = v.after();
    }
    return {};
}

}  // namespace platform
