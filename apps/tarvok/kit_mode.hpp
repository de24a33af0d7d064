#pragma once
#include "headless.hpp"

namespace tarvok_app {

/// The movement kit's scene headless: options.frames frames (600 when not given) with the
/// input script, one JSON line about the character, the joystick and the crowd, and the scene
/// with --dump. The UI hears the input's fingers as a window's would.
int RunKitHeadless(const HeadlessOptions& options);

}  // namespace tarvok_app
