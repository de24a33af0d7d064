/*
 * Steers a centre point sideways from finger movement and makes a crowd of rigid bodies chase it.
 * Finger input touches only the centre, through HandleCrowd; update() then aims each body at
 * wherever the centre stands, so its position is the one link between the two. Clamp() gives the
 * limit for both steering and walls, but the walls move only through UpdateWalls or SetClamp, so a
 * derived limit that changes with the crowd needs UpdateWalls again.
 */
#include "tools/player/crowd_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "tools/transform_plus.hpp"

namespace Tarvok::Tools::Player {

using platform::Vec2;
using platform::Vec3;
namespace TransformPlus = Tarvok::Extentions::TransformPlus;

float CrowdController::Clamp() const {
    if (!autoClampWithCrowd) return clamp;
    // With no players object the width stays 0 and the limit is half the platform: 7 wide gives
    // 3.5. A crowd 3 wide lowers that to 2.
    float crowdWidth = 0.0f;
    if (const platform::Object* p = players.get())
        crowdWidth = TransformPlus::GetBounds<platform::Renderer>(*p).size().x;
    // A crowd wider than the platform leaves the centre no room, not a range upside down.
    return std::max(0.0f, platformWidth * 0.5f - crowdWidth * 0.5f);
}

void CrowdController::SetClamp(float value) {
    // Under autoClampWithCrowd the stored value has no effect until the flag goes off; the walls
    // still move to the derived limit.
    clamp = value;
    UpdateWalls();
}

void CrowdController::UpdateWalls() {
    const float limit = Clamp();
    auto place = [](platform::Object* wall, float x) {
        if (wall == nullptr) return;
        platform::Node& n = wall->node();
        n.setLocalPosition(TransformPlus::EditValues(n.localPosition(), x));
    };
    place(leftWall.get(), -limit);
    place(rightWall.get(), limit);
}

Vec2 CrowdController::ScaledDelta(const platform::Finger& finger) const {
    const float width = engine().screenSize().x;
    // On a screen 540 wide, 20 pixels count as 40. A zero width cannot be divided by, so the raw
    // movement passes through.
    return width > 0.0f ? finger.screenDelta * (1080.0f / width) : finger.screenDelta;
}

void CrowdController::HandleCrowd(const platform::Finger& finger) {
    platform::Object* c = center.get();
    if (c == nullptr) return;
    platform::Node& n = c->node();
    const float dt = engine().time().deltaTime;
    const float x = n.localPosition().x + ScaledDelta(finger).x * sensitivity * dt;
    // std::clamp lets NaN through, and since each new x builds on the last, one bad value would
    // stay in the position.
    if (!std::isfinite(x)) return;
    // A fixed clamp can be negative, while std::clamp needs its low bound at or below the high
    // one; such a limit pins the centre to 0.
    const float limit = std::max(Clamp(), 0.0f);
    n.setLocalPosition(TransformPlus::EditValues(n.localPosition(), std::clamp(x, -limit, limit)));
}

void CrowdController::MovePlayers() {
    const platform::Object* c = center.get();
    const platform::Object* p = players.get();
    if (c == nullptr || p == nullptr) return;
    const Vec3 target = c->node().position();
    const platform::Quat facing = platform::lookRotation(node().forward());
    for (platform::Rigidbody* body : p->getComponentsInChildren<platform::Rigidbody>()) {
        // At solidity 2, a member 3 units away gets speed 6, and less as it closes in. The whole
        // vector is replaced, y included, so falling speed does not build up.
        body->setVelocity(solidity * (target - body->node().position()));
        body->node().setRotation(facing);
    }
}

void CrowdController::Spawn() {
    platform::Object* tpl = crowdPlayer.get();
    platform::Object* parent = players.get();
    if (tpl == nullptr || parent == nullptr) {
        engine().log().warning("CrowdController: no crowd member template or players parent");
        return;
    }
    const Vec3 middle = TransformPlus::GetBounds<platform::Renderer>(*parent).center;
    const Vec3 world = middle + engine().random().insideUnitSphere();
    // The point is in the world; the new member stands on the players' own ground.
    Vec3 local = parent->node().inverseTransformPoint(world);
    // Zeroed after the conversion, so the height is that of the parent's own plane, even when the
    // parent is raised or tilted.
    local.y = 0.0f;
    platform::Object& member = scene().instantiate(*tpl, parent);
    member.node().setLocalPosition(local);
    member.node().setLocalRotation(platform::identityRotation());
    playerList.emplace_back(member);
}

void CrowdController::DeSpawn() {
    if (playerList.empty()) {
        engine().log().info("GameOver");
        return;
    }
    // Copied, because a reference to back() would dangle after pop_back. A member already
    // destroyed elsewhere reads as null and only leaves the list.
    platform::Ref<platform::Object> last = playerList.back();
    playerList.pop_back();
    if (platform::Object* o = last.get()) scene().destroy(*o);
}

void CrowdController::update() {
    MovePlayers();
}

void CrowdController::visitFields(platform::FieldVisitor& v) {
    v.field("playerList", playerList);
    v.field("crowdPlayer", crowdPlayer);
    v.field("clamp", clamp);
    v.field("sensitivity", sensitivity);
    v.field("solidity", solidity);
    v.field("autoClampWithCrowd", autoClampWithCrowd);
    v.field("platformWidth", platformWidth);
    v.field("center", center);
    v.field("leftWall", leftWall);
    v.field("rightWall", rightWall);
    v.field("players", players);
}

}  // namespace Tarvok::Tools::Player
