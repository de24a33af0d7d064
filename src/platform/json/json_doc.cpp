#include "platform/json/json_doc.hpp"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace platform {

namespace {

bool isNumberByte(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E';
}

// "-0" written as an integer: the full parser keeps it a signed integer, the quick reader's
// tape cannot tell it from 0. Rare enough to leave to the full parser (a "-0" inside a string
// takes that way too, which costs only time).
bool hasNegativeIntegerZero(std::string_view text) {
    for (size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2))
        if (at + 2 == text.size() || !isNumberByte(text[at + 2])) return true;
    return false;
}

bool sameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || a[0] == b[0]) && a == b;
}

// Objects up to this size are checked against the keys before them, the rare larger ones
// sorted.
constexpr size_t kListedKeys = 64;

bool repeatsAKey(JsonValue object) {
    const size_t n = object.size();
    bool repeated = false;
    if (n <= kListedKeys) {
        // Left unset: only the first i are read.
        const char* data[kListedKeys];
        size_t length[kListedKeys];
        uint64_t seen = 0;  // a bit per (length, first and last letter): most keys differ there
        size_t i = 0;
        object.forEachMember([&](std::string_view key, JsonValue) {
            const size_t mix = key.empty() ? 0
                                           : key.size() * 7 + static_cast<unsigned char>(key[0]) +
                                                 static_cast<unsigned char>(key.back()) * 3;
            const uint64_t bit = uint64_t{1} << (mix & 63);
            if (seen & bit) {
                for (size_t j = 0; j < i; ++j)
                    if (sameKey(std::string_view(data[j], length[j]), key)) repeated = true;
            }
            seen |= bit;
            data[i] = key.data();
            length[i] = key.size();
            ++i;
        });
        return repeated;
    }
    std::vector<std::string_view> keys;
    keys.reserve(n);
    object.forEachMember([&](std::string_view key, JsonValue) { keys.push_back(key); });
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

}  // namespace

struct JsonDoc::Reader {
    simdjson::dom::parser parser;
    int depth = 0;
};

namespace {

// Parsers kept between docs on this thread: a parser's room (its tape and string buffer) is
// made once and used again by the next doc, instead of being allocated and touched afresh
// for every text. A doc holds its parser while it lives, so docs alive at the same time
// (a level and a record read inside it) each have their own.
class KeptReaders {
public:
    std::unique_ptr<JsonDoc::Reader> take() {
        if (kept_.empty()) return std::make_unique<JsonDoc::Reader>();
        std::unique_ptr<JsonDoc::Reader> r = std::move(kept_.back());
        kept_.pop_back();
        return r;
    }
    void give(std::unique_ptr<JsonDoc::Reader> r) {
        // A few parsers are kept, of them one grown for a large text; one grown for a very
        // large text is let go.
        constexpr size_t kKept = 4;
        constexpr size_t kLarge = size_t{1} << 20;
        constexpr size_t kVeryLarge = size_t{4} << 20;
        if (!r || kept_.size() >= kKept || r->parser.capacity() > kVeryLarge) return;
        if (r->parser.capacity() > kLarge) {
            for (const auto& k : kept_)
                if (k->parser.capacity() > kLarge) return;
        }
        kept_.push_back(std::move(r));
    }

private:
    std::vector<std::unique_ptr<JsonDoc::Reader>> kept_;
};

KeptReaders& keptReaders() {
    thread_local KeptReaders readers;
    return readers;
}

}  // namespace

JsonDoc::JsonDoc() = default;
JsonDoc::~JsonDoc() {
    keptReaders().give(std::move(reader_));
}

bool JsonDoc::parse(std::string_view text, int maxDepth) {
    ok_ = false;
    if (maxDepth < 1) return false;
    if (!reader_) reader_ = keptReaders().take();
    simdjson::dom::parser& parser = reader_->parser;
    // The parser keeps its room between parses; it grows when a text needs more, and is made
    // again when the depth asked for changes.
    if (reader_->depth != maxDepth || parser.capacity() < text.size()) {
        const size_t capacity = std::max(text.size(), parser.capacity());
        if (parser.allocate(std::max<size_t>(capacity, 1), static_cast<size_t>(maxDepth)))
            return false;
        reader_->depth = maxDepth;
    }
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root)) return false;
    tape_ = parser.doc.tape.get();
    strings_ = reinterpret_cast<const char*>(parser.doc.string_buf.get());
    ok_ = true;
    // The library keeps every member of an object, a repeated key too; the full parser keeps
    // one. The tape is walked once, each object checked where it starts.
    // An integer 0 may have been written "-0" (see above).
    const uint32_t words = static_cast<uint32_t>(tape_[0] & 0x00FFFFFFFFFFFFFFull);
    bool integerZero = false;
    for (uint32_t i = 1; i < words;) {
        const char tag = static_cast<char>(tape_[i] >> 56);
        if (tag == '{' && repeatsAKey(JsonValue(this, i))) {
            ok_ = false;
            return false;
        }
        if (tag == 'l' || tag == 'u' || tag == 'd') {
            integerZero = integerZero || (tag == 'l' && tape_[i + 1] == 0);
            i += 2;
        } else {
            ++i;
        }
    }
    if (integerZero && hasNegativeIntegerZero(text)) ok_ = false;
    return ok_;
}

