/*
 * Owns the SDL window, its OpenGL ES context and the ImGui state, and runs an attached engine in
 * them. pollEvents hands SDL events to ImGui and queues the rest in input_; runFrame then delivers
 * that queue to the scene, runs the engine, whose onDraw hook is draw(), and swaps the buffers.
 * Scripted events are pushed into SDL's queue and so come back through pollEvents. The GL context
 * has to exist before the renderer and ImGui's backends are set up, and has to outlive them.
 */
#include "platform/window/window.hpp"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb/stb_image_write.h>

#include <cfloat>
#include <chrono>
#include <filesystem>

#include "platform/debug/debug_console.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"
#include "platform/window/frame_clock.hpp"
#include "platform/window/sprite_cache.hpp"
#include "platform/window/ui_painter.hpp"

namespace platform {

namespace {

// Large enough that HUD text stays sharp when drawn smaller; the debug tools use ImGui's own.
constexpr float kUiFontPixels = 64.0f;
// Tried in order until one loads; the painters use ImGui's current font when they are given none.
const char* const kUiFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
};

}  // namespace

// On failure returns null with the reason in `error`. Whatever was made by then is released by the
// destructor, which checks each part before letting it go.
std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
    // Comes before the Window is made, so the destructor's SDL_QuitSubSystem is matched by an init
    // that succeeded.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // SDL reads these attributes while creating the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (w->window_ == nullptr) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ == nullptr) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->pacing_.vsync = config.vsync;
    // True only when vsync was asked for and the driver accepted it; frame pacing must not count
    // on a swap that returns at once.
    w->pacing_.swapWaits = SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) == 0 && config.vsync;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(w->window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0)
        w->pacing_.refreshRate = mode.refresh_rate;
    w->sprites_ = std::make_unique<SpriteCache>(config.spriteFolder);
    // Needs the context made current above.
    if (!w->renderer_->create()) {
        error = w->renderer_->error();
        return nullptr;
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from writing its window layout to a file in the working directory.
    io.IniFilename = nullptr;
    // Added first, because ImGui takes the first font of the atlas as its default; the large UI
    // font must follow it.
    io.Fonts->AddFontDefault();
    std::error_code ec;
    for (const char* file : kUiFontFiles) {
        // The error_code form reports an unreadable path as false instead of throwing.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // Latin-1 (with the multiplication sign) and the right arrow.
        static const ImWchar kUiGlyphs[] = {0x0020, 0x00FF, 0x2192, 0x2192, 0};
        // ImGui keeps the pointer to the glyph ranges until the atlas is built, which happens
        // after this function, so the array is static.
        w->uiFont_ = io.Fonts->AddFontFromFileTTF(file, kUiFontPixels, nullptr, kUiGlyphs);
        if (w->uiFont_) break;
    }
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
    ImGui_ImplOpenGL3_Init("#version 300 es");
    // Set once both backends run, so the destructor shuts them down only if they were started.
    w->imgui_ = true;
    // Starts the clock here, so the first frame does not count the time spent opening the window.
    w->lastCounter_ = SDL_GetPerformanceCounter();
    return w;
}

// Takes things down in the reverse order of open(). The engine is let go first, as its onDraw
// points into this object.
Window::~Window() {
    detach();
    if (imgui_) {
        // The backends go before the ImGui context that holds their data, and while the GL context
        // still exists to delete their objects.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (context_) {
        renderer_.reset();  // its GL objects go while the context is current
        sprites_.reset();
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Only when no other part of the program still uses an SDL subsystem.
    if (SDL_WasInit(0) == 0) SDL_Quit();  // also lets go of what SDL holds for the session bus
}

// Attaching again replaces the earlier engine. The engine has to stay alive until detach(), which
// still calls into it.
void Window::attach(Engine& engine) {
    detach();
    engine_ = &engine;
    engine.setScreenSize(pixels());
    // The callback captures this object; detach() clears it so that the engine cannot draw into a
    // closed window.
    engine.onDraw = [this] { draw(); };
    input_.connect(engine);
}

// Does nothing without an engine, so attach() and the destructor can call it at any time.
void Window::detach() {
    if (engine_ == nullptr) return;
    input_.disconnect();
    engine_->onDraw = nullptr;
    engine_ = nullptr;
}

const char* Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL gives null when no video driver is running; the empty string lets onDisplay() build a
    // std::string from the result.
    return d ? d : "";
}

