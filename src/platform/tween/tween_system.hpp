#pragma once
// Tweens (placeholder until the tweening layer lands): the frame calls advance().
#include <functional>

#include "platform/math/types.hpp"
#include "platform/scene/ref.hpp"

namespace platform {

enum class Ease { Linear, OutBack, InBack };
struct TweenHandle {
    TweenHandle& ease(Ease) { return *this; }
};

class Engine;

class TweenSystem {
  public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}
    void advance(float scaledDelta) { (void)scaledDelta; }
    template <class T>
    TweenHandle value(std::function<Vec2()>, std::function<void(Vec2)> set, Vec2 to, float,
                      const Ref<T>&) {
        set(to);
        return {};
    }
    /// Drops every tween (a scene load).
    void clear() {}

  private:
    Engine& engine_;
};

}  // namespace platform
