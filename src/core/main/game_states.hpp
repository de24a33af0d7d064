#pragma once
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

}  // namespace Tarvok::Main
