#pragma once
// The HUD's evolution bar: the current tier's picture, dim behind and bright filling over it
// from the left as the currency crosses the tier's range, and the percentage at its right end
// (the point flying pieces aim at). Shown during the run; the placement stop hides it.
namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace Tarvok::Content {

/// Builds the bar under `canvas`, with its XPBar, and returns its object.
platform::Object& BuildEvolutionBar(platform::Engine& engine, platform::Object& canvas);

}  // namespace Tarvok::Content
