// A long level: N track objects, copies of a shipped level's objects laid one after another
// along the track, played from the start. What near the player costs must not grow with what
// lies far down the track; a restart and the memory of each object grow with N, no faster.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "content/game.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/store/settings_store.hpp"
#include "run/level_report.hpp"

using namespace Tarvok;
namespace fs = std::filesystem;

namespace {

// The shipped level copied, and how far along the track its objects count as near the
// runner's start (what a frame at the start has to do with).
constexpr const char* kSourceLevel = "Level 23.json";
constexpr double kNearDistance = 120.0;

size_t heapInUse() {
    return mallinfo2().uordblks;
}

/// An assets folder that is the shipped one but for its levels: Level 0 holds `objects` track
/// objects. Returns the folder and, through `near`, how many of them lie near the start.
fs::path MakeAssets(int objects, int& near) {
    const fs::path source = TARVOK_SOURCE_DIR "/assets";
    const fs::path dir =
        fs::temp_directory_path() /
        ("tarvok_level_scale_" + std::to_string(getpid()) + "_" + std::to_string(objects));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "levels");
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.path().filename() == "levels") continue;
        fs::create_symlink(entry.path(), dir / entry.path().filename());
    }
    std::ifstream in(source / "levels" / kSourceLevel);
    const nlohmann::json level = nlohmann::json::parse(in);
    std::vector<nlohmann::json> track, ends;
    double first = 1e30, last = -1e30;
    for (const auto& o : level["levelObjects"]) {
        const std::string kind = o.value("Object", "");
        if (kind == "Finish" || kind == "BulletCatcher") {
            ends.push_back(o);
            continue;
        }
        const double z = o["RootTransfrom"]["LocalPosition"].value("z", 0.0);
        first = std::min(first, z);
        last = std::max(last, z);
        track.push_back(o);
    }
    // One copy after another, a copy's length apart plus the gap before its first object.
    const double period = last - first + 16.0;
    nlohmann::json out = nlohmann::json::array();
    near = 0;
    double end = 0.0;
    for (int i = 0; i < objects; ++i) {
        nlohmann::json o = track[i % track.size()];
        const double z = o["RootTransfrom"]["LocalPosition"].value("z", 0.0) +
                         period * static_cast<double>(i / track.size());
        o["RootTransfrom"]["LocalPosition"]["z"] = z;
        if (z < kNearDistance) ++near;
        end = std::max(end, z);
        out.push_back(std::move(o));
    }
    // The finish and the catcher keep their distance behind the last object.
    for (nlohmann::json o : ends) {
        const double z = o["RootTransfrom"]["LocalPosition"].value("z", 0.0);
        o["RootTransfrom"]["LocalPosition"]["z"] = end + (z - last);
        out.push_back(std::move(o));
    }
    std::ofstream(dir / "levels" / "Level 0.json") << nlohmann::json{{"levelObjects", out}}.dump();
    return dir;
}

Content::GameOptions Options(const fs::path& assets) {
    Content::GameOptions o;
    o.assetsDir = assets.string();
    o.profileDir = ":memory:";
    o.autopilot = true;
    return o;
}

bool InPlay() {
    Main::GameData* data = Main::CORE::DATA.get();
    return data != nullptr && Main::IsInPlay(data->GameState());
}

}  // namespace

// Argument: the track objects. Each iteration restarts the level (the old one torn down, the
// new one built, its first two frames run) and plays its first seconds. Counters: restart_ms and
// restart_us_per_1k (per 1,000 objects of the level); frame_us (median frame of play at the start)
// and frame_us_per_1k (per 1,000 objects near the start, which are the same for every N);
// bytes_per_object (heap held by the built level over an empty one, per object).
static void BM_LevelScale(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    int near = 0;
    const fs::path empty = MakeAssets(0, near);
    const fs::path assets = MakeAssets(objects, near);
    size_t emptyHeap = 0, levelHeap = 0;
    {
        Content::Game game(Options(empty));
        game.engine().log().setEcho(false);
        game.loadGameScene();
        game.engine().runFrame(1.0f / 60.0f);
        emptyHeap = heapInUse();
    }
    Content::Game game(Options(assets));
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    game.loadGameScene();
    e.runFrame(1.0f / 60.0f);
    levelHeap = heapInUse();

    constexpr int kFrames = 180;
    std::vector<double> restarts, frames;
    bool played = true;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        game.loadGameScene();
        // The first frames build the physics side of what the load made (the first physics
        // step comes with the second frame).
        e.runFrame(1.0f / 60.0f);
        e.runFrame(1.0f / 60.0f);
        const auto t1 = std::chrono::steady_clock::now();
        restarts.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        Run::PressStart(e);
        for (int i = 0; i < kFrames; ++i) {
            const auto f0 = std::chrono::steady_clock::now();
            e.runFrame(1.0f / 60.0f);
            const auto f1 = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::micro>(f1 - f0).count());
        }
        played = played && InPlay();
    }
    fs::remove_all(empty);
    fs::remove_all(assets);
    if (!played) state.SkipWithError("the run ended within its first seconds");
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double restart = median(restarts), frame = median(frames);
    const double slowest = frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end());
    const double thousands = objects / 1000.0;
    state.counters["objects"] = objects;
    state.counters["near"] = near;
    state.counters["restart_ms"] = restart / 1000.0;
    state.counters["restart_us_per_1k"] = restart / thousands;
    state.counters["frame_us"] = frame;
    state.counters["frame_max_us"] = slowest;
    state.counters["frame_us_per_1k"] = near > 0 ? frame / (near / 1000.0) : 0.0;
    state.counters["bytes_per_object"] =
        (static_cast<double>(levelHeap) - static_cast<double>(emptyHeap)) / objects;
}
BENCHMARK(BM_LevelScale)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
