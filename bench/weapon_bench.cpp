// The weapon: choosing a ricochet target, a ricochet in a populated scene, and whole frames of
// a player whose three gun slots fire at the top tier.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/game_templates.hpp"
#include "content/player/player_shape.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/random.hpp"
#include "platform/store/settings_store.hpp"
#include "player/player_sm.hpp"
#include "player/player_states.hpp"
#include "track/collidible_object.hpp"
#include "weapon/evolver.hpp"
#include "weapon/projectile.hpp"

using namespace Tarvok;

namespace {

platform::EngineConfig quiet() {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
}

}  // namespace

// Target choice among N candidates (the sort of every ricochet). Counter: seconds per choice.
static void BM_RicochetTargetChoice(benchmark::State& state) {
    platform::Random random(7);
    std::vector<float> z(static_cast<size_t>(state.range(0)));
    for (float& v : z)
        v = random.range(-50.0f, 400.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(Runner::ChooseRicochetTarget(z, 10.0f));
    state.counters["per_choice"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RicochetTargetChoice)->Arg(50)->Arg(500);

// A hit that ricochets, with N collidible objects in the scene (the level's track objects).
static void BM_RicochetInScene(benchmark::State& state) {
    platform::Engine e(quiet());
    platform::Random random(3);
    for (int i = 0; i < state.range(0); ++i) {
        platform::Object& o = e.scene().createObject("Target");
        o.node().setPosition({random.range(-3.0f, 3.0f), 0.0f, random.range(0.0f, 300.0f)});
        o.addComponent<Runner::CollidibleObject>();
    }
    platform::Object& b = e.scene().createObject("Bullet");
    auto& p = b.addComponent<Runner::Projectile>();
    p.cloneBullet = true;
    e.runFrame(0.02f);
    for (auto _ : state) {
        p.ricochetCount = 2.0f;
        b.node().setPosition({0, 0, 0});
        p.Destroy();
    }
    state.counters["per_ricochet"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RicochetInScene)->Arg(100)->Arg(1000);

// Frames at 60 per second of the shipped player with three gun slots, four open cells each,
// at the top tier: casting, hopping, flying and expiring bullets. Counters: seconds per frame
// and the bullets alive at the end.
static void BM_FiringFrame(benchmark::State& state) {
    platform::Engine e(quiet());
    e.scene().createObject("Game").addComponent<Main::GameData>();
    e.store().setFloat("Bullet", 1e5f);  // the top tier
    Content::LoadGameTemplates(e, TARVOK_SOURCE_DIR "/assets");
    platform::Object& player = e.scene().instantiate(*e.templates().find("Player"));
    auto* sm = player.getComponent<Tools::Runner::PlayerSM>();
    e.runFrame(1.0f / 60.0f);
    Main::CORE::DATA->SetGameState(Main::GameStates::OnGame);
    sm->ChangeState(std::make_shared<Tools::Runner::Move>(*sm));
    sm->ToggleShooting(true);
    for (int i = 0; i < Content::kPlayerMoldCount * Content::kGridCellsPerMold; ++i)
        sm->NewGrid();
    for (int i = 0; i < 180; ++i)
        e.runFrame(1.0f / 60.0f);  // reach a steady stream
    for (auto _ : state)
        e.runFrame(1.0f / 60.0f);
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bullets"] =
        static_cast<double>(e.scene().findObjectsOfType<Runner::Projectile>().size());
    Main::CORE::Clear();
}
BENCHMARK(BM_FiringFrame);
