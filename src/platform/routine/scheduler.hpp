#pragma once
#include <cstdint>
#include <vector>

#include "platform/routine/routine.hpp"
#include "platform/scene/ref.hpp"

namespace platform {

class Object;

/// Owns every running routine and resumes them at their wait points.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Runs `routine` at once up to its first wait; owner is the starting component.
    RoutineHandle start(Routine routine, RefBase owner);
    void stop(RoutineHandle handle);
    /// Stops every routine started by the component `owner`.
    void stopOwner(const RefBase& owner);
    /// Stops every routine started by a component of `object`.
    void stopObject(const Object& object);
    void stopAll();
    bool running(RoutineHandle handle) const;
    size_t runningCount() const;

    // Resumption points, called from the frame (engine/frame.cpp).
    void resumePhysicsStep();
    /// Resumes routines waiting for the next frame, and counts down waits in seconds.
    /// Tells the scheduler a new frame began: waits begun in this frame count from the next.
    void beginFrame(uint64_t frame) { frame_ = frame; }
    void resumeFrame(float scaledDelta);
    void resumeEndOfFrame();

private:
    struct Entry {
        Routine::Handle handle{};
        RefBase owner;
        // The owning component's object, noted at the start (a component stays on its
        // object), or null when the owner is not a live component.
        const Object* ownerObject = nullptr;
        uint32_t generation = 0;
        bool running = false;  // being resumed right now
        bool stopRequested = false;
        uint64_t waitFrame = 0;  // frame in which the current wait began
        // The list of routines of the owner's object (by the object's slot index) or of the
        // routines without a live component owner: neighbours by slot, kNone at the ends.
        uint32_t list = kNone;
        uint32_t prev = kNone, next = kNone;
    };
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t& firstOf(uint32_t list) { return list == kNone ? firstOrphan_ : firstOfObject_[list]; }
    void link(uint32_t slot, uint32_t list);
    void unlink(uint32_t slot);
    void resumeWaiting(RoutineWait kind, float scaledDelta);
    uint64_t frame_ = 0;
    void resume(uint32_t slot);
    void finish(uint32_t slot);

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    /// Running routines in start order; an entry whose generation no longer matches its slot
    /// is a routine that ended (the slot may already serve a newer one).
    struct Started {
        uint32_t slot;
        uint32_t generation;
    };
    std::vector<Started> order_;
    // First routine of each object's list, by object slot index, so that destroying an object
    // looks at its own routines only; and of the routines without a component owner.
    std::vector<uint32_t> firstOfObject_;
    uint32_t firstOrphan_ = kNone;
    size_t live_ = 0;
};

}  // namespace platform
