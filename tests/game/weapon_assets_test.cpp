// The weapon's data: the tier and evolve table files, and the player built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/game_templates.hpp"
#include "content/meta/upgrade_assets.hpp"
#include "content/player/player_shape.hpp"
#include "content/player/weapon_assets.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "player/player_report.hpp"
#include "player/player_sm.hpp"
#include "player/player_states.hpp"
#include "track/ball_rules.hpp"
#include "track/cracked_ball_controller.hpp"
#include "weapon/evolver.hpp"
#include "weapon/mold_controller.hpp"
#include "weapon/projectile.hpp"

using namespace Tarvok;
using platform::Object;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    return platform::readWholeFile(p).value_or(std::string());
}

struct Fixture {
    platform::Engine e;
    Fixture() { e.log().setEcho(false); }
    // The destructor's body runs before the engine member is destroyed, so CORE is cleared while
    // the objects are still there, and the next fixture starts without leftovers.
    ~Fixture() { Main::CORE::Clear(); }
};

/// The shipped player, in play and shooting, after `cells` grid cells were asked for.
Tools::Runner::PlayerSM& ShootingPlayer(Fixture& f, int cells, float x = 0.0f) {
    f.e.scene().createObject("Game").addComponent<Main::GameData>();
    Content::LoadGameTemplates(f.e, TARVOK_SOURCE_DIR "/assets");
    Object& player = f.e.scene().instantiate(*f.e.templates().find("Player"));
    player.node().setPosition({x, 0.0f, 0.0f});
    auto* sm = player.getComponent<Tools::Runner::PlayerSM>();
    f.e.runFrame(1.0f / 60.0f);
    Main::CORE::DATA->SetGameState(Main::GameStates::OnGame);
    for (int i = 0; i < cells; ++i)
        sm->NewGrid();
    sm->ToggleShooting(true);
    for (int i = 0; i < 30; ++i)
        f.e.runFrame(1.0f / 60.0f);  // the weapon row has shifted for its slot count
    return *sm;
}

/// Runs `frames` frames and calls `launched(bullet, seconds it was held)` for every bullet
/// made during them, in the frame after its launch.
template <class F>
int WatchLaunches(Fixture& f, int frames, F&& launched) {
    struct Held {
        platform::Ref<Runner::Projectile> bullet;
        double since;
    };
    std::vector<Held> hopping;
    int count = 0;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < frames; ++frame) {
        f.e.runFrame(dt);
        for (Held& h : hopping) {
            Runner::Projectile* b = h.bullet.get();
            // Skips entries that were already reported, and bullets that are gone, without
            // counting them. A bullet that still has a parent is looked at again in the next
            // frame.
            if (b == nullptr || b->object().parent() != nullptr) continue;
            ++count;
            launched(*b, static_cast<float>(f.e.time().time - h.since));
            // Emptying the reference marks the entry as done, so a launch is reported once; the
            // entry itself stays in the list.
            h.bullet = {};
        }
        for (auto* b : f.e.scene().findObjectsOfType<Runner::Projectile>())
            if (b->object().parent() != nullptr &&
                std::none_of(hopping.begin(), hopping.end(),
                             [b](const Held& h) { return h.bullet.get() == b; }))
                hopping.push_back({platform::Ref<Runner::Projectile>(*b), f.e.time().time - dt});
    }
    return count;
}

}  // namespace

