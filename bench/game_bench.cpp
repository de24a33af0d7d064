// Whole-game figures: a level played headless, and a stress frame of a full weapon firing
// double ricocheting shots into a field of track objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "alloc_counter.hpp"
#include "content/game.hpp"
#include "core/level_editor/level_object.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "meta/progress_bar_helper.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/store/settings_store.hpp"
#include "player/player_sm.hpp"
#include "run/level_report.hpp"
#include "track/cracked_ball_controller.hpp"
#include "weapon/projectile.hpp"

using namespace Tarvok;

namespace {

Content::GameOptions benchOptions() {
    Content::GameOptions o;
    o.assetsDir = TARVOK_SOURCE_DIR "/assets";
    o.profileDir = ":memory:";
    o.autopilot = true;
    return o;
}

// The index of the shipped level with the longest track: its finish's far end lies deepest.
int LongestLevel() {
    int longest = 0;
    double deepest = -1.0;
    const std::filesystem::path dir = TARVOK_SOURCE_DIR "/assets/levels";
    for (int n = 0;; ++n) {
        std::ifstream in(dir / ("Level " + std::to_string(n) + ".json"));
        if (!in) break;
        const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        if (!level.is_object() || !level.contains("levelObjects")) continue;
        for (const auto& o : level["levelObjects"]) {
            if (o.value("Object", "") != "Finish") continue;
            const auto& p = o["ParametersJSON"];
            const double z = o["RootTransfrom"]["LocalPosition"].value("z", 0.0) +
                             p.value("InitialPosition", 15.0) +
                             p.value("DistanceBetweenCapsules", 7.0) * p.value("Length", 20.0);
            if (z > deepest) {
                deepest = z;
                longest = n;
            }
        }
    }
    return longest;
}

// Gives every new bullet a double shot and two more ricochets, as cards on the grid would.
class StressShots : public platform::ComponentOf<StressShots> {
public:
    void update() override {
        // A list of its own first: Double() may make more bullets.
        bullets_.clear();
        scene().forEachObjectOfType<Runner::Projectile>(
            [this](Runner::Projectile* p) { bullets_.push_back(p); });
        for (Runner::Projectile* p : bullets_) {
            const platform::SlotId id = p->slotId();
            if (seen_.size() <= id.index) seen_.resize(id.index + 1024, 0);
            // Generation + 1, so that 0 means never seen.
            const uint64_t mark = static_cast<uint64_t>(id.generation) + 1;
            if (seen_[id.index] == mark || p->cloneBullet) continue;
            seen_[id.index] = mark;
            p->Double();
            p->UpgradeRicochet();
            p->UpgradeRicochet();
        }
    }

private:
    std::vector<Runner::Projectile*> bullets_;
    std::vector<uint64_t> seen_;  // per component slot: the generation given the upgrades
};

// Keeps ten cracked balls of eight pieces in the line of fire. A ball that has lost its pieces
// (or broke) is replaced once they have all credited (1 s of wait and 1 s of flight), so about
// ten balls are being shot and up to eighty pieces are on their way to the evolution bar.
class StressBalls : public platform::ComponentOf<StressBalls> {
public:
    static constexpr int kBalls = 10;
    static constexpr size_t kPieces = 8;
    static constexpr float kPiecesLanded = 2.2f;

