#pragma once
// The bullet upgrade's piece burst, until its upgrade button exists: a BulletButtonHelper in the
// game scene copying the pieces of the "CrackedBall Empty" template, started from the debug
// console as "Weapon/CreatePiece" (the pieces appear just ahead of the player).
namespace platform {
class Engine;
}

namespace Tarvok::Content {

void AddBulletBurst(platform::Engine& engine);

}  // namespace Tarvok::Content
