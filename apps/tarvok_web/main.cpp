// tarvok in a web page: the game in the page's canvas, driven by the browser's frames. The
// page (index.html) mounts the persistent profile folder before this runs and hands its address
// query over as arguments (page_options.hpp).
//
// Play: one engine frame per browser frame, at the real frame time; the browser paces the
// frames at the display's rate and the engine's fixed physics step keeps the simulation the
// desktop's. Autopilot (`?autopilot&levels=N&seed=S&fps=F`): the desktop's headless run at its
// fixed frame time, stepped from the browser's frames and drawn into the canvas; its report
// lines go to the console as the desktop prints them.
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/game.hpp"
#include "headless.hpp"
#include "page_options.hpp"
#include "page_probe.hpp"
#include "page_sound.hpp"
#include "platform/engine/engine.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/window/window.hpp"
#include "run/level_report.hpp"
#include "run/level_run.hpp"

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kProfile = "/profile";

/// An autopilot run in the browser's frame loop.
struct Autopilot {
    tarvok_app::HeadlessOptions options;
    std::unique_ptr<tarvok_app::HeadlessRun> run;
    bool paced = false;
    double frameMs = 1000.0 / 60.0;
    /// When the next paced frame is due (emscripten_get_now's milliseconds).
    double due = 0.0;
    double lastDrawn = -1e9;
    /// Whether the frames since the last browser frame drew a picture.
    bool drew = false;
    /// The time the frames without a picture took, and how many there were.
    double undrawnMs = 0.0;
    int64_t undrawnFrames = 0;
};

/// Everything a page keeps between the browser's frames.
struct Page {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<Tarvok::Content::Game> game;
    std::unique_ptr<tarvok_web::PageSound> sound;
    std::unique_ptr<Autopilot> autopilot;
    tarvok_web::FrameCost cost;
    /// The engine being played (the game's, or the autopilot run's), for the probe.
    platform::Engine* engine = nullptr;
    bool firstFrameTold = false;
    /// The autopilot plays in the browser's frame loop (?watch).
    bool watch = false;
};

Page* gPage = nullptr;  // for the page's probe calls only; owned by main's frame loop

/// The canvas's size in CSS pixels, as the page lays it out.
void canvasSize(int& width, int& height) {
    width = EM_ASM_INT({ return Module.canvas.clientWidth || window.innerWidth; });
    height = EM_ASM_INT({ return Module.canvas.clientHeight || window.innerHeight; });
}

std::unique_ptr<platform::Window> openWindow() {
    platform::WindowConfig config;
    config.spriteFolder = std::string(kAssets) + "/sprites";
    canvasSize(config.width, config.height);
    // The browser paces the frames; waiting in the program would only block the page.
    config.vsync = false;
    std::string error;
    std::unique_ptr<platform::Window> window = platform::Window::open(config, error);
    if (!window) std::fprintf(stderr, "tarvok: cannot draw into the page: %s\n", error.c_str());
    return window;
}

/// The store's file lives in memory; the page copies it into the browser's storage after each
/// committed write (profile.js coalesces the copies).
void syncProfileAfterWrites(platform::Engine& engine) {
    engine.store().onCommitted = [] { EM_ASM({ Module.tarvokSyncProfile(); }); };
}

void tellFirstFrame(Page& page) {
    if (page.firstFrameTold) return;
    page.firstFrameTold = true;
    EM_ASM({ Module.tarvokFirstFrame(); });
}

void playFrame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    const double start = emscripten_get_now();
    page.window->pollEvents();
    page.window->runFrame();
    // Averaged over about a second of frames.
    page.cost.frameMs += (emscripten_get_now() - start - page.cost.frameMs) / 60.0;
    if (!page.firstFrameTold && page.watch) Tarvok::Run::PressStart(*page.engine);
    tellFirstFrame(page);
}

int runPlay(Page& page, const tarvok_web::PageOptions& o) {
    Tarvok::Content::GameOptions options;
    options.assetsDir = kAssets;
    options.profileDir = kProfile;
    options.headless = false;
    // Watching: the autopilot plays at the browser's frames, as the desktop window's does.
    options.autopilot = page.watch = o.watch;
    options.remoteConfigUrl = o.remoteConfigUrl;
    options.analyticsUrl = o.analyticsUrl;
    page.game = std::make_unique<Tarvok::Content::Game>(options);
    platform::Engine& engine = page.game->engine();
    syncProfileAfterWrites(engine);
    page.window->attach(engine);
    page.engine = &engine;
    page.sound = std::make_unique<tarvok_web::PageSound>(engine, kAssets);
    for (const std::string& e : Tarvok::Run::ApplyDebugCommands(engine, o.debug))
        std::fprintf(stderr, "error: %s\n", e.c_str());
    page.game->loadGameScene();
    // main returns; the browser's frames run the game from here on.
    emscripten_set_main_loop_arg(playFrame, &page, 0, 0);
    return 0;
}

