#pragma once
// TransformPlus: shortcuts on scene nodes and vectors.
#include <optional>

#include "platform/math/types.hpp"
#include "platform/render/bounds.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Extentions::TransformPlus {

/// Destroys the object of every child of `parent` (at the end of the frame).
void DestroyChildren(platform::Object& parent);

/// `v` with each given component replaced.
platform::Vec3 EditValues(platform::Vec3 v, std::optional<float> x = std::nullopt,
                          std::optional<float> y = std::nullopt,
                          std::optional<float> z = std::nullopt);

/// Sets the node's world position to its own with each given component replaced.
void Move(platform::Node& node, std::optional<float> x = std::nullopt,
          std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt);

/// Bounds of every active, enabled renderer of kind T on `parent` and its descendants, grown
/// from a zero-size box at the first child's world position (or the parent's own when it has
/// no child), which therefore always stays inside.
template <class T = platform::Renderer>
platform::Bounds GetBounds(const platform::Object& parent) {
    const platform::Object& seed = parent.childCount() > 0 ? parent.child(0) : parent;
    platform::Bounds out{seed.node().position(), platform::Vec3(0.0f)};
    for (T* r : parent.getComponentsInChildren<T>())
        if (r->enabled()) out.encapsulate(r->bounds());
    return out;
}

}  // namespace Tarvok::Extentions::TransformPlus
