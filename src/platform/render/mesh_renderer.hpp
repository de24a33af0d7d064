#pragma once
// Draws a mesh (a built-in primitive or vertex data of its own) with its materials.
#include "platform/render/mesh.hpp"
#include "platform/render/renderer.hpp"

namespace platform {

class MeshRenderer : public ComponentOf<MeshRenderer, Renderer> {
public:
    Mesh mesh;

    Bounds localBounds() const override { return mesh.localBounds(); }

    void visitFields(FieldVisitor& v) override {
        v.field("mesh", mesh);
        Renderer::visitFields(v);
    }
};

}  // namespace platform
