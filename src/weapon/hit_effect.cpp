/*
 * Scales an object and fades its materials over a lifetime, then disables itself.
 */
#include "weapon/hit_effect.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Runner {

void HitEffect::start() {
    startScale_ = node().localScale();
}

void HitEffect::update() {
    age_ += engine().time().deltaTime;
    // A lifetime of 0 or less goes straight to the end state, which also avoids dividing by zero.
    float k = lifetime > 0.0f ? std::clamp(age_ / lifetime, 0.0f, 1.0f) : 1.0f;
    node().setLocalScale(startScale_ * (1.0f + (growth - 1.0f) * k));
    object().forEachComponentInChildren<platform::Renderer>([k](platform::Renderer* r) {
        for (platform::Material& m : r->materials())
            m.color.a = 1.0f - k;
    });
    if (k >= 1.0f) setEnabled(false);
}

}  // namespace Tarvok::Runner
