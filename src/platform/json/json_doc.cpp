#include "platform/json/json_doc.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// Objects up to this size are checked for a repeated key pair by pair; larger ones sorted.
constexpr uint32_t kPairwiseKeyCheck = 12;

// Bytes that stand for themselves inside a string: printable ASCII but the quote and the
// backslash.
struct PlainBytes {
    bool plain[256] = {};
    constexpr PlainBytes() {
        for (int c = 0x20; c < 0x80; ++c)
            plain[c] = c != '"' && c != '\\';
    }
};
constexpr PlainBytes kPlain;

bool eightSpaces(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word == 0x2020202020202020ull;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Recursive descent over the text. Every refusal is a plain `false`: the caller reads the text
// again with the full parser, which names the problem.
class JsonDocParser {
public:
    JsonDocParser(JsonDoc& doc, std::string_view text, int maxDepth)
        : doc_(doc),
          begin_(text.data()),
          p_(text.data()),
          end_(text.data() + text.size()),
          maxDepth_(maxDepth) {}

    bool run() {
        // Offsets are kept in 32 bits.
        if (static_cast<size_t>(end_ - begin_) >= std::numeric_limits<uint32_t>::max())
            return false;
        skipSpace();
        if (!value(0)) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    using Kind = JsonValue::Kind;
    using Node = JsonDoc::Node;
    using Span = JsonDoc::Span;

    void skipSpace() {
        // Most tokens follow one another directly or after one space.
        if (p_ == end_ || static_cast<unsigned char>(*p_) > ' ') return;
        while (p_ != end_) {
            const char c = *p_;
            if (c == ' ' || c == '\r' || c == '\t') {
                ++p_;
            } else if (c == '\n') {
                ++p_;
                // Indentation comes after a line break in long runs: eight spaces at a time.
                while (end_ - p_ >= 8 && eightSpaces(p_))
                    p_ += 8;
            } else {
                return;
            }
        }
    }
    bool next(char c) const { return p_ != end_ && *p_ == c; }
    uint32_t offset(const char* at) const { return static_cast<uint32_t>(at - begin_); }
    Node& push(Kind kind) {
        Node& n = doc_.nodes_.emplace_back();
        n.kind = kind;
        n.end = static_cast<uint32_t>(doc_.nodes_.size());
        return n;
    }
    void close(uint32_t index) {
        doc_.nodes_[index].end = static_cast<uint32_t>(doc_.nodes_.size());
    }

    bool value(int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return object(depth + 1);
            case '[':
                return array(depth + 1);
            case '"': {
                Span s;
                if (!string(s)) return false;
                push(Kind::String).s = s;
                return true;
            }
            case 't':
                return literal("true", Kind::Bool, true);
            case 'f':
                return literal("false", Kind::Bool, false);
            case 'n':
                return literal("null", Kind::Null, false);
            default:
                return number();
        }
    }

    bool literal(std::string_view word, Kind kind, bool b) {
        if (static_cast<size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        Node& n = push(kind);
        if (kind == Kind::Bool) n.b = b;
        return true;
    }

    bool object(int depth) {
        if (depth > maxDepth_) return false;
        ++p_;  // {
        const auto n = static_cast<uint32_t>(doc_.nodes_.size());
        push(Kind::Object);
        uint32_t count = 0;
        skipSpace();
        if (next('}')) {
            ++p_;
        } else {
            for (;;) {
                if (!next('"')) return false;
                Span key;
                if (!string(key)) return false;
                skipSpace();
                if (!next(':')) return false;
                ++p_;
                skipSpace();
                const auto member = static_cast<uint32_t>(doc_.nodes_.size());
                if (!value(depth)) return false;
                doc_.nodes_[member].key = key;
                ++count;
                skipSpace();
                if (next(',')) {
                    ++p_;
                    skipSpace();
                    continue;
                }
                if (!next('}')) return false;
                ++p_;
                break;
            }
        }
        doc_.nodes_[n].count = count;
        close(n);
        return uniqueKeys(n);
    }

    bool array(int depth) {
        if (depth > maxDepth_) return false;
        ++p_;  // [
        const auto n = static_cast<uint32_t>(doc_.nodes_.size());
        push(Kind::Array);
        uint32_t count = 0;
        skipSpace();
        if (next(']')) {
            ++p_;
        } else {
            for (;;) {
                if (!value(depth)) return false;
                ++count;
                skipSpace();
                if (next(',')) {
                    ++p_;
                    skipSpace();
                    continue;
                }
                if (!next(']')) return false;
                ++p_;
                break;
            }
        }
        doc_.nodes_[n].count = count;
        close(n);
        return true;
    }

    // The full parser keeps one member per key (the last value in the first place); the
    // quick reader leaves such objects to it.
    bool uniqueKeys(uint32_t n) {
        const uint32_t count = doc_.nodes_[n].count;
        if (count < 2) return true;
        if (count <= kPairwiseKeyCheck) {
            const char* starts[kPairwiseKeyCheck];
            uint32_t lengths[kPairwiseKeyCheck];
            for (uint32_t m = n + 1, i = 0; i < count; ++i, m = doc_.nodes_[m].end) {
                const std::string_view k = doc_.view(doc_.nodes_[m].key);
                starts[i] = k.data();
                lengths[i] = static_cast<uint32_t>(k.size());
                // Keys mostly differ in length or in their first letter.
                for (uint32_t j = 0; j < i; ++j)
                    if (lengths[j] == k.size() &&
                        (k.empty() ||
                         (starts[j][0] == k[0] && std::memcmp(starts[j], k.data(), k.size()) == 0)))
                        return false;
            }
            return true;
        }
        keys_.clear();
        for (uint32_t m = n + 1, i = 0; i < count; ++i, m = doc_.nodes_[m].end)
            keys_.push_back(doc_.view(doc_.nodes_[m].key));
        std::sort(keys_.begin(), keys_.end());
        return std::adjacent_find(keys_.begin(), keys_.end()) == keys_.end();
    }

    // A string at p_ (on its opening quote). Only ASCII; escapes other than \u are taken.
    bool string(Span& out) {
        const char* start = ++p_;  // past the "
        while (p_ != end_ && kPlain.plain[static_cast<unsigned char>(*p_)])
            ++p_;
        if (p_ == end_) return false;
        if (*p_ == '"') {
            out = {offset(start), static_cast<uint32_t>(p_ - start), false};
            ++p_;
            return true;
        }
        if (*p_ != '\\') return false;  // a control byte or one beyond ASCII
        // Escapes: the string is written out into the doc's own buffer.
        std::string& u = doc_.unescaped_;
        const size_t at = u.size();
        u.append(start, p_);
        for (;;) {
            const char* run = p_;
            while (p_ != end_ && kPlain.plain[static_cast<unsigned char>(*p_)])
                ++p_;
            u.append(run, p_);
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                break;
            }
            if (*p_ != '\\' || ++p_ == end_) return false;
            char c;
            switch (*p_) {
                case '"':
                case '\\':
                case '/':
                    c = *p_;
                    break;
                case 'b':
                    c = '\b';
                    break;
                case 'f':
                    c = '\f';
                    break;
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 't':
                    c = '\t';
                    break;
                default:  // \u (left to the full parser) or no escape at all
                    return false;
            }
            u.push_back(c);
            ++p_;
        }
        if (u.size() >= std::numeric_limits<uint32_t>::max()) return false;
        out = {static_cast<uint32_t>(at), static_cast<uint32_t>(u.size() - at), true};
        return true;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? ; kinds as the full parser gives them: an
    // integer that fits 64 bits is signed when negative and unsigned otherwise; anything else
    // is a double, rounded as strtod rounds it.
    bool number() {
        const char* first = p_;
        const bool negative = next('-');
        if (negative) ++p_;
        if (p_ == end_ || !isDigit(*p_)) return false;
        // The digits are gathered while they are read; up to 19 always fit 64 bits.
        uint64_t mantissa = 0;
        int digitCount = 0;
        auto gather = [&] {
            for (; p_ != end_ && isDigit(*p_); ++p_, ++digitCount)
                if (digitCount < 19) mantissa = mantissa * 10 + static_cast<uint64_t>(*p_ - '0');
        };
        if (*p_ == '0') {
            ++p_;
            ++digitCount;
        } else {
            gather();
        }
        bool integer = true;
        int fractionDigits = 0;
        if (next('.')) {
            integer = false;
            ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            const int before = digitCount;
            gather();
            fractionDigits = digitCount - before;
        }
        int exponent = 0;
        if (next('e') || next('E')) {
            integer = false;
            ++p_;
            bool negativeExponent = false;
            if (next('+') || next('-')) negativeExponent = *p_++ == '-';
            if (p_ == end_ || !isDigit(*p_)) return false;
            for (; p_ != end_ && isDigit(*p_); ++p_)
                if (exponent < 100000) exponent = exponent * 10 + (*p_ - '0');
            if (negativeExponent) exponent = -exponent;
        }
        const char* last = p_;
        const bool exact = digitCount <= 19;
        if (integer && exact) {
            if (!negative) {
                push(Kind::Unsigned).u = mantissa;
                return true;
            }
            if (mantissa <= (uint64_t{1} << 63)) {
                push(Kind::Integer).i = mantissa == 0 ? 0 : -static_cast<int64_t>(mantissa - 1) - 1;
                return true;
            }
        } else if (integer) {
            uint64_t v = 0;
            auto r = std::from_chars(first, last, v);
            if (!negative && r.ec == std::errc() && r.ptr == last) {
                push(Kind::Unsigned).u = v;
                return true;
            }
        }
        // A double. A mantissa of at most 53 bits times or over an exact power of ten is
        // rounded once, and so exactly as strtod rounds the whole text.
        static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const int scale = exponent - fractionDigits;
        if (exact && mantissa <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
            double d = static_cast<double>(mantissa);
            d = scale < 0 ? d / kPowersOfTen[-scale] : d * kPowersOfTen[scale];
            push(Kind::Float).f = negative ? -d : d;
            return true;
        }
        // Results the full parser would round to infinity or towards zero with a range error
        // are left to it.
        double d = 0.0;
        auto r = std::from_chars(first, last, d);
        if (r.ec != std::errc() || r.ptr != last || !std::isfinite(d)) return false;
        push(Kind::Float).f = d;
        return true;
    }

    JsonDoc& doc_;
    const char* begin_;
    const char* p_;
    const char* end_;
    int maxDepth_;
    std::vector<std::string_view> keys_;
};

bool JsonDoc::parse(std::string_view text, int maxDepth) {
    text_ = text;
    nodes_.clear();
    unescaped_.clear();
    // About one value per six to eight bytes of typical data text.
    nodes_.reserve(text.size() / 6);
    ok_ = JsonDocParser(*this, text, maxDepth).run();
    if (!ok_) nodes_.clear();
    return ok_;
}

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

void appendDump(JsonValue v, int indent, int level, std::string& out) {
    using Kind = JsonValue::Kind;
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

std::string dumpJson(JsonValue value, int indent) {
    if (!value) return "null";
    std::string out;
    appendDump(value, indent, 0, out);
    return out;
}

}  // namespace platform
