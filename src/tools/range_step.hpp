#pragma once
// RangeStep: the stepped-slider hint for a numeric field in the inspector.
#include <cstdint>

namespace Tarvok::Extentions {

struct RangeStep {
    float m_Min = 0.0f;
    float m_Max = 100.0f;
    float m_Step = 1.0f;
    /// Decimals to show, derived from the step (0 for integer fields).
    int32_t m_Precision = 0;
    /// Whether the bounds may be reached when they are not on the step grid.
    bool m_AllowNonStepReach = true;
    bool m_IsInt = false;

    RangeStep(float min, float max, float step = 1.0f, bool allowNonStepReach = true);
    RangeStep(int min, int max, int step = 1, bool allowNonStepReach = true);

    /// Decimals after the point in the shortest general text of `f` (at most 7). Values
    /// written with an exponent ("1e-05") have no point and give 0.
    static int32_t Precision(float f);
};

}  // namespace Tarvok::Extentions
