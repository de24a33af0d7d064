#pragma once
// 32-bit floats as values of our JSON trees, so that a tree written with dump() shows each
// float as its shortest text ("0.1", not "0.10000000149011612") and reads back to the same
// float.
#include "platform/json/json_text.hpp"

namespace platform {

/// `value` as a JSON number whose printed text is the float's shortest; null when it is not
/// finite (JSON has no NaN or infinity).
Json jsonFloat(float value);

}  // namespace platform
