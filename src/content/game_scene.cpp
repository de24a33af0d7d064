/*
 * Fills the live scene from code, in an order set by what each part needs from the ones before it.
 * The game data, feedback registry and level loader come first, then the level manager with its
 * values copied from the config. The environment and the player are instantiated from templates.
 * The HUD follows, because its buttons are wired to the level manager and the game data, and the
 * tutorial and hit feedback then look up HUD children by name. The autopilot is added last, when
 * the options ask for it.
 */
#include "content/game_scene.hpp"

#include "autopilot/autopilot.hpp"
#include "autopilot/meta_pilot.hpp"
#include "content/bullet_burst.hpp"
#include "content/fx_content.hpp"
#include "content/hud.hpp"
#include "content/meta/meta_hud.hpp"
#include "core/level_editor/level_editor.hpp"
#include "core/main/debugger.hpp"
#include "core/main/fx_manager.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "core/main/sdk.hpp"
#include "meta/tutorial_sm.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/virtual_camera.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/ui/ui_finger_bridge.hpp"

namespace Tarvok::Content {

using platform::Object;
using platform::Ref;

void BuildGameScene(platform::Engine& e, const GameConfig& config, const GameOptions& options) {
    auto& scene = e.scene();

    scene.createObject("SDK").addComponent<Main::SDK>();
    scene.createObject("Debugger").addComponent<Main::Debugger>();

    Object& dataObject = scene.createObject("GameData");
    auto& data = dataObject.addComponent<Main::GameData>();
    data.MoneyPerBill = config.GameData.MoneyPerBill;
    data.MoneyPerEnemy = config.GameData.MoneyPerEnemy;
    data.DynamicGameSpeed = config.GameData.DynamicGameSpeed;

    // The named feedback players live under the registry, which collects them as it awakens.
    Object& fx = scene.createObject("FX");
    // Kept inactive while the feedback players are built beneath it. Activated earlier, the
    // registry would awaken before there was anything to collect.
    fx.setActive(false);
    BuildNamedFeedbacks(e, fx);
    SetUpSoundVoicing(e);
    fx.addComponent<Main::FXManager>();
    fx.setActive(true);

    Object& levelParent = scene.createObject("Level");
    Object& loaderObject = scene.createObject("LevelEditor");
    auto& loader = loaderObject.addComponent<Tools::LevelEditor::LevelEditor>();
    loader.levelParent = Ref<Object>(levelParent);

    Object& lmObject = scene.createObject("LevelManager");
    lmObject.setActive(false);  // editor values are in place before it awakens
    auto& lm = lmObject.addComponent<Main::LevelManager>();
    const auto& s = config.LevelManager;
    lm.LevelListType = s.LevelListType;
    lm.levelFolderPath = s.levelFolderPath;
    lm.levelObjectCount = s.levelObjectCount;
    lm.SOFolderPath = s.SOFolderPath;
    lm.dataAssetCount = s.dataAssetCount;
    lm.customLevel = s.customLevel;
    lm.customLevelNo = s.customLevelNo;
    lm.startIndexAfterLoop = s.startIndexAfterLoop;
    if (lm.dataAssetCount <= 0 || lm.levelObjectCount <= 0) {
        // Counts left at 0 are taken from the folders, as the authoring action does.
        int32_t objects = lm.levelObjectCount, assets = lm.dataAssetCount;
        // The call may write both counts, so a count given in the file is put back afterwards.
        // With levelObjectCount 12 and dataAssetCount 0, the 12 stays and only the asset count
        // comes from the folder.
        lm.GetLevelCount();
        if (objects > 0) lm.levelObjectCount = objects;
        if (assets > 0) lm.dataAssetCount = assets;
    }
    // The level's start balance is what the bonus wheel multiplies against.
    lm.OnLevelStart.addPersistent(Ref<Main::GameData>(data),
                                  [](Main::GameData& d) { d.SetInitials(); });
    // By now the settings, the counts and the start listener are all in place, so the manager
    // awakens with its final values.
    lmObject.setActive(true);

    if (Object* env = e.templates().find("Environment")) scene.instantiate(*env);

    Object& cameraObject = scene.createObject("Main Camera");
    cameraObject.node().setPositionAndRotation({0, 9, -9}, platform::fromEuler({35, 0, 0}));
    cameraObject.addComponent<platform::Camera>();
    cameraObject.addComponent<platform::CameraBrain>();

    Object* player = nullptr;
    if (Object* tpl = e.templates().find("Player")) {
        player = &scene.instantiate(*tpl);
        // The HUD's Continue button reads this reference when it is clicked. Without a "Player"
        // template it stays unset and the button does nothing.
        data.player = Ref<Object>(player);
    }
    Object& runCamera = scene.createObject("Run Camera");
    runCamera.node().setPositionAndRotation({0, 9, -9}, platform::fromEuler({35, 0, 0}));
    auto& run = runCamera.addComponent<platform::VirtualCamera>();
    run.priority = 10;
    run.fieldOfView = 60.0f;
    // With a player, the camera sits 9 above and 9 behind it and aims 6 ahead. The aim point is
    // thus 15 in front of the camera and 9 below, about 31 degrees down, near the 35 of the
    // starting pose. Without a player, the starting pose is all that is set.
    if (player) {
        run.follow = Ref<Object>(player);
        run.followOffset = {0, 9, -9};
        run.lookAt = Ref<Object>(player);
        run.lookAtOffset = {0, 0, 6};
    }

    // The tutorial of the placement stop, with its hand.
    auto& tutorial = scene.createObject("Tutorial").addComponent<Tutorial::TutorialSM>();
    tutorial.finger = Ref<Object>(e.templates().find("Finger"));

    Object& hud = BuildHud(e, lm, data);
    // The names "SwapCaption" here and "HitFlash" below must match those BuildHud gives its
    // children, so rename them in both places.
    tutorial.caption = Ref<Object>(hud.findChild("SwapCaption"));
    AddObstacleHitFeel(fx, player, hud.findChild("HitFlash"));
    BuildMetaHud(e, hud);
    AddBulletBurst(e);
    if (options.uiFromInput)
        scene.createObject("UI Input").addComponent<platform::UIFingerBridge>();
    // The autopilot plays through the same finger input a user has.
    if (options.autopilot) {
        auto& pilot = scene.createObject("Autopilot").addComponent<Autopilot::Autopilot>();
        pilot.skill = options.skill;
        pilot.seed = options.seed;
        pilot.feedInput = options.autopilotFeedsInput;
        // Both pilots sit on one object and start from the same seed.
        pilot.object().addComponent<Autopilot::MetaPilot>().seed = options.seed;
        pilot.placesCards = options.autopilotPlacesCards;
    }
}

}  // namespace Tarvok::Content
