#include "platform/json/json_float.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {

Json jsonFloat(float value) {
    if (!std::isfinite(value)) return Json();
    // The double nearest the float's shortest text prints as that text; readers take the
    // double and round it to a float, which gives `value` back. Should that rounding ever
    // land elsewhere, the exact double of the float is kept instead (longer, still exact).
    const std::string text = formatJsonNumber(value);
    double d = std::strtod(text.c_str(), nullptr);
    if (static_cast<float>(d) != value) d = static_cast<double>(value);
    return Json(d);
}

}  // namespace platform
