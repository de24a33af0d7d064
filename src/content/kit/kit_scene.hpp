#pragma once
// The movement kit's own scene (build index 2): a floor with a few obstacles, the character
// (animated model and rag doll) on the movement controller, the on-screen joystick, a crowd
// behind a steered centre, and a small UI to try them. The runner never loads it.
namespace platform {
class Engine;
}

namespace Tarvok::Content {

inline constexpr int kKitSceneIndex = 2;

/// Registers the kit's templates and its scene.
void RegisterKitScene(platform::Engine& engine);

/// Builds the kit scene's objects into the (empty) live scene.
void BuildKitScene(platform::Engine& engine);

}  // namespace Tarvok::Content
