#pragma once
#include "platform/scene/component.hpp"

namespace platform {
class UIText;
}

namespace Tarvok::Tools {

/// Shows the smoothed frame time and rate, e.g. "17ms\n58.8 FPS".
class FPSDisplay : public platform::ComponentOf<FPSDisplay> {
public:
    platform::Ref<platform::UIText> fpsText;
    /// Smoothed frame time in seconds.
    float deltaTime = 0.0f;

    void awake() override;
    void update() override;
    void visitFields(platform::FieldVisitor& v) override {
        v.field("fpsText", fpsText);
        v.field("deltaTime", deltaTime);
    }
};

}  // namespace Tarvok::Tools
