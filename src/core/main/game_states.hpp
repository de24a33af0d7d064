#pragma once
#include <climits>
#include <cstdint>

namespace Tarvok::Main {

/// State of the running level. In play means Tutorial or OnGame.
enum class GameStates : int32_t {
    PreGame = 0,   // built, waiting for the start
    Tutorial = 1,  // playing while the tutorial is unfinished
    OnGame = 2,    // playing
    Win = 3,       // the finish was reached
    Fail = 4,      // the level was lost
};

inline bool IsInPlay(GameStates s) {
    return s == GameStates::Tutorial || s == GameStates::OnGame;
}

/// Level numbers and money are 32-bit: sums stop at the ends instead of wrapping.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

}  // namespace Tarvok::Main
