#pragma once
// Physics bridge (placeholder until the Bullet bridge lands): the frame calls simulate().
namespace platform {

class Engine;

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    /// One fixed step: push node placements, step the world, write bodies back, deliver
    /// trigger and collision callbacks.
    void simulate(float step) { (void)step; }

  private:
    Engine& engine_;
};

}  // namespace platform
