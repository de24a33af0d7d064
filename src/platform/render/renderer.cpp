/*
 * Supplies a renderer's materials and its world box, worked out on each call from the node's
 * matrix.
 */
#include "platform/render/renderer.hpp"

#include "platform/scene/node.hpp"

namespace platform {

Material& Renderer::material() {
    // front() needs a non-empty vector, so a default material is added first.
    if (materials_.empty()) materials_.emplace_back();
    return materials_.front();
}

const Mat4& Renderer::worldMatrix() const {
    return node().localToWorld();
}

Bounds Renderer::bounds() const {
    return localBounds().transformed(worldMatrix());
}

void Renderer::visitFields(FieldVisitor& v) {
    v.field("materials", materials_);
    v.field("coversOverlay", coversOverlay);
}

}  // namespace platform
