#pragma once
// Storage for routine frames. A routine's frame (its locals and where it stopped) is a heap
// block of a size fixed per routine body; routines start and end all the time (a bullet's
// flight, a piece's glide), so ended frames are kept on free lists by size class and handed
// to the next routine of that class instead of going back to the heap.
//
// Classes are 16 bytes apart up to kLargestPooled bytes; larger frames use the heap directly.
// The lists belong to the thread (the game runs on one), and a block on a list is returned to
// the heap when its thread ends. Under AddressSanitizer every frame is a heap block of its
// own, so that a use after the end is still caught.
#include <cstddef>

namespace platform {

struct RoutineFramePool {
    static constexpr size_t kGranule = 16;
    static constexpr size_t kLargestPooled = 2048;

    static void* allocate(size_t size);
    static void release(void* frame, size_t size) noexcept;
    /// Blocks waiting on this thread's lists, for measurements and tests.
    static size_t idleBlocks();
    /// False in sanitizer builds, where every frame is its own heap block.
    static bool pooling();
};

}  // namespace platform
