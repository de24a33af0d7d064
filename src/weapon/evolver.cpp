/*
 * Turns a currency value into a weapon tier and shows that tier on the player. UpdateCurrency and
 * BulletUpgradeButton set a target and restart LerpCurrency, which moves EvolveCurrency and calls
 * CheckEvolve on each frame. CheckEvolve looks the tier up and, when it has changed, stores it in
 * currentGun_ and calls Evolve. The Change methods read currentGun_, so it must be set before they
 * run. On start the first tier takes the same path without animation.
 */
#include "weapon/evolver.hpp"

#include <algorithm>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/skinned_renderer.hpp"
#include "platform/routine/scheduler.hpp"
#include "platform/scene/object.hpp"
#include "platform/tween/tween_system.hpp"
#include "player/player_sm.hpp"
#include "weapon/mold_controller.hpp"
#include "weapon/shoot_controller.hpp"

namespace Tarvok::Runner {

using Main::CORE;

namespace {
// Falls back to 0 when no game data exists, so the lookup then starts from an empty currency.
float SavedBullet() {
    const Main::GameData* data = CORE::DATA.get();
    return data ? data->Bullet() : 0.0f;
}
}  // namespace

PlayerSM* Evolver::Player() {
    if (_player.empty()) _player = getComponentInParent<PlayerSM>();
    return _player.get();
}

// True only during the animated evolution; the immediate path starts no routine.
bool Evolver::evolving() const {
    return engine().routines().running(*evolveCR);
}

void Evolver::start() {
    EvolveCurrency = targetCurrency_ = SavedBullet();
    CheckEvolve(true);
}

const MoldData* Evolver::Lookup(float currency) {
    if (!EvolveTable) {
        engine().log().error("Evolve Table is empty");
        return nullptr;
    }
    return EvolveTable->GetCurrentGun(currency, engine().log());
}

// The tier is compared by pointer, so the per-frame calls do not restart a running evolution while
// the tier stays the same. `immediately` skips that test, so start() applies the tier even though
// nothing changed hands.
void Evolver::CheckEvolve(bool immediately) {
    const MoldData* gun = Lookup(EvolveCurrency);
    if (!immediately && currentGun_ == gun) return;
    currentGun_ = gun;
    Evolve(currentGun_, immediately);
}

void Evolver::UpdateCurrency(float increaseAmount) {
    targetCurrency_ += increaseAmount;
    RestartCurrencyAnimation();
}

void Evolver::BulletUpgradeButton() {
    // One punch at a time: the flag is set only when a bar exists, since only the tween's
    // completion clears it.
    if (!*scaleTween) {
        if (auto* ui = CORE::UI.get())
            if (platform::Object* bar = ui->slider.get()) {
                *scaleTween = true;
                platform::Ref<Evolver> self(this);
                engine()
                    .tweens()
                    .punchScale(*bar, platform::Vec3{0.1f}, 0.2f, 10, 1.0f)
                    .onComplete([self] {
                        if (Evolver* e = self.get()) *e->scaleTween = false;
                    });
            }
    }
    // Replaces the target instead of adding to it, so amounts added earlier by UpdateCurrency
    // count only if the saved value holds them.
    targetCurrency_ = SavedBullet();
    RestartCurrencyAnimation();
}

void Evolver::RestartCurrencyAnimation() {
    stopRoutine(*LerpCurrencyCR);
    *LerpCurrencyCR = startRoutine(LerpCurrency());
}

platform::Routine Evolver::LerpCurrency() {
    float from = EvolveCurrency;
    float t = 0.0f;
    for (;;) {
        EvolveCurrency = from + (targetCurrency_ - from) * std::clamp(t, 0.0f, 1.0f);
        t += 4.0f * engine().time().deltaTime;
        CheckEvolve(false);
        co_await platform::NextFrame{};
    }
}

void Evolver::Evolve(const MoldData* newGun, bool immediately) {
    (void)newGun;  // the caller has just made it current; both paths show CurrentGun
    // A newer tier replaces an evolution still under way, so two routines never scale the bucket
    // at once.
    stopRoutine(*evolveCR);
    if (immediately) {
        EvolveImmediately();
        return;
    }
    *evolveCR = startRoutine(EvolveAnimated());
}

void Evolver::EvolveImmediately() {
    ChangePattern(true);
    ChangeBucket();
    ChangeLaw();
    gunData = currentGun_;
    if (PlayerSM* p = Player()) p->CheckNewGrid();
}

// Firing stays off for the whole change. The bucket shrinks for about 0.3 s, is swapped while
// small, and grows for another 0.3 s, while the molds run their own pattern tweens alongside.
platform::Routine Evolver::EvolveAnimated() {
    Shoot(false);
    ChangePattern(false);
    auto setBucketScale = [this](float s) {
        if (platform::Object* b = bucketParent.get()) b->node().setLocalScale(platform::Vec3{s});
    };
    float t = 0.0f;
    do {
        setBucketScale(1.0f - std::min(t, 1.0f));
        t += engine().time().deltaTime / 0.3f;
        co_await platform::NextFrame{};
    } while (t < 1.0f);
    ChangeBucket();
    ChangeLaw();
    // Growth restarts at scale 0 in the same frame as the swap, so the new bucket does not flash
    // at full size.
    t = 0.0f;
    do {
        setBucketScale(std::min(t, 1.0f));
        t += engine().time().deltaTime / 0.3f;
        co_await platform::NextFrame{};
    } while (t < 1.0f);
    // The loop ends as soon as t reaches 1, before writing that value, so the exact full scale is
    // set here.
    setBucketScale(1.0f);
    Shoot(true);
}

void Evolver::Shoot(bool active) {
    PlayerSM* p = Player();
    if (p == nullptr) return;
    // Switching off is unconditional; switching on also needs the player's consent at that moment.
    bool on = active && p->MayShoot();
    for (auto& m : p->Molds)
        if (MoldController* mold = m.get())
            if (ShootController* s = mold->shooter()) s->canShoot = on;
}

void Evolver::ChangePattern(bool immediately) {
    if (currentGun_ == nullptr) return;
    for (MoldController* m : object().getComponentsInChildren<MoldController>())
        m->ChangePattern(currentGun_->moldIndex, immediately);
}

void Evolver::ChangeBucket() {
    platform::Object* bucket = bucketParent.get();
    if (bucket == nullptr || currentGun_ == nullptr) return;
    // Hiding all children first means an index outside the list leaves no bucket shown.
    for (platform::Object* child : bucket->children())
        child->setActive(false);
    auto i = static_cast<size_t>(currentGun_->moldIndex);
    if (currentGun_->moldIndex >= 0 && i < bucket->childCount()) bucket->child(i).setActive(true);
}

namespace {
// Replaces only the first slot and keeps further materials; a renderer with none gets its first.
void SetFirstMaterial(platform::Renderer& r, const platform::Material& m) {
    if (r.materials().empty())
        r.materials().push_back(m);
    else
        r.materials().front() = m;
}
}  // namespace

void Evolver::ChangeLaw() {
    platform::Object* laws = lawParent.get();
    if (laws == nullptr || currentGun_ == nullptr) return;
    for (auto* r : laws->getComponentsInChildren<platform::SkinnedRenderer>())
        SetFirstMaterial(*r, currentGun_->lawMaterial);
    for (auto* r : laws->getComponentsInChildren<platform::MeshRenderer>())
        SetFirstMaterial(*r, currentGun_->lawMaterial);
}

void Evolver::BlinkAndScaleLaws() {
    platform::Object* laws = lawParent.get();
    if (laws == nullptr) return;
    auto& tweens = engine().tweens();
    platform::Ref<Evolver> self(this);
    if (!*blinkTween) {
        *blinkTween = true;
        tweens.punchScale(*laws, platform::Vec3{0.2f}, 0.2f, 1, 1.0f).onComplete([self] {
            if (Evolver* e = self.get()) *e->blinkTween = false;
        });
    }
    // The return colour comes from the tier, not from the renderer, so a blink begun during
    // another does not take the half-white colour as its end state.
    platform::Color back =
        currentGun_ ? currentGun_->lawMaterial.getColor("_BottomColor") : platform::Color::white();
    // The completion handler runs after this method has returned, so it holds its own copies of
    // the reference and the colour.
    auto blink = [&](platform::Renderer* r) {
        platform::Ref<platform::Renderer> ref(r);
        tweens.materialColor(*r, "_BottomColor", platform::Color::white(), 0.1f)
            .onComplete([ref, back] {
                if (platform::Renderer* rr = ref.get())
                    rr->engine().tweens().materialColor(*rr, "_BottomColor", back, 0.1f);
            });
    };
    for (auto* r : laws->getComponentsInChildren<platform::SkinnedRenderer>())
        blink(r);
    for (auto* r : laws->getComponentsInChildren<platform::MeshRenderer>())
        blink(r);
}

void Evolver::visitFields(platform::FieldVisitor& v) {
    v.field("_player", _player);
    v.field("EvolveCurrency", EvolveCurrency);
    v.field("EvolveTable", EvolveTable);
    v.field("targetCurrency", targetCurrency_);
    v.field("bucketParent", bucketParent);
    v.field("lawParent", lawParent);
}

}  // namespace Tarvok::Runner
