#include "platform/memory/block_pool.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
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

// A run of blocks of one class, cut from one heap block. Runs stay until the thread ends.
struct alignas(16) Run {
    Run* next;
};

// A class that runs dry gets a run of as many blocks as it has had so far (at least
// kFirstRun, at most kLongestRun bytes' worth), so its blocks grow by doubling: a game that
// once reached a busy moment has room for the next one without going back to the heap block by
// block, each time a few more are in use than ever before.
constexpr size_t kFirstRun = 8;
constexpr size_t kLongestRun = 64 * 1024;

struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<size_t, kClasses> made{};  // blocks cut so far, per class
    Run* runs = nullptr;
    size_t idle = 0;
    size_t out = 0;  // blocks handed out and not given back

    FreeLists() = default;
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists();
};

// Set once the thread's lists are gone: a block given back later than that (by an object that
// outlives the thread's locals) is left alone, as it may lie inside a run.
thread_local bool tListsGone = false;

FreeLists::~FreeLists() {
    tListsGone = true;
    // Blocks still out live in the runs: those runs go with the process instead.
    if (out != 0) return;
    while (runs != nullptr) {
        Run* r = runs;
        runs = r->next;
        ::operator delete(r);
    }
}

FreeLists& lists() {
    static thread_local FreeLists l;
    return l;
}

size_t classOf(size_t size) {
    return size == 0 ? 0 : (size - 1) / BlockPool::kGranule;
}

// Class c holds blocks of (c + 1) * kGranule bytes.
size_t blockSize(size_t c) {
    return (c + 1) * BlockPool::kGranule;
}

// Cuts a new run for class c and puts all but one of its blocks on the list; returns that one.
void* cutRun(FreeLists& l, size_t c) {
    const size_t size = blockSize(c);
    const size_t most = std::max<size_t>(1, kLongestRun / size);
    const size_t n = std::min(std::max(l.made[c], kFirstRun), most);
    auto* run = static_cast<Run*>(::operator new(sizeof(Run) + n * size));
    run->next = l.runs;
    l.runs = run;
    l.made[c] += n;
    std::byte* first = reinterpret_cast<std::byte*>(run + 1);
    for (size_t i = n - 1; i > 0; --i) {
        auto* b = reinterpret_cast<FreeBlock*>(first + i * size);
        b->next = l.heads[c];
        l.heads[c] = b;
    }
    l.idle += n - 1;
    return first;
}

}  // namespace

void* BlockPool::allocate(size_t size) {
    if (!kPooling || size > kLargestPooled || tListsGone) return ::operator new(size);
    const size_t c = classOf(size);
    FreeLists& l = lists();
    ++l.out;
    if (FreeBlock* b = l.heads[c]) {
        l.heads[c] = b->next;
        --l.idle;
        return b;
    }
    return cutRun(l, c);
}

void BlockPool::release(void* block, size_t size) noexcept {
    if (block == nullptr) return;
    if (!kPooling || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    if (tListsGone) return;  // the process is ending; the block may lie inside a run
    FreeLists& l = lists();
    auto* b = static_cast<FreeBlock*>(block);
    const size_t c = classOf(size);
    b->next = l.heads[c];
    l.heads[c] = b;
    ++l.idle;
    --l.out;
}

size_t BlockPool::idleBlocks() {
    return lists().idle;
}

bool BlockPool::pooling() {
    return kPooling;
}

}  // namespace platform
