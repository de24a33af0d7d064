/*
 * Turns changes in the game data into visible rewards by comparing each frame with the one before.
 * A rise in money during play sends coins from the player to the money counter, and each landing
 * asks for a bounce of the panel. Reaching the win state plays the confetti once, and the win
 * panel becoming visible starts the count of the earnings. The effects only read the game's
 * numbers, so a missing object costs the effect and nothing else.
 */
#include "content/hud_feel.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_system.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"

namespace Tarvok::Content {

using platform::Object;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;

namespace {
constexpr platform::Color kCoin{0.35f, 0.88f, 0.45f, 1};  // the cash green of the pickups
}

// Takes the money already owned as the baseline. With 500 saved and a baseline of 0, the first
// frame of play would look like a pickup.
void HudFeel::start() {
    if (Main::GameData* data = Main::CORE::DATA.get()) lastMoney_ = data->Money();
}

void HudFeel::update() {
    Main::GameData* data = Main::CORE::DATA.get();
    if (data == nullptr) return;
    const Main::GameStates state = data->GameState();
    const bool inPlay = state == Main::GameStates::OnGame || state == Main::GameStates::Tutorial;
    // The size of the gain does not matter: any rise within a frame sends one handful, and
    // spending sends none.
    if (inPlay && data->Money() > lastMoney_) flyCoins(coinsPerPickup);
    // Updated in every state, so money that changes outside play is not taken for a pickup when
    // play begins.
    lastMoney_ = data->Money();

    // The state stays Win for many frames; the flag lets only the first of them play the confetti.
    if (state == Main::GameStates::Win && !won_) {
        won_ = true;
        if (platform::FeedbackPlayer* f = winFeel.get()) {
            platform::Camera* camera = platform::Camera::main(scene());
            if (camera) {
                const platform::Node& n = camera->node();
                // The offset is in the camera's own space, one unit down and eight ahead, and the
                // rotation turns it into world space so the burst is in view wherever the camera
                // looks.
                f->playAt(n.position() + n.rotation() * Vec3{0.0f, -1.0f, 8.0f});
            }
        }
    }
    const bool shown = winPanel && winPanel->activeInHierarchy();
    // Only the frame in which the panel appears starts the count. A negative total is shown as 0.
    if (shown && !panelShown_) countUp(std::max(0, data->totalMoneyFromLevel()));
    panelShown_ = shown;
}

// Both ends of the flight are worked out once, before the loop: coins do not follow a player who
// runs on.
void HudFeel::flyCoins(int32_t count) {
    Object* icon = moneyIcon.get();
    auto* iconRect = icon ? icon->getComponent<platform::RectNode>() : nullptr;
    auto* canvas = getComponent<platform::Canvas>();
    platform::Camera* camera = platform::Camera::main(scene());
    Main::GameData* data = Main::CORE::DATA.get();
    Object* player = data ? data->player.get() : nullptr;
    if (!iconRect || !canvas || !camera || !player) return;
    // Screen positions are in pixels and the layout is in canvas units. At a scale of 0.5, pixel
    // 270 becomes unit 540.
    const float scale = canvas->scaleFactor();
    // Written as a negation so that NaN is turned away along with zero and negative scales, before
    // the divisions below.
    if (!(scale > 0.0f)) return;
    const Vec3 from3 = camera->worldToScreenPoint(player->node().position() + Vec3{0, 1.0f, 0});
    const Vec2 from = Vec2{from3.x, from3.y} / scale;
    const Vec2 to = iconRect->screenPosition() / scale;
    auto& tweens = engine().tweens();
    Ref<HudFeel> self(this);
    for (int32_t i = 0; i < count; ++i) {
        Object& coin = scene().createObject("FlyingCoin", &object());
        auto& r = coin.addComponent<platform::RectNode>();
        // Anchored to the bottom left corner, so anchoredPosition counts from the same origin as
        // the two converted points.
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0.5f, 0.5f};
        // A small spread at the start, so the coins leave as a handful rather than a line.
        const float a = 2.39996f * static_cast<float>(i);
        // Each coin is turned about 137.5 degrees from the previous one and sits 14 units further
        // out: coin 0 at 20 units, coin 4 at 76.
        r.anchoredPosition = from + Vec2{std::cos(a), std::sin(a)} * (20.0f + 14.0f * i);
        r.sizeDelta = {64, 64};
        auto& img = coin.addComponent<platform::UIImage>();
        img.color = kCoin;
        img.sprite = platform::kCircleSprite;
        img.raycastTarget = false;
        Ref<platform::RectNode> ref(r);
        const float delay = 0.05f * static_cast<float>(i);
        // Later coins start later and also fly longer, so they land 0.09 seconds apart. With the
        // defaults coin 0 lands after 0.55 seconds and coin 4 after 0.20 + 0.71 = 0.91.
        const float seconds = flightSeconds + 0.04f * static_cast<float>(i);
        tweens
            .value([ref] { return ref ? ref->anchoredPosition : Vec2(0.0f); },
                   [ref](const Vec2& p) {
                       if (ref) ref->anchoredPosition = p;
                   },
                   to, seconds, ref.base())
            .delay(delay)
            .ease(platform::Ease::InBack)
            .onComplete([self] {
                // The HUD may be gone before the coin lands, hence the check through the
                // reference.
                if (HudFeel* h = self.get()) h->bounce();
            });
        // The coin's life equals its delay plus its flight, so none is left lying on the counter.
        scene().destroy(coin, delay + seconds);
    }
}

