/*
 * Describes the kit scene in the report line from whatever it finds there. The movement
 * controller, the joystick and the crowd are looked up independently, so a missing one leaves out
 * its own keys and the others are still written.
 */
#include "run/kit_report.hpp"

#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "tools/joystick/variable_joystick.hpp"
#include "tools/player/crowd_controller.hpp"
#include "tools/player/player_movement_controller.hpp"

namespace Tarvok::Run {

namespace {

// Works in double, the type the json number is stored in, so 1.23456f is written as 1.235 without
// the stray digits of a widened float.
double Round3(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

}  // namespace

void AddKitReport(platform::Engine& engine, nlohmann::ordered_json& line) {
    auto& scene = engine.scene();
    if (auto* c = scene.findObjectOfType<Tools::Player::PlayerMovementController>()) {
        const platform::Vec3 p = c->node().position();
        const platform::Vec3 f = c->node().forward();
        line["move_type"] = Tools::Player::MoveTypeName(c->moveType);
        line["physics"] = c->moveWithPhsyics;
        line["state"] = c->CurrentStateName();
        line["dead"] = c->IsDead();
        line["position"] = {Round3(p.x), Round3(p.y), Round3(p.z)};
        // Heading in degrees around the vertical axis, 57.29578 being degrees per radian: forward
        // along +z gives 0, along +x gives 90.
        line["facing"] = Round3(std::atan2(f.x, f.z) * 57.29578f);
        if (auto* a = c->animator.get()) line["animation"] = a->state();
        if (auto* d = c->ragdoll.get()) line["ragdoll_active"] = d->activeInHierarchy();
    }
    if (auto* j = scene.findObjectOfType<Tools::Joystick::VariableJoystick>(true)) {
        line["joystick"] = {{"type", Tools::Joystick::JoystickTypeName(j->joystickType)},
                            {"active", j->object().activeInHierarchy()},
                            {"pressed", j->IsPressed()},
                            {"horizontal", Round3(j->Horizontal())},
                            {"vertical", Round3(j->Vertical())}};
    }
    if (auto* k = scene.findObjectOfType<Tools::Player::CrowdController>()) {
        const auto* center = k->center.get();
        // A crowd without a center reports center_x as 0, the same as one standing in the middle.
        line["crowd"] = {{"members", k->playerList.size()},
                         {"clamp", Round3(k->Clamp())},
                         {"center_x", center ? Round3(center->node().localPosition().x) : 0.0}};
    }
}

}  // namespace Tarvok::Run
