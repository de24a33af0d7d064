// tarvok: plays the game in a window, or headless with the autopilot, and checks level files.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "headless.hpp"
#include "level_check.hpp"
#include "window_mode.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Tarvok: a runner-shooter. With no option it opens a window and plays."};
    tarvok_app::HeadlessOptions h;
    bool headless = false;
    bool autopilot = false;
    std::string screenshot;
    app.add_flag("--headless", headless, "Play without a window (the autopilot steers)");
    app.add_option("--assets", h.game.assetsDir, "Assets folder")->check(CLI::ExistingDirectory);
    app.add_option("--profile", h.game.profileDir,
                   "Folder of the settings store (default: the user's data folder)");
    app.add_option("--remote-config", h.game.remoteConfigFile, "Remote configuration JSON file");
    app.add_option("--levels", h.levels, "Levels to play in a row")->check(CLI::Range(1, 100000));
    app.add_option("--seed", h.game.seed, "Random seed");
    app.add_option("--fps", h.fps, "Frames per simulated second")->check(CLI::Range(1.0f, 1000.0f));
    app.add_option("--max-seconds", h.maxSeconds, "Game seconds before a level ends as Timeout")
        ->check(CLI::PositiveNumber);
    app.add_option("--frames", h.frames, "Frames to run at most")->check(CLI::NonNegativeNumber);
    app.add_flag("--dump", h.dump, "Print the scene as JSON after the last frame");
    app.add_option("--debug", h.debug,
                   "Debug console option, \"Category/Option=value\" or \"Category/Action\"");
    app.add_flag("--uncapped", h.uncapped,
                 "Window: frames as fast as they come instead of at the display's refresh");
    app.add_option("--window-size", h.windowSize, "Window width and height in pixels")
        ->expected(2)
        ->check(CLI::Range(64, 8192));
    app.add_flag("--autopilot", autopilot, "Let the autopilot steer in the window too");
    app.add_option("--screenshot", screenshot, "Render --frames frames and write a PNG");

    auto* level = app.add_subcommand("level", "Level file tools");
    auto* check = level->add_subcommand("check", "Check level files against the templates");
    std::vector<std::string> files;
    check->add_option("files", files, "Level files")->required();
    level->require_subcommand(1);
    level->fallthrough();
    check->fallthrough();

    CLI11_PARSE(app, argc, argv);

    if (check->parsed()) return tarvok_app::RunLevelCheck(h.game, files);
    if (!screenshot.empty()) return tarvok_app::RunScreenshot(h, screenshot);
    if (headless) return tarvok_app::RunHeadless(h);
    h.game.autopilot = autopilot;
    return tarvok_app::RunWindow(h);
}
