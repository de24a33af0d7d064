#pragma once
// Whole-number text as the custom format "0" writes it: rounded half away from zero, no
// decimal separator, and never "-0".
#include <string>

namespace Tarvok::Extentions {

std::string FormatWhole(float value);

}  // namespace Tarvok::Extentions
