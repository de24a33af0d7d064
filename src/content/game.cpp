#include "content/game.hpp"

#include <filesystem>

#include "content/game_scene.hpp"
#include "content/game_templates.hpp"
#include "content/kit/kit_scene.hpp"
#include "content/level_folder.hpp"
#include "content/live_services.hpp"
#include "content/meta/upgrade_assets.hpp"
#include "core/level_editor/level_file.hpp"
#include "core/main/core.hpp"
#include "core/main/game_debug_options.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/store/settings_store.hpp"

namespace Tarvok::Content {

namespace fs = std::filesystem;

// Registers two callbacks under the same "Levels" key: one turns an asset path into a loaded
// level, the other counts the files. Both copy the folder path, so they do not depend on the
// caller's string.
void RegisterLevelAssets(platform::Engine& engine, const std::string& assetsDir) {
    const fs::path dir = fs::path(assetsDir) / "levels";
    platform::Engine* e = &engine;
    engine.templates().addAssetLoader(
        "Levels", [e, dir](const std::string& path) -> std::shared_ptr<const platform::DataAsset> {
            // "Levels/Level 3" is the file "<assets>/levels/Level 3.json".
            const std::string name = path.substr(path.find('/') + 1);
            // The name is what follows the first slash. A path with no slash gives npos + 1 = 0,
            // so the whole path is used as the name.
            const fs::path file = dir / (name + ".json");
            std::error_code ec;
            // The error_code overload reports a file system problem as false instead of throwing,
            // so an unreadable path counts as a missing level.
            if (!fs::is_regular_file(file, ec)) return nullptr;
            auto result = Tools::LevelEditor::LoadLevelFile(file.string(), *e);
            // Problems are logged before the level is tested, so a level that loads with
            // complaints still has them reported.
            for (const std::string& line : result.describe(file.string()))
                e->log().error(line);
            if (!result.level) return nullptr;
            result.level->setPath(path);
            return result.level;
        });
    engine.templates().setAssetCounter("Levels", [dir] {
        // Levels are numbered from 0 without gaps: count until the first missing one.
        int n = 0;
        std::error_code ec;
        // A gap ends the count: with levels 0, 1 and 3 present the result is 2, and level 3 is not
        // counted.
        while (fs::is_regular_file(dir / ("Level " + std::to_string(n) + ".json"), ec))
            ++n;
        return n;
    });
}

Game::Game(const GameOptions& options) : options_(options) {
    platform::EngineConfig ec;
    ec.seed = options.seed;
    engine_ = std::make_unique<platform::Engine>(ec);
    platform::Engine& e = *engine_;

    auto store = std::make_unique<platform::SettingsStore>(e.log());
    if (options.profileDir == ":memory:") {
        store->openInMemory();
    } else {
        store->openProfile(options.profileDir.empty() ? platform::SettingsStore::defaultProfileDir()
                                                      : fs::path(options.profileDir));
    }
    e.setStore(std::move(store));
    if (!options.remoteConfigFile.empty()) e.remoteConfig().loadFile(options.remoteConfigFile);

    config_ = LoadGameConfig(options.assetsDir, e.log());
    StartLiveServices(e, options, config_);
    if (config_.LevelManager.dataAssetCount <= 0)
        config_.LevelManager.dataAssetCount = 0;  // counted by the level manager at start

    // The game's debug options exist before its first scene, so values given at start-up are
    // written before anything reads them (the game data registers them again as it awakens).
    Main::RegisterGameDebugOptions(e);
    LoadGameTemplates(e, options.assetsDir);
    RegisterLevelAssets(e, options.assetsDir);
    RegisterUpgradeAssets(e, options.assetsDir);
    RegisterUpgradeDebugOptions(e);
    CheckLevelFolder(options.assetsDir, e.log());
    GameConfig config = config_;
    GameOptions opts = options_;
    e.registerScene(kGameSceneIndex,
                    [config, opts](platform::Engine& en) { BuildGameScene(en, config, opts); });
    RegisterKitScene(e);
}

Game::~Game() {
    // Members are destroyed only after the destructor's body, so without this explicit reset the
    // engine would still be alive when the registry is cleared and its teardown would come too
    // late.
    engine_.reset();
    // Registry slots name objects of the engine just gone.
    Main::CORE::Clear();
}

void Game::loadGameScene() {
    engine_->loadSceneNow(kGameSceneIndex);
}

void Game::loadScene(int buildIndex) {
    engine_->loadSceneNow(buildIndex);
}

void Game::reloadFromDisk() {
    platform::Engine& e = *engine_;
    // The live copies go with the scene below; until then references to the old templates
    // read as empty, as any to a destroyed object.
    e.templates().clear();
    e.templates().forgetLoadedAssets();
    LoadGameTemplates(e, options_.assetsDir);
    e.loadSceneNow(e.activeScene() >= 0 ? e.activeScene() : kGameSceneIndex);
}

}  // namespace Tarvok::Content
