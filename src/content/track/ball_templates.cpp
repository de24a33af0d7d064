#include "content/track/ball_templates.hpp"

#include <array>
#include <cmath>
#include <string>

#include "cards/card_sm.hpp"
#include "content/track/template_parts.hpp"
#include "meta/progress_bar_helper.hpp"
#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/skinned_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/spline/spline_follower.hpp"
#include "track/bullet_catcher_handle.hpp"
#include "track/card_gate_controller.hpp"
#include "track/collectible_grid.hpp"
#include "track/collidible_object.hpp"
#include "track/cracked_ball_controller.hpp"
#include "track/health_bar_helper.hpp"

namespace Tarvok::Content {

namespace {

using platform::Color;
using platform::MeshKind;
using platform::Object;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;
using Runner::CardSM;

constexpr Color kWhite{1, 1, 1, 1};
// Line height (world units) of a card's label on a grid cell.
constexpr float kCellLabelSize = 0.17f;
const char* const kKindSprites[CardSM::kCardTypeCount] = {"bigger",   "critical", "double",
                                                          "ricochet", "range",    "damage"};

using TemplateParts::Child;
using TemplateParts::Label;
using TemplateParts::Part;
using TemplateParts::SlidingPath;
using TemplateParts::Trigger;

// A picture lying in the card's face: the card is turned face up (-90 about x), so its
// pictures turn half round about x to read upright from behind the player.
platform::SpriteRenderer& Picture(platform::Engine& e, Object& card, const char* name, Vec3 pos,
                                  Vec2 size, const std::string& sprite) {
    Object& o = Child(e, card, name, pos);
    o.node().setLocalEulerAngles({180.0f, 0.0f, 0.0f});
    auto& s = o.addComponent<platform::SpriteRenderer>();
    s.sprite = sprite;
    s.size = size;
    return s;
}

platform::FeedbackStep Flash(platform::Renderer& r, Color c) {
    platform::FeedbackStep s;
    s.kind = platform::FeedbackKind::FlashColor;
    s.renderer = Ref<platform::Renderer>(r);
    s.color = c;
    s.duration = 0.12f;
    return s;
}

// The card, in its own units: 0.3 wide and 0.4 long, shown at scale 4 (1.2 x 1.6 on the
// track). Its local +z is up once it lies face up; its local -y points away from the camera,
// so the name sits at -y and the value at +y.
void CardTemplate(platform::Engine& e) {
    Object& root = e.templates().create("Card");
    root.node().setLocalScale(Vec3(4.0f));
    root.node().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto& card = root.addComponent<CardSM>();
    // Tall enough (1.6 world units upwards from the track) that bullets at gun height meet it.
    Trigger(e, root, {0.0f, 0.0f, -0.1f}, {0.32f, 0.42f, 0.4f}).setEnabled(false);

    auto& body = Part(e, root, "Body", Vec3(0.0f), {0.3f, 0.4f, 0.02f}, {0.95f, 0.95f, 0.95f, 1});
    platform::Material background;
    background.name = "Card Background";
    background.setTexture("_MainTex", "card_bg_bigger");
    body.materials().push_back(background);
    card.cardBgMaterial = Ref<platform::MeshRenderer>(body);
    for (const char* kind : kKindSprites) {
        card.spriteList.push_back(std::string("card_icon_") + kind);
        card.cardBgMatList.push_back(std::string("card_bg_") + kind);
    }
    card.icon = Ref<platform::SpriteRenderer>(
        Picture(e, root, "Icon", {0.0f, -0.045f, 0.015f}, {0.14f, 0.14f}, "card_icon_bigger"));
    // The row of stars between the icon and the value, large enough to count on a phone.
    for (int i = 0; i < 3; ++i) {
        const Vec3 at{-0.085f + 0.085f * static_cast<float>(i), 0.075f, 0.016f};
        Object& mark = Picture(e, root, "Star Mark", at, {0.08f, 0.08f}, "star_off").object();
        Object& star =
            Picture(e, root, "Star", at + Vec3(0, 0, 0.001f), {0.08f, 0.08f}, "star_on").object();
        star.setActive(false);
        card.starsBG.emplace_back(mark);
        card.stars.emplace_back(star);
    }
    card.upgradeNameText = Ref<platform::TextLabel>(
        Label(e, root, "Name", {0.0f, -0.155f, 0.05f}, 0.32f, kWhite, "Bigger"));
    card.valueText = Ref<platform::TextLabel>(
        Label(e, root, "Value", {0.0f, 0.17f, 0.05f}, 0.42f, {1.0f, 0.95f, 0.5f, 1}, "+ 0"));
    // On a weapon's grid cell, one short label at the card's middle, low enough for the cells
    // behind and beside it (0.42 apart along the track, 0.5 across) to keep their own.
    auto& cell = Label(e, root, "Cell Label", {0.0f, 0.0f, 0.05f}, kCellLabelSize,
                       {1.0f, 0.95f, 0.5f, 1}, "+0");
    cell.object().setActive(false);
    card.cellLabel = Ref<platform::TextLabel>(cell);

    auto& hit = Child(e, root, "OnBulletHit").addComponent<platform::FeedbackPlayer>();
    hit.steps.push_back(Flash(body, {1.0f, 0.95f, 0.6f, 1}));
    card.onBulletHitMMF = Ref<platform::FeedbackPlayer>(hit);
    card.onPlayerHitMMF = Ref<platform::FeedbackPlayer>(
        Child(e, root, "OnPlayerHit").addComponent<platform::FeedbackPlayer>());
    // Played when a card gate's card finds no room anywhere and bursts.
    auto& burst = Child(e, root, "OnPlayerEffect").addComponent<platform::FeedbackPlayer>();
    burst.steps.push_back(Flash(body, {1.0f, 1.0f, 1.0f, 1}));
    platform::FeedbackStep crack;
    crack.kind = platform::FeedbackKind::PlaySound;
    crack.sound = "crack";
    crack.gain = 0.7f;
    burst.steps.push_back(crack);
    card.onPlayerEffectMMF = Ref<platform::FeedbackPlayer>(burst);
}

// Twelve directions, evenly spread (the corners of an icosahedron).
std::array<Vec3, 12> PieceDirections() {
    const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::array<Vec3, 12> d = {Vec3{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0},
                              {0, -1, g},     {0, 1, g}, {0, -1, -g}, {0, 1, -g},
                              {g, 0, -1},     {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    for (Vec3& v : d)
        v = glm::normalize(v);
    return d;
}

// The ball's origin is its centre; levels place it 1.2 above the track, where its card lands.
void CrackedBallTemplate(platform::Engine& e, const char* name, bool withCard) {
    Object& root = e.templates().create(name);
    auto& ball = root.addComponent<Runner::CrackedBallController>();
    Trigger(e, root, Vec3(0.0f), Vec3(1.9f));
    root.addComponent<Runner::CollidibleObject>();

    // A level places the first child of what it places (identity in every level): that is
    // a plain body at the origin, so the glow keeps its size.
    Object& body = Child(e, root, "Body");
    auto& glow = Part(e, body, "Glow", Vec3(0.0f), Vec3(1.25f), {1.0f, 0.62f, 0.18f, 0.55f},
                      MeshKind::Sphere);
    glow.material().setFloat("_Value", 6.0f);
    ball.glow = Ref<Object>(glow.object());
    Part(e, glow.object(), "Core", Vec3(0.0f), Vec3(0.6f), {1.0f, 0.9f, 0.5f, 1}, MeshKind::Sphere);

    int i = 0;
    for (const Vec3& dir : PieceDirections()) {
        Object& piece = Child(e, root, "Piece", dir * 0.62f);
        piece.node().setLocalScale(Vec3(1.2f));
        piece.node().setLocalRotation(platform::fromEuler(
            {37.0f * static_cast<float>(i), 23.0f * static_cast<float>(i), 0.0f}));
        const Color c = i % 3 == 0 ? Color{0.55f, 0.62f, 1.0f, 1} : Color{0.36f, 0.42f, 0.85f, 1};
        Part(e, piece, "Shard", Vec3(0.0f), {0.42f, 0.36f, 0.3f}, c);
        piece.addComponent<ProgressBarHelper>().setEnabled(false);
        ball.pieces.emplace_back(piece);
        ++i;
    }
    ball.ballValueText =
        Ref<platform::TextLabel>(Label(e, root, "Value", {0.0f, 0.2f, -1.05f}, 0.8f, kWhite, "0"));

    if (withCard)
        if (Object* card = e.templates().find("Card")) {
            Object& inside = e.scene().instantiateStored(*card, &root);
            inside.node().setLocalPosition(Vec3(0.0f));
            ball.card = Ref<CardSM>(inside.getComponent<CardSM>());
        }

    ball.PathFollower = Ref<platform::SplineFollower>(SlidingPath(e, root));

    auto& hit = Child(e, root, "OnBulletHit").addComponent<platform::FeedbackPlayer>();
    hit.steps.push_back(Flash(glow, kWhite));
    ball.onBulletHitMMF = Ref<platform::FeedbackPlayer>(hit);
    ball.onPlayerHitMMF = Ref<platform::FeedbackPlayer>(
        Child(e, root, "OnPlayerHit").addComponent<platform::FeedbackPlayer>());
    ball.onPlayerEffectMMF = Ref<platform::FeedbackPlayer>(
        Child(e, root, "OnPlayerEffect").addComponent<platform::FeedbackPlayer>());
}

// At the size of a weapon's grid cell times 2.5; it shrinks to a cell's size as it is taken.
void CollectibleGridTemplate(platform::Engine& e) {
    Object& root = e.templates().create("CollectibleGrid");
    root.node().setLocalScale(Vec3(2.5f));
    root.addComponent<Runner::CollectibleGrid>();
    // Low enough to meet the player's body at the top of its bob (0.5 above where it stands).
    Trigger(e, root, {0.0f, 0.1f, 0.0f}, {0.56f, 0.9f, 0.5f});
    // The first child, which a level places, is a plain body at the origin: the model above
    // it stays at its height.
    Object& body = Child(e, root, "Body");
    Object& model = Child(e, body, "Model", {0.0f, 0.35f, 0.0f});
    Part(e, model, "Cell", Vec3(0.0f), {0.4f, 0.05f, 0.38f}, {0.55f, 0.9f, 0.6f, 1});
    Part(e, model, "Rim", {0.0f, -0.02f, 0.0f}, {0.46f, 0.03f, 0.44f}, {0.15f, 0.45f, 0.25f, 1});
    auto& halo = Part(e, model, "Halo", {0.0f, 0.0f, 0.0f}, {0.5f, 0.01f, 0.48f},
                      {0.6f, 1.0f, 0.7f, 0.35f}, MeshKind::Cylinder);
    halo.material().setFloat("_Value", 8.0f);
    Label(e, root, "Plus", {0.0f, 0.6f, 0.0f}, 0.22f, {0.7f, 1.0f, 0.75f, 1}, "+1 GRID");
}

// A violet frame with a card standing in it on its grid cell and a bar along the top. Range and
// damage cards fill the bar under fire; the other kinds light their stars. The card leans back
// towards the camera; its grid cell stands behind it.
void CardGateTemplate(platform::Engine& e) {
    constexpr Color kFrame{0.55f, 0.3f, 0.85f, 1};
    Object& root = e.templates().create("CardGate");
    auto& gate = root.addComponent<Runner::CardGateController>();
    // What a gate keeps when its level record is refused: a bar that fills in about four
    // times the damage in hits, as the shipped levels set it.
    gate.Data.gateBarMultiplier = 4.0f;
    Trigger(e, root, {0.0f, 1.4f, 0.0f}, {2.6f, 2.8f, 0.4f});
    root.addComponent<Runner::CollidibleObject>();

    Object& frame = Child(e, root, "Frame");
    gate.frame = Ref<Object>(frame);
    auto& left = Part(e, frame, "Post L", {-1.25f, 1.35f, 0.0f}, {0.14f, 2.7f, 0.2f}, kFrame);
    Part(e, frame, "Post R", {1.25f, 1.35f, 0.0f}, {0.14f, 2.7f, 0.2f}, kFrame);
    Part(e, frame, "Beam", {0.0f, 2.7f, 0.0f}, {2.64f, 0.16f, 0.2f}, kFrame);

    Object& bar = Child(e, frame, "Bar", {0.0f, 3.0f, 0.0f});
    bar.node().setLocalScale({2.2f, 0.24f, 0.12f});
    auto& fill = bar.addComponent<platform::SkinnedRenderer>();
    fill.mesh.kind = MeshKind::Cube;
    fill.material().color = {1.0f, 0.78f, 0.2f, 1};
    fill.addBlendShape("Fill", 0.0f);
    bar.addComponent<Runner::HealthBarHelper>().skinnedMesh = Ref<platform::SkinnedRenderer>(fill);
    gate.gateBar = Ref<Object>(bar);

    Object& cell = Child(e, root, "Grid", {0.0f, 1.35f, 0.12f});
    Part(e, cell, "Cell", Vec3(0.0f), {1.3f, 1.7f, 0.05f}, {0.55f, 0.9f, 0.6f, 1});
    Part(e, cell, "Rim", {0.0f, 0.0f, 0.02f}, {1.44f, 1.84f, 0.04f}, {0.15f, 0.45f, 0.25f, 1});
    gate.grid = Ref<Object>(cell);

    // The card's holder spins a full turn when the bar completes.
    Object& spin = Child(e, root, "Spin", {0.0f, 1.35f, 0.0f});
    if (Object* tpl = e.templates().find("Card")) {
        Object& card = e.scene().instantiateStored(*tpl, &spin);
        card.node().setLocalPosition(Vec3(0.0f));
        card.node().setLocalEulerAngles({-150.0f, 0.0f, 0.0f});
        gate.card = Ref<CardSM>(card.getComponent<CardSM>());
    }

    gate.PathFollower = Ref<platform::SplineFollower>(SlidingPath(e, root));

    auto& hit = Child(e, root, "OnBulletHit").addComponent<platform::FeedbackPlayer>();
    hit.steps.push_back(Flash(left, kWhite));
    gate.onBulletHitMMF = Ref<platform::FeedbackPlayer>(hit);
    auto& passed = Child(e, root, "OnPlayerHit").addComponent<platform::FeedbackPlayer>();
    passed.steps.push_back(Flash(left, {0.9f, 0.8f, 1.0f, 1}));
    gate.onPlayerHitMMF = Ref<platform::FeedbackPlayer>(passed);
    gate.onPlayerEffectMMF = Ref<platform::FeedbackPlayer>(
        Child(e, root, "OnPlayerEffect").addComponent<platform::FeedbackPlayer>());
}

void BulletCatcherTemplate(platform::Engine& e) {
    Object& root = e.templates().create("BulletCatcher");
    root.addComponent<Runner::BulletCatcherHandle>();
    Trigger(e, root, {0.0f, 3.0f, 0.0f}, {24.0f, 6.0f, 2.0f});
}

}  // namespace

void RegisterBallTemplates(platform::Engine& e) {
    CardTemplate(e);
    CrackedBallTemplate(e, "CrackedBall", true);
    CrackedBallTemplate(e, "CrackedBall Empty", false);
    CollectibleGridTemplate(e);
    CardGateTemplate(e);
    BulletCatcherTemplate(e);
}

}  // namespace Tarvok::Content
