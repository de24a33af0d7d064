#pragma once
#include <cstdint>

namespace platform {

/// Index into a slot table plus the generation the slot had when the id was handed out.
/// Generation 0 never names a live slot, so a default id is empty.
struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;

    friend bool operator==(const SlotId&, const SlotId&) = default;
    bool empty() const { return generation == 0; }
};

}  // namespace platform
