#pragma once
// The between-levels screens: the row of upgrade buttons on the start screen and the bonus
// wheel on the win panel. Built into the HUD after it exists.
namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace Tarvok::Content {

/// Adds the upgrade row to the HUD's start panel and the wheel to its win panel.
void BuildMetaHud(platform::Engine& engine, platform::Object& hudCanvas);

/// The wheel's segment names, each carrying its multiplier, clockwise from the top.
const char* const* WheelSegmentNames(int& count);

}  // namespace Tarvok::Content
