/*
 * Requests 300 frames per second on awakening, then smooths the frame time on every update and
 * writes it out when a text is set.
 */
#include "core/main/fps_display.hpp"

#include <fmt/format.h>

#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/ui/ui_text.hpp"

namespace Tarvok::Tools {

void FPSDisplay::awake() {
    engine().time().targetFrameRate = 300;
}

void FPSDisplay::update() {
    // Moves a tenth of the way to the newest frame: from 0.020 s, a 0.010 s frame gives 0.019 s.
    deltaTime += (engine().time().unscaledDeltaTime - deltaTime) * 0.1f;
    if (!fpsText) return;
    float rate = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    fpsText->text =
        fmt::format("{}ms\n{:.1f} FPS", static_cast<int>(std::lround(deltaTime * 1000.0f)), rate);
}

}  // namespace Tarvok::Tools
