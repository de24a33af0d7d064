#pragma once
// What hides the overlay: world labels and pictures are painted over the 3D view without a
// depth test, so a renderer marked `coversOverlay` (a pointer hand in front of the things it
// points at) would have them show through it. Its outline on the screen (the convex hull of its
// box's corners) and its nearest depth let the painter leave out what lies behind it.
#include <vector>

#include "platform/math/types.hpp"

namespace platform {

class Camera;
class Scene;

struct OverlayCover {
    std::vector<Vec2> hull;  // screen pixels, origin bottom left, counter-clockwise
    float depth = 0.0f;      // nearest corner along the camera's forward axis
};

/// The covers of the scene's active renderers that have `coversOverlay` set.
std::vector<OverlayCover> overlayCovers(const Scene& scene, const Camera& camera);

/// Whether a point painted at `screen` (pixels, origin bottom left) and `depth` lies behind one
/// of the covers.
bool coveredByOverlay(const std::vector<OverlayCover>& covers, Vec2 screen, float depth);

}  // namespace platform