bool Window::onDisplay() const {
    const std::string d = videoDriver();
    return d != "offscreen" && d != "dummy" && d != "evdev";
}

// On high-density screens the drawable is larger than the window's own units: a window 800 wide
// may have 1600 pixels. Falls back to the window size when the drawable reports none.
Vec2 Window::pixels() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::resized() {
    if (engine_) engine_->setScreenSize(pixels());
}

// Empties the SDL queue and returns false once a quit or close event was among it; the remaining
// events are still handled.
bool Window::pollEvents() {
    bool open = true;
    SDL_Event e;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Vec2 windowSize{static_cast<float>(ww), static_cast<float>(wh)};
    const Vec2 px = pixels();
    while (SDL_PollEvent(&e)) {
        // ImGui sees each event first, including those its tools then keep from the game.
        if (imgui_) ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_MOUSEMOTION) {
            eventMouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            eventMouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            // SDL_BUTTON turns a button number into its bit: 1 (left) gives 1, 3 (right) gives 4.
            const uint32_t bit = SDL_BUTTON(e.button.button);
            eventButtons_ =
                e.type == SDL_MOUSEBUTTONDOWN ? (eventButtons_ | bit) : (eventButtons_ & ~bit);
        }
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                // SIZE_CHANGED comes for resizes by the user as well as by the program.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            case SDL_KEYDOWN:
                // A held key sends repeats; skipping them makes one press toggle once.
                if (e.key.keysym.sym == SDLK_F2 && e.key.repeat == 0)
                    inspectorVisible = !inspectorVisible;
                if (e.key.keysym.sym == SDLK_F5 && e.key.repeat == 0) reloadRequested_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL:
                // Presses on the debug tools are theirs; a release always goes through so a
                // drag that ends over a tool still ends.
                if (e.type != SDL_MOUSEBUTTONUP && imgui_ && ImGui::GetIO().WantCaptureMouse) break;
                input_.pushSdl(e, windowSize, px);
                break;
            default:
                input_.pushSdl(e, windowSize, px);
                break;
        }
    }
    return open;
}

// The event is copied into SDL's queue and takes effect at the next pollEvents. Kinds that
// eventFor has no SDL event for are ignored.
void Window::pushSyntheticMouse(const InputEvent& event) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Vec2 windowSize{static_cast<float>(ww), static_cast<float>(wh)};
    if (auto e = syntheticMouse_.eventFor(event, windowSize, pixels(), SDL_GetWindowID(window_)))
        SDL_PushEvent(&*e);
}

void Window::pushSyntheticKey(const InputEvent& event) {
    if (event.kind != InputEvent::Kind::FunctionKey || event.id < 1 || event.id > 12) return;
    // Zeroed, so `repeat` is 0 and pollEvents takes the event as a fresh press.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = SDL_PRESSED;
    // F1 to F12 are consecutive key codes.
    e.key.keysym.sym = SDLK_F1 + (event.id - 1);
    // Scancodes F1 to F12 are consecutive as well: id 5 gives F1 + 4, which is F5.
    e.key.keysym.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (event.id - 1));
    SDL_PushEvent(&e);
}

