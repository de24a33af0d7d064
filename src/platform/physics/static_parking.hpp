#pragma once
// Static colliders kept out of the world's per-step bounds pass.
//
// Bullet refreshes the bounds of every active object each step, and a plain collision object
// (our static colliders) counts as active forever: each step it recomputes the same box and
// re-files the object in its broadphase's list of recently moved proxies, which only keeps it
// out of the broadphase's fixed tree. A static collider is instead "parked": taken out of
// those lists while it stays in the moving tree, exactly where the per-step refresh would have
// kept it, so the broadphase finds the same pairs in the same order. A new static is parked
// by the bounds pass that first refreshes it (that refresh still changes its box: the box a
// world files an object with lacks the contact margin the refresh adds). It is put back for
// the moments Bullet itself files or unfiles it: when it is moved by hand and when it leaves
// the world.
#include <btBulletDynamicsCommon.h>

namespace platform {

/// A dynamics world whose bounds pass parks every plain collision object (a static collider)
/// it refreshes and leaves parked ones alone. Its broadphase must be a btDbvtBroadphase.
class StaticParkingWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;

    static bool parked(const btCollisionObject& object) {
        return object.getUserIndex2() == kParked;
    }
    /// Brings a static's bounds up to date after a move, parked or not.
    void updateStatic(btCollisionObject& object);
    /// Takes an object out of the world, filing a parked one again first.
    void removeObject(btCollisionObject& object);

private:
    static constexpr int kParked = 1;  // in the object's second user index
    void park(btCollisionObject& object);
    void unpark(btCollisionObject& object);
};

}  // namespace platform
