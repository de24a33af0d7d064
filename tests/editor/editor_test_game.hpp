#pragma once
// A game with the shipped assets and an in-memory profile, for the editor's tests.
#include <string>

#include "content/game.hpp"
#include "platform/engine/engine.hpp"

namespace editor_test {

inline Tarvok::Content::GameOptions Options() {
    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    o.autopilot = false;
    return o;
}

}  // namespace editor_test
