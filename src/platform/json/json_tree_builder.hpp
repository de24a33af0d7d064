#pragma once
// Builds a JSON tree from text in time linear in its size. The library's own tree building
// looks for each new key among the members already read (its objects keep their keys in
// order in a plain list), so an object of n keys took n * n / 2 comparisons: a hundred
// thousand keys, seconds. Here members are appended as they come and each object is checked
// for a repeated key once, when it closes.
#include <string>
#include <string_view>

#include "platform/json/json_text.hpp"

namespace platform {

/// Parses `text` into `out` as the library's parse does: the same values, the same key order,
/// a repeated key keeping its first place with its last value. False with the library's
/// message in `error` (without its tag) when the text is refused; `out` is then null.
bool buildJsonTree(std::string_view text, Json& out, std::string& error);

}  // namespace platform
