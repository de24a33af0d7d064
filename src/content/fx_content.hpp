#pragma once
namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace Tarvok::Content {

/// The seven named feedback players the game plays, as children of `registry`:
/// "OnStart", "OnWin", "OnLose", "OnObstacleHit", "OnButtonPress", "OnMouseDown", "OnMouseUp".
void BuildNamedFeedbacks(platform::Engine& engine, platform::Object& registry);

}  // namespace Tarvok::Content
