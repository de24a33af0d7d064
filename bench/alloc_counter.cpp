/*
 * Defines the C allocation functions for the whole process: each entry point bumps the counters,
 * then hands the request to glibc. The totals only grow, so a caller measures a stretch of code by
 * subtracting two allocations() snapshots.
 */
#include "alloc_counter.hpp"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

#include "platform/debug/alloc_tally.hpp"

// glibc's own entry points, which these forward to.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {

std::atomic<uint64_t> gAll{0};
std::atomic<uint64_t> gInCreation{0};

// Runs before the allocation, so a request that fails is counted too. Relaxed order is enough
// because no other data is published through these counters.
void count() {
    gAll.fetch_add(1, std::memory_order_relaxed);
    if (platform::CreationSpan::inCreation()) gInCreation.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

namespace bench {

AllocCount allocations() {
    return {gAll.load(std::memory_order_relaxed), gInCreation.load(std::memory_order_relaxed)};
}

}  // namespace bench

extern "C" {

void* malloc(size_t size) {
    count();
    return __libc_malloc(size);
}

void* calloc(size_t n, size_t size) {
    count();
    return __libc_calloc(n, size);
}

void* realloc(void* p, size_t size) {
    count();
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    count();
    void* p = __libc_memalign(alignment, size);
    // The error is the return value, and *out keeps its old value.
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
