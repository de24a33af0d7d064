/*
 * Builds the bullets, the hit effects and the player in code and stores them as templates.
 * RegisterPlayerTemplates drives the whole sequence: layers, weapon assets, templates, then the
 * links from tiers to templates. BuildPlayer assembles the player from nested child objects,
 * calling BuildMold for each gun slot, and wires the components to each other as it creates them.
 * The player starts in its one-slot, first-tier state, with the parts for further slots and tiers
 * already present but hidden or inactive.
 */
#include "content/player/player_templates.hpp"

#include <algorithm>

#include "cards/drag_drop.hpp"
#include "content/game_layers.hpp"
#include "content/player/weapon_assets.hpp"
#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "player/player_layout.hpp"
#include "player/player_sm.hpp"
#include "weapon/evolver.hpp"
#include "weapon/filling_view.hpp"
#include "weapon/grid_controller.hpp"
#include "weapon/hit_effect.hpp"
#include "weapon/mold_controller.hpp"
#include "weapon/mold_frame.hpp"
#include "weapon/projectile.hpp"
#include "weapon/shoot_controller.hpp"

namespace Tarvok::Content {

using platform::Color;
using platform::Engine;
using platform::MeshKind;
using platform::MeshRenderer;
using platform::Object;
using platform::Vec3;

namespace {

platform::Material Flat(const std::string& name, const Color& c) {
    platform::Material m;
    m.name = name;
    m.color = c;
    return m;
}

/// A box of `size` centred on the node, with its own faces (flat normals).
platform::Mesh BoxMesh(const Vec3& size) {
    platform::Mesh mesh;
    // Each face gets its own four vertices, 24 in all with 36 indices. Sharing corners between
    // faces would blend the normals at the edges.
    mesh.kind = MeshKind::Custom;
    Vec3 h = size * 0.5f;
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& f : n) {
        // Two axes spanning the face, ordered so the corners run counter-clockwise from outside.
        Vec3 u = glm::abs(f.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // With u at right angles to f, this makes u x v equal f, which is what gives the outward
        // winding. For f = +x, u is +y and v is +z, and y x z is +x again.
        Vec3 v = glm::cross(f, u);
        // The products here are per component, so each vector is cut to the half size along its
        // own axis. For a box 1.3 wide, the +x face is centred at x = 0.65.
        Vec3 c = f * h;
        Vec3 du = u * h;
        Vec3 dv = v * h;
        // Taken before the face's corners are added, so the index pattern points at them. The
        // second face starts at 4 and gets 4, 5, 6, 4, 6, 7.
        auto base = static_cast<int32_t>(mesh.vertices.size());
        mesh.vertices.push_back(c - du - dv);
        mesh.vertices.push_back(c + du - dv);
        mesh.vertices.push_back(c + du + dv);
        mesh.vertices.push_back(c - du + dv);
        for (int32_t i : {0, 1, 2, 0, 2, 3})
            mesh.indices.push_back(base + i);
    }
    return mesh;
}

// The renderer is returned so that a caller can go on adding materials; the one given here stays
// first in the list.
MeshRenderer& AddMesh(Object& o, MeshKind kind, const platform::Material& m) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh.kind = kind;
    r.materials().push_back(m);
    return r;
}

// Position and scale are relative to the parent, and the rotation is reset to identity. A caller
// that needs a turned child must set its rotation after this call.
Object& Child(Engine& e, Object& parent, const std::string& name, const Vec3& at,
              const Vec3& scale = Vec3{1.0f}) {
    Object& o = e.scene().createStoredObject(name, &parent);
    o.node().setLocal(at, platform::identityRotation(), scale);
    return o;
}

// Tiers past the last colour start again from the first: tier 4 gives colour 0 and tier 5 gives
// colour 1. The tier must not be negative, as the remainder would then index before the array.
Color TierColor(int tier) {
    static const Color colors[kTierModelCount] = {
        {0.95f, 0.8f, 0.2f, 1}, {1.0f, 0.5f, 0.1f, 1}, {0.25f, 0.65f, 1.0f, 1}, {0.8f, 0.3f, 1, 1}};
    return colors[tier % kTierModelCount];
}

// --- bullets and hit effects -----------------------------------------------------------------

void BuildBullet(Engine& e, const std::string& name, const Color& c, float size) {
    Object& root = e.templates().create(name);
    root.node().setLocalScale(Vec3{size});
    // Born hopping: only the cards on the grid cells see it until its launch puts it on the
    // "Bullet" layer.
    root.setLayer(e.physics().layerIndex(kHoppingBulletLayer));
    AddMesh(root, MeshKind::Sphere, Flat(name, c));
    auto& body = root.addComponent<platform::Rigidbody>();
    body.useGravity = false;
    auto& box = root.addComponent<platform::BoxCollider>();
    box.setTrigger(true);
    box.setSize(Vec3{1.0f});
    auto& p = root.addComponent<Runner::Projectile>();
    // The projectile works through these two components, so both have to be added to the root
    // before it is wired.
    p.PhysicsBody = &body;
    p.Collider = &box;
    p.ricochetCount = 1.0f;
    // Each shot is heard as the bullet leaves.
    auto& shot = root.addComponent<platform::FeedbackPlayer>();
    shot.playOnStart = true;
    platform::FeedbackStep sound;
    sound.kind = platform::FeedbackKind::PlaySound;
    sound.sound = "shot";
    sound.gain = 0.25f;
    shot.steps.push_back(sound);
}

void BuildHit(Engine& e, const std::string& name, const Color& c) {
    Object& root = e.templates().create(name);
    root.node().setLocalScale(Vec3{0.3f});
    AddMesh(root, MeshKind::Sphere, Flat(name, {c.r, c.g, c.b, 0.9f}));
    root.addComponent<Runner::HitEffect>();
    // A tick and a few sparks of the bullet's colour, brightened.
    auto& fx = root.addComponent<platform::FeedbackPlayer>();
    fx.playOnStart = true;
    platform::FeedbackStep sound;
    sound.kind = platform::FeedbackKind::PlaySound;
    sound.sound = "hit";
    sound.gain = 0.4f;
    platform::FeedbackStep sparks;
    sparks.kind = platform::FeedbackKind::Particles;
    sparks.count = 5;
    sparks.size = 0.12f;
    // Each channel is raised by 0.3 and capped at 1, so 0.2 becomes 0.5 while 0.8 stops at 1.0.
    sparks.color = {std::min(1.0f, c.r + 0.3f), std::min(1.0f, c.g + 0.3f),
                    std::min(1.0f, c.b + 0.3f), 1.0f};
    sparks.amount = {3.5f, 2.5f, 3.5f};
    sparks.rise = 3.0f;
    sparks.duration = 0.35f;
    fx.steps = {sound, sparks};
}

// --- the player --------------------------------------------------------------------------------

Runner::MoldController& BuildMold(Engine& e, Object& weapon, int index, bool inUse) {
    using namespace Runner;
    // Slots stand 0.5 apart along the weapon row, at x = 0.25, 0.75 and 1.25. Each one is built in
    // full whether it is in use or not; inUse only decides whether its box and patterns show and
    // whether the shooter is given a bullet model.
    Object& mold = Child(e, weapon, "Mold " + std::to_string(index),
                         {0.25f + 0.5f * static_cast<float>(index), 0.35f, 0.0f});
    // The mold's local +x runs down the track (see weapon/mold_frame.hpp): its box is long
    // along x, narrow along z.
    mold.node().setLocalRotation(MoldFrame::MoldRotation());
    auto& moldRenderer = mold.addComponent<MeshRenderer>();
    moldRenderer.mesh = BoxMesh({0.55f, 0.3f, 0.42f});
    moldRenderer.materials().push_back(Flat("Mold", {0.35f, 0.38f, 0.45f, 1}));
    moldRenderer.setEnabled(inUse);

    auto& mc = mold.addComponent<MoldController>();
    auto& shooter = mold.addComponent<ShootController>();
    shooter.meshRenderer = &moldRenderer;
    // Must agree with the number of cells built and added to mc.grids below, so both use the same
    // constant.
    mc.maxGridCount = Content::kGridCellsPerMold;

    // One pattern per tier, each with its bullet model first.
    Object& patterns = Child(e, mold, "Patterns", {0.0f, 0.2f, 0.0f});
    patterns.setActive(inUse);
    mc.patternParent = &patterns;
    // The number of patterns is fixed by kTierModelCount and does not follow the number of tiers
    // loaded from the file. Only the first starts active, and the bullet model grows with the
    // tier, from a scale of 0.16 to 0.22.
    for (int t = 0; t < kTierModelCount; ++t) {
        Object& pattern = Child(e, patterns, "Pattern " + std::to_string(t), Vec3{0.0f});
        pattern.setActive(t == 0);
        Object& bullet = Child(e, pattern, "Bullet Model", {0.0f, 0.05f, 0.0f},
                               Vec3{0.16f + 0.02f * static_cast<float>(t)});
        auto& r = AddMesh(bullet, MeshKind::Sphere, Flat("Bullet Fill", TierColor(t)));
        // The translucent shell is the second material on the same sphere; the fill stays at index
        // 0.
        r.materials().push_back(Flat("Bullet Shell", {1, 1, 1, 0.4f}));
        // Both materials start from the shooter's own start value, so the model agrees with the
        // shooter before any filling has happened. This has to come after the shell is added, or
        // the shell would miss it.
        for (auto& m : r.materials())
            m.setFloat("_Filling", ShootController::startValue);
        bullet.addComponent<FillingView>();
        Object& ring = Child(e, pattern, "Ring", {0.0f, -0.05f, 0.0f},
                             {0.3f, 0.04f + 0.02f * static_cast<float>(t), 0.3f});
        AddMesh(ring, MeshKind::Cylinder, Flat("Pattern", TierColor(t)));
        // A slot not in use leaves bulletGO unset here, so whatever opens the slot has to supply
        // the model.
        if (inUse && t == 0) shooter.bulletGO = &bullet;
    }

    // The grid row: cells ahead of the mold along its local +x, opened one by one; each cell
    // faces the track.
    Object& grids = Child(e, mold, "Grids", {0.5f, -0.12f, 0.0f});
    mc.gridParent = &grids;
    for (int g = 0; g < kGridCellsPerMold; ++g) {
        Object& cell =
            Child(e, grids, "Grid " + std::to_string(g), MoldFrame::CellPosition(g, 0.42f));
        cell.node().setLocalRotation(MoldFrame::CellRotation());
        // Cells start closed in every slot, the one in use included. Code that looks for them
        // later must therefore include inactive objects.
        cell.setActive(false);
        auto& cellRenderer = cell.addComponent<MeshRenderer>();
        cellRenderer.mesh = BoxMesh({0.4f, 0.05f, 0.38f});
        cellRenderer.materials().push_back(Flat("Grid", {0.55f, 0.9f, 0.6f, 1}));
        auto& gc = cell.addComponent<GridController>();
        // The cell's own body: an open cell meets gates, obstacles, money and capsules as the
        // player does (its drop target below is off outside placement).
        auto& cellBox = cell.addComponent<platform::BoxCollider>();
        cellBox.setTrigger(true);
        cellBox.setCenter({0.0f, 0.1f, 0.0f});
        cellBox.setSize({0.4f, 0.3f, 0.38f});
        // The drop target is a child object of its own because it needs a different layer from the
        // cell's body, and a layer is set per object.
        Object& snap = Child(e, cell, "Snap Area", {0.0f, 0.1f, 0.0f});
        auto& snapBox = snap.addComponent<platform::BoxCollider>();
        snapBox.setTrigger(true);
        snapBox.setSize({0.4f, 0.2f, 0.38f});
        snapBox.setEnabled(false);
        // BuildPlayer also uses this link at its end, to find the drop target and move it to its
        // own layer.
        gc.snapAreaCollider = &snapBox;
        snap.addComponent<Tools::DragDrop::SnapArea>();
        // A glow a little wider than a held card, so it shows around the card over the cell.
        Object& glow = Child(e, cell, "Glow", {0.0f, 0.03f, 0.0f}, {0.55f, 0.02f, 0.75f});
        auto& glowRenderer = AddMesh(glow, MeshKind::Cube, Flat("Drop Glow", {1, 0.85f, 0.25f, 1}));
        auto& lit = snap.addComponent<Tools::DragDrop::DropHighlight>();
        // The highlight sits on the drop target but switches the renderer of the glow, which is a
        // separate child of the cell.
        lit.target = platform::Ref<platform::Renderer>(glowRenderer);
        // Both states share one colour, so the difference between them comes from hideWhenOff
        // alone.
        lit.offColor = lit.onColor = {1.0f, 0.85f, 0.25f, 1};
        lit.hideWhenOff = true;
        // Cells are added in the order they are built, so an index into grids matches the number
        // in the cell's name.
        mc.grids.emplace_back(&gc);
    }
    return mc;
}

// Overwrites the layer of the object and of everything below it. An object that needs a different
// layer must be given it after this call.
void SetLayer(Object& o, int layer) {
    o.setLayer(layer);
    for (Object* c : o.children())
        SetLayer(*c, layer);
}

void BuildPlayer(Engine& e, const std::shared_ptr<const Runner::EvolveTable>& table) {
    using namespace Runner;
    Object& root = e.templates().create("Player");

    auto& player = root.addComponent<PlayerSM>();
    auto& body = root.addComponent<platform::Rigidbody>();
    // Kinematic, so the player is moved by code and not pushed about by forces.
    body.isKinematic = true;
    body.useGravity = false;
    auto& box = root.addComponent<platform::BoxCollider>();
    box.setTrigger(true);
    player.rb = &body;
    player.playerCollider = &box;
    player.speed = 7.0f;
    // The layout may have no shape for a slot count; the box then keeps the size and centre it was
    // created with.
    if (auto shape = Tools::Runner::ColliderFor(1)) {
        box.setCenter(shape->center);
        box.setSize(shape->size);
    }
    player.swipeClamp = Tools::Runner::SwipeClampFor(1);

    // First child: the weapon row, shifted sideways as gun slots are added.
    Object& weapon = Child(e, root, "Weapon", {Tools::Runner::FirstChildOffset(1), 0.0f, 0.0f});
    // The carrier: a broad body on four wheels, the gun slots on its deck. Only looks: the
    // collider and the slots keep their own sizes.
    Object& chassis = Child(e, root, "Chassis", {0.0f, 0.02f, -0.1f});
    auto& chassisRenderer = chassis.addComponent<MeshRenderer>();
    chassisRenderer.mesh = BoxMesh({1.3f, 0.34f, 1.5f});
    chassisRenderer.materials().push_back(Flat("Chassis", {0.16f, 0.50f, 0.95f, 1}));
    // The chassis reaches 0.17 above its centre and the deck spans 0.16 to 0.20, so the deck sinks
    // slightly into the body and its top stands 0.03 clear of it.
    Object& deck = Child(e, chassis, "Deck", {0.0f, 0.18f, 0.0f});
    auto& deckRenderer = deck.addComponent<MeshRenderer>();
    deckRenderer.mesh = BoxMesh({1.1f, 0.04f, 1.3f});
    deckRenderer.materials().push_back(Flat("Deck", {0.55f, 0.78f, 1.0f, 1}));
    for (float x : {-0.68f, 0.68f})
        for (float z : {-0.5f, 0.5f}) {
            Object& wheel = Child(e, chassis, "Wheel", {x, -0.05f, z}, {0.32f, 0.09f, 0.32f});
            // The quarter turn about z lays the wheel's thin y side, scaled to 0.09, across the
            // carrier, so the round faces point sideways.
            wheel.node().setLocalEulerAngles({0, 0, 90});
            AddMesh(wheel, MeshKind::Cylinder, Flat("Tyre", {0.12f, 0.12f, 0.14f, 1}));
        }

    for (int i = 0; i < kPlayerMoldCount; ++i) {
        MoldController& mc = BuildMold(e, weapon, i, i == 0);
        // Only the first slot is handed to the player. The others wait as children of the weapon
        // row and are not in Molds until something adds them.
        if (i == 0) player.Molds.emplace_back(&mc);
    }

    auto& evolver = root.addComponent<Evolver>();
    evolver.EvolveTable = table;

    // Laws: one per gun slot count, shown as the slots are added; they wear the tier colour.
    Object& laws = Child(e, root, "Laws", {0.0f, 0.02f, -0.55f});
    evolver.lawParent = &laws;
    // Law n is as wide as n slots and centred under them. For two slots it is 1.0 wide and sits
    // 0.5 past the row's offset, midway between the slots at 0.25 and 0.75.
    for (int n = 1; n <= kPlayerMoldCount; ++n) {
        Object& law =
            Child(e, laws, "Law " + std::to_string(n),
                  {Tools::Runner::FirstChildOffset(n) + 0.25f * static_cast<float>(n), 0.0f, 0.0f});
        law.setActive(n == 1);
        auto& r = law.addComponent<MeshRenderer>();
        r.mesh = BoxMesh({0.5f * static_cast<float>(n), 0.08f, 0.2f});
        r.materials().push_back(Flat("Law", TierColor(0)));
    }

    // Bucket: one model per tier, on the back of the chassis.
    Object& bucket = Child(e, root, "Bucket", {0.0f, 0.35f, -0.45f});
    evolver.bucketParent = &bucket;
    // The models grow from a scale of 0.22 to 0.37 and alternate between cube and sphere, so
    // neighbouring tiers differ in shape as well as in colour and size.
    for (int t = 0; t < kTierModelCount; ++t) {
        Object& model = Child(e, bucket, "Bucket " + std::to_string(t), Vec3{0.0f},
                              Vec3{0.22f + 0.05f * static_cast<float>(t)});
        model.setActive(t == 0);
        AddMesh(model, t % 2 == 0 ? MeshKind::Cube : MeshKind::Sphere,
                Flat("Bucket", TierColor(t)));
    }
    // Has to wait until the whole tree is built, because Child does not set a layer and anything
    // added later would miss this one.
    SetLayer(root, e.physics().layerIndex("Player"));
    // The cells' drop targets meet only a held card.
    const int snapLayer = e.physics().layerIndex(Tools::DragDrop::kSnapAreaLayer);
    // Runs after SetLayer, which would otherwise put the drop targets back on "Player". The search
    // includes inactive objects, since no cell is open yet.
    for (auto* cell : root.getComponentsInChildren<GridController>(true))
        if (auto* snap = cell->snapAreaCollider.get()) snap->object().setLayer(snapLayer);
}

}  // namespace

