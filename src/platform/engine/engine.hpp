#pragma once
// The engine: owns the scene and every subsystem, and runs frames in one fixed order
// (engine/frame.cpp). Components reach it through Component::engine().
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/math/types.hpp"
#include "platform/services/audio.hpp"
#include "platform/services/log.hpp"
#include "platform/services/random.hpp"
#include "platform/services/time.hpp"

namespace platform {

class Scene;
class TemplateLibrary;
class RoutineScheduler;
class TweenSystem;
class PhysicsWorld;
class Input;

struct EngineConfig {
    uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    int maxStepsPerFrame = 8;
    bool echoLog = true;
};

class Engine {
  public:
    explicit Engine(const EngineConfig& config = {});
    Engine(const Engine&) = delete;
    ~Engine();

    Time& time() { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Audio& audio() { return audio_; }
    /// Screen size in pixels: the window's, or a portrait phone screen when headless.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(const Vec2& pixels) {
        if (pixels.x > 0 && pixels.y > 0) screenSize_ = pixels;
    }
    Scene& scene() { return *scene_; }
    TemplateLibrary& templates() { return *templates_; }
    RoutineScheduler& routines() { return *routines_; }
    TweenSystem& tweens() { return *tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    Input& input() { return *input_; }

    /// Runs one frame of `unscaledDelta` real seconds (see frame.cpp for the order).
    void runFrame(float unscaledDelta);
    /// Drawing hook of the window; headless runs leave it empty.
    std::function<void()> onDraw;

    // Scenes by build index. A builder creates the scene's objects.
    using SceneBuilder = std::function<void(Engine&)>;
    void registerScene(int buildIndex, SceneBuilder builder);
    /// Replaces every live object with the scene's at the end of this frame.
    void loadScene(int buildIndex);
    /// Replaces every live object now (start-up and tests).
    void loadSceneNow(int buildIndex);
    int activeScene() const { return activeScene_; }
    int sceneLoadCount() const { return sceneLoads_; }

  private:
    void physicsPhase();
    void finishSceneLoad();

    Time time_;
    Log log_;
    Random random_;
    Audio audio_;
    Vec2 screenSize_{540.0f, 960.0f};
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Input> input_;
    std::map<int, SceneBuilder> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    int sceneLoads_ = 0;
    double accumulator_ = 0.0;
};

}  // namespace platform
