#pragma once
// Building blocks of the track templates: a named child placed in its parent, and a plain mesh
// part with its scale and colour.
#include "platform/engine/engine.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Content::TemplateParts {

platform::Object& Child(platform::Engine& e, platform::Object& parent, const char* name,
                        platform::Vec3 pos = platform::Vec3(0.0f));

platform::MeshRenderer& Part(platform::Engine& e, platform::Object& parent, const char* name,
                             platform::Vec3 pos, platform::Vec3 scale, platform::Color c,
                             platform::MeshKind kind = platform::MeshKind::Cube);

}  // namespace Tarvok::Content::TemplateParts
