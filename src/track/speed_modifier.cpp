/*
 * Applies a factor to the player's speed on trigger contacts and keeps the zone's material showing
 * the same factor. Contacts, the material and the log all rest on WouldStopThePlayer, so they
 * agree on when the floor applies. The floor is worked out at each read and never written back to
 * Data, so saving returns the Multiplier as it was loaded.
 */
#include "track/speed_modifier.hpp"

#include <fmt/format.h>

#include "core/level_editor/level_kind.hpp"

#include "platform/engine/engine.hpp"
#include "platform/json/record.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/object.hpp"
#include "player/player_sm.hpp"

namespace Tarvok::Runner {

std::string SpeedModifier::SaveParameters() {
    return platform::saveRecord(Data);
}

std::string SpeedModifier::LoadParameters(const std::string& json) {
    if (json.empty()) return {};
    std::string problem = platform::loadRecord(Data, json).message;
    // Before the start only the record changes: start() sets the material and logs a bad factor
    // itself, so doing it here too would log it twice.
    if (started()) {
        SetMaterial();
        ReportSlowFactor();
    }
    return problem;
}

void SpeedModifier::start() {
    SetMaterial();
    ReportSlowFactor();
}

float SpeedModifier::AppliedMultiplier() const {
    // A Multiplier of 0.05 or -2 gives 0.1, while 0.5 passes through.
    return WouldStopThePlayer() ? kMinMultiplier : Data.Multiplier;
}

std::string SpeedModifier::SlowFactorProblem() const {
    if (!WouldStopThePlayer()) return {};
    return fmt::format("Multiplier {} would stop the player or turn it back", Data.Multiplier);
}

void SpeedModifier::CheckRecord(Tools::LevelEditor::KindCheck& check) const {
    const std::string problem = SlowFactorProblem();
    if (!problem.empty())
        check.Problem(fmt::format("{} (the least is {})", problem, kMinMultiplier));
}

void SpeedModifier::ReportSlowFactor() {
    const std::string problem = SlowFactorProblem();
    if (problem.empty()) return;
    engine().log().errorf("{}: {}; using {}", object().name(), problem, kMinMultiplier);
}

void SpeedModifier::SetMaterial() {
    if (auto* r = ModifierRenderer.get())
        r->material().setFloat("_SpeedMultiplier", AppliedMultiplier());
}

void SpeedModifier::OnEnter(const platform::Object& other) {
    // Computed from the initial speed, not the current one, so zones do not compound: entering 0.5
    // and then 2 gives twice the initial speed, not once.
    if (auto* p = other.getComponent<PlayerSM>()) p->speed = p->initSpeed() * AppliedMultiplier();
}

void SpeedModifier::OnExit(const platform::Object& other) {
    if (auto* p = other.getComponent<PlayerSM>()) p->speed = p->initSpeed();
}

void SpeedModifier::onTriggerEnter(platform::Collider& other) {
    OnEnter(other.object());
}
void SpeedModifier::onTriggerExit(platform::Collider& other) {
    OnExit(other.object());
}

void SpeedModifier::visitFields(platform::FieldVisitor& v) {
    v.field("ModifierRenderer", ModifierRenderer);
    v.field("Data", Data);
}

}  // namespace Tarvok::Runner