/// One browser frame of an autopilot run. Unpaced, the run goes as fast as the machine allows
/// and hands the browser a frame each time it has drawn one; paced (the user places the cards),
/// it runs the frames that are due by the clock at the run's frame rate.
void autopilotFrame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    Autopilot& a = *page.autopilot;
    bool going = true;
    if (a.paced) {
        const double now = emscripten_get_now();
        if (now - a.due > 100.0) a.due = now;  // fallen behind: no catching up
        while (going && a.due <= now) {
            going = a.run->step();
            a.due += a.frameMs;
        }
    } else {
        // A bound on the work between two pictures, should a level stop drawing.
        const double until = emscripten_get_now() + 250.0;
        a.drew = false;
        while (going && !a.drew && emscripten_get_now() < until) {
            const double start = emscripten_get_now();
            going = a.run->step();
            if (!a.drew) {
                a.undrawnMs += emscripten_get_now() - start;
                ++a.undrawnFrames;
            }
        }
    }
    if (going) return;
    emscripten_cancel_main_loop();
    const int code = a.run->exitCode();
    const double undrawnMs = a.undrawnFrames ? a.undrawnMs / a.undrawnFrames : 0.0;
    page.window->detach();
    page.engine = nullptr;
    page.autopilot.reset();
    std::printf("tarvok: autopilot run ended with code %d\n", code);
    std::fflush(stdout);
    // What the program's frames cost without a picture, for measure.mjs.
    EM_ASM({ Module.tarvokUndrawnFrameMs = $0; }, undrawnMs);
    EM_ASM({ Module.tarvokRunEnded($0); }, code);
}

int runAutopilot(Page& page, const tarvok_web::PageOptions& o) {
    page.autopilot = std::make_unique<Autopilot>();
    Autopilot& a = *page.autopilot;
    tarvok_app::HeadlessOptions& h = a.options;
    h.game.assetsDir = kAssets;
    h.game.profileDir = kProfile;
    h.game.seed = o.seed;
    h.game.autopilotPlacesCards = !o.steerOnly;
    h.game.remoteConfigUrl = o.remoteConfigUrl;
    h.game.analyticsUrl = o.analyticsUrl;
    h.levels = o.levels;
    h.fps = o.fps;
    h.debug = o.debug;
    h.frames = o.frames;
    h.dump = o.dump;
    // Drawing more than 30 pictures a second of an unpaced run would only slow it down, so
    // frames in between are simulated and not drawn. Where the user places the cards the run
    // keeps to real time instead, every frame drawn.
    a.paced = o.steerOnly;
    a.frameMs = 1000.0 / o.fps;
    h.onReady = [&page, &a](platform::Engine& engine) {
        syncProfileAfterWrites(engine);
        page.window->attach(engine);
        page.engine = &engine;
        engine.onDraw = [&page, &a] {
            const double now = emscripten_get_now();
            if (!a.paced && now - a.lastDrawn < 1000.0 / 30.0) return;
            a.lastDrawn = now;
            a.drew = true;
            page.window->draw();
        };
    };
    h.afterFrame = [&page, &a](platform::Engine& engine) {
        page.window->pollEvents();
        // The user's fingers reach the game only when the cards are left to them; the
        // autopilot's own run takes no other input, as on the desktop.
        if (a.paced) page.window->input().deliver(engine.scene());
        tellFirstFrame(page);
        return true;
    };
    a.run = std::make_unique<tarvok_app::HeadlessRun>(h);
    a.due = emscripten_get_now();
    // main returns; the browser's frames run the autopilot from here on.
    emscripten_set_main_loop_arg(autopilotFrame, &page, 0, 0);
    // Unpaced, the next frame starts as soon as the browser has had its turn, not at the
    // display's next refresh.
    if (!a.paced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}

/// A recording made on the desktop cannot be checked here: the page's compiler and C library
/// round a few results (some rotations and placements of objects) differently in the last bit,
/// so the state hashes, which compare bits, cannot match, while what the game does and reports
/// stays the same (the autopilot's report lines match the desktop's). Told, not tried.
int refuseReplay(const std::string& file) {
    std::fprintf(stderr,
                 "error: %s: the page does not play back recordings made on the desktop; its "
                 "math rounds a few object placements differently in the last bit, so the state "
                 "hashes cannot match. Compare runs by their report lines instead "
                 "(?autopilot&levels=N&seed=S&fps=F against tarvok --headless).\n",
                 file.c_str());
    EM_ASM({ Module.tarvokRunEnded(2); });
    return 2;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* tarvok_probe() {
    static std::string text;
    text = gPage && gPage->engine
               ? tarvok_web::ProbePage(*gPage->engine, *gPage->window, gPage->cost)
               : "{}";
    return text.c_str();
}

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const tarvok_web::PageOptions options = tarvok_web::ReadPageOptions(arguments);
    for (const std::string& e : options.errors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
    if (!options.replay.empty()) return refuseReplay(options.replay);
    // Lives as long as the page: the browser's frames keep using it after main returns.
    static Page page;
    gPage = &page;
    page.window = openWindow();
    if (!page.window) return 1;
    return options.autopilot ? runAutopilot(page, options) : runPlay(page, options);
}
