#pragma once
// The kit's character: a root with the movement controller, its rigid body, capsule and
// navigation agent; under it the animated model and the rag doll with the same parts.
namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace Tarvok::Content::Kit {

/// Builds the character at the scene's root; returns its root object.
platform::Object& BuildCharacter(platform::Engine& engine);

}  // namespace Tarvok::Content::Kit
