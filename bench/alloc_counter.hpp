#pragma once
// Counts the heap allocations of this process (malloc and everything built on it, operator
// new included), and apart from them those made while the engine builds objects
// (platform::CreationSpan).
#include <cstdint>

namespace bench {

struct AllocCount {
    uint64_t all = 0;
    uint64_t inCreation = 0;
};
AllocCount allocations();

}  // namespace bench
