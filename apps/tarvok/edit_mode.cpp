// `tarvok edit FILE`: the level editor in the game's window.
#include "edit_mode.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "content/game.hpp"
#include "editor/editor.hpp"
#include "editor/editor_ui.hpp"
#include "editor/play_from_here.hpp"
#include "platform/engine/engine.hpp"
#include "platform/window/window.hpp"

namespace tarvok_app {

int RunEdit(const EditOptions& options) {
    Tarvok::Content::GameOptions game = options.run.game;
    game.headless = false;
    game.autopilot = false;
    // Playing from the editor neither reads nor moves anybody's progress.
    game.profileDir = ":memory:";
    Tarvok::Content::Game g(game);
    platform::Engine& engine = g.engine();

    Tarvok::Editor::EditorLevel level;
    level.path = options.file;
    const Tarvok::Editor::OpenResult opened =
        Tarvok::Editor::OpenLevel(level, options.create, engine);
    for (const std::string& e : opened.errors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
    if (!opened.ok) return 1;
    for (const std::string& w : opened.warnings)
        std::fprintf(stderr, "warning: %s\n", w.c_str());

    std::vector<platform::ScriptedInput> script;
    if (!options.run.inputScript.empty() &&
        !ReadInputScript(options.run.inputScript, engine.log(), script))
        return 2;

    platform::WindowConfig config;
    config.title =
        "Tarvok level editor: " + std::filesystem::path(options.file).filename().string();
    config.width = 1280;
    config.height = 800;
    config.spriteFolder = (std::filesystem::path(game.assetsDir) / "sprites").string();
    if (options.run.windowSize.size() == 2) {
        config.width = options.run.windowSize[0];
        config.height = options.run.windowSize[1];
    }
    // Scripted and pictured runs take fixed frame times, as the game's screenshots do.
    const bool scripted =
        options.run.frames > 0 || !options.run.inputScript.empty() || !options.screenshot.empty();
    config.vsync = !scripted;
    std::string error;
    std::unique_ptr<platform::Window> window = platform::Window::open(config, error);
    // Without a display SDL falls back to drivers that draw where nobody sees: editing there
    // makes sense only when asked for by name, or for a picture.
    if (window && !window->onDisplay() && std::getenv("SDL_VIDEODRIVER") == nullptr &&
        options.screenshot.empty()) {
        error = std::string("SDL found only its \"") + window->videoDriver() + "\" video driver";
        window.reset();
    }
    if (!window) {
        std::fprintf(stderr, "error: the level editor needs a display: %s\n", error.c_str());
        return 1;
    }
    window->attach(engine);
    window->toolsFollowEvents = true;

    Tarvok::Editor::Editor editor(g, std::move(level));
    Tarvok::Editor::EditorUi ui(editor);
    Tarvok::Editor::PlayFromHere play(editor, g);
    editor.OpenEditScene();
    window->drawTools = [&] {
        if (play.playing())
            play.DrawOverlay();
        else
            ui.Draw();
    };

    const float dt = options.run.fps > 0.0f ? 1.0f / options.run.fps : 1.0f / 60.0f;
    const int64_t frames =
        options.run.frames > 0 ? options.run.frames : (options.screenshot.empty() ? 0 : 1);
    size_t next = 0;
    bool closeWarned = false;
    bool closed = false;
    int64_t frame = 0;
    // One frame in the window: the script's events due, the window's events, the frame (with
    // the picture taken on the last one). False once the window is closed.
    auto step = [&](float seconds) {
        for (; next < script.size() && script[next].frame <= engine.time().frameCount + 1; ++next)
            window->pushSyntheticMouse(script[next].event);
        bool open = window->pollEvents();
        if (!open && editor.level().history.modified() && !closeWarned && !scripted &&
            !play.playing()) {
            // A close with edits not saved asks once more.
            closeWarned = true;
            open = true;
            editor.status = "The level has unsaved edits: close again to leave without saving";
        }
        if (frame + 1 == frames && !options.screenshot.empty()) window->captureNextFrame();
        window->runFrame(scripted ? seconds : -1.0f);
        ++frame;
        closed = closed || !open;
        return open;
    };
    bool open = true;
    while (open && (frames == 0 || frame < frames)) {
        open = step(dt);
        if (open && ui.playRequested) {
            ui.playRequested = false;
            Tarvok::Editor::PlayFromHere::Settings settings;
            settings.frameSeconds = dt;
            settings.maxSeconds = options.run.maxSeconds;
            settings.frames = frames > 0 ? frames - frame : 0;
            play.Play(settings, step);
            open = !closed;
        }
    }
    int exitCode = 0;
    if (!options.screenshot.empty()) {
        if (window->writeCapturedPng(options.screenshot)) {
            const platform::Vec2 px = window->pixels();
            std::printf("{\"screenshot\":\"%s\",\"width\":%d,\"height\":%d,\"frames\":%lld}\n",
                        options.screenshot.c_str(), static_cast<int>(px.x), static_cast<int>(px.y),
                        static_cast<long long>(frames));
        } else {
            std::fprintf(stderr, "error: cannot write %s\n", options.screenshot.c_str());
            exitCode = 1;
        }
    }
    // What the editor holds at the end, for scripts that cannot read the picture.
    nlohmann::ordered_json line;
    line["editor"] = editor.level().path;
    line["objects"] = editor.objects().size();
    line["problems"] = editor.problems().size();
    line["modified"] = editor.level().history.modified();
    line["selection"] = editor.selection();
    line["undo"] = editor.level().history.undoLabel();
    line["redo"] = editor.level().history.redoLabel();
    line["view"] = editor.view.mode == Tarvok::Editor::ViewMode::Top ? "top" : "runner";
    std::printf("%s\n", line.dump().c_str());
    if (editor.level().history.modified() && !scripted)
        std::fprintf(stderr, "tarvok: %s: edits left unsaved\n", editor.level().path.c_str());
    window->drawTools = nullptr;
    window->detach();
    return exitCode;
}

}  // namespace tarvok_app