// The names carry their article so that they fit into a message as they are. The three number
// kinds share one name, since their difference is only how the number is stored.
const char* JsonValue::describe() const {
    switch (kind()) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Integer:
        case Kind::Unsigned:
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    return "something else";
}

Json toJsonTree(JsonValue value) {
    if (!value) return Json();
    switch (value.kind()) {
        case JsonValue::Kind::Null:
            return Json();
        case JsonValue::Kind::Bool:
            return Json(value.asBool());
        case JsonValue::Kind::Integer:
            return Json(value.asInt());
        case JsonValue::Kind::Unsigned:
            return Json(value.asUnsigned());
        case JsonValue::Kind::Float:
            return Json(value.asDouble());
        case JsonValue::Kind::String:
            return Json(std::string(value.asString()));
        case JsonValue::Kind::Array: {
            Json out = Json::array();
            value.forEachElement([&](size_t, JsonValue e) { out.push_back(toJsonTree(e)); });
            return out;
        }
        case JsonValue::Kind::Object: {
            // The quick reader holds no key twice, so members go straight to the end: the
            // tree's own insertion would look for each key among those before it.
            Json out = Json::object();
            Json::object_t::Container& members = out.get_ref<Json::object_t&>();
            members.reserve(value.size());
            value.forEachMember([&](std::string_view key, JsonValue m) {
                members.emplace_back(std::string(key), toJsonTree(m));
            });
            return out;
        }
    }
    return Json();
}

namespace {

// Appends to one shared string. The first line gets no padding here, because the caller has
// already placed it after its own indentation or after a key; `level` sets the padding of the
// closing bracket, and the contents go one deeper. With indent 2, the 1 in {"a":[1]} is at level 2
// and gets four spaces.
void appendDump(JsonValue v, int indent, int level, std::string& out) {
    using Kind = JsonValue::Kind;
    // The product is taken as size_t, so the indent must not be negative.
    auto pad = [&](int l) {
        out.append(static_cast<size_t>(indent) * static_cast<size_t>(l), ' ');
    };
    switch (v.kind()) {
        case Kind::Null:
            out += "null";
            return;
        case Kind::Bool:
            out += v.asBool() ? "true" : "false";
            return;
        case Kind::Integer:
        case Kind::Unsigned: {
            // The longest 64-bit values take 20 characters with their sign, so to_chars can't run
            // out of room and its error code needs no check.
            char buf[24];
            auto r = v.kind() == Kind::Integer
                         ? std::to_chars(buf, buf + sizeof buf, v.asInt())
                         : std::to_chars(buf, buf + sizeof buf, v.asUnsigned());
            out.append(buf, r.ptr);
            return;
        }
        case Kind::Float:
            // The tree's own float printing, so the text is the same to the digit.
            out += Json(v.asDouble()).dump();
            return;
        case Kind::String:
            // Going through Json adds the quotes and the escapes; keys below are written the same
            // way.
            out += Json(std::string(v.asString())).dump();
            return;
        case Kind::Array:
            if (v.size() == 0) {
                out += "[]";
                return;
            }
            out += "[\n";
            v.forEachElement([&](size_t i, JsonValue e) {
                if (i > 0) out += ",\n";
                pad(level + 1);
                appendDump(e, indent, level + 1, out);
            });
            out += '\n';
            pad(level);
            out += ']';
            return;
        case Kind::Object: {
            if (v.size() == 0) {
                out += "{}";
                return;
            }
            out += "{\n";
            // Members arrive without an index, unlike array elements, so a flag tells when a comma
            // is due.
            bool firstMember = true;
            v.forEachMember([&](std::string_view key, JsonValue m) {
                if (!firstMember) out += ",\n";
                firstMember = false;
                pad(level + 1);
                out += Json(std::string(key)).dump();
                out += ": ";
                appendDump(m, indent, level + 1, out);
            });
            out += '\n';
            pad(level);
            out += '}';
            return;
        }
    }
}

}  // namespace

// The text ends without a newline. An indent of 0 still puts each element on its own line, just
// without padding.
std::string dumpJson(JsonValue value, int indent) {
    if (!value) return "null";
    std::string out;
    appendDump(value, indent, 0, out);
    return out;
}

}  // namespace platform
