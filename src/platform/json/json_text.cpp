/*
 * Turns JSON text into a tree and writes values back as compact text. On the way in, the raw text
 * passes a depth scan, then a search for NUL bytes, and goes to buildJsonTree only if both find
 * nothing; each refusal carries a message for the caller. On the way out, dumpJsonLine walks the
 * tree recursively, formatting floats itself and leaving other plain values to the library's dump.
 * The functions share no state, so they can be called in any order.
 */
#include "platform/json/json_text.hpp"

#include "platform/json/json_tree_builder.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Both counts start at 1, and a column counts bytes, so a multi-byte UTF-8 character advances it
// by more than one.
struct Position {
    size_t line = 1;
    size_t column = 1;
};

Position positionOf(std::string_view text, size_t offset) {
    Position p;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

// One pass over the text counting open brackets outside strings. For well-formed text this is
// the exact nesting depth; for malformed text it may be off, but then the parser refuses it anyway.
// Returns the offset of the first bracket that goes too deep, or npos.
size_t findTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string and expose the
                // brackets after it.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // The limit itself is allowed: with maxDepth 2, "[[" passes and "[[[" returns
                // offset 2.
                if (++depth > maxDepth) return i;
                break;
            case ']':
            case '}':
                // Stopping at zero keeps stray closing brackets from earning later ones extra
                // depth.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return std::string_view::npos;
}

// F selects the to_chars overload, so 0.1f gives "0.1", while the same value widened to double
// would give "0.10000000149011612".
template <class F>
std::string shortest(F value) {
    if (!std::isfinite(value)) return "null";
    // "-0" would read back as the integer 0 and lose its sign.
    if (value == 0 && std::signbit(value)) return "-0.0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminator, so the string's end comes from r.ptr.
    return std::string(buf, r.ptr);
}

}  // namespace

JsonParseResult parseJson(std::string_view text, int maxDepth) {
    JsonParseResult result;
    if (size_t at = findTooDeep(text, maxDepth); at != std::string_view::npos) {
        Position p = positionOf(text, at);
        result.message = fmt::format("nesting deeper than {} levels at line {}, column {}",
                                     maxDepth, p.line, p.column);
        return result;
    }
    // nlohmann stops at a NUL byte as if the text ended there ("123\0garbage" would pass).
    // No JSON text holds one, not even inside a string, so it is refused here.
    if (size_t at = text.find('\0'); at != std::string_view::npos) {
        Position p = positionOf(text, at);
        result.message = fmt::format("parse error at line {}, column {}: a NUL byte in the text",
                                     p.line, p.column);
        return result;
    }
    // On failure the builder leaves the value null and fills the message.
    result.ok = buildJsonTree(text, result.value, result.message);
    return result;
}

std::string formatJsonNumber(float value) {
    return shortest(value);
}
std::string formatJsonNumber(double value) {
    return shortest(value);
}

namespace {

std::string lineNumber(double d) {
    if (!std::isfinite(d)) return "null";
    // The range test must come first, since narrowing a double beyond float's range is undefined.
    // 0.5 survives the round trip and prints as a float; the double 0.1 does not and keeps its
    // double text.
    const bool isFloat = std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()) &&
                         static_cast<double>(static_cast<float>(d)) == d;
    std::string text = isFloat ? shortest(static_cast<float>(d)) : shortest(d);
    // "1" becomes "1.0", while "1e+20" already reads as a float and stays.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

void appendLine(const Json& j, std::string& out) {
    switch (j.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : j.items()) {
                if (!first) out += ',';
                first = false;
                out += quoteJsonString(key);
                out += ':';
                appendLine(value, out);
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            out += '[';
            for (size_t i = 0; i < j.size(); ++i) {
                if (i > 0) out += ',';
                appendLine(j[i], out);
            }
            out += ']';
            break;
        }
        case Json::value_t::number_float:
            out += lineNumber(j.get<double>());
            break;
        default:
            // The replace handler matters for strings: the default one throws on invalid UTF-8.
            out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
            break;
    }
}

}  // namespace

std::string dumpJsonLine(const Json& value) {
    std::string out;
    appendLine(value, out);
    return out;
}

std::string quoteJsonString(std::string_view text) {
    // Wrapping the text in a Json string lets the library add the quotes and escapes.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

const char* describeJsonType(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        // Reached by the library's binary and discarded kinds.
        default:
            return "something else";
    }
}

}  // namespace platform
