/*
 * Runs a card's labels, stars and art, its trip to the product line, and the effect it has on a
 * bullet. Card states and the drag code call in from outside, and no method here changes state.
 * Hits enter through SetStars, which lights one star and lets CheckStars turn a full row into
 * value; the value then feeds the labels, the tripling test and ApplyTo. Whether a double card is
 * tripled is kept nowhere but in the name label's text, so whatever rewrites that label also
 * changes the card's effect.
 */
#include "cards/card_sm.hpp"

#include "cards/card_rules.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/object.hpp"
#include "platform/tween/tween_system.hpp"
#include "weapon/projectile.hpp"

namespace Tarvok::Runner {

namespace {
constexpr platform::Vec3 kProductLine{-4.0f, 1.0f, kHopAhead};  // x, y; z is added to the card's
constexpr float kHopSeconds = 0.5f;
// A duration, not a speed: a longer kSlideLength makes the card slide faster, not longer.
constexpr float kSlideSeconds = 10.0f;
}  // namespace

const char* CardSM::TypeName(CardType type) {
    switch (type) {
        case CardType::Bigger:
            return "Bigger";
        case CardType::Critical:
            return "Critical";
        case CardType::Double:
            return "Double";
        case CardType::Ricochet:
            return "Ricochet";
        case CardType::Range:
            return "Range";
        case CardType::Damage:
            return "Damage";
    }
    // Reached only by a number outside the enum, such as a cast 6; the switch has no default.
    return "Bigger";
}

platform::Collider* CardSM::collider() const {
    return getComponent<platform::Collider>();
}

void CardSM::SetCard() {
    if (cardType == CardType::Range) {
        FireRange();
        SetSprite();
    } else if (cardType == CardType::Damage) {
        Damage();
        SetSprite();
    }
}

// Hiding the empty marks as well as the stars is what stops hits from counting: SetStars looks for
// an active mark and finds none to light.
void CardSM::FireRange() {
    for (auto& s : stars)
        if (platform::Object* o = s.get()) o->setActive(false);
    for (auto& s : starsBG)
        if (platform::Object* o = s.get()) o->setActive(false);
}

void CardSM::Damage() {
    FireRange();
}

void CardSM::SetSprite() {
    const auto index = static_cast<size_t>(cardType);
    if (platform::SpriteRenderer* r = icon.get())
        if (index < spriteList.size()) r->sprite = spriteList[index];
    // The background goes on material 1, so the body needs at least two. A kind beyond the end of
    // either list keeps the art it already has.
    if (platform::MeshRenderer* body = cardBgMaterial.get())
        if (body->materials().size() > 1 && index < cardBgMatList.size())
            body->materials()[1].setTexture("_MainTex", cardBgMatList[index]);
}

void CardSM::SetValueText() {
    if (platform::TextLabel* t = valueText.get()) t->text = CardValueText(value);
    RefreshCellLabel();
}

// Writes the plain kind name over the label, so calling this on a tripled card makes it an
// ordinary double again.
void CardSM::SetUpgradeNameText() {
    if (platform::TextLabel* t = upgradeNameText.get()) t->text = TypeName(cardType);
    RefreshCellLabel();
}

void CardSM::RefreshCellLabel() {
    if (platform::TextLabel* t = cellLabel.get())
        t->text = CellLabelText(cardType == CardType::Double, isTriple(), value);
}

void CardSM::ShowCellLabel(bool onCell) {
    platform::TextLabel* cell = cellLabel.get();
    if (cell == nullptr) return;
    // Refreshed even if the label is already showing, because the tripled name is written straight
    // to the name label without updating this one.
    RefreshCellLabel();
    // A move from cell to cell asks for the same state twice. Without this return the second call
    // would record the hidden labels as their normal state, and they would stay hidden off the
    // grid.
    if (cell->object().activeSelf() == onCell) return;
    platform::Object* name = upgradeNameText ? &upgradeNameText->object() : nullptr;
    platform::Object* shown = valueText ? &valueText->object() : nullptr;
    if (onCell) {
        nameShown_ = name == nullptr || name->activeSelf();
        valueShown_ = shown == nullptr || shown->activeSelf();
    }
    if (name) name->setActive(!onCell && nameShown_);
    if (shown) shown->setActive(!onCell && valueShown_);
    cell->object().setActive(onCell);
}

void CardSM::SetStars() {
    for (size_t i = 0; i < starsBG.size(); ++i) {
        platform::Object* mark = starsBG[i].get();
        // An inactive mark is one whose star is already lit, so the first active one is next in
        // line.
        if (mark == nullptr || !mark->activeSelf()) continue;
        mark->setActive(false);
        if (i < stars.size())
            if (platform::Object* star = stars[i].get()) star->setActive(true);
        break;
    }
    CheckStars();
}

void CardSM::CheckStars() {
    // Tests the flag left by the previous call, so the full row stays visible until one more hit.
    // With three stars and value 4, hits one to three light them, and the fourth raises the value
    // to 5 and empties the row without lighting a star.
    if (allStarsOpen) {
        value += 1.0f;
        SetValueText();
        for (auto& s : stars)
            if (platform::Object* o = s.get()) o->setActive(false);
        for (auto& s : starsBG)
            if (platform::Object* o = s.get()) o->setActive(true);
    }
    // Recounted after any reset, so a row just cashed in reads as not full. An unset star counts
    // as unlit and keeps the row from filling; an empty list counts as full.
    allStarsOpen = true;
    for (auto& s : stars)
        if (platform::Object* o = s.get(); o == nullptr || !o->activeSelf()) allStarsOpen = false;
}

bool CardSM::isTriple() const {
    const platform::TextLabel* t = upgradeNameText.get();
    return t != nullptr && t->text == kTripleName;
}

void CardSM::MoveToProductLine() {
    // Off during the hop so nothing can hit the card in flight; the completion below turns it back
    // on before the slide.
    if (platform::Collider* c = collider()) c->setEnabled(false);
    object().setParent(nullptr, true);
    const platform::Vec3 at = node().position();
    auto& tweens = engine().tweens();
    // The card may be destroyed before the hop ends, so the completion holds a Ref and checks it
    // instead of capturing this.
    platform::Ref<CardSM> self(this);
    tweens.move(object(), {kProductLine.x, kProductLine.y, at.z + kProductLine.z}, kHopSeconds)
        .onComplete([self] {
            CardSM* card = self.get();
            if (card == nullptr) return;
            if (platform::Collider* c = card->collider()) c->setEnabled(true);
            const platform::Vec3 here = card->node().position();
            card->engine().tweens().move(
                card->object(), here + platform::Vec3(0.0f, 0.0f, kSlideLength), kSlideSeconds);
        });
    // A double card travels without its value label. ShowCellLabel remembers that, so the label
    // stays hidden when the card later leaves a cell.
    if (cardType == CardType::Double) {
        if (platform::TextLabel* t = valueText.get()) t->object().setActive(false);
        if (value >= kTripleOnHop)
            if (platform::TextLabel* t = upgradeNameText.get()) t->text = kTripleName;
    }
}

// Only range and damage cards pass their value on; for a double card it matters only through the
// tripled name.
void CardSM::ApplyTo(Projectile& bullet) const {
    switch (cardType) {
        case CardType::Bigger:
            bullet.Bigger();
            break;
        case CardType::Critical:
            bullet.Cricital();
            break;
        case CardType::Double:
            bullet.Double();
            if (isTriple()) bullet.isTriple = true;
            break;
        case CardType::Ricochet:
            bullet.UpgradeRicochet();
            break;
        case CardType::Range:
            bullet.FireRange(value);
            break;
        case CardType::Damage:
            bullet.Damage(value);
            break;
    }
}

// nameShown_ and valueShown_ are not visited, so a visitor never sees which labels a card on a
// cell has hidden.
void CardSM::visitFields(platform::FieldVisitor& v) {
    v.field("cardType", cardType);
    v.field("value", value);
    v.field("onGrid", onGrid);
    v.field("ballCard", ballCard);
    v.field("lastParent", lastParent);
    v.field("upgradeNameText", upgradeNameText);
    v.field("valueText", valueText);
    v.field("cellLabel", cellLabel);
    v.field("icon", icon);
    v.field("onBulletHitMMF", onBulletHitMMF);
    v.field("onPlayerHitMMF", onPlayerHitMMF);
    v.field("onPlayerEffectMMF", onPlayerEffectMMF);
    v.field("spriteList", spriteList);
    v.field("cardBgMaterial", cardBgMaterial);
    v.field("cardBgMatList", cardBgMatList);
    v.field("starsBG", starsBG);
    v.field("stars", stars);
    v.field("allStarsOpen", allStarsOpen);
    v.field("hitCount", hitCount);
}

}  // namespace Tarvok::Runner
