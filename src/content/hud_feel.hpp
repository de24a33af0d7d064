#pragma once
// What the HUD does to make gains felt: coins fly from the player into the money counter and
// bounce it as they land, confetti bursts at the win, and the win panel's earnings count up
// once it shows.
#include <cstdint>

#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"
#include "platform/tween/tween_system.hpp"

namespace platform {
class Engine;
class FeedbackPlayer;
class UIText;
}  // namespace platform

namespace Tarvok::Content {

class HudFeel : public platform::ComponentOf<HudFeel> {
public:
    /// Bounces as each coin lands.
    platform::Ref<platform::Object> moneyPanel;
    /// Where the coins fly to.
    platform::Ref<platform::Object> moneyIcon;
    /// The win panel and its earnings text ("+N"), counted up from 0 as the panel shows to
    /// what the level paid (after the income factor the panel applies as it opens).
    platform::Ref<platform::Object> winPanel;
    platform::Ref<platform::UIText> earningsText;
    /// Played in front of the camera when the level is won (confetti).
    platform::Ref<platform::FeedbackPlayer> winFeel;
    /// Coins flying per pickup, and their flight in seconds.
    int32_t coinsPerPickup = 5;
    float flightSeconds = 0.55f;
    float countUpSeconds = 0.8f;

    void start() override;
    void update() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void flyCoins(int32_t count);
    void countUp(int32_t earned);
    void bounce();

    int32_t lastMoney_ = 0;
    bool won_ = false;
    bool panelShown_ = false;
    platform::TweenHandle bounce_;
};

/// Puts a HudFeel on `canvas`: coins fly to `moneyIcon` and bounce `moneyPanel`, and the win
/// gets a burst of confetti. The earnings text of `winPanel` is handed over by whoever builds
/// it (the wheel's panel).
HudFeel& AddHudFeel(platform::Engine& engine, platform::Object& canvas,
                    platform::Object& moneyPanel, platform::Object& moneyIcon,
                    platform::Object& winPanel);

}  // namespace Tarvok::Content
