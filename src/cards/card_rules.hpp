#pragma once
// The card's rules that need no scene: the labels' thresholds and text, the wobble direction.
#include <cstdint>
#include <string>

#include "platform/math/types.hpp"

namespace Tarvok::Runner {

/// Name of the "Triple" label a double card earns.
inline constexpr const char* kTripleName = "Triple";
/// A double card is named "Triple" when it hops to the product line with at least this value,
/// and when it is shot on the track and left with at least kTripleOnHit.
inline constexpr float kTripleOnHop = 5.0f;
inline constexpr float kTripleOnHit = 6.0f;

/// A card hopping to the product line lands this far ahead of where it was, then slides this
/// far along it: what it can reach.
inline constexpr float kHopAhead = 5.0f;
inline constexpr float kSlideLength = 150.0f;
inline constexpr float kProductLineReach = kHopAhead + kSlideLength;

/// "+ " and the value in the shortest general form ("+ 2", "+ 1.5").
std::string CardValueText(float value);

/// The one short label a card shows on a weapon's grid cell, where the cells lie close
/// together: "x2" or "x3" for a double card (as "Triple" or not), else the value as "+2".
std::string CellLabelText(bool isDouble, bool triple, float value);

/// The wobble's punch: up x 0.8 on the first and every third wobble, else right x 0.5.
platform::Vec3 WobblePunch(int32_t punchDirCounter);

}  // namespace Tarvok::Runner
