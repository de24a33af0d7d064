#include "tools/number_text.hpp"

#include <fmt/format.h>

#include <cmath>

namespace Tarvok::Extentions {

std::string FormatWhole(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    double r = std::round(static_cast<double>(value));  // half away from zero
    if (r == 0.0) r = 0.0;                              // drop the sign of -0
    return fmt::format("{:.0f}", r);
}

std::string GeneralNumber(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) value = 0.0f;  // drop the sign of -0
    return fmt::format("{}", value);
}

}  // namespace Tarvok::Extentions
