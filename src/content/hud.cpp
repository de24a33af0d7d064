/*
 * Builds the whole HUD in code as one canvas with a tree of rectangles, images, texts, buttons and
 * toggles. Small helpers create the elements, and BuildHud places them and wires their events to
 * the level manager, the game data and the UI manager. References to the finished widgets go to
 * UIManager, which gets the texts and toggles, and to HudFlow, which shows and hides panels by
 * game state. Creation order matters: later children of the canvas lie over earlier ones, for
 * drawing and for taps.
 */
#include "content/hud.hpp"

#include "content/evolution_bar.hpp"
#include "content/hud_feel.hpp"
#include "content/hud_flow.hpp"
#include "content/level_progress.hpp"
#include "content/live_services.hpp"
#include "content/ui_parts.hpp"
#include "core/main/fps_display.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/tween/tween_system.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "platform/ui/ui_toggle.hpp"
#include "player/player_sm.hpp"

namespace Tarvok::Content {

using platform::Color;
using platform::Object;
using platform::Ref;
using platform::Vec2;

namespace {

// Canvas units: the HUD is laid out for a 1080 x 1920 portrait screen.
struct Place {
    // A fraction of the parent's rectangle, with y pointing up: (0, 0) is its bottom left corner
    // and (1, 1) its top right.
    Vec2 anchor{0.5f, 0.5f};
    // The point of the element itself that is put at the anchor plus the position, in fractions of
    // its own size.
    Vec2 pivot{0.5f, 0.5f};
    // An offset in canvas units. The money panel, with anchor and pivot both top right and
    // position (-30, -45), ends 30 units in from the right edge and 45 below the top.
    Vec2 position{0.0f};
    Vec2 size{100.0f};
};

const Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kCenter{0.5f, 0.5f}, kBottom{0.5f, 0};

Object& element(platform::Engine& e, Object& parent, const char* name, const Place& p) {
    Object& o = e.scene().createObject(name, &parent);
    auto& r = o.addComponent<platform::RectNode>();
    // Equal anchors span nothing, so sizeDelta is the element's full size.
    r.anchorMin = r.anchorMax = p.anchor;
    r.pivot = p.pivot;
    r.anchoredPosition = p.position;
    r.sizeDelta = p.size;
    return o;
}

// An element stretched over the whole screen.
Object& fullScreen(platform::Engine& e, Object& parent, const char* name) {
    Object& o = element(e, parent, name, {});
    auto* r = o.getComponent<platform::RectNode>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    // With the anchors on opposite corners, the size is the parent's plus sizeDelta. Left at the
    // default Place's 100, the element would be 100 units too large each way.
    r->sizeDelta = {0, 0};
    return o;
}

using UiParts::Text;

platform::UIImage& image(Object& o, Color color) {
    auto& i = o.addComponent<platform::UIImage>();
    i.color = color;
    return i;
}

Object& labelled(platform::Engine& e, Object& parent, const char* name, const Place& p, Color back,
                 const std::string& caption, float fontSize) {
    Object& o = element(e, parent, name, p);
    image(o, back);
    // The label is as large as its background, so the caption is laid out over the whole control.
    Object& label = element(e, o, "Label", {kCenter, kCenter, {0, 0}, p.size});
    Text(label, caption, fontSize);
    return o;
}

platform::UIToggle& toggle(platform::Engine& e, Object& parent, const char* name,
                           const std::string& caption) {
    // Each toggle starts centred on the settings button's own spot. At 116 units against the
    // button's 120 it is fully covered, as the button is created later. Moving the button means
    // moving this place too.
    Object& o = labelled(e, parent, name, {kTopLeft, kCenter, {95, -95}, {116, 116}},
                         {0.16f, 0.18f, 0.26f, 0.92f}, caption, 26);
    auto& t = o.addComponent<platform::UIToggle>();
    // The check mark: a green bar under the caption, shown while the toggle is on.
    Object& mark = element(e, o, "Checkmark", {{0.5f, 0}, {0.5f, 0}, {0, 10}, {90, 10}});
    auto& markImage = image(mark, {0.35f, 0.9f, 0.45f, 1});
    // The mark takes no pointer, so a tap on it still belongs to the toggle.
    markImage.raycastTarget = false;
    t.checkmark = Ref<platform::UIGraphic>(markImage);
    return t;
}

// A finger that slides from side to side on a track under the player: steering is a swipe.
void SwipeHint(platform::Engine& e, Object& parent) {
    Object& track = element(e, parent, "SwipeHint", {kBottom, kBottom, {0, 270}, {520, 12}});
    image(track, {1, 1, 1, 0.45f}).raycastTarget = false;
    // The track reaches 260 units to each side of its centre, so arrows centred at 300 stand 40
    // beyond its ends.
    for (float side : {-1.0f, 1.0f}) {
        Object& arrow = element(e, track, side < 0 ? "Left" : "Right",
                                {kCenter, kCenter, {side * 300.0f, 4}, {60, 80}});
        Text(arrow, side < 0 ? "<" : ">", 64, {1, 1, 1, 0.8f});
    }
    // Starts at the left end of its swing, which the tween below mirrors at 200. Both lie inside
    // the track's 260.
    Object& finger = element(e, track, "Finger", {kCenter, kCenter, {-200, 0}, {84, 84}});
    auto& fingerImage = image(finger, {1, 1, 1, 0.9f});
    fingerImage.sprite = platform::kCircleSprite;
    fingerImage.raycastTarget = false;
    Object& tip = element(e, finger, "Tip", {kCenter, kCenter, {0, 0}, {44, 44}});
    auto& tipImage = image(tip, {0.25f, 0.55f, 0.95f, 1});
    tipImage.sprite = platform::kCircleSprite;
    tipImage.raycastTarget = false;
    Ref<platform::RectNode> ref(*finger.getComponent<platform::RectNode>());
    // One pass takes 0.9 seconds and the yoyo brings the finger back, so a full swing lasts 1.8
    // seconds and repeats without end. It runs on unscaled time, so a slowed or stopped game clock
    // does not affect the hint.
    e.tweens()
        .value([ref] { return ref ? ref->anchoredPosition : Vec2(0.0f); },
               [ref](const Vec2& p) {
                   // The reference is tested at each step, because the finger can be destroyed
                   // while the tween still holds this function.
                   if (ref) ref->anchoredPosition = p;
               },
               Vec2{200, 0}, 0.9f, ref.base())
        .ease(platform::Ease::InOutQuad)
        .loops(-1, platform::LoopType::Yoyo)
        .unscaled();
}

}  // namespace

Object& BuildHud(platform::Engine& e, Main::LevelManager& lm, Main::GameData& data) {
    Object& canvasObject = e.scene().createObject("HUD");
    // The whole layout fits on any screen shape: tall phones get room above and below, wide
    // tablets at the sides, and the corners stay on the corners.
    canvasObject.addComponent<platform::Canvas>().fitInside = true;
    auto& ui = canvasObject.addComponent<Main::UIManager>();
    auto& flow = canvasObject.addComponent<HudFlow>();
    // The listeners below are registered on these references and get the object as an argument, so
    // they need not capture this function's parameters.
    Ref<Main::LevelManager> lmRef(lm);
    Ref<Main::GameData> dataRef(data);
    Ref<Main::UIManager> uiRef(ui);

    // Start prompt: the whole screen is the start control; it hides once the level runs. It is
    // the canvas's first child, so it lies under every other control: a tap on the settings
    // button opens the settings, a tap anywhere else starts the level.
    Object& start = fullScreen(e, canvasObject, "StartPanel");
    // Fully transparent, yet still a pointer target: this image is what makes the whole screen
    // tappable.
    image(start, {0, 0, 0, 0.0f});
    auto& startButton = start.addComponent<platform::UIButton>();
    startButton.onClick.addPersistent(lmRef, [](Main::LevelManager& m) { m.StartGame(); });
    Object& hint = element(e, start, "Hint", {kBottom, kBottom, {0, 110}, {900, 110}});
    Text(hint, "Tap to start", 70, {1, 1, 1, 0.95f});
    SwipeHint(e, start);
    flow.startPanel = Ref<Object>(start);

    // Level and money.
    Object& level = element(e, canvasObject, "LevelText", {kTop, kTop, {0, -50}, {400, 100}});
    ui.levelText = Ref<platform::UIText>(Text(level, "Level 1", 72));
    Object& moneyBack =
        element(e, canvasObject, "Money", {kTopRight, kTopRight, {-30, -45}, {300, 100}});
    image(moneyBack, {0.10f, 0.12f, 0.18f, 0.75f}).raycastTarget = false;
    Object& coin = element(e, moneyBack, "Coin", {{0, 0.5f}, {0, 0.5f}, {18, 0}, {64, 64}});
    auto& coinImage = image(coin, Color::white());
    coinImage.sprite = "ui/coin";
    coinImage.raycastTarget = false;
    Object& money = element(e, moneyBack, "MoneyText", {{1, 0.5f}, {1, 0.5f}, {-20, 0}, {200, 90}});

    // The way to the finish, under the title.
    Object& progress =
        element(e, canvasObject, "LevelProgress", {kTop, kTop, {0, -158}, {400, 26}});
    image(progress, {0.10f, 0.12f, 0.18f, 0.75f}).raycastTarget = false;
    // At 392 x 18 inside 400 x 26, the fill leaves a border of 4 units on every side.
    Object& progressFill = element(e, progress, "Fill", {kCenter, kCenter, {0, 0}, {392, 18}});
    auto& fillImage = image(progressFill, {1.0f, 1.0f, 1.0f, 0.95f});
    fillImage.raycastTarget = false;
    fillImage.fillEnabled = true;
    fillImage.fillMethod = platform::FillMethod::Horizontal;
    // The bar starts empty, and LevelProgress holds the reference through which it is filled.
    fillImage.setFillAmount(0.0f);
    progress.addComponent<LevelProgress>().fill = Ref<platform::UIImage>(fillImage);
    auto& moneyText = Text(money, "0", 58, {0.80f, 1.0f, 0.82f, 1});
    // The text box is pinned to the panel's right side, so longer amounts grow leftwards and the
    // last digit stays put.
    moneyText.alignment = platform::TextAnchor::MiddleRight;
    ui.moneyText = Ref<platform::UIText>(moneyText);

    // Settings: three toggles that slide out from under the settings button, and the FPS panel.
    auto& sound = toggle(e, canvasObject, "SoundToggle", "Sound");
    sound.onValueChanged.addPersistent(dataRef, [](Main::GameData& d, bool on) { d.SetSound(on); });
    ui.soundToggle = Ref<platform::UIToggle>(sound);
    auto& vibration = toggle(e, canvasObject, "VibrationToggle", "Vibrate");
    vibration.onValueChanged.addPersistent(dataRef,
                                           [](Main::GameData& d, bool on) { d.SetVibration(on); });
    ui.vibrationToggle = Ref<platform::UIToggle>(vibration);
    auto& fps = toggle(e, canvasObject, "FPSToggle", "FPS");
    ui.fpsToggle = Ref<platform::UIToggle>(fps);
    // Sending analytics, on unless the player turned it off (the events stay stored meanwhile).
    auto& analytics = toggle(e, canvasObject, "AnalyticsToggle", "Analytics");
    // The stored choice is set before the listener is added and without notifying, so building the
    // HUD does not write the setting back.
    analytics.setIsOnWithoutNotify(Main::GameData::StoredAnalyticsOn(e.store()));
    analytics.onValueChanged.addPersistent(dataRef, [](Main::GameData& d, bool on) {
        Main::GameData::StoreAnalyticsOn(d.engine().store(), on);
    });
    ui.analyticsToggle = Ref<platform::UIToggle>(analytics);

    Object& fpsPanel =
        element(e, canvasObject, "FPSPanel", {kTopLeft, kCenter, {150, -300}, {220, 110}});
    image(fpsPanel, {0, 0, 0, 0.55f}).raycastTarget = false;
    Object& fpsLabel = element(e, fpsPanel, "FPSText", {kCenter, kCenter, {0, 0}, {220, 110}});
    auto& fpsDisplay = fpsPanel.addComponent<Tools::FPSDisplay>();
    fpsDisplay.fpsText = Ref<platform::UIText>(Text(fpsLabel, "", 32));
    ui.fpsPanel = Ref<Object>(fpsPanel);
    Ref<Object> fpsPanelRef(fpsPanel);
    // The panel reference is captured by value, since this function's locals are gone by the time
    // the toggle is used.
    fps.onValueChanged.addPersistent(dataRef, [fpsPanelRef](Main::GameData& d, bool on) {
        d.SetFPS(on);
        if (fpsPanelRef) fpsPanelRef->setActive(on);
    });

    // Created after the toggles so that it covers them while the settings are closed.
    Object& settings =
        element(e, canvasObject, "SettingsButton", {kTopLeft, kCenter, {95, -95}, {120, 120}});
    image(settings, {0.22f, 0.25f, 0.36f, 0.95f});
    Object& gear = element(e, settings, "Icon", {kCenter, kCenter, {0, 0}, {88, 88}});
    auto& gearImage = image(gear, Color::white());
    gearImage.sprite = "ui/settings";
    gearImage.raycastTarget = false;
    auto& settingsToggle = settings.addComponent<platform::UIToggle>();
    // Starts closed without notifying, so ToggleSettings first runs when the player presses the
    // button.
    settingsToggle.setIsOnWithoutNotify(false);
    settingsToggle.onValueChanged.addPersistent(
        uiRef, [](Main::UIManager& u, bool open) { u.ToggleSettings(open); });

    // The evolution bar slot and the placement area's complete button (hidden until used).
    ui.slider = Ref<Object>(BuildEvolutionBar(e, canvasObject));
    // The bar is shared: UIManager holds it as its slider, while HudFlow hides it during play in
    // levels that have no cracked balls.
    flow.evolutionBar = ui.slider;
    Object& complete =
        labelled(e, canvasObject, "CompleteButton", {kBottom, kBottom, {0, 220}, {520, 150}},
                 {0.25f, 0.75f, 0.35f, 1}, "Continue", 64);
    complete.addComponent<platform::UIButton>().onClick.addPersistent(
        dataRef, [](Main::GameData& d) {
            // The player is looked up at the click, not while building. With no player, or one
            // without a PlayerSM, the click does nothing.
            if (platform::Object* p = d.player.get())
                if (auto* player = p->getComponent<Tools::Runner::PlayerSM>())
                    player->CompleteSecondArea();
        });
    complete.setActive(false);
    ui.completeButton = Ref<Object>(complete);
    // The tutorial's caption for the move that ends it, where the complete button will be.
    Object& swapCaption =
        element(e, canvasObject, "SwapCaption", {kBottom, kBottom, {0, 230}, {1000, 110}});
    image(swapCaption, {0, 0, 0, 0.45f}).raycastTarget = false;
    Object& captionText = element(e, swapCaption, "Label", {kCenter, kCenter, {0, 0}, {1000, 110}});
    Text(captionText, "Drop onto a card to swap", 60, {1.0f, 0.92f, 0.45f, 1});
    // Hidden here; BuildGameScene finds it by name and hands it to the tutorial.
    swapCaption.setActive(false);

    // The red flash of an obstacle hit: clear until the hit feedback flashes it.
    Object& hitFlash = fullScreen(e, canvasObject, "HitFlash");
    // It spans the screen above the controls created so far, so as a pointer target it would take
    // their taps even while clear.
    image(hitFlash, {0.9f, 0.08f, 0.05f, 0.0f}).raycastTarget = false;

    // Results.
    auto resultPanel = [&](const char* name, const char* title, const char* button,
                           Color color) -> Object& {
        Object& panel = fullScreen(e, canvasObject, name);
        // Unlike the flash, this dimming image remains a pointer target, so while a result shows
        // it lies between the finger and the controls beneath.
        image(panel, {0, 0, 0, 0.45f});
        Object& t = element(e, panel, "Title", {kCenter, kCenter, {0, 260}, {900, 160}});
        Text(t, title, 96, color);
        Object& b = labelled(e, panel, "Button", {kCenter, kCenter, {0, -160}, {480, 150}}, color,
                             button, 64);
        // "Next" and "Retry" make the same call, so the difference between them is not decided
        // here.
        b.addComponent<platform::UIButton>().onClick.addPersistent(
            uiRef, [](Main::UIManager& u) { u.ResetGame(); });
        // Both panels start hidden, and HudFlow shows the one that fits the game state.
        panel.setActive(false);
        return panel;
    };
    Object& winPanel = resultPanel("WinPanel", "Level complete!", "Next", {0.30f, 0.80f, 0.40f, 1});
    flow.winPanel = Ref<Object>(winPanel);
    flow.failPanel =
        Ref<Object>(resultPanel("FailPanel", "Level failed", "Retry", {0.90f, 0.35f, 0.30f, 1}));
    // Comes last because it needs the money panel, the coin and the win panel to exist.
    AddHudFeel(e, canvasObject, moneyBack, coin, winPanel);
    return canvasObject;
}

}  // namespace Tarvok::Content
