#pragma once
// Scripted input for headless runs: the same events the window feeds, each at a frame.
//
// Text form, one event a line ('#' starts a comment); positions in pixels, origin bottom left:
//   <frame> finger-down <id> <x> <y>
//   <frame> finger-move <id> <x> <y>
//   <frame> finger-up <id> <x> <y>
//   <frame> mouse-move <x> <y>
//   <frame> mouse-down <button>
//   <frame> mouse-up <button>
//   <frame> wheel <dx> <dy>
//   <frame> key F<n>          a function key (1 to 12), for the window's own keys
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.hpp"

namespace platform {

class Log;

/// Parses a script; a bad line (an unknown event, wrong arguments, a number that is nan or
/// infinite) is logged with `source` and its line number and skipped.
/// Events are returned in frame order (stable for equal frames).
std::vector<ScriptedInput> parseInputScript(std::string_view text, std::string_view source,
                                            Log& log);

/// One event as a line of the text form (no newline). Positions are written with the shortest
/// text that reads back as the same float, so a written script replays exactly.
std::string formatInputScriptLine(const ScriptedInput& input);

}  // namespace platform
