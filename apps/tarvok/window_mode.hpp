#pragma once
#include <string>

#include "headless.hpp"

namespace tarvok_app {

/// Plays in a window; with no display, says so and plays headless with the autopilot.
int RunWindow(HeadlessOptions options);
/// Renders options.frames frames (at least one) and writes a PNG.
int RunScreenshot(const HeadlessOptions& options, const std::string& file);

}  // namespace tarvok_app
