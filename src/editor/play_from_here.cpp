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

namespace Tarvok::Editor {

namespace {

bool InPlay() {
    const Main::GameData* data = Main::CORE::DATA.get();
    return data != nullptr && Main::IsInPlay(data->GameState());
}

}  // namespace

PlayFromHere::PlayFromHere(Editor& editor, Content::Game& game, double maxSeconds)
    : editor_(editor), game_(game), maxSeconds_(maxSeconds) {
    const Content::GameConfig config = game.config();
    const Content::GameOptions options = game.options();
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
                player->node().setPosition({p.x, p.y, fromZ_});
            }
    });
}

std::string PlayFromHere::StartNote() const {
    return fmt::format(
        "Playing from z {:g} as a fresh start: the level's weapon, nothing before "
        "z {:g} counted ({})",
        fromZ_, fromZ_, autopilot_ ? "autopilot" : "by hand: tap to start");
}

void PlayFromHere::Start() {
    fromZ_ = editor_.cursorZ;
    autopilot_ = editor_.playAutopilot;
    sawPlay_ = false;
    stopRequested_ = false;
    frames_ = 0;
    playing_ = true;
    game_.engine().loadSceneNow(kPlaySceneIndex);
    std::printf("%s\n", StartNote().c_str());
    std::fflush(stdout);
}

void PlayFromHere::AfterFrame() {
    if (!playing_) return;
    platform::Engine& engine = game_.engine();
    ++frames_;
    if (frames_ == 1 && autopilot_) Run::PressStart(engine);
    if (stopRequested_) {
        Finish("Stopped");
        return;
    }
    const bool inPlay = InPlay();
    if (inPlay && !sawPlay_) {
        sawPlay_ = true;
        startFrame_ = engine.time().frameCount;
        startTime_ = engine.time().time;
    }
    if (sawPlay_ && !inPlay) {
        const Main::GameData* data = Main::CORE::DATA.get();
        Finish(data && data->GameState() == Main::GameStates::Win
                   ? "Win"
                   : (data && data->GameState() == Main::GameStates::Fail ? "Fail" : "Timeout"));
        return;
    }
    if (sawPlay_ && engine.time().time - startTime_ >= maxSeconds_) Finish("Timeout");
}

void PlayFromHere::Stop(const char*) {
    stopRequested_ = true;
}

void PlayFromHere::Finish(const char* result) {
    platform::Engine& engine = game_.engine();
    nlohmann::ordered_json line;
    line["level_file"] = editor_.level().path;
    line["from_z"] = platform::jsonFloat(fromZ_);
    line["start"] = "fresh";
    line["autopilot"] = autopilot_;
    line["result"] = result;
    line["seconds"] =
        sawPlay_ ? std::round((engine.time().time - startTime_) * 1000.0) / 1000.0 : 0.0;
    line["frames"] = sawPlay_ ? engine.time().frameCount - startFrame_ : 0;
    Run::AddLevelReport(engine, line);
    const std::string text = platform::dumpJsonLine(line);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    playing_ = false;
    editor_.OpenEditScene();
    editor_.lastRun = text;
    editor_.status = fmt::format("Played from z {:g}: {}", fromZ_, result);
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
        Stop("Stopped");
    ImGui::End();
}

}  // namespace Tarvok::Editor
