// The game in a window, and screenshots of it.
#include "window_mode.hpp"

#include <SDL2/SDL_events.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/game.hpp"
#include "content/level_report.hpp"
#include "platform/debug/debug_console.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input_script.hpp"
#include "platform/window/window.hpp"

namespace tarvok_app {

namespace {

bool applyDebug(platform::Engine& engine, const std::vector<std::string>& commands) {
    bool ok = true;
    for (const std::string& d : commands) {
        auto r = engine.debugConsole().apply(d);
        if (!r.ok) {
            std::fprintf(stderr, "error: --debug \"%s\": %s\n", d.c_str(), r.message.c_str());
            ok = false;
        }
    }
    return ok;
}

platform::WindowConfig WindowConfigFor(const HeadlessOptions& options) {
    platform::WindowConfig config;
    config.spriteFolder = (std::filesystem::path(options.game.assetsDir) / "sprites").string();
    return config;
}

// Turns a scripted mouse event into the SDL event a real mouse would send, so it goes the
// whole way a user's does: through the window's input to the UI and the colliders.
void PushAsSdl(const platform::InputEvent& ev, platform::Vec2 pixels, platform::Vec2 units,
               platform::Vec2& mouse, bool& held) {
    using Kind = platform::InputEvent::Kind;
    const auto toWindow = [&](platform::Vec2 p) {
        return platform::Vec2{p.x * units.x / pixels.x, (pixels.y - p.y) * units.y / pixels.y};
    };
    SDL_Event e{};
    if (ev.kind == Kind::MouseMove) {
        mouse = toWindow(ev.position);
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(mouse.x);
        e.motion.y = static_cast<int>(mouse.y);
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    } else if (ev.kind == Kind::MouseButton && ev.id == 0) {
        held = ev.down;
        e.type = ev.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(mouse.x);
        e.button.y = static_cast<int>(mouse.y);
    } else {
        return;  // only the mouse is sent through the window here
    }
    SDL_PushEvent(&e);
}

}  // namespace

int RunWindow(HeadlessOptions options) {
    std::string error;
    std::unique_ptr<platform::Window> window =
        platform::Window::open(WindowConfigFor(options), error);
    // Without a display SDL falls back to drivers that draw where nobody sees; playing there
    // only makes sense when asked for by name.
    if (window && !window->onDisplay() && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        error = std::string("SDL found only its \"") + window->videoDriver() + "\" video driver";
        window.reset();
    }
    if (!window) {
        std::fprintf(
            stderr,
            "tarvok: no display could be opened (%s); playing headless with the autopilot\n",
            error.c_str());
        options.game.autopilot = true;
        return RunHeadless(options);
    }
    Tarvok::Content::GameOptions game = options.game;
    game.headless = false;
    Tarvok::Content::Game g(game);
    platform::Engine& engine = g.engine();
    window->attach(engine);
    g.loadGameScene();
    bool started = false;
    int exitCode = 0;
    int64_t frames = 0;
    while (window->pollEvents()) {
        window->runFrame();
        ++frames;
        if (!started) {
            // Debug options and the autopilot's start tap apply once the level is built.
            started = true;
            if (!applyDebug(engine, options.debug)) exitCode = 2;
            if (game.autopilot) Tarvok::Content::PressStart(engine);
        }
        if (options.frames > 0 && frames >= options.frames) break;
    }
    window->detach();
    return exitCode;
}

int RunScreenshot(const HeadlessOptions& options, const std::string& file) {
    std::string error;
    std::unique_ptr<platform::Window> window =
        platform::Window::open(WindowConfigFor(options), error);
    if (!window) {
        std::fprintf(stderr, "tarvok: cannot render a screenshot: %s\n", error.c_str());
        return 1;
    }
    Tarvok::Content::GameOptions game = options.game;
    game.headless = false;
    Tarvok::Content::Game g(game);
    platform::Engine& engine = g.engine();
    window->attach(engine);
    g.loadGameScene();
    // Frames at the fixed frame time of a headless run, so the same options give the same picture.
    const float dt = options.fps > 0.0f ? 1.0f / options.fps : 1.0f / 60.0f;
    const int64_t frames = options.frames > 0 ? options.frames : 1;
    int exitCode = 0;
    // A script's mouse events arrive as SDL events at the frames it gives.
    std::vector<platform::ScriptedInput> script;
    if (!options.inputScript.empty()) {
        std::ifstream in(options.inputScript, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "error: cannot read the input script %s\n",
                         options.inputScript.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        script = platform::parseInputScript(text.str(), options.inputScript, engine.log());
    }
    size_t next = 0;
    platform::Vec2 mouse{0.0f};
    bool held = false;
    for (int64_t i = 0; i < frames; ++i) {
        while (next < script.size() && script[next].frame <= static_cast<uint64_t>(i + 1))
            PushAsSdl(script[next++].event, window->pixels(), window->units(), mouse, held);
        window->pollEvents();
        if (i + 1 == frames) window->captureNextFrame();
        window->runFrame(dt);
        if (i == 0) {
            // As the headless run: the level starts with a tap after its first frame.
            if (!applyDebug(engine, options.debug)) exitCode = 2;
            if (game.autopilot) Tarvok::Content::PressStart(engine);
        }
    }
    if (!window->writeCapturedPng(file)) {
        std::fprintf(stderr, "tarvok: cannot write %s\n", file.c_str());
        return 1;
    }
    const platform::Vec2 px = window->pixels();
    // What the picture shows, with the level's report fields (read back by the visual tests).
    nlohmann::ordered_json line;
    line["screenshot"] = file;
    line["width"] = static_cast<int>(px.x);
    line["height"] = static_cast<int>(px.y);
    line["frames"] = frames;
    Tarvok::Content::AddLevelReport(engine, line);
    std::printf("%s\n", line.dump().c_str());
    window->detach();
    return exitCode;
}

}  // namespace tarvok_app