TEST(WeaponAssets, TheShippedTiersRiseAndTheTableCoversEveryCurrencyFromZero) {
    Fixture f;
    Content::LoadGameTemplates(f.e, TARVOK_SOURCE_DIR "/assets");
    for (const auto& line : f.e.log().lines())
        EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
    auto table = f.e.templates().loadAsset<Runner::EvolveTable>("Weapon/EvolveTable");
    ASSERT_TRUE(table);
    const auto& entries = table->evolveParameters;
    ASSERT_GE(entries.size(), 4u);
    EXPECT_FLOAT_EQ(entries[0].EvolveCurrencyRange.x, 0.0f);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Runner::MoldData& t = *entries[i].MoldData;
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.moldIndex, static_cast<int32_t>(i));
        EXPECT_TRUE(t.Projectile);
        EXPECT_TRUE(t.HitParticle);
        EXPECT_TRUE(t.lawMaterial.hasColor("_BottomColor"));
        EXPECT_EQ(f.e.templates().loadAsset<Runner::MoldData>("Weapon/" + t.name).get(), &t);
        if (i == 0) continue;
        const Runner::MoldData& prev = *entries[i - 1].MoldData;
        EXPECT_GT(t.Damage, prev.Damage);
        EXPECT_GT(t.ProjectileSpeed, prev.ProjectileSpeed);
        EXPECT_GT(t.BaseFireRate, prev.BaseFireRate);
        EXPECT_GT(t.BaseFireRange, prev.BaseFireRange);
        EXPECT_FLOAT_EQ(entries[i].EvolveCurrencyRange.x, entries[i - 1].EvolveCurrencyRange.y);
        EXPECT_EQ(prev.NextGun, &t);
    }
    // Opening rate: three to five casts a second per mold.
    EXPECT_GE(entries[0].MoldData->BaseFireRate, 3.0f);
    EXPECT_LE(entries[0].MoldData->BaseFireRate, 5.0f);
}

// The weapon grows in play: the pieces of one shipped ball lift a fresh weapon out of the first
// tier, and the Bullet upgrade bought out starts a level below the last tier, within a ball of
// it, so the bar still has a tier to fill towards; the last tier's range is one the bar can fill.
TEST(WeaponAssets, OneBallLiftsAFreshWeaponAndBulletBoughtOutLeavesATierAbove) {
    Fixture f;
    Content::LoadGameTemplates(f.e, TARVOK_SOURCE_DIR "/assets");
    auto table = f.e.templates().loadAsset<Runner::EvolveTable>("Weapon/EvolveTable");
    ASSERT_TRUE(table);
    platform::Object* ball = f.e.templates().find("CrackedBall");
    ASSERT_NE(ball, nullptr);
    const float perBall =
        static_cast<float>(ball->getComponent<Runner::CrackedBallController>()->pieces.size()) *
        Runner::BallRules::kPieceValue;

    const std::string file = TARVOK_SOURCE_DIR "/assets/upgrades/Bullet.json";
    const auto text = platform::readWholeFile(file);
    ASSERT_TRUE(text);
    auto bullet = Content::ParseUpgradeData(*text, file, f.e.log());
    ASSERT_TRUE(bullet);
    const float boughtOut = bullet->defaultUpgradeData.back().Value;

    const auto& entries = table->evolveParameters;
    auto tierOf = [&](float currency) { return table->GetCurrentGun(currency, f.e.log()); };
    EXPECT_NE(tierOf(perBall), entries.front().MoldData.get());
    EXPECT_NE(tierOf(boughtOut), entries.back().MoldData.get());
    EXPECT_EQ(tierOf(boughtOut + perBall), entries.back().MoldData.get());
    EXPECT_LT(entries.back().EvolveCurrencyRange.y - entries.back().EvolveCurrencyRange.x,
              10.0f * perBall);
}

