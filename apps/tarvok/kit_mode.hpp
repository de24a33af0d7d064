#pragma once
#include <string>
#include <vector>

#include "headless.hpp"
#include "platform/input/input.hpp"

namespace platform {
class Log;
}

namespace tarvok_app {

/// The movement kit's scene headless: options.frames frames (600 when not given) with the
/// input script, one JSON line about the character, the joystick and the crowd, and the scene
/// with --dump. The UI hears the input's fingers as a window's would.
int RunKitHeadless(const HeadlessOptions& options);

/// Reads options.inputScript into `out` (nothing without one). False, with the reason on
/// stderr, when the file cannot be read.
bool LoadInputScript(const HeadlessOptions& options, platform::Log& log,
                     std::vector<platform::ScriptedInput>& out);

}  // namespace tarvok_app
