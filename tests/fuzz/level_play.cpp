// A level the reader accepts, built into the game scene and played by the autopilot for three
// seconds of game time: whatever the placements and records hold, a frame never crashes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "content/game.hpp"
#include "core/level_editor/level_file.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "fuzz_support.hpp"
#include "platform/scene/template_library.hpp"
#include "run/level_report.hpp"

using namespace Tarvok;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A first reading with the shared engine turns most inputs away cheaply.
    if (!Tools::LevelEditor::ParseLevel(text, fuzzing::trackEngine()).ok()) return 0;

    Content::GameOptions options;
    options.assetsDir = fuzzing::assetsDir();
    options.profileDir = ":memory:";
    options.autopilot = true;
    Content::Game game(options);
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    auto parsed = Tools::LevelEditor::ParseLevel(text, e);
    if (!parsed.ok()) fuzzing::broken("a level accepted once is refused by another engine", text);
    std::shared_ptr<Tools::LevelEditor::LevelData> level = parsed.level;
    level->setPath("Levels/Level 0");
    e.templates().addAssetLoader(
        "Levels", [level](const std::string&) -> std::shared_ptr<const platform::DataAsset> {
            return level;
        });
    e.templates().setAssetCounter("Levels", [] { return 1; });

    game.loadGameScene();
    const float dt = 1.0f / 30.0f;
    e.runFrame(dt);
    Run::PressStart(e);
    for (int frame = 0; frame < 90; ++frame)
        e.runFrame(dt);
    if (!Main::CORE::DATA || !Main::CORE::LEVELMANAGER)
        fuzzing::broken("the game scene lost its game data or level manager", text);
    return 0;
}
