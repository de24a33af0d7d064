// The game in a window, and screenshots of it.
#include "window_mode.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/game.hpp"
#include "content/game_scene.hpp"
#include "content/kit/kit_report.hpp"
#include "content/kit/kit_scene.hpp"
#include "content/level_report.hpp"
#include "content/level_run.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "headless.hpp"
#include "kit_mode.hpp"
#include "platform/engine/engine.hpp"
#include "platform/sound/sound_device.hpp"
#include "platform/window/window.hpp"

namespace tarvok_app {

namespace {

bool applyDebug(platform::Engine& engine, const std::vector<std::string>& commands) {
    const std::vector<std::string> errors = Tarvok::Content::ApplyDebugCommands(engine, commands);
    for (const std::string& e : errors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
    return errors.empty();
}

bool inPlay() {
    const Tarvok::Main::GameData* data = Tarvok::Main::CORE::DATA.get();
    return data != nullptr && Tarvok::Main::IsInPlay(data->GameState());
}

platform::WindowConfig windowConfig(const HeadlessOptions& options) {
    platform::WindowConfig config;
    // The window draws sprite images from the assets' sprites folder.
    config.spriteFolder = (std::filesystem::path(options.game.assetsDir) / "sprites").string();
    if (options.windowSize.size() == 2) {
        config.width = options.windowSize[0];
        config.height = options.windowSize[1];
    }
    return config;
}

/// The sound device of a game in a window, attached to its audio while this lives. Where the
/// machine has none the game plays silent, with one calm line in the log.
struct GameSound {
    platform::Engine& engine;
    std::unique_ptr<platform::SoundDevice> device;

    GameSound(platform::Engine& e, const std::string& assetsDir) : engine(e) {
        std::string error;
        device = platform::SoundDevice::open(assetsDir + "/sounds", error);
        if (!device) {
            engine.log().infof("no sound output ({}); playing silent", error);
            return;
        }
        platform::Log* log = &engine.log();
        device->onProblem = [log](const std::string& problem) { log->warningf("{}", problem); };
        engine.audio().attachOutput(device.get());
    }
    GameSound(const GameSound&) = delete;
    ~GameSound() {
        if (device) engine.audio().attachOutput(nullptr);
    }
};

int SceneIndex(const HeadlessOptions& options) {
    return options.scene == "kit" ? Tarvok::Content::kKitSceneIndex
                                  : Tarvok::Content::kGameSceneIndex;
}

/// Plays an input script's mouse events into the window as synthetic SDL events, each just
/// before the frame it belongs to, so they take the road of real ones.
class ScriptFeed {
public:
    bool load(const HeadlessOptions& options, platform::Log& log) {
        return options.inputScript.empty() || ReadInputScript(options.inputScript, log, events_);
    }
    /// Pushes the events due by engine frame `frame`.
    void pushDue(platform::Window& window, uint64_t frame) {
        for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
            const platform::InputEvent& e = events_[next_].event;
            const bool mouse = e.kind == platform::InputEvent::Kind::MouseMove ||
                               e.kind == platform::InputEvent::Kind::MouseButton;
            if (mouse) {
                window.pushSyntheticMouse(e);
            } else if (!warned_) {
                warned_ = true;
                std::fprintf(stderr, "tarvok: the window plays only the script's mouse events\n");
            }
        }
    }

private:
    std::vector<platform::ScriptedInput> events_;
    size_t next_ = 0;
    bool warned_ = false;
};

}  // namespace

int RunWindow(HeadlessOptions options) {
    std::string error;
    platform::WindowConfig config = windowConfig(options);
    config.vsync = !options.uncapped;
    std::unique_ptr<platform::Window> window = platform::Window::open(config, error);
    // Without a display SDL falls back to drivers that draw where nobody sees; playing there
    // only makes sense when asked for by name.
    if (window && !window->onDisplay() && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        error = std::string("SDL found only its \"") + window->videoDriver() + "\" video driver";
        window.reset();
    }
    if (!window) {
        const bool kit = options.scene == "kit";
        std::fprintf(stderr, "tarvok: no display could be opened (%s); playing headless%s\n",
                     error.c_str(), kit ? "" : " with the autopilot");
        if (kit) return RunKitHeadless(options);
        options.game.autopilot = true;
        return RunHeadless(options);
    }
    Tarvok::Content::GameOptions game = options.game;
    game.headless = false;
    Tarvok::Content::Game g(game);
    platform::Engine& engine = g.engine();
    ScriptFeed feed;
    if (!feed.load(options, engine.log())) return 2;
    window->attach(engine);
    GameSound sound(engine, game.assetsDir);
    // Values are written before the game scene reads them; actions wait for the level to be
    // in play (the user's tap, or the autopilot's).
    const Tarvok::Content::DebugCommands debug = Tarvok::Content::SplitDebugCommands(options.debug);
    int exitCode = applyDebug(engine, debug.values) ? 0 : 2;
    g.loadScene(SceneIndex(options));
    bool tapped = false, acted = debug.actions.empty();
    int64_t frames = 0;
    while (true) {
        feed.pushDue(*window, engine.time().frameCount + 1);
        if (!window->pollEvents()) break;
        window->runFrame();
        ++frames;
        if (!tapped) {
            // The autopilot's start tap once the level is built.
            tapped = true;
            if (game.autopilot) Tarvok::Content::PressStart(engine);
        }
        if (!acted && inPlay()) {
            acted = true;
            if (!applyDebug(engine, debug.actions)) exitCode = 2;
        }
        if (options.frames > 0 && frames >= options.frames) break;
    }
    window->detach();
    return exitCode;
}

int RunScreenshot(const HeadlessOptions& options, const std::string& file) {
    std::string error;
    // Frames at a fixed frame time: waiting for the display would only slow the picture down.
    platform::WindowConfig config = windowConfig(options);
    config.vsync = false;
    std::unique_ptr<platform::Window> window = platform::Window::open(config, error);
    if (!window) {
        std::fprintf(stderr, "tarvok: cannot render a screenshot: %s\n", error.c_str());
        return 1;
    }
    Tarvok::Content::GameOptions game = options.game;
    game.headless = false;
    Tarvok::Content::Game g(game);
    platform::Engine& engine = g.engine();
    ScriptFeed feed;
    if (!feed.load(options, engine.log())) return 2;
    window->attach(engine);
    GameSound sound(engine, game.assetsDir);
    const Tarvok::Content::DebugCommands debug = Tarvok::Content::SplitDebugCommands(options.debug);
    int exitCode = applyDebug(engine, debug.values) ? 0 : 2;
    g.loadScene(SceneIndex(options));
    // Frames at the fixed frame time of a headless run, so the same options give the same picture.
    const float dt = options.fps > 0.0f ? 1.0f / options.fps : 1.0f / 60.0f;
    const int64_t frames = options.frames > 0 ? options.frames : 1;
    bool acted = debug.actions.empty();
    for (int64_t i = 0; i < frames; ++i) {
        feed.pushDue(*window, engine.time().frameCount + 1);
        window->pollEvents();
        if (i + 1 == frames) window->captureNextFrame();
        window->runFrame(dt);
        // As the headless run: the level starts with a tap after its first frame (for a
        // script too, so its frames mean what they mean headless).
        if (i == 0 && (game.autopilot || !options.inputScript.empty()))
            Tarvok::Content::PressStart(engine);
        if (!acted && inPlay()) {
            acted = true;
            if (!applyDebug(engine, debug.actions)) exitCode = 2;
        }
    }
    if (!window->writeCapturedPng(file)) {
        std::fprintf(stderr, "tarvok: cannot write %s\n", file.c_str());
        window->detach();  // the game goes first, and the window must not reach into it
        return 1;
    }
    const platform::Vec2 px = window->pixels();
    std::printf("{\"screenshot\":\"%s\",\"width\":%d,\"height\":%d,\"frames\":%lld}\n",
                file.c_str(), static_cast<int>(px.x), static_cast<int>(px.y),
                static_cast<long long>(frames));
    if (options.scene == "kit") {
        // What the picture shows, for checks that cannot read it.
        nlohmann::ordered_json line;
        line["scene"] = "kit";
        Tarvok::Content::AddKitReport(engine, line);
        std::printf("%s\n", line.dump().c_str());
    } else {
        nlohmann::ordered_json line;
        line["scene"] = "game";
        Tarvok::Content::AddLevelReport(engine, line);
        std::printf("%s\n", line.dump().c_str());
    }
    window->detach();
    return exitCode;
}

}  // namespace tarvok_app