void HudFeel::bounce() {
    Object* panel = moneyPanel.get();
    auto& tweens = engine().tweens();
    // A bounce still running takes the next coin too: punches on top of each other would
    // leave the panel off its size.
    if (panel == nullptr || tweens.isRunning(bounce_)) return;
    // The handle is what the check above asks about. With landings at 0.55, 0.64, 0.73, 0.82 and
    // 0.91 seconds and a punch of 0.2, only the first and the fourth coin start a bounce.
    bounce_ = tweens.punchScale(*panel, Vec3{0.2f, 0.2f, 0}, 0.2f, 5, 0.8f);
}

void HudFeel::countUp(int32_t earned) {
    platform::UIText* text = earningsText.get();
    if (text == nullptr) return;
    // Written at once, so the panel does not show an old text before the tween's first step.
    text->text = "+0";
    Ref<platform::UIText> ref(*text);
    engine()
        .tweens()
        .value([] { return 0.0f; },
               [ref](float v) {
                   // Adding a half before the cut rounds to the nearest whole number, 41.6 to 42.
                   // This holds because the caller passes no negative total.
                   if (ref) ref->text = "+" + std::to_string(static_cast<int32_t>(v + 0.5f));
               },
               static_cast<float>(earned), countUpSeconds, ref.base())
        .ease(platform::Ease::OutQuad)
        .unscaled();  // the panel's own animation: it runs whatever the run's time does
}

HudFeel& AddHudFeel(platform::Engine& e, Object& canvas, Object& moneyPanel, Object& moneyIcon,
                    Object& winPanel) {
    // The earnings text stays unset here, and countUp returns at once until it has been handed
    // over.
    auto& feel = canvas.addComponent<HudFeel>();
    feel.moneyPanel = Ref<Object>(moneyPanel);
    feel.moneyIcon = Ref<Object>(moneyIcon);
    feel.winPanel = Ref<Object>(winPanel);

    // Confetti: bursts of four colours that rise and tumble down in front of the camera.
    auto& confetti =
        e.scene().createObject("WinConfetti", &canvas).addComponent<platform::FeedbackPlayer>();
    const platform::Color colours[] = {{1.0f, 0.3f, 0.35f, 1},
                                       {0.3f, 0.8f, 1.0f, 1},
                                       {1.0f, 0.85f, 0.2f, 1},
                                       {0.5f, 1.0f, 0.45f, 1}};
    // The bursts start at 0, 0.08, 0.16 and 0.24 seconds and alternate sides, the first at -1.5
    // and the second at 1.5.
    for (int i = 0; i < 4; ++i) {
        platform::FeedbackStep s;
        s.kind = platform::FeedbackKind::Particles;
        s.delay = 0.08f * static_cast<float>(i);
        s.count = 12;
        s.size = 0.2f;
        s.color = colours[i];
        s.amount = {4.5f, 2.0f, 2.0f};
        s.rise = 6.5f;
        s.duration = 1.6f;
        s.offset = {i % 2 ? 1.5f : -1.5f, 0, 0};
        confetti.steps.push_back(s);
    }
    platform::FeedbackStep cheer;
    cheer.kind = platform::FeedbackKind::PlaySound;
    cheer.sound = "coin";
    cheer.gain = 0.6f;
    // Heard just before the third burst.
    cheer.delay = 0.15f;
    confetti.steps.push_back(cheer);
    feel.winFeel = Ref<platform::FeedbackPlayer>(confetti);
    return feel;
}

// Offers the references and the tunable values only; the running state, such as the last money
// seen, is left out.
void HudFeel::visitFields(platform::FieldVisitor& v) {
    v.field("moneyPanel", moneyPanel);
    v.field("moneyIcon", moneyIcon);
    v.field("winPanel", winPanel);
    v.field("earningsText", earningsText);
    v.field("winFeel", winFeel);
    v.field("coinsPerPickup", coinsPerPickup);
    v.field("flightSeconds", flightSeconds);
    v.field("countUpSeconds", countUpSeconds);
}

}  // namespace Tarvok::Content
