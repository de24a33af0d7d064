#include "autopilot/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <vector>
#include "autopilot/ball_targets.hpp"
#include "autopilot/card_gate_targets.hpp"

#include "autopilot/enemy_threat.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/scene.hpp"
#include "platform/store/settings_store.hpp"
#include "player/player_sm.hpp"
#include "player/player_states.hpp"
#include "tools/canvas.hpp"
#include "track/bouncing_barrier.hpp"
#include "track/finish_capsule.hpp"
#include "track/money.hpp"
#include "track/multiplier_gate.hpp"
#include "track/obstacle.hpp"
#include "weapon/grid_controller.hpp"

namespace Tarvok::Autopilot {

namespace {

using Runner::MultiplierGate;

// World x of a box collider's centre and half its world width; `fallback` without one.
std::pair<float, float> Span(const platform::Object& o, const platform::BoxCollider* box,
                             float fallback) {
    if (box == nullptr) return {o.node().position().x, fallback};
    const platform::Node& n = box->node();
    return {n.transformPoint(box->center()).x, std::abs(box->size().x * n.lossyScale().x) * 0.5f};
}

// Gates, obstacles, barriers, money and finish capsules within reach of a player at `playerZ`
// running at `playerSpeed` (the lane choice ignores the others, so they are not measured).
void Gather(const platform::Scene& scene, float playerZ, float playerSpeed,
            const LaneChoiceSettings& settings, std::vector<TrackThing>& out) {
    scene.forEachObjectOfType<MultiplierGate>([&](MultiplierGate* g) {
        if (g->sinking()) return;
        const float z = g->node().position().z;
        if (!InReach(z, playerZ, settings)) return;
        auto [x, half] = Span(g->object(), g->Collider.get(), 1.3f);
        const float value =
            g->Data.Type == MultiplierGate::PowerType::FIRERATE ? g->Data.value : 0.0f;
        out.push_back({TrackThing::Kind::Gate, x, half, z, value});
    });
    scene.forEachObjectOfType<Runner::Obstacle>([&](Runner::Obstacle* o) {
        const float z = o->node().position().z;
        if (!InReach(z, playerZ, settings)) return;
        auto [x, half] = Span(o->object(), o->getComponent<platform::BoxCollider>(), 0.8f);
        out.push_back({TrackThing::Kind::Obstacle, x, half, z, 0.0f});
    });
    // A sliding barrier is an obstacle where it will be when the player gets there, widened by
    // what it slides in a fraction of a second: the player's speed changes on the way.
    scene.forEachObjectOfType<Runner::BouncingBarrier>([&](Runner::BouncingBarrier* b) {
        const float z = b->node().position().z;
        if (!InReach(z, playerZ, settings)) return;
        auto [x, half] = Span(b->object(), b->getComponent<platform::BoxCollider>(), 0.7f);
        const float seconds = std::max(z - playerZ, 0.0f) / std::max(playerSpeed, 1.0f);
        const float shift = b->XIn(seconds) - b->node().position().x;
        out.push_back(
            {TrackThing::Kind::Obstacle, x + shift, half + 0.25f * b->AppliedSpeed(), z, 0.0f});
    });
    scene.forEachObjectOfType<Runner::Money>([&](Runner::Money* m) {
        const float z = m->node().position().z;
        if (!InReach(z, playerZ, settings)) return;
        auto [x, half] = Span(m->object(), m->getComponent<platform::BoxCollider>(), 0.5f);
        out.push_back({TrackThing::Kind::Money, x, half, z, 0.0f});
    });
    scene.forEachObjectOfType<Runner::FinishCapsule>([&](Runner::FinishCapsule* c) {
        if (c->HP <= 0.0f) return;
        const float z = c->node().position().z;
        if (!InReach(z, playerZ, settings)) return;
        auto [x, half] = Span(c->object(), c->getComponent<platform::BoxCollider>(), 1.0f);
        out.push_back({TrackThing::Kind::Target, x, half, z, c->HP});
    });
    GatherBallTargets(scene, playerZ, settings, out);
    GatherCardGates(scene, playerZ, settings, out);
}

}  // namespace

platform::Vec2 Autopilot::RestPoint() const {
    const platform::Vec2 screen = engine().screenSize();
    // Low in the middle of the screen, where the thumb rests; never on the HUD.
    for (float h : {0.25f, 0.4f, 0.15f, 0.55f, 0.7f}) {
        platform::Vec2 p{screen.x * 0.5f, screen.y * h};
        if (!Extentions::Canvas::IsOverUI(scene(), p)) return p;
    }
    return {screen.x * 0.5f, screen.y * 0.25f};
}

void Autopilot::Release() {
    if (!down_) return;
    if (feedInput) engine().input().pushFingerUp(fingerId, finger_);
    down_ = false;
}

void Autopilot::start() {
    // Each level gets its own run of mistakes, the same for the same seed.
    const uint64_t level = static_cast<uint64_t>(Main::GameData::StoredLastLevel(engine().store()));
    skill_.reset(skill, (seed ^ 0x5EEDu) * 0x9E3779B97F4A7C15ull + level);
}

void Autopilot::update() {
    Main::GameData* data = Main::CORE::DATA.get();
    Runner::PlayerSM* player = scene().findObjectOfType<Runner::PlayerSM>();
    if (data == nullptr || player == nullptr || !Main::IsInPlay(data->GameState())) {
        Release();
        return;
    }
    // At the placement stop the thumb comes off the steering and moves cards instead.
    if (dynamic_cast<const Tools::Runner::Idle*>(player->currentStateObject().get()) != nullptr) {
        Release();
        if (placesCards) placement_.update(engine(), *player, fingerId + 1, feedInput);
        return;
    }
    placement_.reset();
    // The body is the player's collider (its weapon sits off the player's origin); lanes are
    // chosen for it in world x, and steering moves it by as much as the local x.
    const platform::Node& pn = player->node();
    float bodyX = pn.position().x, half = 0.5f;
    if (platform::BoxCollider* box = player->playerCollider.get()) {
        bodyX = box->node().transformPoint(box->center()).x;
        half = std::abs(box->size().x * box->node().lossyScale().x) * 0.5f;
    }
    // The open grid cells count as the body too. The guns sit side by side across it and fire
    // straight ahead, so the bullets fly along the body's lane.
    float lo = bodyX - half, hi = bodyX + half;
    scene().forEachObjectOfTypeUnder<Runner::GridController>(
        player->object(), [&](Runner::GridController* cell) {
            const float cx = cell->node().position().x;
            lo = std::min(lo, cx - 0.4f);
            hi = std::max(hi, cx + 0.4f);
        });
    bodyX = 0.5f * (lo + hi);
    half = 0.5f * (hi - lo);
    // The clamp bounds the local x; the body reaches as far, shifted by its offset.
    const float offset = bodyX - pn.localPosition().x, clamp = std::abs(player->swipeClamp);
    const float playerZ = pn.position().z;
    std::vector<TrackThing>& things = things_;
    things.clear();
    Gather(scene(), playerZ, player->speed, settings, things);
    const Aim aim{bodyX, offset - clamp, offset + clamp, maxSideSpeed};
    GatherEnemies(scene(), *player, aim, settings, things);
    // Knowing to sweep the finish is part of playing well.
    LaneChoiceSettings choice = settings;
    choice.harvest = skill_.skill();
    target_ = ChooseLane(bodyX, playerZ, half, offset - clamp, offset + clamp, things, choice);
    target_ = skill_.steer(target_, offset - clamp, offset + clamp, engine().time().time);
    const float worldX = bodyX;

    if (!down_) {
        finger_ = RestPoint();
        if (feedInput) engine().input().pushFingerDown(fingerId, finger_);
        down_ = true;
        return;
    }
    // The player's x moves by (pixels moved this frame) x (frame time), so pixels per frame
    // are world units per second of sideways speed.
    const float dx = (target_ - worldX);
    const float pixels = std::clamp(dx * 12.0f, -maxSideSpeed, maxSideSpeed);
    finger_.x += pixels;
    // Every rest point lies on the middle of the screen.
    const float restX = engine().screenSize().x * 0.5f;
    if (std::abs(finger_.x - restX) > engine().screenSize().x * 0.4f) {
        Release();  // lift and put the thumb down again in the middle next frame
        return;
    }
    if (feedInput) engine().input().pushFingerMove(fingerId, finger_);
}

void Autopilot::onDisable() {
    Release();
}

void Autopilot::visitFields(platform::FieldVisitor& v) {
    v.field("lookAhead", settings.lookAhead);
    v.field("laneStep", settings.laneStep);
    v.field("travelCost", settings.travelCost);
    v.field("maxSideSpeed", maxSideSpeed);
    v.field("fingerId", fingerId);
    v.field("skill", skill);
}

}  // namespace Tarvok::Autopilot
