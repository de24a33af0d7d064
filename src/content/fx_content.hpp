#pragma once
namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace Tarvok::Content {

/// The seven named feedback players the game plays, as children of `registry`:
/// "OnStart", "OnWin", "OnLose", "OnObstacleHit", "OnButtonPress", "OnMouseDown", "OnMouseUp".
void BuildNamedFeedbacks(platform::Engine& engine, platform::Object& registry);

/// What the player feels on an obstacle hit beyond its sound: the HUD's "HitFlash" flashes red,
/// the camera shakes and `player` stumbles (a pitch back and forth). Adds to the registry's
/// "OnObstacleHit"; missing parts are left out.
void AddObstacleHitFeel(platform::Object& registry, platform::Object* player,
                        platform::Object* hitFlash);

/// The game's music loop, under everything while the game runs (silent with "Sound" off).
void StartMusic(platform::Engine& engine);

}  // namespace Tarvok::Content
