/*
 * Replaces chosen components of vectors and node positions, and destroys an object's children;
 * Move is EditValues applied to the world position.
 */
#include "tools/transform_plus.hpp"

#include <vector>

#include "platform/scene/scene.hpp"

namespace Tarvok::Extentions::TransformPlus {

void DestroyChildren(platform::Object& parent) {
    // Copy: destroying may unlink children while we walk.
    std::vector<platform::Object*> children(parent.children().begin(), parent.children().end());
    for (platform::Object* c : children)
        parent.scene().destroy(*c);
}

platform::Vec3 EditValues(platform::Vec3 v, std::optional<float> x, std::optional<float> y,
                          std::optional<float> z) {
    // An empty optional means keep, so 0 is a real value: {1, 2, 3} with x given as 0 becomes {0,
    // 2, 3}.
    if (x) v.x = *x;
    if (y) v.y = *y;
    if (z) v.z = *z;
    return v;
}

void Move(platform::Node& node, std::optional<float> x, std::optional<float> y,
          std::optional<float> z) {
    node.setPosition(EditValues(node.position(), x, y, z));
}

}  // namespace Tarvok::Extentions::TransformPlus
