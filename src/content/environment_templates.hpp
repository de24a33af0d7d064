#pragma once
namespace platform {
class Engine;
}

namespace Tarvok::Content {

/// Registers the environment template ("Environment": ground, rails and the track spline).
void RegisterEnvironmentTemplates(platform::Engine& engine);

}  // namespace Tarvok::Content
