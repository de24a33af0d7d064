#include "content/meta/meta_hud.hpp"

#include <string>

#include "content/hud_feel.hpp"
#include "content/hud_flow.hpp"
#include "content/meta/upgrade_assets.hpp"
#include "content/meta/upgrade_row.hpp"
#include "content/meta/wheel_labels.hpp"
#include "content/ui_parts.hpp"
#include "meta/handle.hpp"
#include "meta/income_payout.hpp"
#include "meta/spin_wheel.hpp"
#include "meta/upgrade_button.hpp"
#include "platform/engine/engine.hpp"
#include "platform/overlap2d/overlap2d.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_polygon.hpp"
#include "platform/ui/ui_text.hpp"

namespace Tarvok::Content {

using platform::Color;
using platform::Object;
using platform::Ref;
using platform::Vec2;
namespace Up = Tools::UpgradeSystem;
namespace Wheel = Tools::SpinWheel;

namespace {

// Canvas units of a 1080 x 1920 portrait screen, as the rest of the HUD.
const Vec2 kTop{0.5f, 1}, kCenter{0.5f, 0.5f}, kBottom{0.5f, 0};

// Both anchors sit on one point of the parent, so `size` is the element's real size and `position`
// its offset from that point.
Object& element(platform::Engine& e, Object& parent, const std::string& name, Vec2 anchor,
                Vec2 position, Vec2 size) {
    Object& o = e.scene().createObject(name, &parent);
    auto& r = o.addComponent<platform::RectNode>();
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

// An element that fills its parent, its pivot at the parent's centre.
Object& filling(platform::Engine& e, Object& parent, const std::string& name) {
    Object& o = element(e, parent, name, kCenter, {0, 0}, {0, 0});
    auto* r = o.getComponent<platform::RectNode>();
    // With the anchors on opposite corners, the zero size set above means no difference from the
    // parent's size.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    return o;
}

using UiParts::Text;

// Takes no taps unless asked to, so decoration lying on a control does not catch the finger meant
// for it.
platform::UIImage& image(Object& o, Color color, bool hits = false) {
    auto& i = o.addComponent<platform::UIImage>();
    i.color = color;
    i.raycastTarget = hits;
    return i;
}

// The points are relative to the element and may reach outside its rectangle, as the wheel's rim
// and pointer do.
platform::UIPolygon& polygon(Object& o, std::vector<Vec2> points, Color color) {
    auto& p = o.addComponent<platform::UIPolygon>();
    p.points = std::move(points);
    p.color = color;
    p.raycastTarget = false;
    return p;
}

// --- the upgrade row -----------------------------------------------------------------------

constexpr float kCardWidth = 236, kCardHeight = 318, kCardGap = 18;

void BuildUpgradeCard(platform::Engine& e, Object& row, const std::string& name, int index,
                      int count) {
    auto data = e.templates().loadAsset<Up::UpgradeData>("Upgrades/" + name);
    const float x = (index - (count - 1) * 0.5f) * (kCardWidth + kCardGap);
    Object& card = element(e, row, "Upgrade " + name, kCenter, {x, 0}, {kCardWidth, kCardHeight});
    // The card's own image is its background and what the finger hits.
    image(card, Color::white(), true);
    auto& button = card.addComponent<platform::UIButton>();
    auto& up = card.addComponent<Up::UpgradeButton>();
    up.UpgradeData = data;
    up.cardBg = "ui/card_bg";
    up.cardGrayBg = "ui/card_gray_bg";
    up.button = Ref<platform::UIButton>(button);
    button.onClick.addPersistent(Ref<Up::UpgradeButton>(up),
                                 [](Up::UpgradeButton& b) { b.HandleLevelUp(); });

    Object& icon = element(e, card, "Icon", kTop, {0, -68}, {100, 100});
    up.Icon = Ref<platform::UIImage>(image(icon, Color::white()));
    Object& title = element(e, card, "Name", kTop, {0, -142}, {kCardWidth - 20, 40});
    up.NameOfUpgradeText = Ref<platform::UIText>(Text(title, name, 32));

    Object& levelRow = element(e, card, "Level", kTop, {0, -180}, {kCardWidth - 40, 34});
    Object& levelCaption = element(e, levelRow, "Caption", {0.5f, 0.5f}, {-41, 0}, {70, 34});
    Text(levelCaption, "Lv", 26, {0.85f, 0.9f, 1, 0.85f}).alignment =
        platform::TextAnchor::MiddleRight;
    Object& levelNumber = element(e, levelRow, "LevelText", {0.5f, 0.5f}, {36, 0}, {64, 34});
    auto& levelText = Text(levelNumber, "1", 28);
    levelText.alignment = platform::TextAnchor::MiddleLeft;
    up.LevelText = Ref<platform::UIText>(levelText);

    // What the next level gives, between the level and the price.
    Object& stat = element(e, card, "Stat", kTop, {0, -219}, {kCardWidth - 12, 38});
    up.StatText = Ref<platform::UIText>(Text(stat, "", 28, {0.75f, 1.0f, 0.8f, 1}));
    // The bullet upgrade adds evolution currency; the others multiply a stat.
    if (name == "Bullet") {
        up.baseValue = 0.0f;
        up.multiplierStat = false;
    }

    Object& price = element(e, card, "PriceArea", kBottom, {0, 46}, {kCardWidth - 30, 64});
    image(price, {0, 0, 0, 0.35f});
    // The HUD's coin: a darker rim around the cash green face.
    Object& coin = element(e, price, "Coin", {0, 0.5f}, {40, 0}, {44, 44});
    image(coin, {0.16f, 0.55f, 0.26f, 1}).sprite = platform::kCircleSprite;
    Object& face = element(e, coin, "Face", kCenter, {0, 0}, {32, 32});
    image(face, {0.35f, 0.88f, 0.45f, 1}).sprite = platform::kCircleSprite;
    Object& cost = element(e, price, "Price", {0.5f, 0.5f}, {22, 0}, {140, 56});
    up.moneyText = Ref<platform::UIText>(Text(cost, "0", 40, {1.0f, 0.92f, 0.55f, 1}));
    up.priceArea = Ref<Object>(price);

    Object& max = element(e, card, "MaxArea", kBottom, {0, 46}, {kCardWidth - 30, 64});
    image(max, {0, 0, 0, 0.35f});
    Object& maxText = element(e, max, "Max", kCenter, {0, 0}, {kCardWidth - 30, 56});
    Text(maxText, "MAX", 40, {0.75f, 0.78f, 0.84f, 1});
    max.setActive(false);
    up.maxArea = Ref<Object>(max);
}

// The row is 4 * 236 + 3 * 18 = 998 units wide, which just holds the outer cards' edges at 499 on
// either side and fits the 1080 canvas. The 4 is written out here while the cards follow
// UpgradeNames(), so a change in the number of upgrades needs a change to this width too.
void BuildUpgradeRow(platform::Engine& e, Object& startPanel) {
    // Just under the middle of the screen, where every screen shape has it above the player:
    // the carrier and the swipe hint under it stay in view.
    Object& row = element(e, startPanel, "Upgrades", kCenter, {0, -40},
                          {4 * kCardWidth + 3 * kCardGap, kCardHeight});
    // Invisible, it catches the taps between the cards: a control that takes nothing.
    image(row, {0, 0, 0, 0}, true);
    row.addComponent<platform::UIButton>().interactable = false;
    row.addComponent<UpgradeRow>();
    const auto& names = UpgradeNames();
    for (size_t i = 0; i < names.size(); ++i)
        BuildUpgradeCard(e, row, names[i], static_cast<int>(i), static_cast<int>(names.size()));
}

// --- the bonus wheel -----------------------------------------------------------------------

// A claim pays the level's earnings times the multiplier on top of them. The wheel is a bonus,
// not the game's income: the segments average under 1, so a level's play pays more than its
// spin, and one lucky spin does not outweigh a level.
const char* const kSegments[] = {"Segment x1",    "Segment x0.5",  "Segment x1.5", "Segment x0.5",
                                 "Segment x0.75", "Segment x1.25", "Segment x0.5", "Segment x1"};
// Follows the table, so adding a segment also narrows the wedges and adds a label.
constexpr int kSegmentCount = sizeof(kSegments) / sizeof(kSegments[0]);
constexpr float kWheelRadius = 310;

// Takes what follows the first "x": "Segment x2.5" becomes "2.5x". The word before the multiplier
// must therefore hold no "x" itself.
std::string segmentLabel(const char* name) {
    std::string s(name);
    return s.substr(s.find('x') + 1) + "x";
}

// `label` may be null when the caller has no use for the caption; otherwise it receives a pointer
// to the text component, which belongs to the new object.
Object& button(platform::Engine& e, Object& parent, const char* name, Vec2 anchor, Vec2 position,
               Vec2 size, Color color, const std::string& caption, float fontSize,
               platform::UIText** label) {
    Object& o = element(e, parent, name, anchor, position, size);
    image(o, color, true);
    o.addComponent<platform::UIButton>();
    Object& l = element(e, o, "Label", kCenter, {0, 0}, size);
    platform::UIText& t = Text(l, caption, fontSize);
    if (label) *label = &t;
    return o;
}

// `feel` may be null. The wheel's parts hang on two parents: the disc and pointer on their own
// panel, the earnings, bonus and buttons directly on the win panel.
void BuildWheelPanel(platform::Engine& e, Object& winPanel, HudFeel* feel) {
    // The win panel's own "Next" is the wheel's decline now; its title moves to the top, under
    // the evolution bar.
    for (Object* child : winPanel.children()) {
        // The children are matched by the names the win panel gave them; under another name the
        // old button would stay beside the wheel's own.
        if (child->name() == "Button") child->setActive(false);
        if (child->name() == "Title") {
            auto* r = child->getComponent<platform::RectNode>();
            r->anchorMin = r->anchorMax = kTop;
            r->anchoredPosition = {0, -420};
        }
    }
    auto& payout = winPanel.addComponent<Up::IncomePayout>();
    Object& earnings = element(e, winPanel, "Earnings", kTop, {0, -545}, {700, 90});
    Object& earningsCaption = element(e, earnings, "Caption", {0, 0.5f}, {170, 0}, {340, 80});
    Text(earningsCaption, "Earned", 54, {0.85f, 0.9f, 1, 0.9f});
    Object& earningsValue = element(e, earnings, "Value", {1, 0.5f}, {-190, 0}, {340, 80});
    Ref<platform::UIText> earningsText(Text(earningsValue, "+0", 64, {1.0f, 0.92f, 0.55f, 1}));
    // The one earnings line: counted up by the HUD's feel where there is one, else written
    // by the payout as it pays. Both show what the payout left, the figure the wheel multiplies.
    if (feel)
        feel->earningsText = earningsText;
    else
        payout.earningsText = earningsText;

    Object& panel = element(e, winPanel, "WheelPanel", kCenter, {0, -40}, {1080, 900});
    auto& spin = panel.addComponent<Wheel::SpinWheel>();

    // The polygon's radius is 310 + 22 = 332, larger than this rectangle, so a dark ring of 22
    // units shows around the disc.
    Object& rim = element(e, panel, "Rim", kCenter, {0, 0}, {2 * kWheelRadius, 2 * kWheelRadius});
    polygon(rim, platform::wedgePoints(kWheelRadius + 22, 0, 360, 72), {0.12f, 0.13f, 0.2f, 1});
    Object& disc = element(e, panel, "Disc", kCenter, {0, 0}, {2 * kWheelRadius, 2 * kWheelRadius});
    // The disc is the part SpinWheel gets as its wheel; segments and labels are its children,
    // while rim, hub and pointer are not.
    spin.wheel = Ref<platform::RectNode>(*disc.getComponent<platform::RectNode>());
    auto& labels = disc.addComponent<WheelLabels>();
    // About 211 units from the centre, nearer the rim, where the wedges are wide enough for the
    // text.
    labels.radius = kWheelRadius * 0.68f;
    const Color colors[] = {{0.93f, 0.33f, 0.25f, 1},
                            {0.98f, 0.72f, 0.18f, 1},
                            {0.25f, 0.62f, 0.95f, 1},
                            {0.36f, 0.78f, 0.38f, 1}};
    // Eight segments give 45 degrees each.
    const float step = 360.0f / kSegmentCount;
    for (int i = 0; i < kSegmentCount; ++i) {
        Object& seg = filling(e, disc, kSegments[i]);
        // Segment 0 is at the top; the others follow clockwise.
        const float middle = -step * static_cast<float>(i);
        // Negative angles turn clockwise: segment 1 lies at -45 degrees and segment 2 at -90, on
        // the right.
        seg.node().setLocalEulerAngles({0, 0, middle});
        // Each wedge is the same shape, drawn around straight up, from 67.5 to 112.5 degrees; the
        // turn of its node puts it in place.
        auto wedge = platform::wedgePoints(kWheelRadius, 90 - step * 0.5f, 90 + step * 0.5f, 8);
        // Neighbours differ because the number of segments is a multiple of four. A ninth would
        // get the first colour again and stand next to segment 0.
        polygon(seg, wedge, colors[i % 4]);
        // The collider uses the drawn outline, so the segment under the pointer is the one the
        // player sees there.
        seg.addComponent<platform::Collider2D>().points = wedge;
    }
    // The labels belong to the disc and not to the segments, so they do not take on a segment's
    // turn. All start at the centre; WheelLabels gets each with its angle, the same one its wedge
    // was turned by.
    for (int i = 0; i < kSegmentCount; ++i) {
        Object& label =
            element(e, disc, std::string("Label ") + std::to_string(i), kCenter, {0, 0}, {150, 80});
        Text(label, segmentLabel(kSegments[i]), 60);
        labels.labels.push_back(
            {Ref<platform::RectNode>(*label.getComponent<platform::RectNode>()), -step * i});
    }
    Object& hub = element(e, panel, "Hub", kCenter, {0, 0}, {90, 90});
    polygon(hub, platform::wedgePoints(45, 0, 360, 36), {0.12f, 0.13f, 0.2f, 1});

    // The pointer stands over the top of the disc; its tip reaches into the segments' rims.
    Object& pointer = element(e, panel, "Pointer", kCenter, {0, kWheelRadius + 40}, {90, 100});
    // The pointer's centre is at 310 + 40 = 350 and its tip 70 below, at 280, which is 30 inside
    // the disc's edge.
    polygon(pointer, {{-42, 44}, {0, -70}, {42, 44}}, {1, 1, 1, 1});
    auto& tip = pointer.addComponent<platform::Collider2D>();
    tip.isTrigger = true;
    // A small box by the tip touches as little as possible beyond the segment pointed at. Moved
    // down by 60, its centre lies at 350 - 60 = 290, inside the wedges' radius of 310; left
    // unmoved it would miss them.
    tip.points = platform::boxPoints({14, 14});
    for (auto& p : tip.points)
        p.y -= 60;
    spin.handle = Ref<Wheel::Handle>(pointer.addComponent<Wheel::Handle>());

    Object& bonus = element(e, winPanel, "Bonus", kBottom, {0, 470}, {600, 90});
    spin.moneyText = Ref<platform::UIText>(Text(bonus, "+0", 72, {1.0f, 0.92f, 0.55f, 1}));
    platform::UIText* caption = nullptr;
    Object& claim = button(e, winPanel, "ClaimButton", kBottom, {0, 320}, {600, 150},
                           {0.30f, 0.80f, 0.40f, 1}, "Claim 1x", 70, &caption);
    // SpinWheel is given the claim button's own caption, so the text it writes there appears on
    // the button. `caption` was set by the button() call above.
    spin.infoText = Ref<platform::UIText>(*caption);
    claim.getComponent<platform::UIButton>()->onClick.addPersistent(
        Ref<Wheel::SpinWheel>(spin), [](Wheel::SpinWheel& s) { s.ButtonHandler(); });
    // The headless run looks this button up by its name to decline a wheel nobody answers, so the
    // name must match the one in PlayWheelToChoice.
    Object& decline = button(e, winPanel, "DeclineButton", kBottom, {0, 150}, {420, 100},
                             {0, 0, 0, 0.35f}, "No thanks", 50, nullptr);
    decline.getComponent<platform::UIButton>()->onClick.addPersistent(
        Ref<Wheel::SpinWheel>(spin), [](Wheel::SpinWheel& s) { s.RefuseOffer(); });
}

}  // namespace

// The table is static: the caller must not free it, and the pointer stays valid for the whole
// program.
const char* const* WheelSegmentNames(int& count) {
    count = kSegmentCount;
    return kSegments;
}

// Needs HudFlow on the canvas and does nothing without it; a missing panel just leaves out its
// part. HudFeel must be there already if it is to show the earnings. Each call adds a new set of
// objects, so call it once per HUD.
void BuildMetaHud(platform::Engine& e, Object& hudCanvas) {
    auto* flow = hudCanvas.getComponent<HudFlow>();
    if (flow == nullptr) return;
    if (flow->startPanel) BuildUpgradeRow(e, *flow->startPanel);
    if (flow->winPanel) BuildWheelPanel(e, *flow->winPanel, hudCanvas.getComponent<HudFeel>());
}

}  // namespace Tarvok::Content
