#pragma once
// Shows the start prompt before the level, and the result panel after a win or a loss; hides
// the evolution bar during the run of a level without cracked balls, where nothing fills it.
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
    /// The evolution bar: shown before the start (buying Bullet fills it), hidden in play when
    /// the level has no cracked ball.
    platform::Ref<platform::Object> evolutionBar;

    void update() override;
    void visitFields(platform::FieldVisitor& v) override {
        v.field("startPanel", startPanel);
        v.field("winPanel", winPanel);
        v.field("winHoldSeconds", winHoldSeconds);
        v.field("failPanel", failPanel);
        v.field("evolutionBar", evolutionBar);
    }

private:
    float wonFor_ = 0.0f;
    /// Whether the level has a cracked ball: counted once, before any of them breaks.
    int levelHasBalls_ = -1;
};

}  // namespace Tarvok::Content
