#include "platform/memory/block_pool.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using platform::BlockPool;

namespace {

// Blocks cut from one run must not overlap, must keep the alignment of a heap block and must
// come back from the lists once given back, for sizes at the edges of the classes.
TEST(BlockPool, BlocksOfARunAreSeparateAlignedAndReused) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "sanitizer build: blocks are not pooled";
    const size_t sizes[] = {1, 16, 17, 200, 1071, BlockPool::kLargestPooled};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        // More than a first run, so that the class runs dry at least twice.
        constexpr int kBlocks = 100;
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < kBlocks; ++i) {
            auto* b = static_cast<unsigned char*>(BlockPool::allocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % alignof(std::max_align_t), 0u);
            std::memset(b, i + 1, size);
            blocks.push_back(b);
        }
        for (int i = 0; i < kBlocks; ++i) {
            const unsigned char want = static_cast<unsigned char>(i + 1);
            EXPECT_EQ(blocks[i][0], want);
            EXPECT_EQ(blocks[i][size - 1], want);
        }
        const size_t idleBefore = BlockPool::idleBlocks();
        for (unsigned char* b : blocks)
            BlockPool::release(b, size);
        EXPECT_EQ(BlockPool::idleBlocks(), idleBefore + kBlocks);
        // The same number again comes from the lists: nothing new is cut.
        std::vector<void*> again;
        for (int i = 0; i < kBlocks; ++i)
            again.push_back(BlockPool::allocate(size));
        EXPECT_EQ(BlockPool::idleBlocks(), idleBefore);
        for (void* b : again)
            BlockPool::release(b, size);
    }
}

}  // namespace
