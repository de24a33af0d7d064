/*
 * Button presses change the character and the joystick here, and lateUpdate copies their state
 * back into the texts. The press methods touch no text themselves: the texts are rebuilt from the
 * live objects, so they also show changes made elsewhere. A reference may be empty; the press then
 * does nothing and the text shows a default such as "none" or "Empty".
 */
#include "content/kit/kit_panel.hpp"

#include <fmt/format.h>

namespace Tarvok::Content::Kit {

using Tools::Joystick::JoystickType;

void KitPanel::SelectMove(MoveTypes type, bool physics) {
    auto* c = character.get();
    if (c == nullptr) return;
    // Set before SetMoveType so that the switch already sees the new flag; a caller that leaves
    // `physics` out clears it.
    c->moveWithPhsyics = physics;
    c->SetMoveType(type);
}

void KitPanel::ToggleDeath() {
    auto* c = character.get();
    if (c == nullptr) return;
    if (c->IsDead()) {
        c->Revive();
    } else {
        c->Die();
    }
}

void KitPanel::ToggleRagdoll() {
    // The death that is running keeps the way it started.
    if (auto* c = character.get()) c->dieWithRagdoll = !c->dieWithRagdoll;
}

void KitPanel::NextJoystickType() {
    auto* j = joystick.get();
    if (j == nullptr) return;
    // The modulo wraps the last type to the first: (2 + 1) % 3 = 0.
    const auto next = static_cast<JoystickType>((static_cast<int32_t>(j->joystickType) + 1) % 3);
    j->SetMode(next);
}

void KitPanel::lateUpdate() {
    const auto* c = character.get();
    const auto* j = joystick.get();
    const auto* k = crowd.get();
    if (auto* t = dieLabel.get()) t->text = c && c->IsDead() ? "Revive" : "Die";
    if (auto* t = ragdollLabel.get())
        t->text = c && c->dieWithRagdoll ? "Rag doll: on" : "Rag doll: off";
    if (auto* t = joystickLabel.get())
        t->text = std::string("Stick: ") + (j ? JoystickTypeName(j->joystickType) : "none");
    if (auto* t = status.get()) {
        std::string move = "none";
        if (c)
            move = c->moveType == MoveTypes::JoystickWalk && c->moveWithPhsyics
                       ? "JoystickWalk (physics)"
                       : MoveTypeName(c->moveType);
        t->text = fmt::format("{}  |  {}  |  crowd {}", move, c ? c->CurrentStateName() : "Empty",
                              k ? k->playerList.size() : 0);
    }
}

void KitPanel::visitFields(platform::FieldVisitor& v) {
    v.field("character", character);
    v.field("crowd", crowd);
    v.field("joystick", joystick);
    v.field("status", status);
    v.field("dieLabel", dieLabel);
    v.field("ragdollLabel", ragdollLabel);
    v.field("joystickLabel", joystickLabel);
}

}  // namespace Tarvok::Content::Kit
