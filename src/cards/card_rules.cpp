/*
 * Turns card values and a wobble count into label text and punch vectors, keeping no state.
 */
#include "cards/card_rules.hpp"

#include "tools/number_text.hpp"

namespace Tarvok::Runner {

std::string CardValueText(float value) {
    return "+ " + Extentions::GeneralNumber(value);
}

std::string CellLabelText(bool isDouble, bool triple, float value) {
    // `triple` matters only for a double card, whose value is not shown.
    if (isDouble) return triple ? "x3" : "x2";
    return "+" + Extentions::GeneralNumber(value);
}

platform::Vec3 WobblePunch(int32_t punchDirCounter) {
    if (punchDirCounter % 3 == 0) return platform::Vec3(0.0f, 1.0f, 0.0f) * 0.8f;
    return platform::Vec3(1.0f, 0.0f, 0.0f) * 0.5f;
}

}  // namespace Tarvok::Runner
