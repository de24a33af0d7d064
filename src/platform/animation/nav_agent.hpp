#pragma once
// A navigation agent: walks its object toward a destination in a straight line at `speed`
// in its frame updates, and, with a walkable area, keeps its object on it however else the
// object was moved this frame (after every frame update, in its late update). The component's
// enabled flag is the agent's switch.
#include "platform/scene/component.hpp"

namespace platform {

class NavAgent : public ComponentOf<NavAgent> {
public:
    /// World units per second.
    float speed = 3.5f;
    /// The agent stops this many world units short of the destination.
    float stoppingDistance = 0.0f;
    /// Turns the object to face where it walks (about the vertical axis).
    bool updateRotation = true;
    /// Holds the agent in place without forgetting the destination.
    bool isStopped = false;
    /// Keeps the object's world x and z within [areaMin, areaMax] (x and y of these are the
    /// world x and z); off, the agent goes anywhere.
    bool limitToArea = false;
    Vec2 areaMin{-10.0f};
    Vec2 areaMax{10.0f};

    void setDestination(const Vec3& worldPoint);
    const Vec3& destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    void resetPath() { hasPath_ = false; }
    /// World distance left to the destination (0 without one).
    float remainingDistance() const;
    /// Within the stopping distance of the destination (or without one).
    bool arrived() const { return remainingDistance() <= stoppingDistance + 1e-4f; }

    /// `p` moved onto the walkable area (unchanged without one; y is kept).
    Vec3 keepOnArea(const Vec3& p) const;

    void update() override;
    void lateUpdate() override;
    void visitFields(FieldVisitor& v) override;

private:
    Vec3 destination_{0.0f};
    bool hasPath_ = false;
};

}  // namespace platform
