// tarvok: plays the game in a window, or headless with the autopilot, and checks level files.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

#include "assets_folder.hpp"
#include "balance.hpp"
#include "content/run_limits.hpp"
#include "headless.hpp"
#include "kit_mode.hpp"
#include "level_check.hpp"
#include "level_schema.hpp"
#include "replay.hpp"
#include "templates_export.hpp"
#include "window_mode.hpp"

// Declares the options, parses them, settles the ones that depend on each other, then hands over
// to one mode and returns its exit code. The first match wins, in this order: the level, templates
// and balance subcommands, then replay, record, screenshot, headless and last the window. So
// --screenshot given with --headless still renders a picture.
int main(int argc, char** argv) {
    CLI::App app{"Tarvok: a runner-shooter. With no option it opens a window and plays."};
    tarvok_app::HeadlessOptions h;
    bool headless = false;
    // Kept apart from h.game.autopilot, because the window and the other modes start from
    // different defaults. It reaches the game options only through --steer-only or just before the
    // window opens.
    bool autopilot = false;
    std::string screenshot;
    app.add_flag("--headless", headless, "Play without a window (the autopilot steers)");
    // The option's pointer is kept so that its count can tell, after parsing, whether a folder was
    // named or has to be searched for.
    CLI::Option* assets = app.add_option("--assets", h.game.assetsDir,
                                         "Assets folder (default: beside the executable, else in "
                                         "the working folder)")
                              ->check(CLI::ExistingDirectory);
    app.add_option("--profile", h.game.profileDir,
                   "Folder of the settings store (default: the user's data folder)");
    // Held here until parsing is done, since this one option fills either the URL or the file
    // field of the game options.
    std::string remoteConfig;
    app.add_option("--remote-config", remoteConfig,
                   "Remote configuration: an http(s) URL of the configuration server, or a JSON "
                   "file");
    app.add_option("--analytics-url", h.game.analyticsUrl,
                   "Where analytics events are sent (default: game.json's analytics.url)");
    app.add_option("--levels", h.levels, "Levels to play in a row")
        ->check(CLI::Range(Tarvok::Content::kMinLevels, Tarvok::Content::kMaxLevels));
    app.add_option("--seed", h.game.seed, "Random seed");
    app.add_option("--fps", h.fps, "Frames per simulated second")
        ->check(CLI::Range(Tarvok::Content::kMinFps, Tarvok::Content::kMaxFps));
    app.add_option("--max-seconds", h.maxSeconds, "Game seconds before a level ends as Timeout")
        ->check(CLI::PositiveNumber);
    app.add_option("--frames", h.frames, "Frames to run at most")->check(CLI::NonNegativeNumber);
    app.add_flag("--dump", h.dump, "Print the scene as JSON after the last frame");
    app.add_option("--debug", h.debug,
                   "Debug console option: \"Category/Option=value\" is written before the game "
                   "starts, \"Category/Action\" runs once the level is in play");
    app.add_flag("--uncapped", h.uncapped,
                 "Window: frames as fast as they come instead of at the display's refresh");
    // Takes exactly two values, each from 64 to 8192, so after parsing windowSize holds either
    // nothing or a width and a height. The window code applies a size only when it finds two
    // entries.
    app.add_option("--window-size", h.windowSize, "Window width and height in pixels")
        ->expected(2)
        ->check(CLI::Range(64, 8192));
    app.add_flag("--autopilot", autopilot, "Let the autopilot steer in the window too");
    bool noAutopilot = false;
    app.add_flag("--no-autopilot", noAutopilot,
                 "Nobody plays: the start screen waits for a tap (screenshots, headless checks)");
    bool steerOnly = false;
    app.add_flag("--steer-only", steerOnly,
                 "The autopilot steers but leaves the cards at a placement stop to the user or "
                 "the input script");
    app.add_option("--screenshot", screenshot, "Render --frames frames and write a PNG");
    app.add_option("--skill", h.game.skill, "How well the autopilot plays, 0 to 1")
        ->check(CLI::Range(Tarvok::Content::kMinSkill, Tarvok::Content::kMaxSkill));
    app.add_option("--scene", h.scene, "Scene to open: the runner (game), or the movement kit's")
        ->check(CLI::IsMember({"game", "kit"}));
    app.add_option("--input", h.inputScript,
                   "Play this input script instead of the autopilot (in a window: its mouse "
                   "events)")
        ->check(CLI::ExistingFile);
    std::string record, replay;
    app.add_option("--record", record,
                   "Headless: write the run's input and state hashes to this file");
    app.add_option("--replay", replay, "Play a recording back headless and compare its hashes")
        ->check(CLI::ExistingFile);

    auto* level = app.add_subcommand("level", "Level file tools");
    auto* check = level->add_subcommand("check", "Check level files against the templates");
    std::vector<std::string> files;
    check->add_option("files", files, "Level files")->required();
    auto* schema = level->add_subcommand(
        "schema", "Print the level records' keys, types and defaults, and each kind's templates");
    // An option this subcommand does not know is passed up to its parent. Both levels need this:
    // in "level schema --assets DIR" the option climbs from schema to level and from there to the
    // app, which declares it.
    schema->fallthrough();
    // Exactly one of check and schema must follow, so a bare "level" is a parse error and does not
    // fall through to opening the window.
    level->require_subcommand(1);
    level->fallthrough();
    check->fallthrough();

    auto* templates = app.add_subcommand("templates", "Template file tools");
    auto* exportTemplates = templates->add_subcommand(
        "export", "Write the object templates as JSON files (default: <assets>/templates)");
    std::string templatesOut;
    exportTemplates->add_option("--out", templatesOut, "Folder to write the files into");
    exportTemplates->fallthrough();
    templates->require_subcommand(1);
    templates->fallthrough();

    // Unlike the other tools, balance does not fall through: it declares its own --seed, --fps,
    // --assets and so on, which fill b and not h. They must therefore stand after the word
    // balance; "--seed 5 balance" would set the seed of h, which the balance run does not read.
    auto* balance = app.add_subcommand(
        "balance", "Play levels many times in worker processes and write their figures");
    tarvok_app::BalanceOptions b;
    balance->add_option("--levels", b.levels, "Level numbers, N or A-B (1-based)")->required();
    balance->add_option("--runs", b.runs, "Plays of each level, each with its own seed")
        ->check(CLI::Range(1, 100000));
    balance->add_flag("--campaign", b.campaign,
                      "Each run plays all the levels in a row on one profile, buying upgrades "
                      "between them as the autopilot does");
    balance->add_option("--skill", b.game.skill, "How well the autopilot plays, 0 to 1")
        ->check(CLI::Range(0.0f, 1.0f));
    balance->add_option("--jobs", b.jobs, "Worker processes (default: the number of cores)")
        ->check(CLI::Range(1, 1024));
    balance->add_option("--out", b.outDir, "Folder for plays.jsonl, levels.csv and curve.png")
        ->required();
    balance->add_option("--seed", b.game.seed, "Seed of the first run (run k uses seed + k)");
    balance->add_option("--assets", b.game.assetsDir, "Assets folder")
        ->check(CLI::ExistingDirectory);
    balance->add_option("--fps", b.fps, "Frames per simulated second")
        ->check(CLI::Range(Tarvok::Content::kMinFps, Tarvok::Content::kMaxFps));
    balance->add_option("--max-seconds", b.maxSeconds, "Game seconds before a play times out")
        ->check(CLI::PositiveNumber);
    balance->add_option("--debug", b.debug,
                        "A debug option for every play, as the game's --debug takes it "
                        "(\"Upgrades/Bullet Level=10\"); may be repeated");
    balance->add_option("--plot-script", b.plotScript, "The plotting script")
        ->check(CLI::ExistingFile);

    // Returns from main on a parse error or a help request. Everything below can rely on the
    // ranges and existing paths checked above.
    CLI11_PARSE(app, argc, argv);

    if (remoteConfig.starts_with("http://") || remoteConfig.starts_with("https://"))
        h.game.remoteConfigUrl = remoteConfig;
    else
        h.game.remoteConfigFile = remoteConfig;
    // Searches beside the executable and in the working folder. The error code keeps current_path
    // from throwing when the working folder cannot be read; it then yields an empty path. Only the
    // level and template tools stop here when nothing is found, listing the places tried; the
    // other modes go on with the folder the search returned.
    if (assets->count() == 0) {
        std::error_code ec;
        const auto found = tarvok_app::FindAssetsFolder(tarvok_app::ExecutablePath(),
                                                        std::filesystem::current_path(ec).string());
        h.game.assetsDir = found.folder;
        if (!found.found && (check->parsed() || schema->parsed() || exportTemplates->parsed())) {
            std::fprintf(stderr, "error: no assets folder (looked in");
            for (const std::string& f : found.tried)
                std::fprintf(stderr, " %s", f.c_str());
            std::fprintf(stderr, "); name one with --assets\n");
            return 2;
        }
    }
    if (noAutopilot) h.game.autopilot = false;
    if (check->parsed()) return tarvok_app::RunLevelCheck(h.game, files);
    if (schema->parsed()) return tarvok_app::RunLevelSchema(h.game);
    if (exportTemplates->parsed())
        return tarvok_app::RunTemplatesExport(
            h.game.assetsDir,
            templatesOut.empty() ? h.game.assetsDir + "/templates" : templatesOut);
    // On Linux this path names the running executable, so the workers are started from the same
    // program as their parent.
    if (balance->parsed()) return tarvok_app::RunBalance(b, "/proc/self/exe");
    // A script takes the place of the autopilot's steering. This must come before the --steer-only
    // step, which turns the autopilot on again for runs where it steers and the script places the
    // cards.
    if (!h.inputScript.empty()) h.game.autopilot = false;
    if (steerOnly) {
        // Both flags are set because the window branch at the end overwrites h.game.autopilot with
        // the local one; setting only the game option would be lost there.
        h.game.autopilot = autopilot = true;
        h.game.autopilotPlacesCards = false;
    }
    // Recording and replaying go through the headless level run, so another scene is refused
    // before either branch can start.
    if (h.scene != "game" && (!replay.empty() || !record.empty())) {
        std::fprintf(stderr, "error: --record and --replay play the game scene only\n");
        return 2;
    }
    // The first listed option found on the command line is named in the error, and nothing is
    // played. The names must match those declared above, as count() throws for an option it does
    // not know.
    if (!replay.empty()) {
        // A replay plays as it was recorded: what the recording holds cannot be changed here.
        for (const char* o :
             {"--seed", "--fps", "--levels", "--skill", "--max-seconds", "--frames", "--debug",
              "--input", "--profile", "--remote-config", "--analytics-url", "--record",
              "--screenshot", "--dump", "--autopilot", "--no-autopilot", "--steer-only"})
            if (app.count(o) > 0) {
                std::fprintf(stderr,
                             "error: %s cannot be given with --replay: the replay plays as the "
                             "recording says\n",
                             o);
                return 2;
            }
        // Only the assets folder is passed on; the rest of h is dropped, since the run's options
        // are read from the recording.
        return tarvok_app::RunReplay(replay, h.game.assetsDir);
    }
    if (!record.empty()) return tarvok_app::RunRecorded(h, record);
    // Tested before the headless flag, because a screenshot needs a window to render even when it
    // is asked for from a headless script.
    if (!screenshot.empty()) return tarvok_app::RunScreenshot(h, screenshot);
    if (headless && h.scene == "kit") return tarvok_app::RunKitHeadless(h);
    if (headless) return tarvok_app::RunHeadless(h);
    // In the window a person plays unless the autopilot was asked for, so the local flag replaces
    // whatever the game options held until now.
    h.game.autopilot = autopilot;
    return tarvok_app::RunWindow(h);
}
