#pragma once
// The death state of PlayerMovementController, and the pose copy of its rag doll.
#include <vector>

#include "core/states/state.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Tools::Player {

class PlayerMovementController;

/// What CopyPose did.
struct PoseCopy {
    int copied = 0;
    int modelCount = 0;
    int ragdollCount = 0;
    /// Every transform of each side found its pair.
    bool matched() const { return copied == modelCount && copied == ragdollCount; }
};

/// The object and its descendants, depth first in hierarchy order (inactive ones included).
std::vector<platform::Object*> HierarchyOf(platform::Object& root);

/// Copies the world position and rotation of each transform of `model`'s hierarchy to its pair
/// in `ragdoll`'s: the two roots pair, and each later model transform pairs with the next
/// rag doll transform of the same name, searching on from the last pair. A transform with
/// no pair is skipped; neither list is read past its end.
PoseCopy CopyPose(platform::Object& model, platform::Object& ragdoll);

/// Without a rag doll: fires "Die" on start and "Recover" on stop. With one: the animated
/// model hides and the rag doll takes its pose and falls; stopping (revival) undoes it.
/// Whether it uses the rag doll and the physics walk is taken when it is made. Revival gives
/// the character's body back the kinematic flag it had when the death started, not a flag of
/// its own: the movement type may change while dead, and the state that follows sets the body
/// up as it walks (a dynamic body with a trigger collider would fall through the floor).
class Death : public States::State {
public:
    explicit Death(PlayerMovementController& owner);
    void OnStart() override;
    void OnUpdate() override {}
    void OnStop() override;

    PlayerMovementController& player;

private:
    void SetRagdollKinematic(bool kinematic);
    bool withRagdoll_;
    bool withPhysics_;
    /// The character body's kinematic flag when the death started (with the physics walk).
    bool bodyWasKinematic_ = true;
};

}  // namespace Tarvok::Tools::Player
