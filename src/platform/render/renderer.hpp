#pragma once
// Base of everything that draws: a list of material instances of its own and a visibility
// switch (the component's enabled flag). Concrete renderers (meshes, skinned meshes, sprites)
// derive from it and say how big they are in their own space; bounds() carries that box
// into the world.
//
// A window draws a renderer that isActiveAndEnabled() with worldMatrix() and its materials;
// headless runs keep the same model and draw nothing.
#include <vector>

#include "platform/render/bounds.hpp"
#include "platform/render/material.hpp"
#include "platform/scene/component.hpp"

namespace platform {

class Renderer : public ComponentOf<Renderer> {
public:
    /// The first material (created on demand, so there always is one).
    Material& material();
    std::vector<Material>& materials() { return materials_; }
    const std::vector<Material>& materials() const { return materials_; }

    /// The box of what is drawn, in the node's local space (empty at the origin here).
    virtual Bounds localBounds() const { return {}; }
    /// The world axis-aligned box around localBounds() carried by the node's world matrix.
    Bounds bounds() const;
    /// Local to world placement of what is drawn (the node's).
    const Mat4& worldMatrix() const;

    /// World labels and pictures (painted over the 3D view without a depth test) that lie
    /// behind this renderer and under its outline on the screen are left out, so they do not
    /// show through it. For a few objects that stand in front of labelled ones (a pointer).
    bool coversOverlay = false;

    void visitFields(FieldVisitor& v) override;

protected:
    std::vector<Material> materials_;
};

}  // namespace platform
