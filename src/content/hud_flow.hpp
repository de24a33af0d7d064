#pragma once
// Shows the start prompt before the level, and the result panel after a win or a loss.
#include "platform/scene/component.hpp"

namespace Tarvok::Content {

class HudFlow : public platform::ComponentOf<HudFlow> {
public:
    /// Shown while the game state is PreGame; its button starts the level.
    platform::Ref<platform::Object> startPanel;
    /// Shown once the level is won.
    platform::Ref<platform::Object> winPanel;
    /// Shown once the level is lost.
    platform::Ref<platform::Object> failPanel;

    void update() override;
    void visitFields(platform::FieldVisitor& v) override {
        v.field("startPanel", startPanel);
        v.field("winPanel", winPanel);
        v.field("failPanel", failPanel);
    }
};

}  // namespace Tarvok::Content
