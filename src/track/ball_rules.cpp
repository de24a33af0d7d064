/*
 * Works out a cracked ball's toughness, piece spread and piece choice in plain functions that keep
 * no state.
 */
#include "track/ball_rules.hpp"

#include "platform/services/random.hpp"

namespace Tarvok::Runner::BallRules {

float ValueForLevel(float recordValue, int32_t lastLevel) {
    float v = recordValue;
    if (lastLevel > 20) v += 5.0f;
    if (lastLevel > 30) v += 10.0f;
    return v;
}

float SpreadFactor(float initValue) {
    if (!(initValue > 0.0f)) return 1.0f;
    // A start value of 10 gives 1.03 and one of 100 gives 1.003, so tougher balls spread less per
    // hit.
    return 1.0f + 0.3f / initValue;
}

int32_t PieceIndex(int32_t count, platform::Random& rng) {
    if (count <= 0) return -1;
    if (count <= 2) return 0;
    return rng.range(0, count - 1);
}

}  // namespace Tarvok::Runner::BallRules
