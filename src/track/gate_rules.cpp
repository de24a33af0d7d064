#include "track/gate_rules.hpp"

#include <algorithm>
#include <cmath>

#include "tools/number_text.hpp"

namespace Tarvok::Runner::GateRules {

float ValueAfterHit(float value, float damage, float clamp, float ceiling) {
    if (std::isnan(damage)) return value;
    float c = std::isnan(clamp) ? 0.0f : std::abs(clamp);
    const float hit = std::clamp(value + damage, -c, c);
    // The ceiling only holds the value back: it never lowers what the gate already shows.
    const float bound = std::isnan(ceiling) ? value : std::max(ceiling, value);
    return std::min(hit, bound);
}

int PlanksKnockedOff(float damage, int planksLeft) {
    // Written as a negated test so that a NaN damage also ends here. Further down, damage 2.1
    // against 5 planks gives 3.
    if (!(damage > 0.0f) || planksLeft <= 0) return 0;
    // The loop "while damage > i" counts ceil(damage) planks; bound it before the cast.
    if (damage >= static_cast<float>(planksLeft)) return planksLeft;
    return std::min(planksLeft, static_cast<int>(std::ceil(damage)));
}

std::string ValueText(float value) {
    std::string whole = Extentions::FormatWhole(value);
    return value > 0.0f ? "+" + whole : whole;
}

platform::Color FrameColor(float value) {
    if (value > 0.0f) return {0.0f, 168.0f / 255.0f, 10.0f / 255.0f, 1.0f};
    return {168.0f / 255.0f, 10.0f / 255.0f, 0.0f, 1.0f};
}

platform::Vec3 SinkPosition(const platform::Vec3& start, float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    return start + platform::Vec3(0.0f, -kSinkDepth, 0.0f) * p;
}

platform::Vec3 NeighbourHalfExtents(const platform::Vec3& colliderSize) {
    return colliderSize + platform::Vec3(1.0f, 0.0f, 0.0f);
}

}  // namespace Tarvok::Runner::GateRules