TEST(WeaponAssets, BadFilesAreRefusedByNameAndTheWeaponStillHasATier) {
    platform::Log log;
    log.setEcho(false);
    EXPECT_TRUE(Content::ParseTiers("{\"tiers\": [{\"name\": 3}]}", "tiers.json", log).empty());
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().text.find("tiers.json"), std::string::npos);

    auto tiers = Content::ParseTiers("{\"tiers\": [{\"name\": \"A\"}, {}]}", "tiers.json", log);
    ASSERT_EQ(tiers.size(), 1u);  // the nameless one is skipped with a message
    log.clear();
    auto table = Content::ParseEvolveTable(
        R"({"evolveParameters": [{"tier": "A", "EvolveCurrencyRange": {"x": 0, "y": 5}},
                                  {"tier": "Nope"}]})",
        "evolve_table.json", tiers, log);
    ASSERT_EQ(table->evolveParameters.size(), 1u);
    EXPECT_TRUE(log.contains(
        "evolve_table.json: evolveParameters[1].tier: no tier named \"Nope\"; entry dropped"));

    Fixture f;
    fs::path dir = fs::temp_directory_path() / "tarvok_weapon_assets_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "weapon");
    std::ofstream(dir / "weapon/tiers.json") << "{ not json";
    fs::create_directory_symlink(TARVOK_SOURCE_DIR "/assets/templates", dir / "templates");
    Content::LoadGameTemplates(f.e, dir.string());
    auto fallback = f.e.templates().loadAsset<Runner::EvolveTable>("Weapon/EvolveTable");
    ASSERT_TRUE(fallback);
    ASSERT_EQ(fallback->evolveParameters.size(), 1u);
    EXPECT_TRUE(fallback->evolveParameters[0].MoldData->Projectile);
    EXPECT_NE(f.e.templates().find("Player"), nullptr);
    fs::remove_all(dir);
}

TEST(WeaponAssets, EveryConformanceCaseIsAcceptedOrRefusedWithAMessage) {
    const fs::path dir = fs::path(TARVOK_SHARED_DIR) / "testdata/json-test-suite/test_parsing";
    // The suite is optional: without its directory the test is skipped, not failed.
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no JSON conformance suite at " << dir;
    platform::Log log;
    log.setEcho(false);
    int files = 0;
    // With no tiers to refer to, an evolve entry can never be valid. The table must therefore be
    // empty for every file, but it must still be returned.
    std::vector<std::shared_ptr<Runner::MoldData>> none;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string text = Read(entry.path());
        log.clear();
        auto tiers = Content::ParseTiers(text, "tiers.json", log);
        if (tiers.empty() && !log.lines().empty()) {
            EXPECT_FALSE(log.lines().back().text.empty());
        }
        auto table = Content::ParseEvolveTable(text, "evolve_table.json", none, log);
        EXPECT_TRUE(table->evolveParameters.empty()) << entry.path();
        ++files;
    }
    // Guards against a directory that exists but is nearly empty, where the loop would pass
    // without testing much.
    EXPECT_GT(files, 300);
}

TEST(PlayerTemplate, ACopyRunsFiresTheFirstTierAndReportsIt) {
    Fixture f;
    f.e.scene().createObject("Game").addComponent<Main::GameData>();
    Content::LoadGameTemplates(f.e, TARVOK_SOURCE_DIR "/assets");
    Object* tpl = f.e.templates().find("Player");
    ASSERT_NE(tpl, nullptr);
    platform::Object& player = f.e.scene().instantiate(*tpl);
    auto* sm = player.getComponent<Tools::Runner::PlayerSM>();
    f.e.runFrame(1.0f / 60.0f);
    Main::CORE::DATA->SetGameState(Main::GameStates::OnGame);
    sm->ChangeState(std::make_shared<Tools::Runner::Move>(*sm));
    sm->ToggleShooting(true);
    for (int i = 0; i < 120; ++i)
        f.e.runFrame(1.0f / 60.0f);  // two seconds

    Runner::PlayerReport r = Runner::FillPlayerReport(f.e.scene());
    ASSERT_TRUE(r.found);
    EXPECT_NEAR(r.distance, 2.0f * sm->initSpeed(), 0.2f);
    EXPECT_GE(r.shots, 6);  // three to five a second
    EXPECT_LE(r.shots, 10);
    EXPECT_EQ(r.tier, 0);
    EXPECT_EQ(r.gun_slots, 1);
    EXPECT_EQ(r.grid_cells, 0);
    EXPECT_FLOAT_EQ(r.fire_rate_multiplier, 1.0f);
    EXPECT_FLOAT_EQ(r.fire_range_multiplier, 1.0f);

    // Bullets fly ahead of the player, fast.
    auto bullets = f.e.scene().findObjectsOfType<Runner::Projectile>();
    ASSERT_FALSE(bullets.empty());
    float ahead = 0.0f;
    for (auto* b : bullets)
        ahead = std::max(ahead, b->node().position().z - player.node().position().z);
    EXPECT_GT(ahead, 5.0f);

    sm->NewGrid();
    sm->NewGrid();
    r = Runner::FillPlayerReport(f.e.scene());
    EXPECT_EQ(r.grid_cells, 2);
    EXPECT_EQ(r.gun_slots, 1);
    sm->NewGrid();  // the first slot is full: the third cell comes with a second gun slot
    r = Runner::FillPlayerReport(f.e.scene());
    EXPECT_EQ(r.grid_cells, 3);
    EXPECT_EQ(r.gun_slots, 2);
}

