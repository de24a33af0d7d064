#include "platform/physics/static_parking.hpp"

#include <cassert>

namespace platform {

namespace {

btDbvtProxy& proxyOf(btCollisionObject& object) {
    return *static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
}

}  // namespace

void StaticParkingWorld::updateAabbs() {
    // The same pass as Bullet's, in the same order, minus the parked objects.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        bool plain = o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT;
        if (plain && parked(*o)) continue;
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        updateSingleAabb(o);
        if (plain) park(*o);
    }
}

void StaticParkingWorld::updateStatic(btCollisionObject& object) {
    bool wasParked = parked(object);
    if (wasParked) unpark(object);
    updateSingleAabb(&object);
    if (wasParked) park(object);
}

void StaticParkingWorld::removeObject(btCollisionObject& object) {
    if (parked(object)) unpark(object);
    removeCollisionObject(&object);
}

void StaticParkingWorld::park(btCollisionObject& object) {
    // Out of the list of its stage; it stays in the moving tree (a proxy refreshed every step
    // never reaches the fixed one).
    btDbvtProxy& p = proxyOf(object);
    auto& broadphase = static_cast<btDbvtBroadphase&>(*getBroadphase());
    assert(p.stage < btDbvtBroadphase::STAGECOUNT);
    btDbvtProxy*& list = broadphase.m_stageRoots[p.stage];
    if (p.links[0] != nullptr)
        p.links[0]->links[1] = p.links[1];
    else
        list = p.links[1];
    if (p.links[1] != nullptr) p.links[1]->links[0] = p.links[0];
    p.links[0] = p.links[1] = nullptr;
    object.setUserIndex2(kParked);
}

void StaticParkingWorld::unpark(btCollisionObject& object) {
    // At the head of the list it left: Bullet takes it from there to the current stage's list
    // (a move) or out of all of them (a removal); the order of the others is untouched.
    btDbvtProxy& p = proxyOf(object);
    auto& broadphase = static_cast<btDbvtBroadphase&>(*getBroadphase());
    btDbvtProxy*& list = broadphase.m_stageRoots[p.stage];
    p.links[0] = nullptr;
    p.links[1] = list;
    if (list != nullptr) list->links[0] = &p;
    list = &p;
    object.setUserIndex2(-1);
}

}  // namespace platform
