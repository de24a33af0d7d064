/*
 * Builds the stored objects that enemies and their money effect are copied from, and sets which
 * physics layers the rag-doll limbs meet. RegisterEnemyTemplates sets the layer pairs, then builds
 * the money effect and last the enemy, which looks the effect up by name. While the enemy is
 * built, the Figure helper makes the limbs and eyes and enters their renderers in the rig's lists
 * as it goes. EnemyTemplate then ties the controller to the animator, body renderer, path
 * follower, health label and feedback players by references, so each of these must exist before
 * its reference is taken.
 */
#include "content/track/enemy_templates.hpp"

#include "content/track/drift.hpp"
#include "content/track/enemy_rig.hpp"
#include "content/track/template_parts.hpp"
#include "platform/animation/animator.hpp"
#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/skinned_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/spline/spline_follower.hpp"
#include "platform/spline/spline_path.hpp"
#include "track/collidible_object.hpp"
#include "track/enemy_controller.hpp"

namespace Tarvok::Content {

namespace {

using platform::Color;
using platform::MeshKind;
using platform::Object;
using platform::Ref;
using platform::Vec3;

// A crimson figure: it reads as "enemy" against the grey track and the green and red gates.
constexpr Color kBodyColor{0.80f, 0.12f, 0.22f, 1.0f};
constexpr Color kEyeColor{0.05f, 0.05f, 0.08f, 1.0f};
constexpr Color kCoin{1.0f, 0.84f, 0.1f, 1.0f};

// Carries what the limbs have in common, so that a call gives just a name, a place and a shape. It
// holds references and must not outlive the engine, root and rig it was made with; EnemyTemplate
// keeps it as a local.
struct Figure {
    platform::Engine& e;
    Object& root;
    EnemyRig& rig;
    int ragdollLayer;

