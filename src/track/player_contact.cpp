/*
 * Sorts a touched object into body and cell with two separate lookups, leaving null where a check
 * fails.
 */
#include "track/player_contact.hpp"

#include "weapon/grid_controller.hpp"

namespace Tarvok::Runner {

PlayerContact PlayerContactOf(const platform::Object& other) {
    PlayerContact c;
    c.body = other.getComponent<PlayerSM>();
    if (other.getComponent<GridController>() != nullptr)
        c.cell = other.getComponentInParent<PlayerSM>(true);
    return c;
}

}  // namespace Tarvok::Runner
