#pragma once
// Indented JSON text for files people edit and compare: two spaces a level, and every
// object or array on one line when it fits in 100 columns (a position
// {"x": 0, "y": 1.6, "z": 0} is one line, not five). The same value always
// gives the same bytes; keys keep their order.
#include <string>

#include "platform/json/json_text.hpp"

namespace platform {

std::string dumpJsonPretty(const Json& value);

}  // namespace platform