    Object& node(Object& parent, const char* name, Vec3 pos) {
        return TemplateParts::Child(e, parent, name, pos);
    }
    // One rag-doll limb: a pivot with a kinematic body, and its shape below it with a box
    // collider that stays off while the enemy lives.
    Object& limb(Object& parent, const char* name, Vec3 pivot, Vec3 shapeAt, Vec3 scale,
                 MeshKind kind, platform::Renderer** renderer = nullptr) {
        Object& p = node(parent, name, pivot);
        p.setLayer(ragdollLayer);
        // The body sits on the pivot, not on the shape, so turning the pivot swings the shape
        // about the joint. Kinematic means that the pose moves it and gravity does not.
        auto& body = p.addComponent<platform::Rigidbody>();
        body.isKinematic = true;
        body.mass = 1.0f;
        body.angularDrag = 0.5f;
        Object& shape = node(p, "Shape", shapeAt);
        shape.setLayer(ragdollLayer);
        // The scale goes on the shape alone: the pivot stays unscaled, and shapeAt is measured in
        // the figure's own units.
        shape.node().setLocalScale(scale);
        auto& box = shape.addComponent<platform::BoxCollider>();
        // The size is given before the shape's scale. A capsule mesh is 2 high and 1 wide, so an
        // arm scaled (0.16, 0.36, 0.16) gets a box 0.72 high; the other kinds fill a unit cube.
        box.setSize(kind == MeshKind::Capsule ? Vec3{1.0f, 2.0f, 1.0f} : Vec3{1.0f});
        box.setEnabled(false);
        platform::Renderer* r = nullptr;
        if (renderer != nullptr) {
            // The body: the renderer whose material the figure wears.
            auto& skinned = shape.addComponent<platform::SkinnedRenderer>();
            skinned.mesh.kind = kind;
            skinned.material().color = kBodyColor;
            r = &skinned;
            *renderer = r;
        } else {
            auto& m = shape.addComponent<platform::MeshRenderer>();
            m.mesh.kind = kind;
            m.material().color = kBodyColor;
            r = &m;
            // The body's renderer is left out of this list, since it is the source of the colour
            // that the listed parts wear.
            rig.skin.emplace_back(*r);
        }
        // The pivot is returned, as it is what the rig turns; a caller that needs the shape takes
        // the pivot's first child.
        return p;
    }
    // Place and size are in the space of the head's shape, which is scaled by 0.42: z = -0.46 lies
    // about 0.19 in front of the head's centre, at the surface of a sphere of radius 0.21.
    void eye(Object& head, float x) {
        Object& o = node(head, "Eye", {x, 0.06f, -0.46f});
        o.node().setLocalScale({0.16f, 0.2f, 0.08f});
        auto& m = o.addComponent<platform::MeshRenderer>();
        m.mesh.kind = MeshKind::Cube;
        m.material().color = kEyeColor;
        rig.details.emplace_back(m);
    }
};

void MoneyEffectTemplate(platform::Engine& e) {
    // Spawned turned by (-90, 0, 0): its local +z points up.
    Object& root = e.templates().create("Enemy Money Effect");
    auto& drift = root.addComponent<Drift>();
    drift.velocity = {0.0f, 1.2f, 0.0f};
    drift.spin = 240.0f;
    const Vec3 coins[] = {{0, 0, 0}, {0.35f, 0, 0.35f}, {-0.3f, 0, 0.7f}};
    for (const Vec3& at : coins) {
        Object& c = e.scene().createStoredObject("Coin", &root);
        // The quarter turn cancels the root's -90 at spawning, so the coins lie flat in the world
        // with their axes upright. Since local z is height there, they sit at 0, 0.35 and 0.7,
        // below the sign at 1.2.
        c.node().setLocal(at, platform::fromEuler({90.0f, 0.0f, 0.0f}), {0.45f, 0.04f, 0.45f});
        auto& r = c.addComponent<platform::MeshRenderer>();
        r.mesh.kind = MeshKind::Cylinder;
        r.material().color = kCoin;
    }
    Object& sign = e.scene().createStoredObject("Sign", &root);
    sign.node().setLocalPosition({0.0f, 0.0f, 1.2f});
    auto& t = sign.addComponent<platform::TextLabel>();
    t.text = "+$";
    t.size = 0.6f;
    t.color = kCoin;
}

void EnemyTemplate(platform::Engine& e) {
    platform::PhysicsWorld& physics = e.physics();
    Object& root = e.templates().create("Enemy");
    root.setLayer(physics.layerIndex("Track"));
    auto& enemy = root.addComponent<Runner::EnemyController>();
    root.addComponent<Runner::CollidibleObject>();
    auto& capsule = root.addComponent<platform::CapsuleCollider>();
    capsule.setTrigger(true);
    // Half the height, so the capsule spans 0 to 2.1, from the feet to just under the top of the
    // head at 1.72 + 0.23 + 0.21 = 2.16.
    capsule.setCenter({0.0f, 1.05f, 0.0f});
    capsule.setRadius(0.45f);
    capsule.setHeight(2.1f);
    auto& anim = root.addComponent<platform::Animator>();
    anim.defaultState = "Idle";
    anim.sleepsWhenFar = true;
    anim.transitions.push_back({"Running", "Running"});
    enemy.anim = Ref<platform::Animator>(anim);
    auto& rig = root.addComponent<EnemyRig>();
    rig.anim = Ref<platform::Animator>(anim);

    // The figure is the first child (the level's child placement moves it), feet at 0,
    // facing -z toward the player.
    Figure f{e, root, rig, physics.layerIndex("Ragdoll")};
    // Nothing may be added under the root before this node, or a level's placement would move that
    // child instead of the figure.
    Object& figure = f.node(root, "Model", Vec3(0.0f));
    rig.figure = Ref<Object>(figure);
    // Filled in by the torso, the one limb that is given this pointer, and dereferenced right
    // after it.
    platform::Renderer* body = nullptr;
    f.limb(figure, "Torso", {0, 1.3f, 0}, Vec3(0.0f), {0.5f, 0.38f, 0.3f}, MeshKind::Capsule,
           &body);
    // The cast holds because limb makes a SkinnedRenderer whenever it is passed a place to report
    // the renderer.
    enemy.mr = Ref<platform::SkinnedRenderer>(static_cast<platform::SkinnedRenderer*>(body));
    rig.body = Ref<platform::Renderer>(*body);
    Object& head =
        f.limb(figure, "Head", {0, 1.72f, 0}, {0, 0.23f, 0}, Vec3(0.42f), MeshKind::Sphere);
    Object& headShape = head.child(0);
    f.eye(headShape, -0.2f);
    f.eye(headShape, 0.2f);
    // Arms and legs hang below their pivots, so they swing from shoulder and hip. An arm's centre
    // is at 1.62 - 0.34 = 1.28 and it reaches 0.36 up and down from there, which puts its top at
    // the shoulder.
    const Vec3 arm{0.16f, 0.36f, 0.16f};
    rig.leftArm = Ref<Object>(
        f.limb(figure, "Left Arm", {-0.37f, 1.62f, 0}, {0, -0.34f, 0}, arm, MeshKind::Capsule));
    rig.rightArm = Ref<Object>(
        f.limb(figure, "Right Arm", {0.37f, 1.62f, 0}, {0, -0.34f, 0}, arm, MeshKind::Capsule));
    // The leg's centre is at 0.95 - 0.49 = 0.46 and its half height is 0.44, so the foot ends at
    // 0.02, just above the ground. Changing one of the three numbers means adjusting the others.
    const Vec3 leg{0.22f, 0.44f, 0.22f};
    rig.leftLeg = Ref<Object>(
        f.limb(figure, "Left Leg", {-0.17f, 0.95f, 0}, {0, -0.49f, 0}, leg, MeshKind::Capsule));
    rig.rightLeg = Ref<Object>(
        f.limb(figure, "Right Leg", {0.17f, 0.95f, 0}, {0, -0.49f, 0}, leg, MeshKind::Capsule));

    // Its own path toward the player; the follower runs it once the player is near.
    Object& path = f.node(root, "Path", Vec3(0.0f));
    auto& spline = path.addComponent<platform::SplinePath>();
    spline.setPoints(
        {platform::SplinePoint::at({0, 0, 0}), platform::SplinePoint::at({0, 0, -16})});
    auto& follower = root.addComponent<platform::SplineFollower>();
    follower.spline = Ref<platform::SplinePath>(spline);
    // The 16 units take about 5.3 seconds at this speed, and Clamp ends the run there instead of
    // starting it over.
    follower.followSpeed = 3.0f;
    follower.wrapMode = platform::SplineWrap::Clamp;
    // The figure is built facing the way the path runs, so it needs no turning.
    follower.applyRotation = false;
    follower.sleepsWhenFar = true;
    enemy.follower = Ref<platform::SplineFollower>(follower);

    // The health above the head, in a holder that is hidden when the enemy dies.
    Object& holder = f.node(root, "Label", {0, 2.55f, 0});
    auto& label = f.node(holder, "Health", Vec3(0.0f)).addComponent<platform::TextLabel>();
    label.size = 0.6f;
    label.color = Color::white();
    enemy.tmp = Ref<platform::TextLabel>(label);

    // A hit shakes the figure (the controller blinks it white).
    auto& hit = f.node(root, "OnBulletHit", Vec3(0.0f)).addComponent<platform::FeedbackPlayer>();
    platform::FeedbackStep punch;
    punch.kind = platform::FeedbackKind::PunchScale;
    // The punch scales the figure and not the root, so the trigger capsule, the path and the
    // health label keep their size.
    punch.target = Ref<Object>(figure);
    punch.amount = {0.12f, 0.08f, 0.12f};
    punch.duration = 0.15f;
    punch.vibrato = 6;
    hit.steps.push_back(punch);
    enemy.onBulletHitMMF = Ref<platform::FeedbackPlayer>(hit);
    enemy.onPlayerHitMMF = Ref<platform::FeedbackPlayer>(
        f.node(root, "OnPlayerHit", Vec3(0.0f)).addComponent<platform::FeedbackPlayer>());
    enemy.onPlayerEffectMMF = Ref<platform::FeedbackPlayer>(
        f.node(root, "OnPlayerEffect", Vec3(0.0f)).addComponent<platform::FeedbackPlayer>());
    // Found by name, so the effect has to be built earlier. Without it the enemy is still made,
    // with this reference left unset.
    if (Object* money = e.templates().find("Enemy Money Effect"))
        enemy.moneyParticle = Ref<Object>(money);
}

}  // namespace

void RegisterEnemyTemplates(platform::Engine& e) {
    platform::PhysicsWorld& physics = e.physics();
    // Rag dolls tumble against each other and land on the ground; they touch nothing else.
    const int ragdoll = physics.layerIndex("Ragdoll");
    const int ground = physics.layerIndex("Ground");
    for (int i = 0; i < platform::kLayerCount; ++i) {
        // The first call settles the rag doll's pair with layer i, the second clears the ground's.
        // The second skips the rag-doll layer, since it would otherwise undo the pair of rag doll
        // and ground that has to stay on.
        physics.setLayersCollide(ragdoll, i, i == ragdoll || i == ground);
        if (i != ragdoll) physics.setLayersCollide(ground, i, false);
    }
    MoneyEffectTemplate(e);
    EnemyTemplate(e);
}

}  // namespace Tarvok::Content
