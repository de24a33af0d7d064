#pragma once
// The ranges a run's options may take, shared by the command line and the recordings' header,
// so a value one of them refuses the other refuses too.

namespace Tarvok::Run {

/// Levels played in a row.
inline constexpr int kMinLevels = 1;
inline constexpr int kMaxLevels = 100000;
/// Frames per simulated second.
inline constexpr float kMinFps = 1.0f;
inline constexpr float kMaxFps = 1000.0f;
/// The autopilot's skill.
inline constexpr float kMinSkill = 0.0f;
inline constexpr float kMaxSkill = 1.0f;
// Game seconds before a level times out: above 0. Frames of the whole run: 0 (no limit) or more.

}  // namespace Tarvok::Run
