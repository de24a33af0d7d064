#pragma once
// Gate: the parts of a gate's visual model that the gate writes to.
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class Gate : public platform::ComponentOf<Gate> {
public:
    /// Shows the gate's type.
    platform::Ref<platform::TextLabel> Text_Type;
    /// Shows the gate's value.
    platform::Ref<platform::TextLabel> Text_Value;
    /// Its material's "_Value" follows the value.
    platform::Ref<platform::Renderer> Hologram;
    /// A grid holder on the model; the gate does not use it.
    platform::Ref<platform::Object> grid;
    /// The frame; its first material's "_BASE_COLOR" shows the sign of the value.
    platform::Ref<platform::MeshRenderer> GateMeshRenderer;

    void visitFields(platform::FieldVisitor& v) override {
        v.field("Text_Type", Text_Type);
        v.field("Text_Value", Text_Value);
        v.field("Hologram", Hologram);
        v.field("grid", grid);
        v.field("GateMeshRenderer", GateMeshRenderer);
    }
};

}  // namespace Tarvok::Runner
