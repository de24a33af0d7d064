// Cards on the grid: the shipped player standing on an empty track with N cards on its grid
// cells at an upgraded fire rate, every bullet hopping across the cards before launch. The
// cost of a frame per bullet in flight should not grow with the cards.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "cards/card_sm.hpp"
#include "cards/card_states.hpp"
#include "content/game.hpp"
#include "core/level_editor/level_editor.hpp"
#include "core/main/core.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/store/settings_store.hpp"
#include "player/player_sm.hpp"
#include "run/level_report.hpp"
#include "weapon/projectile.hpp"

using namespace Tarvok;

namespace {

constexpr float kDt = 1.0f / 60.0f;

Content::GameOptions cardOptions() {
    Content::GameOptions o;
    o.assetsDir = TARVOK_SOURCE_DIR "/assets";
    o.profileDir = ":memory:";
    o.autopilot = false;
    return o;
}

// The game scene with its level's objects gone, started, the player still, and `cards` cards
// of the six kinds in turn put on new grid cells as a card gate puts them.
struct CardsOnGrid {
    Content::Game game{cardOptions()};
    platform::Engine& e = game.engine();
    Tools::Runner::PlayerSM* player = nullptr;

    explicit CardsOnGrid(int cards) {
        e.log().setEcho(false);
        e.store().setFloat("Fire Rate", 4.0f);
        e.store().setInt("TutorialFinished", 1);
        game.loadGameScene();
        e.runFrame(kDt);
        auto* loader = e.scene().findObjectOfType<Tools::LevelEditor::LevelEditor>();
        if (platform::Object* level = loader ? loader->levelParent.get() : nullptr)
            for (platform::Object* o : level->children())
                e.scene().destroy(*o);
        e.runFrame(kDt);
        player = e.scene().findObjectOfType<Tools::Runner::PlayerSM>();
        platform::Object* card = e.templates().find("Card");
        if (player == nullptr || card == nullptr) return;
        Run::PressStart(e);
        e.runFrame(kDt);
        player->speed = 0.0f;
        for (int i = 0; i < cards; ++i) {
            platform::Object& o = e.scene().instantiate(*card, platform::Vec3(-4, 1, 30),
                                                        platform::identityRotation());
            auto& c = *o.getComponent<Runner::CardSM>();
            c.cardType = static_cast<Runner::CardSM::CardType>(i % 6);
            c.ChangeState(std::make_shared<Runner::OnGate>(c));
            platform::Object& model = e.scene().createObject("Gate Cell");
            player->GetCard(c, model.node(), 1.0f);
            for (int f = 0; f < 15; ++f)
                e.runFrame(kDt);  // the card lands on its cell
        }
    }
    ~CardsOnGrid() { Main::CORE::Clear(); }
};

}  // namespace

// Counters: bullets in flight and those of them still hopping across the cells (means over
// the timed frames), and the frame's time per bullet in flight.
static void BM_CardsFiring(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    auto run = std::make_unique<CardsOnGrid>(cards);
    platform::Engine& e = run->e;
    if (run->player == nullptr) {
        state.SkipWithError("no player or no card template in the game scene");
        return;
    }
    for (int i = 0; i < 300; ++i)
        e.runFrame(kDt);  // a steady stream
    double seconds = 0.0, bullets = 0.0, hopping = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        e.runFrame(kDt);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        int alive = 0, onCells = 0;
        e.scene().forEachObjectOfType<Runner::Projectile>([&](Runner::Projectile* p) {
            ++alive;
            onCells += p->object().parent() != nullptr;  // launched bullets fly at the root
        });
        bullets += alive;
        hopping += onCells;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["bullets"] = bullets / frames;
    state.counters["hopping"] = hopping / frames;
    state.counters["us_per_bullet"] = bullets > 0.0 ? seconds * 1e6 / bullets : 0.0;
    int onGrid = 0;
    e.scene().forEachObjectOfType<Runner::CardSM>([&](Runner::CardSM* c) {
        onGrid += dynamic_cast<const Runner::OnGrid*>(c->currentStateObject().get()) != nullptr;
    });
    state.counters["cards_on_grid"] = onGrid;
}
BENCHMARK(BM_CardsFiring)
    ->Arg(3)
    ->Arg(6)
    ->Arg(12)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);
