/*
 * Pure arithmetic for the finish layout, with no scene access or stored state. Finish passes its
 * Length through RowsToBuild first and uses the resulting row count for the other functions.
 */
#include "track/finish_rules.hpp"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Tarvok::Runner::FinishRules {

int32_t CapsuleStep(int32_t row) {
    static constexpr int32_t kSteps[] = {10, 10, 10, 15, 20, 30, 30, 50, 50, 80, 80, 150, 150};
    if (row >= 0 && row < static_cast<int32_t>(std::size(kSteps))) return kSteps[row];
    return 1;
}

int32_t CapsuleHP(int32_t initialHP, int32_t row) {
    // Summed in 64 bits, so a large initialHP cannot overflow before the clamp. Row 3 with an
    // initial 5 gives 5 + 3 x 15 = 50.
    int64_t hp = static_cast<int64_t>(initialHP) + static_cast<int64_t>(row) * CapsuleStep(row);
    return static_cast<int32_t>(std::clamp<int64_t>(hp, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

platform::Vec3 CapsulePosition(float distanceBetween, int32_t initialPosition, int32_t row,
                               int32_t column) {
    // Columns 0, 1 and 2 stand at x -2, 0 and 2.
    return {-2.0f + 2.0f * static_cast<float>(column), 0.0f,
            distanceBetween * static_cast<float>(row) + static_cast<float>(initialPosition)};
}

float EndZ(float distanceBetween, int32_t length, int32_t initialPosition) {
    return distanceBetween * static_cast<float>(length) + static_cast<float>(initialPosition);
}

std::optional<float> LastRowZ(float distanceBetween, int32_t rows, int32_t initialPosition) {
    if (rows <= 0) return std::nullopt;
    // With a negative distance between rows the first row is the furthest one.
    const float first = CapsulePosition(distanceBetween, initialPosition, 0, 0).z;
    // Rows count from 0, hence rows - 1. Distance -7, 20 rows and start 15 give 15 and -118, so
    // the result is 15.
    const float last = CapsulePosition(distanceBetween, initialPosition, rows - 1, 0).z;
    return std::max(first, last);
}

int32_t RowsToBuild(int32_t length) {
    return std::clamp(length, 0, kMaxRows);
}

}  // namespace Tarvok::Runner::FinishRules
