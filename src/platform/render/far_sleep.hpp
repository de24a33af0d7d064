#pragma once
// Components with nothing to do while out of the view's reach sleep here: a long level holds
// thousands of things down the track whose frame callbacks (posing a figure, following a path,
// waiting for the player) only matter once the camera comes near. A sleeper rests (the scene
// skips its frame callbacks) until the main camera comes within its far clip of the place it
// fell asleep at; then it wakes at the start of that frame, in its place in the update order.
//
// The reach is the main camera's far clip around the camera: what lies beyond it is neither
// drawn nor, in a level as authored, reached by the player within that frame. Without a main
// camera nothing is far.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/scene/ref.hpp"

namespace platform {

class Component;
class Scene;

class FarSleep {
public:
    /// Takes the main camera's place and reach for this frame and wakes the sleepers within
    /// it (the frame calls this first).
    void beginFrame(const Scene& scene);
    /// True when `at` lies beyond the reach of the view this frame.
    bool far(const Vec3& at) const;
    /// Rests `component` until the view's reach comes to `at`.
    void sleep(Component& component, const Vec3& at);
    /// Rests `component` when its object lies beyond the reach (a frame callback then returns
    /// at once); true if it did.
    bool sleepIfFar(Component& component);
    /// Forgets every sleeper (a scene load destroys them all).
    void clear();
    size_t sleeping() const { return sleeping_; }

private:
    struct Sleeper {
        RefBase component;
        Vec3 at;
    };
    // Sleepers by cube of space, so that a frame looks at the cubes within reach only.
    static constexpr float kCell = 256.0f;
    static int64_t cellKey(int64_t x, int64_t y, int64_t z);
    static int64_t cellOf(float v);

    std::unordered_map<int64_t, std::vector<Sleeper>> cells_;
    size_t sleeping_ = 0;
    Vec3 eye_{0.0f};
    float reach_ = 0.0f;
    bool hasView_ = false;
};

}  // namespace platform
