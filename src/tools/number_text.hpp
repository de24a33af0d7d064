#pragma once
// Whole-number text as the custom format "0" writes it: rounded half away from zero, no
// decimal separator, and never "-0".
#include <string>

namespace Tarvok::Extentions {

std::string FormatWhole(float value);

/// The shortest text that reads back as `value` (2 as "2", 1.5 as "1.5"), never "-0".
std::string GeneralNumber(float value);

}  // namespace Tarvok::Extentions