    void update() override {
        platform::Object* tpl = engine().templates().find("CrackedBall Empty");
        if (tpl == nullptr) return;
        const float now = static_cast<float>(engine().time().time);
        for (int i = 0; i < kBalls; ++i) {
            Runner::CrackedBallController* ball = balls_[i].get();
            if (ball != nullptr) {
                if (!ball->broken() && ball->pieces.size() >= 2) continue;
                if (spentAt_[i] < 0.0f) spentAt_[i] = now;
                if (now - spentAt_[i] < kPiecesLanded) continue;
                scene().destroy(ball->object());
            }
            spentAt_[i] = -1.0f;
            const platform::Vec3 at{static_cast<float>(i % 5) * 1.4f - 2.8f, 1.2f,
                                    4.0f + static_cast<float>(i / 5) * 2.5f};
            platform::Object& o = scene().instantiate(*tpl, at, platform::identityRotation());
            auto* b = o.getComponent<Runner::CrackedBallController>();
            b->Data.value = 1e6f;
            while (b->pieces.size() > kPieces) {
                if (platform::Object* piece = b->pieces.back().get()) scene().destroy(*piece);
                b->pieces.pop_back();
            }
            balls_[i] = platform::Ref<Runner::CrackedBallController>(b);
            ++made_;
        }
    }
    int made() const { return made_; }

private:
    platform::Ref<Runner::CrackedBallController> balls_[kBalls];
    float spentAt_[kBalls] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int made_ = 0;
};

}  // namespace

// The game of the longest shipped level, its scene loaded and its first frame run: the level
// stands waiting for the start tap. With a profile folder its settings store is a file, as a
// player's run has.
struct LevelAtStart {
    explicit LevelAtStart(int level, const std::string& profileDir = {})
        : game(optionsIn(profileDir)) {
        platform::Engine& e = game.engine();
        e.log().setEcho(false);
        e.store().setInt("LastLevel", level);
        game.loadGameScene();
        e.runFrame(1.0f / 60.0f);
    }
    static Content::GameOptions optionsIn(const std::string& profileDir) {
        Content::GameOptions options = benchOptions();
        if (!profileDir.empty()) options.profileDir = profileDir;
        return options;
    }
    Content::Game game;
};

// The longest shipped level played from the start tap to the finish at 60 frames per second,
// with its settings store in a file. Only the play is timed: building and destroying the game
// is BM_HeadlessLevelSetup's. store_queries: statements that read the store's file during play
// (none: reads come from memory); store_writes: the write transactions of play (money,
// progress), one per change, never one per frame.
static void BM_HeadlessLevel(benchmark::State& state) {
    double gameSeconds = 0.0, playSeconds = 0.0;
    int wins = 0;
    uint64_t storeReads = 0, storeWrites = 0;
    const int level = LongestLevel();
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("tarvok-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<LevelAtStart>(level, profile.string());
        platform::Engine& e = run->game.engine();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        Run::PressStart(e);
        const platform::SettingsStore::QueryCount before = e.store().queries();
        const double start = e.time().time;
        while (e.time().time - start < 300.0) {
            Main::GameData* data = Main::CORE::DATA.get();
            if (data == nullptr || !Main::IsInPlay(data->GameState())) break;
            e.runFrame(1.0f / 60.0f);
        }
        storeReads += e.store().queries().reads - before.reads;
        storeWrites += e.store().queries().writes - before.writes;
        playSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += e.time().time - start;
        if (Main::CORE::DATA && Main::CORE::DATA->GameState() == Main::GameStates::Win) ++wins;
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(profile);
    const auto iterations = static_cast<double>(state.iterations());
    // Game time over the wall time of the play alone (a rate over the benchmark's own time
    // would count the pauses around the set-up too).
    state.counters["realtime_x"] = playSeconds > 0.0 ? gameSeconds / playSeconds : 0.0;
    state.counters["game_seconds"] = gameSeconds / iterations;
    state.counters["won"] = static_cast<double>(wins) / iterations;
    state.counters["level"] = level + 1;
    state.counters["store_queries"] = static_cast<double>(storeReads) / iterations;
    state.counters["store_writes"] = static_cast<double>(storeWrites) / iterations;
}
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMillisecond);

// Building the game for the same level up to its start tap, and destroying it unplayed.
static void BM_HeadlessLevelSetup(benchmark::State& state) {
    const int level = LongestLevel();
    double buildSeconds = 0.0, destroySeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto run = std::make_unique<LevelAtStart>(level);
        const auto t1 = std::chrono::steady_clock::now();
        run.reset();
        const auto t2 = std::chrono::steady_clock::now();
        buildSeconds += std::chrono::duration<double>(t1 - t0).count();
        destroySeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = buildSeconds * 1e3 / n;
    state.counters["destroy_ms"] = destroySeconds * 1e3 / n;
    state.counters["level"] = level + 1;
}
BENCHMARK(BM_HeadlessLevelSetup)->Unit(benchmark::kMillisecond);

