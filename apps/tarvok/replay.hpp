#pragma once
// Recorded runs. `--record FILE` plays headless as usual and writes FILE (its form is in
// run/replay_file.hpp): the run's options, the stored progress it started from, every
// input event and a hash of the game state every 60 frames. `--replay FILE` plays those events
// back headless from the same start and compares the hashes.
#include <string>

#include "headless.hpp"

namespace tarvok_app {

/// Plays as RunHeadless does and writes the recording to `file`. Returns the run's exit code,
/// or 2 when the file cannot be written (then, when it cannot be opened, nothing is played).
int RunRecorded(HeadlessOptions options, const std::string& file);

/// Replays `file`: 0 when every recorded hash was checked and matches; 1 naming the first
/// frame that differs, or when the replay ended before all of them were checked; 2 when the
/// file is unreadable, damaged or cut short. The assets come from `assetsDir`.
int RunReplay(const std::string& file, const std::string& assetsDir);

/// A hash of every file under `dir` (paths and contents, in path order).
std::string HashAssets(const std::string& dir);

}  // namespace tarvok_app
