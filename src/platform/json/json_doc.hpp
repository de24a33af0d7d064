#pragma once
// The quick way to read JSON text from outside: one pass over the text into one flat list of
// values, strings pointing into the text wherever they need no unescaping, no allocation per
// value.
//
// It is strict and deliberately narrow. It refuses everything parseJson refuses, and also a
// few rare things that parseJson accepts: \u escapes, bytes outside ASCII, a byte-order mark,
// an object with a key twice, numbers beyond the range of a double. A caller whose text is
// refused reads it again with parseJson, which accepts what it can and names the place of
// what it cannot. Whatever the quick reader accepts reads as parseJson would read it: the same
// values, the same kinds of numbers, the same key order.
//
// Readers written once for both trees take either a JsonValue (this one) or a JsonTreeValue
// (a parseJson tree); the two have the same members.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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
    JsonValue next() const;   // the sibling after this one inside its array or object
    JsonValue first() const;  // the first element or member
    std::string_view key() const;

    const JsonDoc* doc_ = nullptr;
    uint32_t index_ = 0;
};

/// A parsed text. The text itself must outlive the JsonDoc: strings point into it. Small
/// texts (a record of a few fields) are held inside the JsonDoc itself, without allocation.
class JsonDoc {
public:
    JsonDoc() = default;
    JsonDoc(const JsonDoc&) = delete;
    JsonDoc& operator=(const JsonDoc&) = delete;

    /// Parses `text`; false when the quick reader refuses it (see above), and then the doc
    /// holds no value. Nesting deeper than `maxDepth` is refused like parseJson refuses it.
    bool parse(std::string_view text, int maxDepth = kMaxJsonDepth);
    /// The top value; no value when the last parse refused.
    JsonValue root() const { return ok_ ? JsonValue(this, 0) : JsonValue(); }

private:
    friend class JsonValue;
    friend class JsonDocParser;
    struct Span {
        uint32_t offset = 0;
        uint32_t length = 0;
        bool unescaped = false;  // in unescaped_, not in the text
    };
    struct Node {
        JsonValue::Kind kind = JsonValue::Kind::Null;
        Span key;            // the member's key when inside an object
        uint32_t end = 0;    // index one past the last node of this value's subtree
        uint32_t count = 0;  // elements or members
        union {
            bool b;
            int64_t i;
            uint64_t u;
            double f;
            Span s;
        };
        Node() : u(0) {}
    };
    std::string_view view(const Span& s) const {
        return {(s.unescaped ? unescaped_.data() : text_.data()) + s.offset, s.length};
    }

    // The values in text order, each followed by its elements or members: the first ones in
    // place, the rest on the heap.
    class Nodes {
    public:
        Nodes() = default;
        Nodes(const Nodes&) = delete;
        Nodes& operator=(const Nodes&) = delete;
        size_t size() const { return size_; }
        Node& operator[](size_t i) { return data_[i]; }
        const Node& operator[](size_t i) const { return data_[i]; }
        Node& emplace_back() {
            if (size_ == capacity_) grow(size_ * 2);
            return *new (data_ + size_++) Node();
        }
        void clear() { size_ = 0; }
        void reserve(size_t n) {
            if (n > capacity_) grow(n);
        }

    private:
        static constexpr size_t kInPlace = 16;
        static_assert(std::is_trivially_copyable_v<Node> && std::is_trivially_destructible_v<Node>);
        void grow(size_t n) {
            // Raw room as well: nodes are plain data, made when added and copied as bytes.
            auto bigger = std::make_unique_for_overwrite<std::byte[]>(n * sizeof(Node));
            if (size_ > 0) std::memcpy(bigger.get(), data_, size_ * sizeof(Node));
            heap_ = std::move(bigger);
            data_ = reinterpret_cast<Node*>(heap_.get());
            capacity_ = n;
        }
        // Raw room: a node is made when it is added.
        alignas(Node) std::byte inPlace_[kInPlace * sizeof(Node)];
        std::unique_ptr<std::byte[]> heap_;
        Node* data_ = reinterpret_cast<Node*>(inPlace_);
        size_t size_ = 0;
        size_t capacity_ = kInPlace;
    };

    std::string_view text_;
    Nodes nodes_;
    std::string unescaped_;  // strings that held escapes, one after another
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

inline JsonValue::Kind JsonValue::kind() const {
    return doc_->nodes_[index_].kind;
}
inline bool JsonValue::isNumber() const {
    const Kind k = kind();
    return k == Kind::Integer || k == Kind::Unsigned || k == Kind::Float;
}
inline bool JsonValue::asBool() const {
    return doc_->nodes_[index_].b;
}
inline int64_t JsonValue::asInt() const {
    const auto& n = doc_->nodes_[index_];
    switch (n.kind) {
        case Kind::Unsigned:
            return static_cast<int64_t>(n.u);
        case Kind::Float:
            return static_cast<int64_t>(n.f);
        default:
            return n.i;
    }
}
inline uint64_t JsonValue::asUnsigned() const {
    const auto& n = doc_->nodes_[index_];
    switch (n.kind) {
        case Kind::Integer:
            return static_cast<uint64_t>(n.i);
        case Kind::Float:
            return static_cast<uint64_t>(n.f);
        default:
            return n.u;
    }
}
inline double JsonValue::asDouble() const {
    const auto& n = doc_->nodes_[index_];
    switch (n.kind) {
        case Kind::Integer:
            return static_cast<double>(n.i);
        case Kind::Unsigned:
            return static_cast<double>(n.u);
        default:
            return n.f;
    }
}
inline std::string_view JsonValue::asString() const {
    return doc_->view(doc_->nodes_[index_].s);
}
inline size_t JsonValue::size() const {
    const auto& n = doc_->nodes_[index_];
    return n.kind == Kind::Array || n.kind == Kind::Object ? n.count : 0;
}
inline JsonValue JsonValue::first() const {
    return JsonValue(doc_, index_ + 1);
}
inline JsonValue JsonValue::next() const {
    return JsonValue(doc_, doc_->nodes_[index_].end);
}
inline std::string_view JsonValue::key() const {
    return doc_->view(doc_->nodes_[index_].key);
}
template <class F>
void JsonValue::forEachElement(F&& f) const {
    if (!isArray()) return;
    const size_t n = size();
    JsonValue e = first();
    for (size_t i = 0; i < n; ++i, e = e.next())
        f(i, e);
}
template <class F>
void JsonValue::forEachMember(F&& f) const {
    if (!isObject()) return;
    const size_t n = size();
    JsonValue m = first();
    for (size_t i = 0; i < n; ++i, m = m.next())
        f(m.key(), m);
}
inline JsonValue JsonValue::find(std::string_view key) const {
    if (!isObject()) return {};
    const size_t n = size();
    JsonValue m = first();
    for (size_t i = 0; i < n; ++i, m = m.next()) {
        const std::string_view k = m.key();
        // Field names mostly differ in length or in their first letter.
        if (k.size() == key.size() && (k.empty() || k[0] == key[0]) && k == key) return m;
    }
    return {};
}

}  // namespace platform
