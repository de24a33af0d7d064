#pragma once
// Recorded runs. `--record FILE` plays headless as usual and writes FILE: the run's options,
// the assets' hash and the stored progress it started from, every input event with its frame,
// and a hash of the game state every 60 frames. `--replay FILE` plays those events back
// headless from the same start and compares the hashes.
//
// File form (text, one item a line):
//   #!tarvok-replay {JSON header: seed, skill, fps, levels, max_seconds, frames, autopilot,
//                    debug, assets_hash, store}
//   <frame> <event as in platform/input/input_script.hpp>
//   <frame> hash <16 hex digits>
#include <string>

#include "headless.hpp"

namespace tarvok_app {

inline constexpr int kReplayHashEvery = 60;

/// Plays as RunHeadless does and writes the recording to `file`. Returns the run's exit code
/// (2 when the file cannot be written).
int RunRecorded(HeadlessOptions options, const std::string& file);

/// Replays `file`: 0 when every recorded hash matches, 1 naming the first frame that differs,
/// 2 when the file is unreadable. The assets come from `assetsDir`.
int RunReplay(const std::string& file, const std::string& assetsDir);

/// A hash of every file under `dir` (paths and contents, in path order).
std::string HashAssets(const std::string& dir);

}  // namespace tarvok_app
