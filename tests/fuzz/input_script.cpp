// The input script reader on arbitrary text, then a short play of what it accepted: every
// event it gives has finite numbers, comes in frame order and writes back to a line that
// reads as the same event; playing them never crashes a frame.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/input_script.hpp"
#include "platform/services/log.hpp"
#include "short_play.hpp"

namespace {

bool same(const platform::ScriptedInput& a, const platform::ScriptedInput& b) {
    return a.frame == b.frame && a.event.kind == b.event.kind && a.event.id == b.event.id &&
           a.event.down == b.event.down && a.event.position == b.event.position;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::Log log;
    log.setEcho(false);
    const std::vector<platform::ScriptedInput> events =
        platform::parseInputScript(text, "fuzz.txt", log);
    for (size_t i = 0; i < events.size(); ++i) {
        const platform::ScriptedInput& s = events[i];
        if (!std::isfinite(s.event.position.x) || !std::isfinite(s.event.position.y))
            fuzzing::broken("an event with a number that is not finite", text);
        if (i > 0 && events[i - 1].frame > s.frame)
            fuzzing::broken("events out of frame order", text);
        const std::string line = platform::formatInputScriptLine(s);
        platform::Log again;
        again.setEcho(false);
        const auto read = platform::parseInputScript(line, "line", again);
        if (read.size() != 1 || !same(read[0], s))
            fuzzing::broken("an event does not read back from its own line", text, line);
    }
    if (events.empty()) return 0;

    fuzzing::ShortPlay play;
    play.game.autopilot = false;
    play.events = events;
    fuzzing::playShort(std::move(play), text);
    return 0;
}
