/*
 * Fills the HUD from the game data when the scene starts, and opens and closes its settings panel.
 * Opening stops game time and slides the toggles out; closing restores the time and slides them
 * back. pausedTimeScale_ carries the earlier speed between the two calls and also tells whether
 * the panel is open.
 */
#include "core/main/ui_manager.hpp"

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/tween/tween_system.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_text.hpp"
#include "platform/ui/ui_toggle.hpp"

namespace Tarvok::Main {

namespace {
constexpr int kGameScene = 1;
constexpr float kPanelSeconds = 0.3f;
// Canvas units between the centres of two settings toggles (each 116 high).
constexpr float kToggleStep = 130.0f;

// Slides the element to `to`; a missing element or one without a RectNode is skipped, so callers
// may pass unset slots.
void moveAnchored(platform::Engine& engine, platform::Object* element, platform::Vec2 to,
                  bool opening) {
    if (element == nullptr) return;
    auto* rect = element->getComponent<platform::RectNode>();
    if (rect == nullptr) return;
    // The tween runs on after this call, so its closures test this reference in case the node is
    // destroyed meanwhile.
    platform::Ref<platform::RectNode> ref(rect);
    engine.tweens()
        .value([ref]() { return ref ? ref->anchoredPosition : platform::Vec2{}; },
               [ref](platform::Vec2 v) {
                   if (ref) ref->anchoredPosition = v;
               },
               to, kPanelSeconds, ref)
        .ease(opening ? platform::Ease::OutBack : platform::Ease::InBack)
        .unscaled();  // the panel slides while the run it pauses stands still
}
}  // namespace

void UIManager::awake() {
    CORE::UI = platform::Ref<UIManager>(this);
}

void UIManager::start() {
    GameData* data = CORE::DATA.get();
    if (data == nullptr) return;
    // Set without notifying, so showing a saved value does not count as the player changing it.
    if (soundToggle) soundToggle->setIsOnWithoutNotify(data->Sound());
    if (vibrationToggle) vibrationToggle->setIsOnWithoutNotify(data->Vibration());
    if (fpsToggle) fpsToggle->setIsOnWithoutNotify(data->FPS());
    if (fpsPanel) fpsPanel->setActive(data->FPS());
    if (moneyText) moneyText->text = std::to_string(data->Money());
}

void UIManager::ToggleSettings(bool toggle) {
    // The run waits while the settings are open, and goes on at the speed it had.
    platform::Time& time = engine().time();
    // A second open call must not save again: the scale is already 0 by then, and closing would
    // leave the run stopped. A saved 0 still counts as open, since the closed mark is -1.
    if (toggle && pausedTimeScale_ < 0.0f) {
        pausedTimeScale_ = time.timeScale;
        time.timeScale = 0.0f;
    } else if (!toggle && pausedTimeScale_ >= 0.0f) {
        time.timeScale = pausedTimeScale_;
        pausedTimeScale_ = -1.0f;
    }
    // Open, the toggles stand in one column under the settings button, a step apart; closed,
    // they hide under it.
    const platform::Vec2 button{95, -95};
    platform::UIToggle* column[] = {soundToggle.get(), vibrationToggle.get(), fpsToggle.get(),
                                    analyticsToggle.get()};
    float y = button.y;
    for (platform::UIToggle* t : column) {
        // The step is taken even for a missing toggle, which leaves a gap: from -95 the four slots
        // are -225, -355, -485 and -615, and the FPS panel goes to -755.
        y -= kToggleStep;
        moveAnchored(engine(), t ? &t->object() : nullptr,
                     toggle ? platform::Vec2{button.x, y} : button, toggle);
    }
    moveAnchored(engine(), fpsPanel.get(),
                 toggle ? platform::Vec2{150, y - 140} : platform::Vec2{150, -300}, toggle);
}

void UIManager::ResetGame() {
    engine().loadScene(kGameScene);
}

void UIManager::visitFields(platform::FieldVisitor& v) {
    v.field("levelText", levelText);
    v.field("moneyText", moneyText);
    v.field("fpsPanel", fpsPanel);
    v.field("soundToggle", soundToggle);
    v.field("vibrationToggle", vibrationToggle);
    v.field("fpsToggle", fpsToggle);
    v.field("analyticsToggle", analyticsToggle);
    v.field("slider", slider);
    v.field("completeButton", completeButton);
}

}  // namespace Tarvok::Main
