#pragma once
// How a mold sits on the player. Its row of grid cells runs along the mold's local +x, which
// points down the track (world +z): a bullet with no open cell steps "+1 right" in the mold's
// frame, which is straight ahead. Each cell faces the track again (its local +z is world +z),
// so the step off the last cell ("+1 forward" in the cell's frame) is straight ahead too, and
// a bullet leaves its mold at the mold's own x.
#include "platform/math/types.hpp"

namespace Tarvok::Runner::MoldFrame {

/// Local rotation of a mold under the player's weapon row: local +x onto world +z.
inline platform::Quat MoldRotation() {
    return platform::fromEuler({0.0f, -90.0f, 0.0f});
}
/// Local rotation of a grid cell under its mold's grid parent: back to the track's frame.
inline platform::Quat CellRotation() {
    return platform::fromEuler({0.0f, 90.0f, 0.0f});
}
/// Local position of cell `index` in the grid parent, `spacing` apart along the row.
inline platform::Vec3 CellPosition(int index, float spacing) {
    return {spacing * static_cast<float>(index), 0.0f, 0.0f};
}

}  // namespace Tarvok::Runner::MoldFrame
