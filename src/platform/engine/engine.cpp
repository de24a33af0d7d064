#include "platform/engine/engine.hpp"

#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/routine/scheduler.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/tween/tween_system.hpp"

namespace platform {

Engine::Engine(const EngineConfig& config) : random_(config.seed) {
    time_.fixedDeltaTime = config.fixedDeltaTime;
    time_.maxStepsPerFrame = config.maxStepsPerFrame;
    log_.setEcho(config.echoLog);
    routines_ = std::make_unique<RoutineScheduler>();
    scene_ = std::make_unique<Scene>(*this);
    templates_ = std::make_unique<TemplateLibrary>(*this);
    tweens_ = std::make_unique<TweenSystem>(*this);
    physics_ = std::make_unique<PhysicsWorld>(*this);
    input_ = std::make_unique<Input>(*this);
}

Engine::~Engine() {
    // Live objects get their callbacks while every subsystem still exists.
    scene_->destroyAllLive();
    routines_->stopAll();
    templates_.reset();
    input_.reset();
    tweens_.reset();
    scene_.reset();
    physics_.reset();
    routines_.reset();
}

void Engine::registerScene(int buildIndex, SceneBuilder builder) {
    scenes_[buildIndex] = std::move(builder);
}

void Engine::loadScene(int buildIndex) {
    pendingScene_ = buildIndex;
}

void Engine::loadSceneNow(int buildIndex) {
    pendingScene_ = buildIndex;
    finishSceneLoad();
}

void Engine::finishSceneLoad() {
    int index = pendingScene_;
    pendingScene_ = -1;
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        log_.errorf("no scene with build index {}", index);
        return;
    }
    scene_->destroyAllLive();
    tweens_->clear();
    activeScene_ = index;
    ++sceneLoads_;
    accumulator_ = 0.0;
    it->second(*this);
}

}  // namespace platform
