/*
 * Wires the subsystems together, takes them apart again and switches scenes. Several services are
 * built over one another by reference, so replacing the store, client, remote configuration or
 * analytics first drops the fetcher or sender made over the old object, and the next request for
 * it makes a new one. Scene changes go through one pending index, consumed at once or at the end
 * of the frame.
 */
#include "platform/engine/engine.hpp"

#include "platform/debug/debug_console.hpp"
#include "platform/input/input.hpp"
#include "platform/net/offline_http_client.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/routine/scheduler.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/analytics_sender.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/services/remote_config_fetch.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/tween/tween_system.hpp"

namespace platform {

Engine::Engine(const EngineConfig& config) : random_(config.seed) {
    time_.fixedDeltaTime = config.fixedDeltaTime;
    time_.maxStepsPerFrame = config.maxStepsPerFrame;
    log_.setEcho(config.echoLog);
    http_ = std::make_unique<OfflineHttpClient>();
    store_ = std::make_unique<SettingsStore>(log_);
    remoteConfig_ = std::make_unique<RemoteConfig>(log_);
    analytics_ = std::make_unique<Analytics>(*store_);
    debugConsole_ = std::make_unique<DebugConsole>();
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
    // These explicit resets override reverse declaration order, under which physics_ would be
    // destroyed before scene_.
    templates_.reset();
    input_.reset();
    tweens_.reset();
    scene_.reset();
    physics_.reset();
    routines_.reset();
    analyticsSender_.reset();
    remoteFetcher_.reset();
}

void Engine::setStore(std::unique_ptr<SettingsStore> store) {
    if (!store) return;
    analyticsSender_.reset();
    remoteFetcher_.reset();
    // Analytics moves over while the old store still exists, because the assignment below destroys
    // it. Moving the unique_ptr does not move the store itself, so the reference passed here stays
    // valid.
    analytics_->attach(*store);
    store_ = std::move(store);
}

void Engine::setRemoteConfig(std::unique_ptr<RemoteConfig> config) {
    if (!config) return;
    remoteFetcher_.reset();
    remoteConfig_ = std::move(config);
}

void Engine::setAnalytics(std::unique_ptr<Analytics> analytics) {
    if (!analytics) return;
    analyticsSender_.reset();
    analytics->attach(*store_);
    analytics_ = std::move(analytics);
}

void Engine::setHttpClient(std::unique_ptr<HttpClient> client) {
    if (!client) return;
    analyticsSender_.reset();
    remoteFetcher_.reset();
    http_ = std::move(client);
}

// Made on first use and then kept. Don't hold the reference across setStore, setRemoteConfig or
// setHttpClient, which destroy the fetcher.
RemoteConfigFetcher& Engine::remoteConfigFetcher() {
    if (!remoteFetcher_)
        remoteFetcher_ =
            std::make_unique<RemoteConfigFetcher>(*http_, *store_, *remoteConfig_, log_);
    return *remoteFetcher_;
}

AnalyticsSender& Engine::analyticsSender() {
    if (!analyticsSender_)
        analyticsSender_ = std::make_unique<AnalyticsSender>(*http_, *analytics_, *store_, log_);
    return *analyticsSender_;
}

bool Engine::analyticsSending() const {
    return analyticsSender_ && analyticsSender_->running();
}

void Engine::setDebugConsole(std::unique_ptr<DebugConsole> console) {
    if (console) debugConsole_ = std::move(console);
}

void Engine::registerScene(int buildIndex, SceneBuilder builder) {
    scenes_[buildIndex] = std::move(builder);
}

void Engine::loadScene(int buildIndex) {
    // The last request in a frame wins: loadScene(2) followed by loadScene(3) loads only 3. A
    // negative index counts as no request in runFrame.
    pendingScene_ = buildIndex;
}

void Engine::loadSceneNow(int buildIndex) {
    pendingScene_ = buildIndex;
    if (inFrame_) return;
    finishSceneLoad();
}

void Engine::finishSceneLoad() {
    int index = pendingScene_;
    // Cleared before the builder runs, so a loadScene call made by the builder stays pending as a
    // new request.
    pendingScene_ = -1;
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        // An unknown index leaves the current scene untouched, as nothing has been destroyed yet.
        log_.errorf("no scene with build index {}", index);
        return;
    }
    scene_->destroyAllLive();
    tweens_->clear();
    // Remote values fetched since the last load take effect now, before the scene reads them.
    remoteConfig_->applyStaged();
    activeScene_ = index;
    ++sceneLoads_;
    // Drops physics time left by the old scene. With a 0.02 s step, a carried 0.015 s would give
    // the new scene its first step after only 0.005 s.
    accumulator_ = 0.0;
    it->second(*this);
}

}  // namespace platform
