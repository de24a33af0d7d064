#pragma once
// The file of a recorded run: the run's options, the assets' hash and the stored progress it
// started from, every input event with its frame, a hash of the game state every
// kReplayHashEvery frames, and an end marker that counts the hashes.
//
// File form (text, one item a line):
//   #!tarvok-replay {JSON header: seed, skill, fps, levels, max_seconds, frames, autopilot,
//                    ui_from_input, debug, assets_hash, store}
//   <frame> <event as in platform/input/input_script.hpp>
//   <frame> hash <16 hex digits>
//   #!tarvok-replay-end {"hashes": <hash lines>, "frames": <frames played>, "fps": <fps>}
//
// The end marker is the last line: a recording cut short has none, and one whose hash lines
// were taken out counts more than it holds. Its fps is the one the run was played at, so an
// edited header shows.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/store/store_snapshot.hpp"

namespace Tarvok::Run {

inline constexpr int kReplayHashEvery = 60;

/// The run's options as the header holds them; each within the command line's limits
/// (run_limits.hpp).
struct ReplayHeader {
    uint64_t seed = 1;
    float skill = 1.0f;
    float fps = 60.0f;
    int levels = 1;
    float maxSeconds = 300.0f;
    /// Frames in the whole run; 0 for no limit.
    int64_t frames = 0;
    bool autopilot = true;
    /// The input's fingers and mouse reach the HUD, as in a run with an input script.
    bool uiFromInput = false;
    std::vector<std::string> debug;
    std::string assetsHash;
    /// The stored progress the run started from.
    std::vector<platform::StoredValue> store;
};

/// What the end marker says.
struct ReplayEnd {
    /// Hash lines written.
    uint64_t hashes = 0;
    /// Frames the run played.
    uint64_t frames = 0;
    /// The frame rate the run was played at.
    float fps = 60.0f;
};

struct Recording {
    ReplayHeader header;
    std::vector<platform::ScriptedInput> events;
    /// Frame -> the state hash as 16 hex digits, in frame order.
    std::map<uint64_t, std::string> hashes;
    ReplayEnd end;
};

/// Reads a recording from `text`; false with `why` (naming the line where there is one) when
/// any line is bad, a header value is outside its limits, or the end marker is missing or does
/// not match the hash lines. `source` names the file in the input events' messages.
bool ReadRecording(std::string_view text, std::string_view source, Recording& out,
                   std::string& why);

/// The header line, without its newline.
std::string FormatReplayHeader(const ReplayHeader& header);
/// A hash line, without its newline.
std::string FormatReplayHash(uint64_t frame, uint64_t hash);
/// The end marker line, without its newline.
std::string FormatReplayEnd(const ReplayEnd& end);

/// 16 lower-case hex digits.
std::string HashText(uint64_t hash);

}  // namespace Tarvok::Run
