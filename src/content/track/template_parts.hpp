#pragma once
// Building blocks of the track templates: a named child placed in its parent, a plain mesh part
// with its scale and colour, a floating label, a trigger box on the "Track" layer, and a path
// for the object to slide along.
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/object.hpp"
#include "platform/spline/spline_follower.hpp"

namespace Tarvok::Content::TemplateParts {

platform::Object& Child(platform::Engine& e, platform::Object& parent, const char* name,
                        platform::Vec3 pos = platform::Vec3(0.0f));

platform::MeshRenderer& Part(platform::Engine& e, platform::Object& parent, const char* name,
                             platform::Vec3 pos, platform::Vec3 scale, platform::Color c,
                             platform::MeshKind kind = platform::MeshKind::Cube);

platform::TextLabel& Label(platform::Engine& e, platform::Object& parent, const char* name,
                           platform::Vec3 pos, float size, platform::Color c,
                           std::string text = {});

/// A trigger box on `o`, which is moved to the "Track" layer.
platform::BoxCollider& Trigger(platform::Engine& e, platform::Object& o, platform::Vec3 center,
                               platform::Vec3 size);

/// An empty path in a child "Path" and a follower on `root` that would go back and forth along
/// it at 2 units a second without turning `root`; the level record gives the points and says
/// whether it moves.
platform::SplineFollower& SlidingPath(platform::Engine& e, platform::Object& root);

}  // namespace Tarvok::Content::TemplateParts
