#include "window_mode.hpp"

#include <cstdio>

namespace tarvok_app {

int RunWindow(HeadlessOptions options) {
    std::fprintf(stderr, "tarvok: no window support in this build; playing headless with the autopilot\n");
    options.game.autopilot = true;
    return RunHeadless(options);
}

int RunScreenshot(const HeadlessOptions&, const std::string&) {
    std::fprintf(stderr, "tarvok: screenshots need the window support of this build\n");
    return 1;
}

}  // namespace tarvok_app
