/*
 * Swaps the animated character for its rag doll on death and back on revival, or only fires
 * animator triggers when no rag doll is used. OnStart poses the doll before it is shown and
 * released; OnStop reverses those switches and needs the kinematic flag that OnStart saved. The
 * mode is fixed at construction, while the player's objects are looked up at each use and may be
 * null.
 */
#include "tools/player/death.hpp"

#include "platform/animation/animator.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "tools/player/player_movement_controller.hpp"

namespace Tarvok::Tools::Player {

namespace {

void Collect(platform::Object& o, std::vector<platform::Object*>& out) {
    out.push_back(&o);
    for (platform::Object* child : o.children())
        Collect(*child, out);
}

}  // namespace

std::vector<platform::Object*> HierarchyOf(platform::Object& root) {
    std::vector<platform::Object*> out;
    Collect(root, out);
    return out;
}

PoseCopy CopyPose(platform::Object& model, platform::Object& ragdoll) {
    const std::vector<platform::Object*> from = HierarchyOf(model);
    const std::vector<platform::Object*> to = HierarchyOf(ragdoll);
    PoseCopy result;
    result.modelCount = static_cast<int>(from.size());
    result.ragdollCount = static_cast<int>(to.size());
    size_t next = 0;  // the first rag doll transform not yet passed
    // Take a model of root, hip, arm, leg and a doll of root, hip, leg. For arm, j runs to the end
    // while next stays at 2, so leg still pairs; copied is 3 of 4 and matched() is false.
    for (size_t i = 0; i < from.size() && next < to.size(); ++i) {
        size_t j = next;
        // The roots pair whatever their names; the rest pair by name, in order.
        if (i > 0)
            while (j < to.size() && to[j]->name() != from[i]->name())
                ++j;
        if (j == to.size()) continue;  // no pair: the next model transform may have one
        // Parents come before their children, so world placements set here stay put.
        const platform::Node& src = from[i]->node();
        to[j]->node().setPositionAndRotation(src.position(), src.rotation());
        ++result.copied;
        next = j + 1;
    }
    return result;
}

Death::Death(PlayerMovementController& owner)
    : player(owner), withRagdoll_(owner.dieWithRagdoll), withPhysics_(owner.moveWithPhsyics) {
    // Holds the doll's bodies kinematic from the moment the state is made, so physics does not
    // drive them before a death.
    SetRagdollKinematic(true);
}

void Death::SetRagdollKinematic(bool kinematic) {
    platform::Object* doll = player.ragdoll.get();
    if (doll == nullptr) return;
    for (platform::Rigidbody* body : doll->getComponentsInChildren<platform::Rigidbody>(true))
        body->isKinematic = kinematic;
}

void Death::OnStart() {
    platform::Animator* animator = player.animator.get();
    if (!withRagdoll_) {
        if (animator) animator->setTrigger("Die");
        return;
    }
    if (platform::Collider* c = player.playerCollider.get()) c->setEnabled(false);
    if (withPhysics_)
        if (platform::Rigidbody* body = player.rb.get()) {
            // Must be read before the next line overwrites it, as OnStop gives this value back.
            bodyWasKinematic_ = body->isKinematic;
            body->isKinematic = true;
        }
    platform::Object* doll = player.ragdoll.get();
    if (animator && doll) {
        const PoseCopy copy = CopyPose(animator->object(), *doll);
        // The flag sits on the player, not in this state, so making a new Death does not by itself
        // repeat the warning.
        if (!copy.matched() && !player.ragdollMismatchLogged) {
            player.ragdollMismatchLogged = true;
            player.engine().log().warningf(
                "Ragdoll \"{}\" does not match the animated model \"{}\": {} of {} transforms "
                "copied, the rag doll has {}",
                doll->name(), animator->object().name(), copy.copied, copy.modelCount,
                copy.ragdollCount);
        }
    }
    if (doll) doll->setActive(true);
    if (animator) animator->object().setActive(false);
    // Released last, so the bodies start to fall from the copied pose.
    SetRagdollKinematic(false);
}

void Death::OnStop() {
    platform::Animator* animator = player.animator.get();
    if (!withRagdoll_) {
        if (animator) animator->setTrigger("Recover");
        return;
    }
    if (platform::Collider* c = player.playerCollider.get()) c->setEnabled(true);
    if (withPhysics_)
        if (platform::Rigidbody* body = player.rb.get()) body->isKinematic = bodyWasKinematic_;
    SetRagdollKinematic(true);
    if (platform::Object* doll = player.ragdoll.get()) doll->setActive(false);
    if (animator) animator->object().setActive(true);
}

}  // namespace Tarvok::Tools::Player
