#pragma once
// Shows the start prompt before the level, and the result panel after a win or a loss.
#include "platform/scene/component.hpp"

namespace Tarvok::Content {

class HudFlow : public platform::ComponentOf<HudFlow> {
public:
    /// Shown while the game state is PreGame; its button starts the level.
    platform::Ref<platform::Object> startPanel;
    /// Shown once the level is won, after `winHoldSeconds` (real time) on the winning moment.
    platform::Ref<platform::Object> winPanel;
    float winHoldSeconds = 0.7f;
    /// Shown once the level is lost.
    platform::Ref<platform::Object> failPanel;

    void update() override;
    void visitFields(platform::FieldVisitor& v) override {
        v.field("startPanel", startPanel);
        v.field("winPanel", winPanel);
        v.field("winHoldSeconds", winHoldSeconds);
        v.field("failPanel", failPanel);
    }

private:
    float wonFor_ = 0.0f;
};

}  // namespace Tarvok::Content
