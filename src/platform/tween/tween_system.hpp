#pragma once
// Tweens (placeholder until the tweening layer lands): the frame calls advance().
namespace platform {

class Engine;

class TweenSystem {
  public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}
    void advance(float scaledDelta) { (void)scaledDelta; }
    /// Drops every tween (a scene load).
    void clear() {}

  private:
    Engine& engine_;
};

}  // namespace platform
