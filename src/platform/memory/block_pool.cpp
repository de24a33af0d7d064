#include "platform/memory/block_pool.hpp"

#include <array>
#include <new>

namespace platform {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

constexpr size_t kClasses = BlockPool::kLargestPooled / BlockPool::kGranule;

// An idle block holds the link to the next one of its class.
struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    size_t idle = 0;

    FreeLists() = default;
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists();
};

// Set once the thread's lists are gone: a block given back later than that (by an object that
// outlives the thread's locals) goes straight back to the heap.
thread_local bool tListsGone = false;

FreeLists::~FreeLists() {
    tListsGone = true;
    for (FreeBlock*& head : heads) {
        while (head != nullptr) {
            FreeBlock* b = head;
            head = b->next;
            ::operator delete(b);
        }
    }
}

FreeLists& lists() {
    static thread_local FreeLists l;
    return l;
}

// Class c holds blocks of (c + 1) * kGranule bytes.
size_t classOf(size_t size) {
    return size == 0 ? 0 : (size - 1) / BlockPool::kGranule;
}

}  // namespace

void* BlockPool::allocate(size_t size) {
    if (!kPooling || size > kLargestPooled || tListsGone) return ::operator new(size);
    const size_t c = classOf(size);
    FreeLists& l = lists();
    if (FreeBlock* b = l.heads[c]) {
        l.heads[c] = b->next;
        --l.idle;
        return b;
    }
    return ::operator new((c + 1) * kGranule);
}

void BlockPool::release(void* block, size_t size) noexcept {
    if (block == nullptr) return;
    if (!kPooling || size > kLargestPooled || tListsGone) {
        ::operator delete(block);
        return;
    }
    FreeLists& l = lists();
    auto* b = static_cast<FreeBlock*>(block);
    const size_t c = classOf(size);
    b->next = l.heads[c];
    l.heads[c] = b;
    ++l.idle;
}

size_t BlockPool::idleBlocks() {
    return lists().idle;
}

bool BlockPool::pooling() {
    return kPooling;
}

}  // namespace platform
