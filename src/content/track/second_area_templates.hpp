#pragma once
// The placement stop's templates, by the names the level files and the game scene use:
//   "SecondArea"  the zone across the track with its entry trigger, four card slots beside the
//                 track, the drag plane, the placement view and a bullet catcher ahead of it
//   "Finger"      the tutorial's hand, pointing down
// and the layers a held card and the drop targets meet on.
namespace platform {
class Engine;
}

namespace Tarvok::Content {

/// Local position (in the stop's frame) of slot `i`, and how many slots the stop has.
inline constexpr int kSecondAreaSlots = 4;

void RegisterSecondAreaTemplates(platform::Engine& engine);

}  // namespace Tarvok::Content
