#pragma once
#include <string>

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

/// Loops the music `name` under everything while the game runs (silent with "Sound" off); the
/// level's theme chooses it.
void StartMusic(platform::Engine& engine, const std::string& name);

/// Sounds heard many times a second: a shot starts at most about 8 times a second, each at a
/// pitch of its own, so a fast gun is a rattle rather than a ticking clock.
void SetUpSoundVoicing(platform::Engine& engine);

}  // namespace Tarvok::Content
