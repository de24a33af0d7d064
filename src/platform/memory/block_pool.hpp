#pragma once
// Storage for the small blocks that come and go all through play: scene objects, their
// components and routine frames (a bullet, its hit effect, a piece's glide). A block that is
// given back waits on a free list of its size class and is handed to the next request of that
// class instead of going back to the heap, so a steady game reuses the same blocks. A class
// with none left gets a run of new blocks at once, as many as it has had so far, so a busier
// moment than any before costs one heap block for the run, not one per block.
//
// Classes are 16 bytes apart up to kLargestPooled bytes; larger blocks use the heap directly.
// The lists belong to the thread (the game runs on one), and the runs are returned to the heap
// when their thread ends. Under AddressSanitizer every block is a heap block of its
// own, so that a use after the end is still caught.
#include <cstddef>
#include <vector>

namespace platform {

struct BlockPool {
    static constexpr size_t kGranule = 16;
    static constexpr size_t kLargestPooled = 2048;

    /// A block of at least `size` bytes, aligned for any ordinary type.
    static void* allocate(size_t size);
    /// Gives back a block from allocate(); `size` is the size that was asked for.
    static void release(void* block, size_t size) noexcept;
    /// Blocks waiting on this thread's lists, for measurements and tests.
    static size_t idleBlocks();
    /// False in sanitizer builds, where every block is its own heap block.
    static bool pooling();
};

/// A standard allocator over the block pool, for the small lists that come and go with objects
/// (an object's components and children). Stateless: any two compare equal.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(BlockPool::allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { BlockPool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const {
        return true;
    }
};

template <class T>
using PooledVector = std::vector<T, BlockAllocator<T>>;

}  // namespace platform
