/*
 * Builds the kit scene when the engine loads its registered index. The crowd and the character
 * come before the UI, which needs both the crowd and the movement controller. Finger updates then
 * go from the engine's input to the crowd, unless the joystick or the UI has a claim on the
 * finger. Crowd and character are each put together inactive, so their references are set before
 * they awaken; the crowd is activated before its first spawns, the character at the very end.
 */
#include "content/kit/kit_scene.hpp"

#include "content/kit/kit_character.hpp"
#include "content/kit/kit_props.hpp"
#include "content/kit/kit_ui.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/ui/ui_raycaster.hpp"
#include "tools/joystick/variable_joystick.hpp"
#include "tools/player/crowd_controller.hpp"
#include "tools/player/player_movement_controller.hpp"

namespace Tarvok::Content {

using platform::Color;
using platform::Object;
using platform::Ref;
using platform::Vec3;
using Tools::Player::CrowdController;

namespace {

// `position` is the middle of the box, so one standing on the floor needs a y of half its height:
// the 1.2 high crate sits at 0.6.
Object& Block(platform::Scene& s, const char* name, const Vec3& position, const Vec3& size,
              const Color& color, bool solid = true) {
    Object& o = s.createObject(name);
    o.node().setPosition(position);
    Kit::AddBox(o, size, {}, Kit::Flat(name, color));
    if (solid) o.addComponent<platform::BoxCollider>().setSize(size);
    return o;
}

CrowdController& BuildCrowd(platform::Engine& e) {
    platform::Scene& s = e.scene();
    Object& root = s.createObject("Crowd");
    root.node().setPosition({0, 0, 6.5f});
    root.setActive(false);
    Object& center = s.createObject("Center", &root);
    center.node().setLocalPosition({0, 0.5f, 0});
    // The node floats at 0.5, so its mark is drawn 0.49 lower, centred at y 0.01 like the Platform
    // box.
    Kit::AddBox(center, {0.3f, 0.02f, 0.3f}, {0, -0.49f, 0},
                Kit::Flat("Center", {1, 0.85f, 0.2f, 1}));
    Object& players = s.createObject("Players", &root);
    players.node().setLocalPosition({0, 0.5f, 0});
    const Color wall{0.85f, 0.85f, 0.9f, 1};
    // A wall's origin is at its foot, hence the 0.5 high box raised by 0.25. Neither wall gets a
    // position here; that is left to the SetClamp call at the end.
    auto makeWall = [&](const char* name) -> Object& {
        Object& w = s.createObject(name, &root);
        Kit::AddBox(w, {0.12f, 0.5f, 3.0f}, {0, 0.25f, 0}, Kit::Flat("Wall", wall));
        auto& box = w.addComponent<platform::BoxCollider>();
        box.setSize({0.12f, 0.5f, 3.0f});
        box.setCenter({0, 0.25f, 0});
        return w;
    };
    Object& left = makeWall("Left Wall");
    Object& right = makeWall("Right Wall");

    auto& crowd = root.addComponent<CrowdController>();
    // The member each spawn copies (assets/templates/kit.json).
    crowd.crowdPlayer = Ref<Object>(e.templates().find("KitCrowdMember"));
    crowd.sensitivity = 0.25f;
    crowd.solidity = 4.0f;
    crowd.autoClampWithCrowd = true;
    // Equal to the x size of the Platform box in BuildKitScene; change the two together.
    crowd.platformWidth = 7.0f;
    crowd.center = Ref<Object>(center);
    crowd.leftWall = Ref<Object>(left);
    crowd.rightWall = Ref<Object>(right);
    crowd.players = Ref<Object>(players);
    // Activated before the loop, so the controller has its centre, walls and players when Spawn
    // first runs.
    root.setActive(true);
    for (int i = 0; i < 6; ++i)
        crowd.Spawn();
    crowd.SetClamp(crowd.clamp);  // walls at the limit of the first crowd
    return crowd;
}

}  // namespace

void RegisterKitScene(platform::Engine& engine) {
    engine.registerScene(kKitSceneIndex, [](platform::Engine& e) { BuildKitScene(e); });
}

void BuildKitScene(platform::Engine& e) {
    platform::Scene& s = e.scene();

    Object& cameraObject = s.createObject("Main Camera");
    // Looking 50 degrees down from y 15.5, the middle of the view meets the floor near z 0.5
    // (-12.5 + 15.5 / tan 50).
    cameraObject.node().setPositionAndRotation({0, 15.5f, -12.5f}, platform::fromEuler({50, 0, 0}));
    auto& camera = cameraObject.addComponent<platform::Camera>();
    camera.background = {0.42f, 0.55f, 0.68f, 1};

    // The floor: 16 x 25, its top at y 0, reaching under the camera's lower edge.
    Block(s, "Floor", {0, -0.25f, -0.5f}, {16, 0.5f, 25}, {0.80f, 0.74f, 0.62f, 1});
    // Only 0.02 thick and without a collider: the floor under it remains the ground.
    Block(s, "Platform", {0, 0.01f, 6.5f}, {7, 0.02f, 4}, {0.62f, 0.70f, 0.80f, 1}, false);
    Block(s, "Crate", {-4.5f, 0.6f, 0.5f}, {1.2f, 1.2f, 1.2f}, {0.72f, 0.45f, 0.24f, 1});
    Block(s, "Crate 2", {-5.2f, 0.4f, 1.9f}, {0.8f, 0.8f, 0.8f}, {0.72f, 0.45f, 0.24f, 1});
    Block(s, "Pillar", {4.5f, 1.0f, -3.5f}, {1.0f, 2.0f, 1.0f}, {0.55f, 0.58f, 0.66f, 1});
    Block(s, "Low Wall", {3.0f, 0.4f, 1.5f}, {3.5f, 0.8f, 0.5f}, {0.48f, 0.62f, 0.50f, 1});
    Block(s, "Block", {-2.5f, 0.5f, -5.5f}, {2.0f, 1.0f, 1.0f}, {0.62f, 0.36f, 0.52f, 1});

    CrowdController& crowd = BuildCrowd(e);
    Object& character = Kit::BuildCharacter(e);
    auto* controller = character.getComponent<Tools::Player::PlayerMovementController>();
    auto& joystick = Kit::BuildKitUi(e, *controller, crowd);

    // Fingers that neither hold the joystick nor started on the UI steer the crowd.
    platform::Scene* scene = &s;
    // The callback runs long after this function returns, so it keeps Refs to the joystick and the
    // crowd and tests what they give for null on each update.
    const Ref<Tools::Joystick::VariableJoystick> stick(joystick);
    e.input().onFingerUpdate.add(
        [scene, stick, c = Ref<CrowdController>(crowd)](const platform::Finger& f) {
            const auto* j = stick.get();
            // Drops only the finger that holds the stick, so a second finger can steer the crowd
            // at the same time.
            if (j && j->isActiveAndEnabled() && j->IsPressed() && j->FingerId() == f.id) return;
            // Tests where the finger went down, not where it is now: a drag begun on a button
            // stays ignored after sliding off it, and one begun outside goes on steering across
            // the UI.
            if (platform::isPointerOverUI(*scene, f.startScreenPosition)) return;
            if (CrowdController* crowdController = c.get()) crowdController->HandleCrowd(f);
        },
        Ref<CrowdController>(crowd));
    character.setActive(true);
}

}  // namespace Tarvok::Content
