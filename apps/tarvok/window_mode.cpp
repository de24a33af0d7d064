// The game in a window, and screenshots of it.
#include "window_mode.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/game.hpp"
#include "content/kit/kit_scene.hpp"
#include "headless.hpp"
#include "kit_mode.hpp"
#include "platform/engine/engine.hpp"
#include "platform/sound/sound_device.hpp"
#include "platform/window/window.hpp"
#include "run/kit_report.hpp"
#include "run/level_report.hpp"

namespace tarvok_app {

namespace {

/// Prints the debug commands that failed; true when none did.
bool printErrors(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
    return errors.empty();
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
            } else if (e.kind == platform::InputEvent::Kind::FunctionKey) {
                window.pushSyntheticKey(e);
            } else if (!warned_) {
                warned_ = true;
                std::fprintf(stderr,
                             "tarvok: the window plays only the script's mouse events and keys\n");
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
    // Frames at the display's pace; the autopilot taps start once the level is built, and the
    // actions wait for the level to be in play (the user's tap, or the autopilot's).
    Tarvok::Run::RunPlan plan = HeadlessPlan(options);
    plan.tapStart = game.autopilot;
    plan.level.step = [&window](platform::Engine&, float) { window->runFrame(); };
    plan.beforeFrame = [&](platform::Engine& e) {
        feed.pushDue(*window, e.time().frameCount + 1);
        return window->pollEvents();
    };
    Tarvok::Run::RunDriver run(g, std::move(plan));
    run.begin();
    while (run.frame()) {
        // F5: the templates and the level as the files now say, from the level's start.
        if (window->takeReloadRequest()) run.reloadFromDisk();
    }
    window->detach();
    return printErrors(run.takeErrors()) ? 0 : 2;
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
    // Frames at the fixed frame time of a headless run, so the same options give the same
    // picture. As headless, the level starts with a tap after its first frame (for a script
    // too, so its frames mean what they mean headless).
    Tarvok::Run::RunPlan plan = HeadlessPlan(options);
    if (plan.frames <= 0) plan.frames = 1;
    plan.tapStart = game.autopilot || !options.inputScript.empty();
    plan.level.step = [&window](platform::Engine&, float dt) { window->runFrame(dt); };
    Tarvok::Run::RunDriver run(g, std::move(plan));
    run.begin();
    bool more = true;
    while (more) {
        feed.pushDue(*window, engine.time().frameCount + 1);
        window->pollEvents();
        if (window->takeReloadRequest()) run.reloadFromDisk();
        if (run.budget().left == 1) window->captureNextFrame();
        more = run.frame();
    }
    const int64_t frames = run.framesRun();
    const int exitCode = printErrors(run.takeErrors()) ? 0 : 2;
    if (!window->writeCapturedPng(file)) {
        std::fprintf(stderr, "tarvok: cannot write %s\n", file.c_str());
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
        Tarvok::Run::AddKitReport(engine, line);
        std::printf("%s\n", line.dump().c_str());
    } else {
        nlohmann::ordered_json line;
        line["scene"] = "game";
        Tarvok::Run::AddLevelReport(engine, line);
        std::printf("%s\n", line.dump().c_str());
    }
    window->detach();
    return exitCode;
}

}  // namespace tarvok_app
