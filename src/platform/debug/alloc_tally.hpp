#pragma once
// Heap accounting for measurements. The engine marks the spans in which it builds or copies
// objects for the game (CreationSpan), so that a measurement can tell the allocations of new
// objects from those of the frame itself. Costs one thread-local increment per span; nothing
// is counted here, a benchmark's allocator reads inCreation().
namespace platform {

class CreationSpan {
public:
    CreationSpan() { ++depth(); }
    CreationSpan(const CreationSpan&) = delete;
    ~CreationSpan() { --depth(); }

    /// Whether this thread is inside a span right now.
    static bool inCreation() { return depth() > 0; }

private:
    static int& depth() {
        static thread_local int d = 0;
        return d;
    }
};

}  // namespace platform
