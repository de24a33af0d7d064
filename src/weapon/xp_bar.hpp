#pragma once
// The evolution bar on the HUD: a slider over the currency range of the current tier, the
// tier's picture filling up with the progress, and the percentage. It follows the Evolver at
// every physics step. Its percent label is where flying pieces aim.
#include <string>

#include "platform/scene/component.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_slider.hpp"
#include "platform/ui/ui_text.hpp"

namespace Tarvok::Runner {

class Evolver;

/// The bar's fill for `value` in a tier range [from, to): within [0, 1]. A range without width
/// (to not above from) is full once the value reaches `to` and empty below it; never NaN.
float BarFill(float value, float from, float to);
/// The percentage shown for a fill: rounded down to a whole number, then "%" (0.999 is "99%").
std::string PercentText(float fill);

class XPBar : public platform::ComponentOf<XPBar> {
public:
    platform::Ref<platform::UISlider> Slider;
    /// The current tier's pictures; the foreground one is filled by the progress.
    platform::Ref<platform::UIImage> CurrentGunImageBG;
    platform::Ref<platform::UIImage> CurrentGunImageFG;
    /// Holder of the percentage label.
    platform::Ref<platform::Object> percentParent;
    platform::Ref<platform::UIText> percentText;

    /// The scene's Evolver, cached.
    Evolver* evolver();
    /// Takes the Evolver's tier and currency (what every physics step does).
    void Refresh();

    void fixedUpdate() override { Refresh(); }
    void visitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<Evolver> _evolver;
};

}  // namespace Tarvok::Runner
