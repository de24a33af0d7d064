#pragma once
// The kit scene's small UI: buttons that switch the movement type, the joystick's kind and the
// rag doll, die and revive, and spawn and remove crowd members; a line that tells the state.
#include "platform/scene/component.hpp"
#include "platform/ui/ui_text.hpp"
#include "tools/joystick/variable_joystick.hpp"
#include "tools/player/crowd_controller.hpp"
#include "tools/player/player_movement_controller.hpp"

namespace Tarvok::Content::Kit {

class KitPanel : public platform::ComponentOf<KitPanel> {
public:
    using MoveTypes = Tools::Player::PlayerMovementController::MoveTypes;

    platform::Ref<Tools::Player::PlayerMovementController> character;
    platform::Ref<Tools::Player::CrowdController> crowd;
    platform::Ref<Tools::Joystick::VariableJoystick> joystick;
    platform::Ref<platform::UIText> status;
    platform::Ref<platform::UIText> dieLabel;
    platform::Ref<platform::UIText> ragdollLabel;
    platform::Ref<platform::UIText> joystickLabel;

    /// The movement buttons: swipe, walk (with or without the rigid body), float.
    void SelectMove(MoveTypes type, bool physics = false);
    /// Dies, or revives when dead.
    void ToggleDeath();
    void ToggleRagdoll();
    /// Fixed, then Floating, then Dynamic, then Fixed again.
    void NextJoystickType();

    void lateUpdate() override;
    void visitFields(platform::FieldVisitor& v) override;
};

}  // namespace Tarvok::Content::Kit
