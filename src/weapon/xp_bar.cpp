#include "weapon/xp_bar.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "weapon/evolver.hpp"

namespace Tarvok::Runner {

float BarFill(float value, float from, float to) {
    if (std::isnan(value)) return 0.0f;
    if (!(to > from)) return value >= to ? 1.0f : 0.0f;
    const float fill = (value - from) / (to - from);
    if (!(fill > 0.0f)) return 0.0f;
    return fill < 1.0f ? fill : 1.0f;
}

std::string PercentText(float fill) {
    // A fill that is a whole percent in decimal (0.57) can sit a hair below it in binary; the
    // slack keeps it from showing one less without lifting 0.999 to 100.
    const double percent = std::floor(static_cast<double>(fill) * 100.0 + 1e-4);
    return std::to_string(static_cast<int>(std::clamp(percent, 0.0, 100.0))) + "%";
}

Evolver* XPBar::evolver() {
    if (_evolver.get() == nullptr)
        if (Evolver* ev = scene().findObjectOfType<Evolver>())
            _evolver = platform::Ref<Evolver>(ev);
    return _evolver.get();
}

void XPBar::Refresh() {
    Evolver* ev = evolver();
    if (ev == nullptr || !ev->EvolveTable) return;
    const MoldData* gun = ev->CurrentGun();
    const EvolveParameter* entry = ev->EvolveTable->GetCurrentParameter(gun, engine().log());
    if (entry == nullptr) return;
    const float from = entry->EvolveCurrencyRange.x, to = entry->EvolveCurrencyRange.y;
    if (platform::UISlider* s = Slider.get()) {
        s->setMinValue(from);
        s->setMaxValue(to);
        s->setValue(ev->EvolveCurrency);
    }

    // The gun's pictures and the percent show only for a gun with pictures. Switched only
    // when that changes: this runs every frame.
    const bool pictured = gun != nullptr && !gun->backGround.empty();
    if (platform::UIImage* bg = CurrentGunImageBG.get()) {
        if (bg->enabled() != pictured) bg->setEnabled(pictured);
        if (pictured) bg->sprite = gun->backGround;
    }
    platform::UIImage* fg = CurrentGunImageFG.get();
    if (fg) {
        if (fg->enabled() != pictured) fg->setEnabled(pictured);
        if (pictured) fg->sprite = gun->forGround;
    }
    if (platform::Object* p = percentParent.get(); p && p->activeSelf() != pictured)
        p->setActive(pictured);

    const float fill = BarFill(ev->EvolveCurrency, from, to);
    if (fg) fg->setFillAmount(fill);
    if (platform::UIText* t = percentText.get()) t->text = PercentText(fill);
}

void XPBar::visitFields(platform::FieldVisitor& v) {
    v.field("_evolver", _evolver);
    v.field("Slider", Slider);
    v.field("CurrentGunImageBG", CurrentGunImageBG);
    v.field("CurrentGunImageFG", CurrentGunImageFG);
    v.field("percentParent", percentParent);
    v.field("percentText", percentText);
}

}  // namespace Tarvok::Runner
