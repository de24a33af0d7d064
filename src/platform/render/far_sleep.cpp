#include "platform/render/far_sleep.hpp"

#include <cmath>
#include <iterator>

#include "platform/render/camera.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/object.hpp"

namespace platform {

int64_t FarSleep::cellOf(float v) {
    // Clamped, so that a place out of all proportion (or not a number) still names a cube.
    constexpr double kLimit = 1 << 20;
    const double c = std::floor(static_cast<double>(v) / kCell);
    return static_cast<int64_t>(c > -kLimit ? (c < kLimit ? c : kLimit) : -kLimit);
}

int64_t FarSleep::cellKey(int64_t x, int64_t y, int64_t z) {
    // 21 bits a coordinate: cubes of 256 units reach far beyond any float placement that
    // still has the precision to be played.
    constexpr int64_t kMask = (int64_t{1} << 21) - 1;
    return ((x & kMask) << 42) | ((y & kMask) << 21) | (z & kMask);
}

void FarSleep::beginFrame(const Scene& scene) {
    const Camera* camera = Camera::main(scene);
    hasView_ = camera != nullptr && camera->farClip > 0.0f;
    if (!hasView_) {
        // Nothing is far without a view: everyone asleep wakes.
        for (auto& [key, list] : cells_)
            for (Sleeper& s : list)
                if (Component* c = s.component.component()) c->setResting(false);
        cells_.clear();
        sleeping_ = 0;
        return;
    }
    eye_ = camera->node().position();
    reach_ = camera->farClip;
    if (sleeping_ == 0) return;
    // Woken in the order they fell asleep; the scene puts each back in its place. Returns
    // whether the cube is empty now.
    auto wake = [this](std::vector<Sleeper>& list) {
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i].component.component();
            if (c == nullptr) continue;  // gone meanwhile
            if (far(list[i].at)) {
                list[kept++] = list[i];
                continue;
            }
            c->setResting(false);
        }
        sleeping_ -= list.size() - kept;
        list.resize(kept);
        return list.empty();
    };
    const int64_t x0 = cellOf(eye_.x - reach_), x1 = cellOf(eye_.x + reach_);
    const int64_t y0 = cellOf(eye_.y - reach_), y1 = cellOf(eye_.y + reach_);
    const int64_t z0 = cellOf(eye_.z - reach_), z1 = cellOf(eye_.z + reach_);
    const double cubes = static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1) *
                         static_cast<double>(z1 - z0 + 1);
    if (cubes > static_cast<double>(cells_.size())) {
        // A reach wider than the sleepers are spread: look at each of their cubes instead.
        for (auto it = cells_.begin(); it != cells_.end();)
            it = wake(it->second) ? cells_.erase(it) : std::next(it);
        return;
    }
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t z = z0; z <= z1; ++z) {
                auto it = cells_.find(cellKey(x, y, z));
                if (it != cells_.end() && wake(it->second)) cells_.erase(it);
            }
}

bool FarSleep::far(const Vec3& at) const {
    if (!hasView_) return false;
    const Vec3 d = at - eye_;
    return glm::dot(d, d) > reach_ * reach_;
}

void FarSleep::sleep(Component& component, const Vec3& at) {
    component.setResting(true);
    cells_[cellKey(cellOf(at.x), cellOf(at.y), cellOf(at.z))].push_back(
        {Ref<Component>(&component).base(), at});
    ++sleeping_;
}

bool FarSleep::sleepIfFar(Component& component) {
    if (!hasView_) return false;
    const Vec3 at = component.node().position();
    if (!far(at)) return false;
    sleep(component, at);
    return true;
}

void FarSleep::clear() {
    cells_.clear();
    sleeping_ = 0;
}

}  // namespace platform
