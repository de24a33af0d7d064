/*
 * Moves a barrier back and forth along its local x and knocks the player back on the first
 * contact. Each frame adds to a travelled distance, which is folded into an offset from the
 * position stored at start, so the place is computed afresh and rounding errors in it do not pile
 * up. Movement reads Speed and Sweep through the clamping accessors, while the raw record is kept
 * for saving and for the bounds message. Once spent, the barrier neither moves nor reacts.
 */
#include "track/bouncing_barrier.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/level_editor/level_kind.hpp"
#include "core/main/core.hpp"
#include "core/main/fx_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/json/record.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/object.hpp"
#include "track/player_contact.hpp"
#include "track/track_stats.hpp"

namespace Tarvok::Runner {

std::string BouncingBarrier::SaveParameters() {
    return platform::saveRecord(Data);
}

std::string BouncingBarrier::LoadParameters(const std::string& json) {
    // Empty text keeps the current Data and reports no problem.
    if (json.empty()) return {};
    return platform::loadRecord(Data, json).message;
}

float BouncingBarrier::AppliedSpeed() const {
    // NaN would pass through std::clamp unchanged; an infinite speed also stands still here
    // instead of taking the bound.
    if (!std::isfinite(Data.Speed)) return 0.0f;
    return std::clamp(Data.Speed, 0.0f, kMaxBarrierSpeed);
}

float BouncingBarrier::AppliedSweep() const {
    if (!std::isfinite(Data.Sweep)) return 0.0f;
    return std::clamp(Data.Sweep, -kMaxBarrierSweep, kMaxBarrierSweep);
}

std::string BouncingBarrier::BoundsProblem() const {
    std::string out;
    auto add = [&out](std::string text) { out += (out.empty() ? "" : "; ") + std::move(text); };
    // Written as a negated range test so that NaN, which fails every comparison, is reported too.
    if (!(Data.Speed >= 0.0f && Data.Speed <= kMaxBarrierSpeed))
        add(fmt::format("Speed {} is not within 0 to {} (too fast to dodge, or backwards)",
                        Data.Speed, kMaxBarrierSpeed));
    if (!(std::abs(Data.Sweep) <= kMaxBarrierSweep))
        add(fmt::format("Sweep {} would carry it off the track (at most {} either way)", Data.Sweep,
                        kMaxBarrierSweep));
    return out;
}

void BouncingBarrier::CheckRecord(Tools::LevelEditor::KindCheck& check) const {
    const std::string problem = BoundsProblem();
    if (!problem.empty()) check.Problem(problem);
}

float BouncingBarrier::OffsetAfter(float travelled) const {
    const float sweep = AppliedSweep(), span = std::abs(sweep);
    // Without this, fmod by a zero round trip would give NaN.
    if (span <= 0.0f) return 0.0f;
    // Out to the end of the sweep and back again, then the same once more.
    const float along = std::fmod(std::max(travelled, 0.0f), 2.0f * span);
    // With Sweep -4 and 6 units travelled, along is 6, past the span of 4, so out is 8 - 6 = 2 and
    // the result is -2.
    const float out = along <= span ? along : 2.0f * span - along;
    return std::copysign(out, sweep);
}

float BouncingBarrier::XIn(float seconds) const {
    const float now = OffsetAfter(travelled_);
    const float then = OffsetAfter(travelled_ + AppliedSpeed() * std::max(seconds, 0.0f));
    // Only the change in offset is added, since the current world x already contains the present
    // offset.
    return node().position().x + (then - now);
}

void BouncingBarrier::start() {
    origin_ = node().localPosition();
    travelled_ = 0.0f;
    spent_ = false;
    const std::string problem = BoundsProblem();
    if (!problem.empty()) engine().log().errorf("{}: {}", object().name(), problem);
}

void BouncingBarrier::update() {
    if (spent_) return;
    travelled_ += AppliedSpeed() * engine().time().deltaTime;
    // Wrapped to one round trip so the offset keeps its precision on a long run.
    const float trip = 2.0f * std::abs(AppliedSweep());
    if (trip > 0.0f && travelled_ >= trip) travelled_ = std::fmod(travelled_, trip);
    platform::Vec3 p = origin_;
    p.x += OffsetAfter(travelled_);
    node().setLocalPosition(p);
}

void BouncingBarrier::OnPlayerHit(const platform::Object& other) {
    if (spent_) return;
    const PlayerContact contact = PlayerContactOf(other);
    PlayerSM* player = contact.body ? contact.body : contact.cell;
    // Contacts with anything but the player leave the barrier unspent.
    if (player == nullptr) return;
    // Set before the effects and the topple, so a further contact during them or later, such as
    // another grid cell, counts no second hit.
    spent_ = true;
    if (auto* fx = Main::CORE::FX.get()) fx->Play("OnObstacleHit");
    ++TrackStats::Of(scene()).barrierHits;
    player->Topple();
    if (auto* f = OnHitMMF.get()) f->play();
}

void BouncingBarrier::onTriggerEnter(platform::Collider& other) {
    OnPlayerHit(other.object());
}

void BouncingBarrier::visitFields(platform::FieldVisitor& v) {
    v.field("Data", Data);
    v.field("OnHitMMF", OnHitMMF);
}

}  // namespace Tarvok::Runner
