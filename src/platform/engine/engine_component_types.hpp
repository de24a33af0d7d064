#pragma once
// The engine layer's own component types (renderers, colliders, bodies, paths, feedback
// players, cameras, UI widgets, animation), registered for template files.
namespace platform {

class ComponentTypes;

void AddEngineComponentTypes(ComponentTypes& types);

}  // namespace platform