// The tier pointers must not be null. A tier's place in the list sets its bullet size: 0.30 for
// the first, 0.34 for the second.
void BuildPlayerTemplates(Engine& engine,
                          const std::vector<std::shared_ptr<Runner::MoldData>>& tiers) {
    for (size_t i = 0; i < tiers.size(); ++i) {
        const Runner::MoldData& t = *tiers[i];
        Color c = t.lawColor;
        float size = 0.3f + 0.04f * static_cast<float>(i);
        // When two tiers name the same template, the first one builds it, and its colour and size
        // serve both.
        if (!engine.templates().find(t.ProjectileTemplate))
            BuildBullet(engine, t.ProjectileTemplate, c, size);
        // An empty name means the tier has no hit effect, so nothing is built for it.
        if (!t.HitParticleTemplate.empty() && !engine.templates().find(t.HitParticleTemplate))
            BuildHit(engine, t.HitParticleTemplate, c);
    }
    // The table is found by the path under which RegisterWeaponAssets stored it, so that call must
    // have been made already.
    BuildPlayer(engine, engine.templates().loadAsset<Runner::EvolveTable>("Weapon/EvolveTable"));
}

void RegisterPlayerTemplates(Engine& engine, const std::string& assetsDir) {
    // Comes first because the builders look up layer indices by name.
    SetUpGameLayers(engine.physics());
    const auto tiers = RegisterWeaponAssets(engine, assetsDir);
    BuildPlayerTemplates(engine, tiers);
    // Comes last because it looks up the bullet and hit templates that the line above has just
    // built.
    ResolveWeaponTiers(engine, tiers);
}

}  // namespace Tarvok::Content
