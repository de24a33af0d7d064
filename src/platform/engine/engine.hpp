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
class SettingsStore;
class RemoteConfig;
class Analytics;
class AnalyticsSender;
class DebugConsole;
class HttpClient;
class RemoteConfigFetcher;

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
    /// Edges of the screen the UI keeps clear of (a notch, rounded corners, a home bar), in
    /// pixels; none unless the device says so.
    struct ScreenInsets {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };
    const ScreenInsets& safeAreaInsets() const { return safeInsets_; }
    void setSafeAreaInsets(const ScreenInsets& insets) { safeInsets_ = insets; }
    Scene& scene() { return *scene_; }
    TemplateLibrary& templates() { return *templates_; }
    RoutineScheduler& routines() { return *routines_; }
    TweenSystem& tweens() { return *tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    Input& input() { return *input_; }

    // Services. Each starts as a safe in-process version (an empty in-memory settings store, an
    // empty remote configuration, analytics kept in that store, a console with no options);
    // the executable replaces them with the profile's store and the configured files.
    SettingsStore& store() { return *store_; }
    RemoteConfig& remoteConfig() { return *remoteConfig_; }
    Analytics& analytics() { return *analytics_; }
    DebugConsole& debugConsole() { return *debugConsole_; }
    /// Replaces the store; analytics moves to the new one. Null is ignored.
    void setStore(std::unique_ptr<SettingsStore> store);
    void setRemoteConfig(std::unique_ptr<RemoteConfig> config);
    /// Replaces analytics; the new one keeps its events in the engine's store.
    void setAnalytics(std::unique_ptr<Analytics> analytics);
    void setDebugConsole(std::unique_ptr<DebugConsole> console);

    // Live services. The HTTP client starts offline (every request fails); its results are
    // handed over at the start of each frame. The fetcher and the sender are made on first use
    // over the client, store, remote configuration and analytics in place then: replacing the
    // store or the client drops them, so replace those first.
    HttpClient& http() { return *http_; }
    void setHttpClient(std::unique_ptr<HttpClient> client);
    RemoteConfigFetcher& remoteConfigFetcher();
    AnalyticsSender& analyticsSender();
    /// Whether analytics are being sent (else whoever reads the events may hand them on).
    bool analyticsSending() const;

    /// Runs one frame of `unscaledDelta` real seconds (see frame.cpp for the order).
    void runFrame(float unscaledDelta);
    /// Drawing hook of the window; headless runs leave it empty.
    std::function<void()> onDraw;

    // Scenes by build index. A builder creates the scene's objects.
    using SceneBuilder = std::function<void(Engine&)>;
    void registerScene(int buildIndex, SceneBuilder builder);
    /// Replaces every live object with the scene's at the end of this frame.
    void loadScene(int buildIndex);
    /// Replaces every live object now (start-up and tests). Inside a frame, where a caller's
    /// own object would go from under it, this waits for the end of the frame like loadScene.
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
    ScreenInsets safeInsets_;
    // Declared before the scene so they outlive it: components may save on destroy. The HTTP
    // client outlives the services that send through it.
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<RemoteConfigFetcher> remoteFetcher_;
    std::unique_ptr<AnalyticsSender> analyticsSender_;
    std::unique_ptr<DebugConsole> debugConsole_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Input> input_;
    std::map<int, SceneBuilder> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    bool inFrame_ = false;
    int sceneLoads_ = 0;
    double accumulator_ = 0.0;
};

}  // namespace platform
