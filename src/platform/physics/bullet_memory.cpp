#include "platform/physics/bullet_memory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/memory/block_pool.hpp"

namespace platform {

namespace {

// Bullet frees a block by its address alone, so each block carries its size in front of it,
// with a mark that tells it from a block made before the pool was in use.
constexpr uint64_t kPooledMark = 0x9e3779b97f4a7c15ull;
struct alignas(16) Header {
    uint64_t mark;
    uint64_t size;  // of the whole block, header included
};

void* allocate(size_t size) {
    const size_t total = size + sizeof(Header);
    auto* h = static_cast<Header*>(BlockPool::allocate(total));
    h->mark = kPooledMark;
    h->size = total;
    void* p = h + 1;
    // Bullet's default allocator hands out zeroed memory; so does this one.
    std::memset(p, 0, size);
    return p;
}

void release(void* p) {
    if (p == nullptr) return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->mark != kPooledMark) {
        std::free(p);  // made by the default allocator, before the pool was in use
        return;
    }
    h->mark = 0;
    BlockPool::release(h, static_cast<size_t>(h->size));
}

}  // namespace

void useBlockPoolForBullet() {
    static const bool installed = [] {
        if (BlockPool::pooling()) btAlignedAllocSetCustom(allocate, release);
        return true;
    }();
    (void)installed;
}

}  // namespace platform
