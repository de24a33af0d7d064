#pragma once
// The HUD: level and money texts, the settings panel with its toggles, the evolution bar slot
// and the complete button.
#include "platform/scene/component.hpp"

namespace platform {
class UIText;
class UIToggle;
}  // namespace platform

namespace Tarvok::Main {

class UIManager : public platform::ComponentOf<UIManager> {
public:
    platform::Ref<platform::UIText> levelText;
    platform::Ref<platform::UIText> moneyText;
    platform::Ref<platform::Object> fpsPanel;
    platform::Ref<platform::UIToggle> soundToggle;
    platform::Ref<platform::UIToggle> vibrationToggle;
    platform::Ref<platform::UIToggle> fpsToggle;
    /// Whether analytics events are sent (the settings key "Analytics").
    platform::Ref<platform::UIToggle> analyticsToggle;
    /// The evolution progress bar; hidden while the player is in the placement area.
    platform::Ref<platform::Object> slider;
    /// Ends the placement area; shown only there.
    platform::Ref<platform::Object> completeButton;

    /// Opens (true) or closes (false) the settings panel; the run is paused while it is open.
    void ToggleSettings(bool toggle);
    bool SettingsOpen() const { return pausedTimeScale_ >= 0.0f; }
    /// Loads the game scene again.
    void ResetGame();

    void awake() override;
    void start() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    float pausedTimeScale_ = -1.0f;  // the time scale before the settings opened; -1: closed
};

}  // namespace Tarvok::Main
