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
/// Compact JSON text of `value` (no spaces, keys in their order). A number that is exactly a
/// 32-bit float prints as the shortest text that reads back to that float ("164.397", not
/// "164.39700317382813"), keeping a ".0" on whole values so they still read as non-integers;
/// other numbers print as the shortest text of their double.
std::string dumpJsonLine(const Json& value);
/// `text` as a quoted JSON string; invalid UTF-8 bytes become U+FFFD.
std::string quoteJsonString(std::string_view text);

}  // namespace platform
