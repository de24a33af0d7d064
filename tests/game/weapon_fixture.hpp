/*
 * Builds a small player with molds, tiers and laws inside an engine, so that firing and evolution
 * can be run frame by frame without the game's asset files. The WeaponScene constructor takes the
 * Options and first makes the tiers, their bullet templates and the evolve table, then the object
 * tree that uses them. No frame runs during construction, so a scenario can still write saved
 * values to the store before its first frame. After that, frames() and run() move time on, and the
 * public pointers and small queries read the result.
 */
#pragma once
// A small hand-made player for the player and weapon scenarios: up to three molds with a few
// grid cells each, tiers with plain bullet templates, and a frame driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/store/settings_store.hpp"
#include "player/player_sm.hpp"
#include "player/player_states.hpp"
#include "weapon/evolve_table.hpp"
#include "weapon/evolver.hpp"
#include "weapon/grid_controller.hpp"
#include "weapon/mold_controller.hpp"
#include "weapon/mold_frame.hpp"
#include "weapon/projectile.hpp"
#include "weapon/shoot_controller.hpp"

namespace weapon_test {

using namespace Tarvok::Runner;
using platform::Object;
using platform::Vec3;

// Filled by position: {0, 1000, 10, 1.5, 7, 12} is a tier from 0 to 1000 with rate 10, range 1.5,
// damage 7 and speed 12. Reordering the fields would silently change what such lists mean.
struct TierNumbers {
    float from, to;
    float rate = 1.0f;
    float range = 1.0f;
    float damage = 1.0f;
    float speed = 10.0f;
};

struct Options {
    int molds = 3;         // molds under the player
    // Must not exceed `molds`, because BuildPlayer indexes the built molds up to this count.
    int inUse = 1;         // the first ones are gun slots from the start
    int cellsPerMold = 2;  // grid cells listed on each mold
    int maxGridCount = 2;  // cells each mold may open
    std::vector<TierNumbers> tiers = {{0, 10}, {10, 25}, {25, 1000}};
    // When false, `data` stays null and play() must not be called, since it goes through that
    // pointer.
    bool withGameData = true;
};

class WeaponScene {
public:
    // Declared first and so destroyed last: the tiers, the table and the pointers below go before
    // the engine they refer to.
    platform::Engine e;
    Tarvok::Main::GameData* data = nullptr;
    Object* playerObject = nullptr;
    PlayerSM* player = nullptr;
    Evolver* evolver = nullptr;
    Object* weapon = nullptr;  // the player's first child
    std::vector<MoldController*> molds;
    std::vector<std::shared_ptr<MoldData>> tiers;
    std::shared_ptr<EvolveTable> table;
    Object* laws = nullptr;
    Object* bucket = nullptr;

    explicit WeaponScene(const Options& o = {}) {
        e.log().setEcho(false);
        e.time().fixedDeltaTime = 0.02f;
        if (o.withGameData)
            data = &e.scene().createObject("Game").addComponent<Tarvok::Main::GameData>();
        BuildTiers(o);
        BuildPlayer(o);
    }
    // The body runs before the members are destroyed, so CORE is cleared while the engine and its
    // scene still exist.
    ~WeaponScene() { Tarvok::Main::CORE::Clear(); }