// Three gun slots with every cell open at the top tier and an upgraded fire rate, double shots
// with ricochets, into 300 gates and ten cracked balls of eight pieces whose pieces fly to the
// evolution bar.
static void BM_StressFrame(benchmark::State& state) {
    Content::GameOptions o = benchOptions();
    o.autopilot = false;
    Content::Game game(o);
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    e.store().setFloat("Bullet", 1e5f);     // the top weapon tier
    e.store().setFloat("Fire Rate", 4.0f);  // a well upgraded fire rate
    game.loadGameScene();
    e.runFrame(1.0f / 60.0f);
    Run::PressStart(e);
    auto* player = e.scene().findObjectOfType<Tools::Runner::PlayerSM>();
    if (player == nullptr) {
        state.SkipWithError("no player in the game scene");
        return;
    }
    for (int i = 0; i < 12; ++i)
        player->NewGrid();
    player->speed = 0.0f;  // the field stays in range
    e.scene().createObject("Stress").addComponent<StressShots>();
    auto& balls = e.scene().createObject("Stress Balls").addComponent<StressBalls>();

    platform::Object* gateTemplate = e.templates().find("MultiplierGate");
    platform::Object* level = e.scene().find("Level");
    for (int i = 0; gateTemplate && i < 300; ++i) {
        platform::Object& g = e.scene().instantiate(*gateTemplate, level);
        if (auto* params = g.getComponentInChildren<Tools::LevelEditor::ILevelObject>())
            params->LoadParameters(R"({"Type": 0, "value": 5, "valueClamp": 1000, "HP": 0})");
        g.node().setLocalPosition(
            {static_cast<float>((i % 5) * 1.6f - 3.2f), 0.0f, 6.0f + (i / 5) * 1.5f});
    }
    // A steady stream of bullets, long enough for the balls to be replaced a few times and the
    // engine's kept lists and pools to reach the sizes this scene needs.
    for (int i = 0; i < 600; ++i)
        e.runFrame(1.0f / 60.0f);

    std::vector<double> frames;
    frames.reserve(1 << 16);
    uint64_t frameAllocs = 0, creationAllocs = 0;
    const uint64_t objectsBefore = e.scene().objectsCreated();
    for (auto _ : state) {
        const bench::AllocCount a0 = bench::allocations();
        auto t0 = std::chrono::steady_clock::now();
        e.runFrame(1.0f / 60.0f);
        const auto t1 = std::chrono::steady_clock::now();
        const bench::AllocCount a1 = bench::allocations();
        frameAllocs += (a1.all - a0.all) - (a1.inCreation - a0.inCreation);
        creationAllocs += a1.inCreation - a0.inCreation;
        if (frames.size() < frames.capacity())
            frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    const auto iterations = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    const auto created = static_cast<double>(e.scene().objectsCreated() - objectsBefore);
    // Heap allocations of a frame apart from building the objects the game creates (bullets,
    // effects), and what one such object costs.
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocs) / iterations;
    state.counters["allocs_per_object"] =
        created > 0 ? static_cast<double>(creationAllocs) / created : 0.0;
    state.counters["objects_per_frame"] = created / iterations;
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
    state.counters["p95_ms"] = frames.empty() ? 0.0 : frames[frames.size() * 95 / 100];
    state.counters["bullets"] =
        static_cast<double>(e.scene().findObjectsOfType<Runner::Projectile>().size());
    state.counters["gun_slots"] = static_cast<double>(player->Molds.size());
    state.counters["balls_made"] = static_cast<double>(balls.made());
    const auto helpers = e.scene().findObjectsOfType<ProgressBarHelper>();
    state.counters["pieces_flying"] = static_cast<double>(std::count_if(
        helpers.begin(), helpers.end(), [](ProgressBarHelper* h) { return h->enabled(); }));
}
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
