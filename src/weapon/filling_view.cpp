/*
 * Each late update maps the first material's "_Filling" value to a scale between `emptyScale` and
 * the size recorded in start().
 */
#include "weapon/filling_view.hpp"

#include <algorithm>

#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"
#include "weapon/shoot_controller.hpp"

namespace Tarvok::Runner {

void FillingView::start() {
    fullScale_ = node().localScale();
}

void FillingView::lateUpdate() {
    auto* r = getComponent<platform::MeshRenderer>();
    if (r == nullptr || r->materials().empty()) return;
    float v = r->materials().front().getFloat("_Filling", ShootController::startValue);
    float f = (v - ShootController::startValue) /
              (ShootController::endValue - ShootController::startValue);
    f = std::clamp(f, 0.0f, 1.0f);
    // With an `emptyScale` of 0.3, a half-filled cast gives 0.3 + 0.7 x 0.5 = 0.65 of full size.
    node().setLocalScale(fullScale_ * (emptyScale + (1.0f - emptyScale) * f));
}

}  // namespace Tarvok::Runner
