#pragma once
// Base of everything that draws: a list of material instances of its own and a visibility
// switch (the component's enabled flag). Concrete renderers (meshes, skinned meshes, sprites)
// derive from it.
#include <vector>

#include "platform/render/material.hpp"
#include "platform/scene/component.hpp"

namespace platform {

class Renderer : public ComponentOf<Renderer> {
  public:
    /// The first material (created on demand, so there always is one).
    Material& material();
    std::vector<Material>& materials() { return materials_; }
    const std::vector<Material>& materials() const { return materials_; }

    void visitFields(FieldVisitor& v) override;

  protected:
    std::vector<Material> materials_;
};

}  // namespace platform
