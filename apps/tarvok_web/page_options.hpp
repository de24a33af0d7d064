#pragma once
// What the page's address asks for: `index.html?autopilot&levels=N&seed=S&fps=F`
// (and `&debug=Category/Option=value`, URL-encoded, as often as wanted; `&remote-config=URL`,
// `&analytics-url=URL`). The page
// hands its query to the program as arguments, one "key" or "key=value" each.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvok_web {

struct PageOptions {
    /// Play `levels` levels with the autopilot at a fixed frame time and print each report
    /// line, as the desktop's headless run does.
    bool autopilot = false;
    /// The autopilot plays in the page's own frame loop, at the browser's frames and the real
    /// frame time, as in the desktop's window (`tarvok --autopilot`); no report lines.
    bool watch = false;
    /// The autopilot steers but leaves the cards at a placement stop to the user.
    bool steerOnly = false;
    int levels = 1;
    uint64_t seed = 1;
    float fps = 60.0f;
    /// Frames the autopilot's run plays at most (0: no limit), and whether it prints the scene
    /// as JSON after the last one, as the desktop's --frames and --dump.
    int64_t frames = 0;
    bool dump = false;
    /// Debug console commands, as the desktop's --debug takes them ("Category/Option=value"
    /// before the game starts, "Category/Action" once in play; only values when watching).
    std::vector<std::string> debug;
    /// The remote configuration's server and where analytics go (http or https URLs, as the
    /// desktop's --remote-config and --analytics-url); empty: the game's own settings.
    std::string remoteConfigUrl;
    std::string analyticsUrl;
    /// A recording made on the desktop (`tarvok --record`) asked to be played back; the page
    /// refuses it with the reason (main.cpp). Empty for none.
    std::string replay;
    /// One message per argument that was not understood (each names the argument); the
    /// option keeps its default.
    std::vector<std::string> errors;
};

PageOptions ReadPageOptions(const std::vector<std::string>& arguments);

}  // namespace tarvok_web
