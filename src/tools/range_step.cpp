#include "tools/range_step.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace Tarvok::Extentions {

RangeStep::RangeStep(float min, float max, float step, bool allowNonStepReach)
    : m_Min(min),
      m_Max(max),
      m_Step(step),
      m_Precision(Precision(step)),
      m_AllowNonStepReach(allowNonStepReach),
      m_IsInt(false) {}

RangeStep::RangeStep(int min, int max, int step, bool allowNonStepReach)
    : m_Min(static_cast<float>(min)),
      m_Max(static_cast<float>(max)),
      m_Step(static_cast<float>(step)),
      m_AllowNonStepReach(allowNonStepReach),
      m_IsInt(true) {}

int32_t RangeStep::Precision(float f) {
    // "{}" is the shortest text that reads back as the same float; like the general format
    // it switches to an exponent for very small and very large values.
    std::string text = fmt::format("{}", f);
    if (text.find('e') != std::string::npos) return 0;
    size_t dot = text.find('.');
    if (dot == std::string::npos) return 0;
    return static_cast<int32_t>(std::min<size_t>(text.size() - dot - 1, 7));
}

}  // namespace Tarvok::Extentions
