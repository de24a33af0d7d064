#pragma once
// The game window: an SDL2 window with an OpenGL ES 3.0 context, our renderer for the render
// model, the UI model and 3D labels drawn over it, Dear ImGui for the debug console (shown
// while DebugConsole::isStarted()) and the scene inspector (F2 toggles it), and the pointer
// input of window_input.hpp. F5 asks whoever runs the window to reload what it shows from
// disk (takeReloadRequest()).
//
//     std::string error;
//     auto window = platform::Window::open({}, error);   // null, with error, without a display
//     window->attach(engine);                            // screen size, draw hook, input
//     while (window->pollEvents()) window->runFrame();   // real clock, target frame rate
//
// A frame is the engine's (engine/frame.cpp); the window delivers its pointer events just
// before it and draws in its drawing step (Engine::onDraw).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/window/frame_clock.hpp"
#include "platform/window/gl_renderer.hpp"
#include "platform/window/scene_browser.hpp"
#include "platform/window/sprite_cache.hpp"
#include "platform/window/synthetic_mouse.hpp"
#include "platform/window/window_input.hpp"

struct SDL_Window;
struct ImFont;

namespace platform {

class Engine;

struct WindowConfig {
    std::string title = "Tarvok";
    /// Window size in pixels: portrait phone proportions by default.
    int width = 540;
    int height = 960;
    bool resizable = true;
    /// Present at the display's refresh (60 per second where the driver cannot tell); false
    /// uncaps the frame rate, for measuring.
    bool vsync = true;
    /// Folder of the sprite images (PNG files named after their sprites).
    std::string spriteFolder = "assets/sprites";
};

class Window {
public:
    /// Opens the window and its GL context; null, with the reason in `error`, when there is
    /// no display (or no GL ES 3.0).
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
    Window(const Window&) = delete;
    ~Window();

    /// Tells `engine` the screen size, installs the drawing hook and feeds it the input.
    /// The engine must outlive the window or be detached first.
    void attach(Engine& engine);
    void detach();

    /// Handles the pending SDL events (quit, resize, keys, pointers). False once the window
    /// is closed.
    bool pollEvents();
    /// Delivers the pointer events, runs one engine frame of `seconds` (the real time since
    /// the last frame, clamped, when negative), shows it, and waits for the next refresh
    /// (frame_clock.hpp: pacingWaitSeconds).
    void runFrame(float seconds = -1.0f);
    /// Draws the scene, UI and tools into the back buffer (the engine's drawing hook).
    void draw();

    /// The pixels of the last drawn frame (RGBA rows from the top), read before it was shown.
    /// Call captureNextFrame() first.
    void captureNextFrame() { capture_ = true; }
    const std::vector<uint8_t>& captured() const { return captured_; }
    /// Writes the captured frame as a PNG; false when none was captured or writing failed.
    bool writeCapturedPng(const std::string& file) const;

    /// SDL's video driver ("x11", "wayland", or "offscreen" and "dummy", which show nothing).
    const char* videoDriver() const;
    /// Whether the window is shown on a display (not one of the drivers that show nothing).
    bool onDisplay() const;
    /// Drawable size in pixels.
    Vec2 pixels() const;
    WindowInput& input() { return input_; }
    const FramePacing& pacing() const { return pacing_; }
    /// Pushes the SDL event a real mouse would send for a scripted mouse event (see
    /// synthetic_mouse.hpp); the next pollEvents() handles it like any other. Other kinds are
    /// ignored.
    void pushSyntheticMouse(const InputEvent& event);
    /// The same for a scripted function key: the SDL key-down event of F<id>.
    void pushSyntheticKey(const InputEvent& event);
    /// Whether F5 was pressed since the last call.
    bool takeReloadRequest() {
        const bool asked = reloadRequested_;
        reloadRequested_ = false;
        return asked;
    }
    GlRenderer& renderer() { return *renderer_; }
    /// Draws the last draw() asked the GL for: the scene's, the labels' and the UI's.
    int lastDrawCalls() const { return lastDrawCalls_; }
    bool inspectorVisible = false;
    /// Drawn with Dear ImGui after the debug tools, each frame (an application's own tools).
    std::function<void()> drawTools;
    /// Dear ImGui takes the mouse's position and held buttons from the events this window
    /// handled (its own and the synthetic ones of pushSyntheticMouse) rather than from the
    /// system's pointer, so scripted input reaches the tools as a real mouse does.
    bool toolsFollowEvents = false;
    /// Seconds the last draw() took (scene and UI, to the end of the GL commands).
    double lastDrawSeconds() const { return lastDrawSeconds_; }

private:
    Window() = default;
    void resized();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool imgui_ = false;
    ImFont* uiFont_ = nullptr;
    Engine* engine_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_ = std::make_unique<GlRenderer>();
    WindowInput input_;
    SyntheticMouse syntheticMouse_;
    SceneInspector inspector_;
    std::unique_ptr<SpriteCache> sprites_;
    size_t spriteProblemsTold_ = 0;
    bool capture_ = false;
    bool reloadRequested_ = false;
    std::vector<uint8_t> captured_;
    int capturedWidth_ = 0, capturedHeight_ = 0;
    FramePacing pacing_;
    uint64_t lastCounter_ = 0;
    double lastDrawSeconds_ = 0.0;
    Vec2 eventMouse_{-1.0f, -1.0f};  // window units, origin top left; negative: none yet
    uint32_t eventButtons_ = 0;      // SDL button mask
    int lastDrawCalls_ = 0;
};

}  // namespace platform
