/*
 * Builds the stored templates of the track's gates, obstacles, money, speed zones and finish, then
 * has the balls, the card stop and the enemies registered. RegisterTrackTemplates installs the
 * item loader first, because BuildTrackTemplates loads the list of gate variants through it. Each
 * builder function creates a root, adds the gameplay component, hangs parts and triggers below it
 * with the shared Builder, and hands references to them back to the component. Feedback players
 * are filled with steps here and played elsewhere. Templates that others find by name or refer to
 * are created before them.
 */
#include "content/track/track_templates.hpp"

#include <filesystem>
#include "content/track/ball_templates.hpp"
#include "content/track/second_area_templates.hpp"
#include "content/track/template_parts.hpp"

#include "content/track/enemy_templates.hpp"
#include "content/track/item_assets.hpp"
#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/spline/spline_follower.hpp"
#include "track/collidible_object.hpp"
#include "track/finish.hpp"
#include "track/finish_capsule.hpp"
#include "track/gate.hpp"
#include "track/items.hpp"
#include "track/money.hpp"
#include "track/multiplier_gate.hpp"
#include "track/obstacle.hpp"
#include "track/speed_modifier.hpp"

namespace Tarvok::Content {

namespace {

using platform::Color;
using platform::MeshKind;
using platform::Object;
using platform::Ref;
using platform::Vec3;

constexpr Color kWood{0.55f, 0.36f, 0.18f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCash{0.35f, 0.88f, 0.45f, 1};
// Camera distances at which labels have faded out.
constexpr float kGateLabelDistance = 70.0f;
constexpr float kCapsuleLabelDistance = 38.0f;

// Passes its engine on to the TemplateParts functions, so that the builder functions below stay
// short. The static members create no objects: they fill in a feedback step and return it by
// value, and the caller appends it to a player.
struct Builder {
    platform::Engine& e;

    Object& node(Object& parent, const char* name, Vec3 pos = Vec3(0.0f)) {
        return TemplateParts::Child(e, parent, name, pos);
    }
    platform::MeshRenderer& part(Object& parent, const char* name, Vec3 pos, Vec3 scale, Color c,
                                 MeshKind kind = MeshKind::Cube) {
        return TemplateParts::Part(e, parent, name, pos, scale, c, kind);
    }
    platform::TextLabel& label(Object& parent, const char* name, Vec3 pos, float size, Color c,
                               std::string text = {}) {
        return TemplateParts::Label(e, parent, name, pos, size, c, std::move(text));
    }
    platform::BoxCollider& trigger(Object& o, Vec3 center, Vec3 size) {
        return TemplateParts::Trigger(e, o, center, size);
    }
    platform::FeedbackPlayer& feedback(Object& parent, const char* name) {
        return node(parent, name).addComponent<platform::FeedbackPlayer>();
    }
    // Switches the target off when the step runs, after the delay if one is given.
    static platform::FeedbackStep hide(Object& target, float delay = 0.0f) {
        platform::FeedbackStep s;
        s.kind = platform::FeedbackKind::SetActive;
        s.target = Ref<Object>(target);
        s.active = false;
        s.delay = delay;
        return s;
    }
    // A brief pulse of scale by the given amount along each axis; a zero leaves that axis still,
    // as the gates do with their depth.
    static platform::FeedbackStep punch(Object& target, Vec3 amount, float duration = 0.2f) {
        platform::FeedbackStep s;
        s.kind = platform::FeedbackKind::PunchScale;
        s.target = Ref<Object>(target);
        s.amount = amount;
        s.duration = duration;
        s.vibrato = 6;
        return s;
    }
    static platform::FeedbackStep flash(platform::Renderer& r, Color c, float duration = 0.12f) {
        platform::FeedbackStep s;
        s.kind = platform::FeedbackKind::FlashColor;
        s.renderer = Ref<platform::Renderer>(r);
        s.color = c;
        s.duration = duration;
        return s;
    }
    static platform::FeedbackStep sound(const char* name, float gain) {
        platform::FeedbackStep s;
        s.kind = platform::FeedbackKind::PlaySound;
        s.sound = name;
        s.gain = gain;
        return s;
    }
    /// A rising number (the text the game plays it with) over the play position.
    static platform::FeedbackStep floatingNumber(Vec3 offset, float size) {
        platform::FeedbackStep s;
        s.kind = platform::FeedbackKind::FloatingText;
        s.offset = offset;
        s.size = size;
        s.rise = 2.2f;
        s.duration = 0.9f;
        return s;
    }
    // The colour, count and size come from the caller, while spread, rise and the 0.8 seconds are
    // shared, so what breaks on the track scatters alike.
    static platform::FeedbackStep debris(Color c, int count, float size, Vec3 offset) {
        platform::FeedbackStep s;
        s.kind = platform::FeedbackKind::Particles;
        s.count = count;
        s.size = size;
        s.color = c;
        s.amount = {4.0f, 2.5f, 3.0f};
        s.rise = 5.0f;
        s.duration = 0.8f;
        s.offset = offset;
        return s;
    }
    // The template is named and not referenced, so the name has to match the one it was created
    // under, letter for letter.
    static platform::FeedbackStep spawn(const char* templateName, float seconds, Vec3 offset = {}) {
        platform::FeedbackStep s;
        s.kind = platform::FeedbackKind::SpawnTemplate;
        s.templateName = templateName;
        s.duration = seconds;
        s.offset = offset;
        return s;
    }
};

// A small burst of cubes that the feedback leaves where something broke.
void Burst(Builder& b, const char* name, Color c) {
    Object& root = b.e.templates().create(name);
    // Fixed places around the root's origin, from 0.3 to 1.4 units up, so every burst of one
    // template has the same shape.
    const Vec3 bits[] = {
        {-0.5f, 0.6f, 0}, {0.5f, 0.9f, 0.2f}, {0, 1.4f, -0.3f}, {0.3f, 0.3f, 0.4f}};
    for (const Vec3& p : bits)
        b.part(root, "Bit", p, Vec3(0.3f), c);
}

// Gate model: two posts, a top bar, the coloured panel with the value and the type.
void GateVariant(Builder& b, Object& root, bool arch) {
    auto& gate = root.addComponent<Runner::Gate>();
    const Color post = arch ? Color{0.85f, 0.85f, 0.9f, 1} : Color{0.25f, 0.28f, 0.35f, 1};
    // Variant 0 is a square frame; variant 1 has round posts and a rounded top.
    const MeshKind postKind = arch ? MeshKind::Cylinder : MeshKind::Cube;
    // A cylinder mesh is 2 high and a cube 1, so scales of 1.6 and 3.2 both give a post 3.2 high.
    // Centred at 1.6, either kind stands on the road.
    const Vec3 postScale = arch ? Vec3{0.3f, 1.6f, 0.3f} : Vec3{0.25f, 3.2f, 0.3f};
    b.part(root, "Left Post", {-1.35f, 1.6f, 0}, postScale, post, postKind);
    b.part(root, "Right Post", {1.35f, 1.6f, 0}, postScale, post, postKind);
    b.part(root, "Top", {0, 3.25f, 0}, {3.0f, 0.3f, 0.35f}, post);
    if (arch)
        b.part(root, "Crown", {0, 3.5f, 0}, {2.0f, 0.5f, 0.3f}, post, MeshKind::Cylinder)
            .object()
            .node()
            .setLocalEulerAngles({0, 0, 90});
    auto& panel = b.part(root, "Panel", {0, 1.6f, 0}, {2.5f, 3.0f, 0.08f},
                         {168.0f / 255.0f, 10.0f / 255.0f, 0, 0.55f});
    gate.GateMeshRenderer = Ref<platform::MeshRenderer>(panel);
    // The strip and the labels lie at z = -0.1 and -0.2, in front of the panel on the side the
    // runner comes from, so the panel does not cover them.
    auto& holo = b.part(root, "Hologram", {0, 2.9f, -0.1f}, {2.2f, 0.05f, 0.02f}, kWhite);
    gate.Hologram = Ref<platform::Renderer>(holo);
    // Made without text, unlike the type label, which starts with a placeholder.
    auto& value = b.label(root, "Value", {0, 1.9f, -0.2f}, 0.9f, kWhite);
    auto& type = b.label(root, "Type", {0, 1.0f, -0.2f}, 0.35f, kWhite, "FIRE RATE");
    // A passed gate sinks into the road with its labels; far ones stay quiet until near.
    for (platform::TextLabel* t : {&value, &type}) {
        t->groundHeight = 0.0f;
        t->fadeDistance = kGateLabelDistance;
    }
    gate.Text_Value = Ref<platform::TextLabel>(value);
    gate.Text_Type = Ref<platform::TextLabel>(type);
    gate.grid = Ref<Object>(b.node(root, "grid", {0, 0.2f, 0}));
}

void MultiplierGateTemplate(Builder& b, std::shared_ptr<const Runner::Items> variants) {
    Object& root = b.e.templates().create("MultiplierGate");
    auto& gate = root.addComponent<Runner::MultiplierGate>();
    gate.Data.valueClamp = 50.0f;
    gate.GateVariants = std::move(variants);
    // Besides adding the box, this moves the root to the "Track" layer. The box reaches from -0.05
    // to 3.25 in height, so it covers the panel and the posts.
    gate.Collider = Ref<platform::BoxCollider>(b.trigger(root, {0, 1.6f, 0}, {2.95f, 3.3f, 0.4f}));
    root.addComponent<Runner::CollidibleObject>();

    // All that is seen of the gate goes under this node, so the punches below can scale it while
    // the trigger on the root keeps its size.
    Object& container = b.node(root, "GateContainer");
    gate.GateContainer = Ref<Object>(container);
    // Variant 0 is copied in as the gate shown by default, so it must already be in the library.
    // If it is not found, the container holds just the planks, and the flash below is left out.
    if (Object* v0 = b.e.templates().find("Gate Variant 0"))
        b.e.scene().instantiateStored(*v0, &container);
    // Eight planks from bottom to top, in the order they enter WoodenPlanks: the first is centred
    // at 0.35, the last at 0.35 + 0.36 * 7 = 2.87. With 0.26 of height each they leave gaps of 0.1
    // and cover the panel from the front.
    for (int i = 0; i < 8; ++i) {
        auto& plank = b.part(container, "Plank", {0, 0.35f + 0.36f * static_cast<float>(i), -0.25f},
                             {2.8f, 0.26f, 0.12f}, kWood);
        gate.WoodenPlanks.emplace_back(plank.object());
    }

    // A sliding gate keeps facing the runner (the path does not turn it): turned along a path
    // across the track it stood edge-on, its value unreadable and its panel too thin to shoot.
    gate.PathFollower = Ref<platform::SplineFollower>(TemplateParts::SlidingPath(b.e, root));

    // A hit punches the gate and flashes its panel.
    auto& hit = b.feedback(root, "OnBulletHit");
    hit.steps.push_back(Builder::punch(container, {0.06f, 0.06f, 0}, 0.15f));
    // The panel is looked up in the copy made above and not in the variant's template, whose
    // renderer is a different one. The argument true lets the search reach inactive children as
    // well.
    if (auto* g = container.getComponentInChildren<Runner::Gate>(true))
        if (auto* panel = g->GateMeshRenderer.get())
            hit.steps.push_back(Builder::flash(*panel, kWhite));
    gate.onBulletHitMMF = Ref<platform::FeedbackPlayer>(hit);
    // This player gets no steps; it is there for the gate to refer to.
    gate.onPlayerHitMMF = Ref<platform::FeedbackPlayer>(b.feedback(root, "OnPlayerHit"));
    // Passed: a chime, the gained value rising over the gate and a bounce of the frame.
    auto& effect = b.feedback(root, "OnPlayerEffect");
    effect.steps.push_back(Builder::sound("gate", 0.8f));
    effect.steps.push_back(Builder::floatingNumber({0, 3.0f, 0}, 0.8f));
    // Wider and longer than the punch for a hit, so that passing the gate stands out from shooting
    // it.
    effect.steps.push_back(Builder::punch(container, {0.15f, 0.15f, 0}, 0.3f));
    gate.onPlayerEffectMMF = Ref<platform::FeedbackPlayer>(effect);
}

void ObstacleTemplate(Builder& b) {
    Object& root = b.e.templates().create("Obstacle");
    auto& obstacle = root.addComponent<Runner::Obstacle>();
    // No ricochet marker: obstacles take no bullets, so a bullet turned at one is wasted.
    b.trigger(root, {0, 0.8f, 0}, {1.6f, 1.6f, 1.0f});
    Object& model = b.node(root, "Model");
    b.part(model, "Block", {0, 0.8f, 0}, {1.6f, 1.6f, 1.0f}, {0.78f, 0.22f, 0.16f, 1});
    // The stripes' centres lie 0.02 in front of the block's face at z = -0.5 and they are 0.02
    // wider than it, so their surfaces do not flicker against the block's.
    b.part(model, "Stripe", {0, 1.1f, -0.52f}, {1.62f, 0.25f, 0.04f}, {0.98f, 0.85f, 0.2f, 1});
    b.part(model, "Stripe", {0, 0.5f, -0.52f}, {1.62f, 0.25f, 0.04f}, {0.98f, 0.85f, 0.2f, 1});
    // Broken: it bursts and is gone (its collider with it).
    auto& destroyed = b.feedback(root, "OnDestroy");
    // The burst is an object of its own and not a child, so it can still be seen once the obstacle
    // is hidden. Its template is made in BuildTrackTemplates.
    destroyed.steps.push_back(Builder::spawn("Obstacle Burst", 1.0f));
    destroyed.steps.push_back(Builder::sound("crack", 0.8f));
    destroyed.steps.push_back(Builder::debris({0.78f, 0.22f, 0.16f, 1}, 10, 0.25f, {0, 0.8f, 0}));
    destroyed.steps.push_back(Builder::hide(root));
    obstacle.OnDestroyMMF = Ref<platform::FeedbackPlayer>(destroyed);
}

// Makes two templates: the coins of the effect first, then the bill, which keeps a reference to
// the effect's root.
void MoneyTemplate(Builder& b) {
    Object& effect = b.e.templates().create("Money Effect");
    b.part(effect, "Coin", {0, 0, 0.6f}, {0.5f, 0.05f, 0.5f}, kCash, MeshKind::Cylinder);
    b.part(effect, "Coin", {0.3f, 0, 1.2f}, {0.4f, 0.05f, 0.4f}, kCash, MeshKind::Cylinder);

    Object& root = b.e.templates().create("Money");
    auto& money = root.addComponent<Runner::Money>();
    b.trigger(root, {0, 0.6f, 0}, {1.0f, 1.2f, 0.6f});
    Object& model = b.node(root, "Model");
    b.part(model, "Bill", {0, 0.6f, 0}, {0.9f, 0.5f, 0.06f}, {0.3f, 0.75f, 0.35f, 1});
    b.part(model, "Band", {0, 0.6f, -0.04f}, {0.2f, 0.52f, 0.02f}, {0.95f, 0.95f, 0.85f, 1});
    money.moneyParticle = Ref<Object>(effect);
    // Collected: a coin's ring and the amount rising where it was; it is gone.
    auto& pick = b.feedback(root, "OnPickUp");
    pick.steps.push_back(Builder::sound("coin", 0.8f));
    pick.steps.push_back(Builder::floatingNumber({0, 1.6f, 0}, 0.7f));
    // Hiding the root takes the model and the trigger away together, so the same bill cannot be
    // touched again.
    pick.steps.push_back(Builder::hide(root));
    money.OnPlayerPickUpMMF = Ref<platform::FeedbackPlayer>(pick);
}

void SpeedModifierTemplate(Builder& b) {
    Object& root = b.e.templates().create("SpeedModifier");
    auto& zone = root.addComponent<Runner::SpeedModifier>();
    // The zone begins at the object's origin and runs forward: centre 4 and length 8 cover z from
    // 0 to 8. The pad below uses the same centre and length, so a change to one belongs in both.
    b.trigger(root, {0, 1.0f, 4.0f}, {7.0f, 2.0f, 8.0f});
    Object& surface = b.node(root, "Surface");
    auto& r =
        b.part(surface, "Pad", {0, 0.02f, 4.0f}, {6.8f, 0.04f, 8.0f}, {0.2f, 0.8f, 0.9f, 0.8f});
    // The chevrons lie at z = 1.5, 4 and 6.5, and their tops are 0.025 above the pad's, so they
    // are not buried in it. The zone is given the pad's renderer and not theirs.
    for (int i = 0; i < 3; ++i)
        b.part(surface, "Chevron", {0, 0.05f, 1.5f + 2.5f * static_cast<float>(i)},
               {2.0f, 0.03f, 0.4f}, kWhite);
    zone.ModifierRenderer = Ref<platform::MeshRenderer>(r);
}

// Builds the pieces before the whole: burst, capsule, gun and showcase come first, since the
// finish at the end takes references to the last three. The capsule names its burst, so those two
// strings must stay equal.
void FinishTemplates(Builder& b) {
    Burst(b, "Capsule Burst", {0.95f, 0.6f, 0.2f, 1});

    Object& capsule = b.e.templates().create("Finish Capsule");
    auto& fc = capsule.addComponent<Runner::FinishCapsule>();
    // The capsules of a row make a wall: each one's trigger fills its column (2 wide, the
    // columns 2 apart) from below the player's body to the top of the capsule, so neither the
    // body nor a grid cell finds a gap between two of them.
    auto& col = capsule.addComponent<platform::BoxCollider>();
    col.setTrigger(true);
    // Centre 0.7 and height 3.4 reach from -1.0 up to 2.4, which is the top of the body at 1.2 +
    // 1.2. If the body changes height, these two have to follow.
    col.setCenter({0, 0.7f, 0});
    col.setSize({2.0f, 3.4f, 1.6f});
    // Set by hand, as this box is not made through Builder::trigger, which would do it.
    capsule.setLayer(b.e.physics().layerIndex("Track"));
    capsule.addComponent<Runner::CollidibleObject>();
    Object& model = b.node(capsule, "Model");
    auto& body = b.part(model, "Body", {0, 1.2f, 0}, {1.5f, 1.2f, 1.5f}, {0.95f, 0.55f, 0.15f, 1},
                        MeshKind::Capsule);
    // Placed at z = -0.9, in front of the body's surface at -0.75, or the number would be inside
    // the capsule.
    auto& hp = b.label(capsule, "HP", {0, 1.3f, -0.9f}, 0.6f, kWhite);
    // The rows behind the first few would pile their numbers up under the HUD's title.
    hp.fadeDistance = kCapsuleLabelDistance;
    hp.groundHeight = 0.0f;
    fc.hpText = Ref<platform::TextLabel>(hp);
    auto& hit = b.feedback(capsule, "OnBulletHit");
    // The punch scales the model and not the capsule's root, so the trigger keeps its full width
    // and the wall stays closed while it is being hit.
    hit.steps.push_back(Builder::punch(model, {0.08f, 0.08f, 0.08f}, 0.15f));
    hit.steps.push_back(Builder::flash(body, kWhite));
    fc.OnBulletHitMMF = Ref<platform::FeedbackPlayer>(hit);
    auto& destroyed = b.feedback(capsule, "OnDestroy");
    destroyed.steps.push_back(Builder::spawn("Capsule Burst", 1.0f));
    destroyed.steps.push_back(Builder::sound("crack", 1.0f));
    destroyed.steps.push_back(Builder::debris({0.95f, 0.6f, 0.2f, 1}, 14, 0.3f, {0, 1.2f, 0}));
    destroyed.steps.push_back(Builder::hide(capsule));
    fc.OnDestroyMMF = Ref<platform::FeedbackPlayer>(destroyed);

    Object& gun = b.e.templates().create("Finish Gun");
    b.part(gun, "Barrel", {0, 0, 0}, {0.8f, 0.8f, 3.0f}, {0.3f, 0.3f, 0.35f, 1});
    b.part(gun, "Body", {0, -0.3f, -1.5f}, {1.4f, 1.2f, 1.6f}, {0.2f, 0.2f, 0.25f, 1});

    Object& showcase = b.e.templates().create("Weapon Showcase");
    b.part(showcase, "Pedestal", {0, 0.5f, 0}, {4.0f, 0.5f, 4.0f}, {0.9f, 0.9f, 0.95f, 1},
           MeshKind::Cylinder);
    // The pedestal's top is at 1.0, and the glow, 0.1 thick and centred at 1.05, rests right on
    // it.
    b.part(showcase, "Glow", {0, 1.05f, 0}, {3.0f, 0.05f, 3.0f}, {0.4f, 0.9f, 1.0f, 1},
           MeshKind::Cylinder);

    Object& root = b.e.templates().create("Finish");
    auto& finish = root.addComponent<Runner::Finish>();
    // Left empty here: the template holds no capsules of its own, just the node for them.
    finish.CapsuleArea = Ref<Object>(b.node(root, "CapsuleArea"));
    Object& line = b.node(root, "Line");
    // Seven squares centred from x = -3 to 3 cover 7 units across the track. Even ones are dark,
    // so the line is dark at both ends.
    for (int i = 0; i < 7; ++i)
        b.part(line, "Check", {-3.0f + static_cast<float>(i), 0.01f, 0}, {1.0f, 0.02f, 1.0f},
               i % 2 ? kWhite : Color{0.1f, 0.1f, 0.1f, 1});
    Object& flag = b.node(root, "HighScoreFlag", {-3.0f, 0, 0});
    b.part(flag, "Pole", {0, 1.5f, 0}, {0.1f, 1.5f, 0.1f}, kWhite, MeshKind::Cylinder);
    // The cloth is 1 wide and centred 0.5 to the side, so its edge meets the pole, which is 3
    // high.
    b.part(flag, "Cloth", {0.5f, 2.6f, 0}, {1.0f, 0.6f, 0.05f}, {0.9f, 0.15f, 0.3f, 1});
    b.label(flag, "Text", {0.5f, 3.3f, 0}, 0.4f, kWhite, "BEST");
    finish.HighScoreFlag = Ref<Object>(flag);
    // These three point at templates in the library and not at children of the finish, so copying
    // the finish does not bring them along as part of its tree.
    finish.Capsule = Ref<Object>(capsule);
    finish.finishGunPrefab = Ref<Object>(gun);
    finish.WeaponShowcase = Ref<Object>(showcase);
}

}  // namespace

// The order matters: both gate variants must exist before the list that names variants is loaded
// and before the multiplier gate copies variant 0. The item loader has to be installed by then
// too.
void BuildTrackTemplates(platform::Engine& e) {
    Builder b{e};
    Burst(b, "Obstacle Burst", {0.78f, 0.22f, 0.16f, 1});
    GateVariant(b, e.templates().create("Gate Variant 0"), false);
    GateVariant(b, e.templates().create("Gate Variant 1"), true);
    // This call is what makes the loader read items/GateVariants.json, so a problem with that file
    // shows while the templates are built, not when a gate first appears.
    MultiplierGateTemplate(b, e.templates().loadAsset<Runner::Items>("Items/GateVariants"));
    ObstacleTemplate(b);
    MoneyTemplate(b);
    SpeedModifierTemplate(b);
    FinishTemplates(b);
}

// Call this before a level is loaded, as levels find their objects by these template names.
void RegisterTrackTemplates(platform::Engine& e, const std::string& assetsDir) {
    RegisterItemAssets(e, assetsDir);
    BuildTrackTemplates(e);
    RegisterBallTemplates(e);
    // The card stop and the enemies both write layer pairs. Where their loops touch the same pair,
    // both switch it off, so these two calls could trade places without changing the result.
    RegisterSecondAreaTemplates(e);
    RegisterEnemyTemplates(e);
}

// The folder is relative, so it is looked up from the working directory of the process: the gate
// variants are then read from assets/items/GateVariants.json. A program started elsewhere should
// pass its own folder to the other overload.
void RegisterTrackTemplates(platform::Engine& e) {
    RegisterTrackTemplates(e, "assets");
}

}  // namespace Tarvok::Content
