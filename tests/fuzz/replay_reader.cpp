// The recording reader on arbitrary text, then a short play of what it accepted: a refusal
// always says why, an accepted recording's header writes back to a line that reads the same,
// its hashes are the ones its end marker counts, and replaying its start never crashes a frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "run/replay_file.hpp"
#include "run/state_hash.hpp"
#include "short_play.hpp"

using Tarvok::Run::Recording;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Recording rec;
    std::string why;
    if (!Tarvok::Run::ReadRecording(text, "fuzz.rec", rec, why)) {
        if (why.empty()) fuzzing::broken("a recording refused without a reason", text);
        return 0;
    }
    if (rec.hashes.size() != rec.end.hashes)
        fuzzing::broken("an accepted recording holds other hashes than it counts", text);

    // The header and end marker as written, around no events: read back the same.
    const std::string header = Tarvok::Run::FormatReplayHeader(rec.header);
    Tarvok::Run::ReplayEnd end;
    end.fps = rec.header.fps;
    Recording again;
    std::string whyAgain;
    if (!Tarvok::Run::ReadRecording(header + "\n" + Tarvok::Run::FormatReplayEnd(end) + "\n",
                                    "again.rec", again, whyAgain))
        fuzzing::broken("a header does not read back from its own line", header, whyAgain);
    const Tarvok::Run::ReplayHeader& a = rec.header;
    const Tarvok::Run::ReplayHeader& b = again.header;
    if (a.seed != b.seed || a.skill != b.skill || a.fps != b.fps || a.levels != b.levels ||
        a.maxSeconds != b.maxSeconds || a.frames != b.frames || a.autopilot != b.autopilot ||
        a.uiFromInput != b.uiFromInput || a.debug != b.debug || a.assetsHash != b.assetsHash ||
        a.store.size() != b.store.size())
        fuzzing::broken("a header reads back otherwise from its own line", text, header);

    fuzzing::ShortPlay play;
    play.game.seed = a.seed;
    play.game.skill = a.skill;
    play.game.autopilot = a.autopilot;
    play.game.uiFromInput = a.uiFromInput;
    play.store = a.store;
    play.events = rec.events;
    play.debug = a.debug;
    play.frameSeconds = 1.0f / a.fps;
    play.afterFrame = [](platform::Engine& e) { (void)Tarvok::Run::HashGameState(e); };
    fuzzing::playShort(std::move(play), text);
    return 0;
}
