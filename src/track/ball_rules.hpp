#pragma once
// The cracked ball's numbers that need no scene.
#include <cstdint>

namespace platform {
class Random;
}

namespace Tarvok::Runner::BallRules {

/// Pieces knocked off by a hit that does not break the ball.
inline constexpr int kPiecesPerHit = 2;
/// Evolution currency a knocked-off piece credits, and the seconds it waits before its flight.
inline constexpr float kPieceValue = 0.3f;
inline constexpr float kPieceDelay = 1.0f;
/// The explosion that throws knocked-off pieces: strength and radius.
inline constexpr float kExplosionForce = 100.0f;
inline constexpr float kExplosionRadius = 15.0f;
/// Height above the track at which a broken ball's card lands, and the seconds of its jump.
inline constexpr float kCardLandingHeight = 1.2f;
inline constexpr float kCardJumpSeconds = 0.2f;

/// The ball's starting value on a level: later levels make balls tougher (+5 past level 20,
/// +15 past level 30).
float ValueForLevel(float recordValue, int32_t lastLevel);

/// How far each remaining piece moves out on a hit: its local position is multiplied by this.
/// A ball that started at no value (or less) does not spread.
float SpreadFactor(float initValue);

/// The index of the piece a hit knocks off among `count` pieces: uniform in [0, count - 2]
/// (the last piece is never drawn; with one piece, 0). -1 when there is no piece.
int32_t PieceIndex(int32_t count, platform::Random& rng);

}  // namespace Tarvok::Runner::BallRules
