/*
 * Assembles the character from a single table of box parts, used twice under the same root: once
 * for the animated model and once for the rag doll, so both share one shape and one set of part
 * paths. The root stays inactive while its components are added, and the movement controller comes
 * last because it takes references to the others. The root is returned still inactive; the caller
 * activates it.
 */
#include "content/kit/kit_character.hpp"

#include "content/kit/character_pose.hpp"
#include "content/kit/kit_props.hpp"
#include "content/kit/ragdoll_push.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/nav_agent.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "tools/player/player_movement_controller.hpp"

namespace Tarvok::Content::Kit {

using platform::Color;
using platform::Object;
using platform::Vec3;

namespace {

struct Part {
    const char* name;
    const char* parent;  // path below the model's root, empty for the root
    Vec3 position;       // the joint, in the parent's space
    Vec3 size;           // the box hanging from the joint
    // Offset of the box from its joint, so a part turns about the joint and not its middle. The
    // leg's joint is at y 0.9 - 0.1 = 0.8 and its 0.8 high box is centred 0.4 below, which puts
    // the sole at 0.
    Vec3 center;
    Color color;
};

const Color kSkin{0.96f, 0.78f, 0.62f, 1}, kShirt{0.93f, 0.36f, 0.22f, 1},
    kTrousers{0.20f, 0.30f, 0.55f, 1}, kVisor{0.10f, 0.12f, 0.16f, 1};

// Feet on the ground at y 0, facing +z.
const Part kParts[] = {
    {"Hips", "", {0, 0.9f, 0}, {0.42f, 0.22f, 0.26f}, {0, 0, 0}, kTrousers},
    {"Spine", "Hips", {0, 0.11f, 0}, {0.46f, 0.5f, 0.28f}, {0, 0.25f, 0}, kShirt},
    {"Head", "Hips/Spine", {0, 0.55f, 0}, {0.3f, 0.3f, 0.3f}, {0, 0.17f, 0}, kSkin},
    {"Visor", "Hips/Spine/Head", {0, 0.2f, 0.15f}, {0.24f, 0.08f, 0.04f}, {0, 0, 0.01f}, kVisor},
    {"ArmL", "Hips/Spine", {-0.31f, 0.46f, 0}, {0.14f, 0.55f, 0.14f}, {0, -0.26f, 0}, kShirt},
    {"ArmR", "Hips/Spine", {0.31f, 0.46f, 0}, {0.14f, 0.55f, 0.14f}, {0, -0.26f, 0}, kShirt},
    {"LegL", "Hips", {-0.12f, -0.1f, 0}, {0.17f, 0.8f, 0.17f}, {0, -0.4f, 0}, kTrousers},
    {"LegR", "Hips", {0.12f, -0.1f, 0}, {0.17f, 0.8f, 0.17f}, {0, -0.4f, 0}, kTrousers},
};

/// The parts under `root`; the rag doll's get box colliders, and its hips the one body.
void BuildParts(platform::Scene& scene, Object& root, bool ragdoll) {
    for (const Part& p : kParts) {
        // The path is looked up among the parts made so far, so a parent must stand above its
        // children in the table.
        Object* parent = p.parent[0] ? root.findChild(p.parent) : &root;
        Object& o = scene.createObject(p.name, parent);
        o.node().setLocalPosition(p.position);
        AddBox(o, p.size, p.center, Flat(p.name, p.color));
        if (!ragdoll) continue;
        auto& box = o.addComponent<platform::BoxCollider>();
        box.setSize(p.size);
        box.setCenter(p.center);
    }
    if (!ragdoll) return;
    // One body for the whole doll: the engine has no joints, so the parts fall together.
    auto& body = root.findChild("Hips")->addComponent<platform::Rigidbody>();
    body.mass = 60.0f;
    // RagdollPush holds its push back for as long as this is set.
    body.isKinematic = true;
    body.angularDrag = 0.5f;
    // Placed on the doll's root, not its hips: enabling the root arms the push, and the root's
    // right axis is the one it turns about.
    root.addComponent<RagdollPush>().body = platform::Ref<platform::Rigidbody>(body);
}

}  // namespace

Object& BuildCharacter(platform::Engine& e) {
    platform::Scene& scene = e.scene();
    Object& root = scene.createObject("Character");
    root.node().setPosition({0, 0, -2});
    root.setActive(false);  // every reference in place before it awakens

    auto& body = root.addComponent<platform::Rigidbody>();
    body.mass = 70.0f;
    body.isKinematic = true;
    body.freezeRotation = true;
    auto& capsule = root.addComponent<platform::CapsuleCollider>();
    // Height 1.8 centred at 0.9 spans y 0 to 1.8, a little below the top of the head at 1.88 (0.9
    // + 0.11 + 0.55 + 0.17 + 0.15).
    capsule.setCenter({0, 0.9f, 0});
    capsule.setRadius(0.32f);
    capsule.setHeight(1.8f);
    capsule.setTrigger(true);
    auto& agent = root.addComponent<platform::NavAgent>();
    // The kit scene's floor reaches x -8 to 8 and z 12; the area stops 0.6 short of those edges.
    agent.limitToArea = true;
    agent.areaMin = {-7.4f, -7.4f};
    agent.areaMax = {7.4f, 11.4f};

    Object& model = scene.createObject("Model", &root);
    auto& animator = model.addComponent<platform::Animator>();
    animator.transitions = {{"Die", "Die"}, {"Recover", "Idle"}};
    model.addComponent<CharacterPose>();
    BuildParts(scene, model, false);

    Object& doll = scene.createObject("Ragdoll", &root);
    BuildParts(scene, doll, true);
    // Switched off separately, so activating the root brings out the model alone.
    doll.setActive(false);

    auto& c = root.addComponent<Tools::Player::PlayerMovementController>();
    c.moveType = Tools::Player::PlayerMovementController::MoveTypes::JoystickWalk;
    c.speed = 4.0f;
    c.swipeClamp = 6.0f;
    c.rotationSpeed = 5.0f;
    c.limitWithNavmesh = true;
    c.dieWithRagdoll = true;
    c.animator = platform::Ref<platform::Animator>(animator);
    c.ragdoll = platform::Ref<Object>(doll);
    c.navMesh = platform::Ref<platform::NavAgent>(agent);
    c.rb = platform::Ref<platform::Rigidbody>(body);
    c.playerCollider = platform::Ref<platform::Collider>(capsule);
    return root;
}

}  // namespace Tarvok::Content::Kit
