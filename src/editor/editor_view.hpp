#pragma once
// Where the editor looks from: the track seen from above, or from the runner's camera behind
// a point of the track. `z` is the track position the view is on, which scrolling and
// dragging move; `height` is how high the top view looks from (its zoom).
#include <optional>

#include "platform/math/types.hpp"

namespace platform {
class Camera;
class Node;
}  // namespace platform

namespace Tarvok::Editor {

enum class ViewMode { Top, Runner };

struct EditorView {
    ViewMode mode = ViewMode::Top;
    float z = 20.0f;
    float height = 34.0f;

    /// Places the camera's node for this view.
    void Place(platform::Node& camera) const;
};

/// Where a screen point (pixels, origin top left) meets the track's plane (y = 0), if it does.
std::optional<platform::Vec3> TrackPointAt(const platform::Camera& camera, platform::Vec2 screen);
/// The screen point (pixels, origin top left) of a world point; none when it is behind the
/// camera.
std::optional<platform::Vec2> ScreenPointOf(const platform::Camera& camera, platform::Vec3 world);

}  // namespace Tarvok::Editor
