#pragma once
// JSON text from outside the program (records, level files, remote configuration): a parse
// that refuses deep nesting before any tree is built, and the number formatting of our writer.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

/// Keeps keys in the order they were read or inserted.
using Json = nlohmann::ordered_json;

/// Deepest nesting of arrays and objects accepted from outside (the top level counts as 1).
inline constexpr int kMaxJsonDepth = 64;

struct JsonParseResult {
    bool ok = false;
    /// Why the text was refused, with the line and column; empty when ok.
    std::string message;
    Json value;
};

/// Parses `text`. Nesting deeper than `maxDepth` is refused before anything is built, so
/// hostile text (a hundred thousand open brackets) costs one pass and no tree.
JsonParseResult parseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

/// What a value is, for messages: "a number", "a string", "an object", "null", ...
const char* describeJsonType(const Json& j);

/// The shortest text that reads back to the same 32-bit float ("0.1" for 0.1f, "1" for 1.0f).
/// JSON has no NaN or infinity: those print as "null".
std::string formatJsonNumber(float value);
/// The shortest text that reads back to the same double.
std::string formatJsonNumber(double value);
/// `text` as a quoted JSON string; invalid UTF-8 bytes become U+FFFD.
std::string quoteJsonString(std::string_view text);

}  // namespace platform
