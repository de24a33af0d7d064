#pragma once
// The templates of cards and of what holds or grants them, by the names the level files use:
//   "Card"             a card of any kind (icon, background, three stars, name and value labels)
//   "CrackedBall"      a cracked ball of twelve pieces around a glow, with a card inside
//   "CrackedBall Empty" the same without a card
//   "CollectibleGrid"  a floating grid cell the player picks up
//   "CardGate"         a frame holding a card on its grid cell, with a bar that shots fill
//   "BulletCatcher"    a wide volume that ends every bullet, placed behind the finish
// Card kinds read from the sprites "card_icon_<kind>" and "card_bg_<kind>" and the stars from
// "star_on" and "star_off" (assets/sprites).
namespace platform {
class Engine;
}

namespace Tarvok::Content {

void RegisterBallTemplates(platform::Engine& engine);

}  // namespace Tarvok::Content
