/*
 * Plays the edited level inside the editor and returns to editing afterwards. The constructor
 * registers a scene builder, and Play stores the start in members, lets the run driver load that
 * scene and play it, then reports the result. DrawOverlay and the step callback end a run by
 * setting flags that are looked at after each frame.
 */
#include "editor/play_from_here.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "content/game.hpp"
#include "content/game_scene.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "editor/editor.hpp"
#include "platform/engine/engine.hpp"
#include "platform/json/json_float.hpp"
#include "platform/json/json_text.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "run/level_report.hpp"
#include "run/run_driver.hpp"

namespace Tarvok::Editor {

PlayFromHere::PlayFromHere(Editor& editor, Content::Game& game) : editor_(editor), game_(game) {
    const Content::GameConfig config = game.config();
    const Content::GameOptions options = game.options();
    // The builder is kept by the engine and captures this, so the object must live as long as the
    // scene can be loaded. config and options are copied at construction; the start and the
    // autopilot choice are read from members each time the scene is built.
    game.engine().registerScene(kPlaySceneIndex, [this, config, options](platform::Engine& e) {
        Content::GameOptions o = options;
        o.autopilot = autopilot_;
        o.uiFromInput = false;
        Content::BuildGameScene(e, config, o);
        // The level manager plays the records being edited, whatever level the profile is at.
        if (auto* lm = e.scene().findObjectOfType<Main::LevelManager>()) {
            auto data = std::make_shared<Tools::LevelEditor::LevelData>();
            data->levelObjects = editor_.objects();
            data->setPath(editor_.level().path);
            lm->LevelListType = Main::LevelListTypes::DataAssetList;
            lm->levelDataAssets = {data};
            lm->customLevel = true;
            lm->customLevelNo = 0;
        }
        // Placed before it starts, so the player's run (and its distance) begins there.
        if (Main::GameData* data = Main::CORE::DATA.get())
            if (platform::Object* player = data->player.get()) {
                platform::Vec3 p = player->node().position();
                // Replaces z alone; x and y stay as the scene set them.
                player->node().setPosition({p.x, p.y, fromZ_});
            }
    });
}

// Reads the values Play has stored, so the console line and the overlay say the same.
std::string PlayFromHere::StartNote() const {
    return fmt::format(
        "Playing from z {:g} as a fresh start: the level's weapon, nothing before "
        "z {:g} counted ({})",
        fromZ_, fromZ_, autopilot_ ? "autopilot" : "by hand: drag to steer");
}

int64_t PlayFromHere::Play(const Settings& settings, const Step& step) {
    // Stored before the driver starts, because the scene builder reads both values. The flags are
    // cleared as well, or a run left early would stop the next one after its first frame.
    fromZ_ = editor_.cursorZ;
    autopilot_ = editor_.playAutopilot;
    stopRequested_ = closed_ = false;
    playing_ = true;
    std::printf("%s\n", StartNote().c_str());
    std::fflush(stdout);

    Run::RunPlan plan;
    plan.scene = kPlaySceneIndex;
    plan.frames = settings.frames;
    plan.level.frameSeconds = settings.frameSeconds;
    plan.level.maxSeconds = settings.maxSeconds;
    plan.level.seed = game_.options().seed;
    plan.level.skill = game_.options().skill;
    // Captures the caller's step by reference, which holds because the driver does not outlive
    // this call. A false result is remembered in closed_ and acted on in afterFrame.
    plan.level.step = [&](platform::Engine&, float seconds) {
        if (!step(seconds)) closed_ = true;
    };
    // Returning false ends the level, so both ways of leaving take effect once the current frame
    // is complete.
    plan.level.afterFrame = [this](platform::Engine&) { return !stopRequested_ && !closed_; };
    Run::RunDriver driver(game_, std::move(plan));
    driver.begin();
    Run::LevelRun run = driver.playLevel(1);

    nlohmann::ordered_json line;
    line["level_file"] = editor_.level().path;
    line["from_z"] = platform::jsonFloat(fromZ_);
    line["start"] = "fresh";
    line["autopilot"] = autopilot_;
    // The run's own entries follow the editor's; one with the same key would replace the value set
    // above.
    for (auto& [key, value] : run.line.items())
        line[key] = value;
    // Left before its end (the way back, the window closed, the frames given spent).
    if (stopRequested_ || closed_ || driver.budget().spent()) line["result"] = "Stopped";
    const std::string text = platform::dumpJsonLine(line);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    playing_ = false;
    editor_.OpenEditScene();
    editor_.lastRun = text;
    editor_.status =
        fmt::format("Played from z {:g}: {}", fromZ_, line["result"].get<std::string>());
    return driver.framesRun();
}

void PlayFromHere::DrawOverlay() {
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.75f);
    ImGui::Begin("Play from here", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
    ImGui::TextUnformatted(std::filesystem::path(editor_.level().path).filename().string().c_str());
    ImGui::PushTextWrapPos(420.0f);
    ImGui::TextUnformatted(StartNote().c_str());
    ImGui::PopTextWrapPos();
    if (ImGui::Button("Back to the editor (Esc)") ||
        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        stopRequested_ = true;
    ImGui::End();
}

}  // namespace Tarvok::Editor
