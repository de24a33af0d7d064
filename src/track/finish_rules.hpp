#pragma once
// The layout of the finish line, apart from the scene.
#include <cstdint>
#include <optional>

#include "platform/math/types.hpp"

namespace Tarvok::Runner::FinishRules {

/// The hit-point step of row i: 10, 10, 10, 15, 20, 30, 30, 50, 50, 80, 80, 150, 150, then 1.
int32_t CapsuleStep(int32_t row);
/// Hit points of every capsule in row i: initialHP + i x step(i), saturating at the int32 range.
int32_t CapsuleHP(int32_t initialHP, int32_t row);
/// Local position of the capsule in row i, column j (0..2).
platform::Vec3 CapsulePosition(float distanceBetween, int32_t initialPosition, int32_t row,
                               int32_t column);
/// Local z just behind the last row: distanceBetween x length + initialPosition.
float EndZ(float distanceBetween, int32_t length, int32_t initialPosition);
/// Local z of the row furthest along the finish among `rows` rows; none when there are none.
std::optional<float> LastRowZ(float distanceBetween, int32_t rows, int32_t initialPosition);
/// Rows actually built: negative lengths give none, absurd ones are cut to kMaxRows.
int32_t RowsToBuild(int32_t length);
inline constexpr int32_t kMaxRows = 200;
inline constexpr int32_t kColumns = 3;

/// A reached distance beats the saved high score only when strictly greater.
inline bool BeatsHighScore(float distance, float saved) {
    return distance > saved;
}

}  // namespace Tarvok::Runner::FinishRules