    /// Runs `n` frames of `dt` seconds.
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            e.runFrame(dt);
    }
    /// Runs frames of `dt` until `seconds` have passed (rounded to whole frames).
    void run(float seconds, float dt = 0.02f) { frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    void play() { data->SetGameState(Tarvok::Main::GameStates::OnGame); }

    ShootController& shooter(int i) { return *molds[static_cast<size_t>(i)]->shooter(); }
    std::vector<Projectile*> bullets() { return e.scene().findObjectsOfType<Projectile>(); }
    bool inUse(int i) {
        return molds[static_cast<size_t>(i)]->getComponent<platform::MeshRenderer>()->enabled();
    }
    /// Index of the active pattern of mold i, -1 when none.
    int activePattern(int i) {
        // activeSelf looks at the pattern's own switch, so a mold out of use also gives an answer
        // although its pattern parent is off: 0, as built.
        Object* p = molds[static_cast<size_t>(i)]->patternParent.get();
        for (size_t k = 0; k < p->childCount(); ++k)
            if (p->child(k).activeSelf()) return static_cast<int>(k);
        return -1;
    }

private:
    Object& BulletTemplate(const std::string& name) {
        Object& root = e.templates().create(name);
        auto& body = root.addComponent<platform::Rigidbody>();
        body.useGravity = false;
        auto& box = root.addComponent<platform::BoxCollider>();
        box.setTrigger(true);
        box.setSize(Vec3{0.2f});
        auto& p = root.addComponent<Projectile>();
        // The projectile's links to its body and box are set by hand, since no template file does
        // it here.
        p.PhysicsBody = &body;
        p.Collider = &box;
        return root;
    }

    void BuildTiers(const Options& o) {
        table = std::make_shared<EvolveTable>();
        for (size_t i = 0; i < o.tiers.size(); ++i) {
            auto t = std::make_shared<MoldData>();
            const TierNumbers& s = o.tiers[i];
            t->name = "Tier " + std::to_string(i);
            t->moldIndex = static_cast<int32_t>(i);
            t->BaseFireRate = s.rate;
            t->BaseFireRange = s.range;
            t->Damage = s.damage;
            t->ProjectileSpeed = s.speed;
            t->Projectile = &BulletTemplate("Bullet " + std::to_string(i));
            t->lawMaterial.name = "Law " + std::to_string(i);
            // Red rises by 0.1 a tier while green and blue stay 0, so neighbouring tiers differ in
            // colour and none equals the white of a blink.
            t->lawMaterial.setColor("_BottomColor", {0.1f * static_cast<float>(i), 0, 0, 1});
            tiers.push_back(t);
            EvolveParameter p;
            p.EvolveCurrencyRange = {s.from, s.to};
            p.MoldData = t;
            table->evolveParameters.push_back(p);
        }
        // This has to follow the loop: each link points to the entry after it, which must already
        // be in the table.
        table->SetNextGuns();
    }

    void BuildPlayer(const Options& o) {
        auto& scene = e.scene();
        playerObject = &scene.createObject("Player");
        weapon = &scene.createObject("Weapon", playerObject);
        for (int m = 0; m < o.molds; ++m) {
            Object& mold = scene.createObject("Mold " + std::to_string(m), weapon);
            mold.node().setLocalPosition({0.25f + 0.5f * static_cast<float>(m), 0, 0});
            mold.node().setLocalRotation(MoldFrame::MoldRotation());  // as the game's molds
            auto& r = mold.addComponent<platform::MeshRenderer>();
            r.setEnabled(m < o.inUse);
            auto& mc = mold.addComponent<MoldController>();
            auto& sc = mold.addComponent<ShootController>();
            sc.meshRenderer = &r;
            mc.maxGridCount = o.maxGridCount;
            Object& patterns = scene.createObject("Patterns", &mold);
            patterns.setActive(m < o.inUse);
            mc.patternParent = &patterns;
            // One pattern per tier, in tier order, so the child index is the tier index;
            // activePattern relies on this. Molds out of use get the patterns too, but their
            // bulletGO stays unset.
            for (size_t t = 0; t < o.tiers.size(); ++t) {
                Object& pattern = scene.createObject("Pattern " + std::to_string(t), &patterns);
                pattern.setActive(t == 0);
                Object& model = scene.createObject("Bullet Model", &pattern);
                auto& mr = model.addComponent<platform::MeshRenderer>();
                mr.materials().resize(2);
                if (t == 0 && m < o.inUse) sc.bulletGO = &model;
            }
            Object& grids = scene.createObject("Grids", &mold);
            grids.node().setLocalPosition({0.5f, 0, 0});
            mc.gridParent = &grids;
            for (int g = 0; g < o.cellsPerMold; ++g) {
                Object& cell = scene.createObject("Grid " + std::to_string(g), &grids);
                cell.node().setLocalPosition(MoldFrame::CellPosition(g, 0.4f));
                cell.node().setLocalRotation(MoldFrame::CellRotation());
                auto& gc = cell.addComponent<GridController>();
                Object& snap = scene.createObject("Snap", &cell);
                auto& box = snap.addComponent<platform::BoxCollider>();
                box.setTrigger(true);
                box.setEnabled(false);
                gc.snapAreaCollider = &box;
                // Cells start closed: inactive, with the collider of their snap area off. The mold
                // lists them all the same, so they are there to be opened later.
                cell.setActive(false);
                mc.grids.emplace_back(&gc);
            }
            molds.push_back(&mc);
        }
        player = &playerObject->addComponent<PlayerSM>();
        auto& box = playerObject->addComponent<platform::BoxCollider>();
        box.setTrigger(true);
        player->playerCollider = &box;
        // The player is given only the molds in use. The others hang under the weapon and stay
        // reachable through `molds`.
        for (int m = 0; m < o.inUse; ++m)
            player->Molds.emplace_back(molds[static_cast<size_t>(m)]);

        evolver = &playerObject->addComponent<Evolver>();
        evolver->EvolveTable = table;
        laws = &scene.createObject("Laws", playerObject);
        for (int n = 1; n <= 3; ++n) {
            Object& law = scene.createObject("Law " + std::to_string(n), laws);
            law.addComponent<platform::MeshRenderer>();
            law.setActive(n == 1);
        }
        evolver->lawParent = laws;
        bucket = &scene.createObject("Bucket", playerObject);
        // Buckets follow the same rule as the patterns: child index equals tier index. Tier 0 is
        // shown at first, and a saved currency can change that in the first frame.
        for (size_t t = 0; t < o.tiers.size(); ++t)
            scene.createObject("Bucket " + std::to_string(t), bucket).setActive(t == 0);
        evolver->bucketParent = bucket;
    }
};

}  // namespace weapon_test