// Runs one frame. Zero or more `seconds` is used as the time step as given; a negative value means
// the real time since the last call, clamped.
void Window::runFrame(float seconds) {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double elapsed = static_cast<double>(now - lastCounter_) / freq;
    // Moved on even without an engine, so time spent detached does not land in the first frame
    // after attaching.
    lastCounter_ = now;
    if (engine_ == nullptr) return;
    const float dt = seconds >= 0.0f ? seconds : clampFrameSeconds(elapsed);
    // Before the engine runs, so that this frame already reacts to the input.
    input_.deliver(engine_->scene());
    engine_->runFrame(dt);
    SDL_GL_SwapWindow(window_);
    // Includes the swap, so time already spent waiting for the display is not waited for again.
    const double busy = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
    const double wait = pacingWaitSeconds(pacing_, engine_->time().targetFrameRate, busy);
    // The cast drops the fraction, so a wait of 4.9 ms asks for 4 and leans towards being early.
    if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

void Window::draw() {
    if (engine_ == nullptr) return;
    const auto start = std::chrono::steady_clock::now();
    Scene& scene = engine_->scene();
    const Vec2 px = pixels();
    Camera* camera = Camera::main(scene);
    renderer_->draw(scene, camera, px, static_cast<float>(engine_->time().time));

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // With a negative x the position set by ImGui's backend stays.
    if (toolsFollowEvents && eventMouse_.x >= 0.0f) {
        // The backend has latched this frame's presses; held buttons and the position come
        // from the events, which the system's pointer state does not see when synthetic.
        io.MousePos = ImVec2(eventMouse_.x, eventMouse_.y);
        // In the order of ImGui's MouseDown: left, right, middle. Adding to the latched state with
        // "or" keeps a click that was pressed and released within one frame.
        const uint32_t masks[3] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK};
        for (int i = 0; i < 3; ++i)
            io.MouseDown[i] = io.MouseDown[i] || (eventButtons_ & masks[i]) != 0;
    }
    // The UI is painted in drawable pixels. Where the window counts in points instead (a
    // browser's CSS pixels on a high-density screen), ImGui is told the pixels too.
    if (io.DisplaySize.x > 0.0f && io.DisplaySize.y > 0.0f && io.DisplaySize.x != px.x) {
        // For a window of 800 by 600 points with 1600 by 1200 pixels the scale is 2, and a mouse
        // at 400 moves to 800.
        const ImVec2 scale(px.x / io.DisplaySize.x, px.y / io.DisplaySize.y);
        io.DisplaySize = ImVec2(px.x, px.y);
        // The display size is in pixels now; the old scale would enlarge the drawing a second
        // time.
        io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
        // ImGui marks a missing mouse with -FLT_MAX, which must not be scaled.
        if (io.MousePos.x > -FLT_MAX)
            io.MousePos = ImVec2(io.MousePos.x * scale.x, io.MousePos.y * scale.y);
    }
    // Reads the sizes and mouse state set above, so those changes have to come before it.
    ImGui::NewFrame();
    ImDrawList* under = ImGui::GetBackgroundDrawList();
    // World pictures, then labels, then the UI: each is painted over the one before, and all lie
    // under ImGui's windows.
    if (camera) paintSprites(scene, *camera, *under, *sprites_, px.y);
    if (camera) paintLabels(scene, *camera, *under, uiFont_, px.y);
    paintUi(scene, *under, uiFont_, px.y, sprites_.get());
    // A sprite file that cannot be read is told once, when it is first asked for.
    for (const auto& problems = sprites_->problems(); spriteProblemsTold_ < problems.size();
         ++spriteProblemsTold_)
        engine_->log().errorf("sprite: {}", problems[spriteProblemsTold_]);
    DebugConsole& console = engine_->debugConsole();
    if (console.isStarted()) drawDebugConsole(console);
    if (inspectorVisible) inspector_.draw(scene, &inspectorVisible);
    if (drawTools) drawTools();
    ImGui::Render();
    ImDrawData* drawData = ImGui::GetDrawData();
    ImGui_ImplOpenGL3_RenderDrawData(drawData);
    // Starts from the world's draw calls; the loop adds the ImGui commands that draw something.
    lastDrawCalls_ = renderer_->lastStats().drawCalls;
    for (int i = 0; i < drawData->CmdListsCount; ++i)
        for (const ImDrawCmd& cmd : drawData->CmdLists[i]->CmdBuffer)
            if (cmd.ElemCount > 0 && cmd.UserCallback == nullptr) ++lastDrawCalls_;

    // Reads the finished picture before runFrame swaps the buffers, after which the back buffer's
    // content is undefined. One request gives one capture.
    if (capture_) {
        capture_ = false;
        capturedWidth_ = static_cast<int>(px.x);
        capturedHeight_ = static_cast<int>(px.y);
        captured_ = GlRenderer::readPixels(capturedWidth_, capturedHeight_);
        // The screen is opaque whatever alpha the drawing left behind.
        for (size_t i = 3; i < captured_.size(); i += 4)
            captured_[i] = 255;
    }
    // Time on the CPU for issuing the drawing, without the swap.
    lastDrawSeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// False when nothing has been captured yet or the file cannot be written.
bool Window::writeCapturedPng(const std::string& file) const {
    if (captured_.empty()) return false;
    // Four bytes per pixel with no padding, so a row is width * 4 bytes.
    return stbi_write_png(file.c_str(), capturedWidth_, capturedHeight_, 4, captured_.data(),
                          capturedWidth_ * 4) != 0;
}

}  // namespace platform