// The shipped molds: every bullet leaves its gun slot at the slot's own x and flies straight
// ahead, with one to three slots and any number of open cells.
TEST(PlayerTemplate, BulletsLeaveEveryGunSlotStraightAheadAtItsOwnX) {
    for (int requested : {0, 2, 4, 6, 12}) {  // cells asked for: none .. three full slots
        SCOPED_TRACE(requested);
        Fixture f;
        // The player stands at x = 0.7, so a bullet that started from the world's centre instead
        // of its slot would be noticed even with a single slot.
        Tools::Runner::PlayerSM& sm = ShootingPlayer(f, requested, 0.7f);
        int launched = WatchLaunches(f, 180, [](Runner::Projectile& b, float) {
            // Inside the lambda a failed ASSERT ends this one call, which is enough to keep the
            // next line from using a null mold; the watch itself goes on.
            ASSERT_NE(b.mold(), nullptr);
            EXPECT_NEAR(b.node().position().x, b.mold()->node().position().x, 1e-3f);
            EXPECT_NEAR(b.PhysicsBody->velocity().x, 0.0f, 1e-3f);
            EXPECT_GT(b.PhysicsBody->velocity().z, 0.0f);
        });
        // The watch lasts three seconds, and each slot must account for at least five launches on
        // average, so a slot that never fires cannot hide behind an empty result.
        EXPECT_GE(launched, 5 * static_cast<int>(sm.Molds.size()));
    }
}

// A full mold holds each bullet longest; every tier's bullets still leave it long before half
// their flight time is up, so none expires in the mold.
TEST(PlayerTemplate, EveryTiersBulletsLeaveAFullMoldWithMostOfTheirFlightAhead) {
    Fixture probe;
    Content::LoadGameTemplates(probe.e, TARVOK_SOURCE_DIR "/assets");
    auto table = probe.e.templates().loadAsset<Runner::EvolveTable>("Weapon/EvolveTable");
    ASSERT_TRUE(table);
    for (const auto& entry : table->evolveParameters) {
        SCOPED_TRACE(entry.MoldData->name);
        EXPECT_LE(Runner::HopDuration(Content::kGridCellsPerMold),
                  0.5f * entry.MoldData->BaseFireRange);
        Fixture f;
        Tools::Runner::PlayerSM& sm = ShootingPlayer(f, Content::kGridCellsPerMold);
        auto* evolver = sm.getComponent<Runner::Evolver>();
        evolver->Evolve(
            f.e.templates().loadAsset<Runner::MoldData>("Weapon/" + entry.MoldData->name).get(),
            true);
        int launched = WatchLaunches(f, 150, [](Runner::Projectile& b, float held) {
            EXPECT_FALSE(b.expiring());
            EXPECT_LT(held, 0.5f * b.destroyTime);
        });
        EXPECT_GE(launched, 5);
    }
}
