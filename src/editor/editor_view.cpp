/*
 * Turns the editor's view state into a camera pose and converts between window pixels and world
 * points. Place sets the pose that the other two functions read through the camera, so it comes
 * first in a frame.
 */
#include "editor/editor_view.hpp"

#include "platform/render/camera.hpp"
#include "platform/scene/node.hpp"

namespace Tarvok::Editor {

void EditorView::Place(platform::Node& camera) const {
    if (mode == ViewMode::Top) {
        // Straight down, the track running up the screen.
        camera.setPositionAndRotation({0.0f, height, z}, platform::fromEuler({90.0f, 0.0f, 0.0f}));
    } else {
        // The game's running camera, behind and above the player standing at z.
        camera.setPositionAndRotation({0.0f, 9.0f, z - 9.0f},
                                      platform::fromEuler({35.0f, 0.0f, 0.0f}));
    }
}

std::optional<platform::Vec3> TrackPointAt(const platform::Camera& camera, platform::Vec2 screen) {
    const platform::Vec2 size = camera.screenSize();
    // Window y grows downward and the camera's y upward, hence the flip: in a 720 pixel high
    // window, y 100 becomes 620.
    const platform::Ray ray = camera.screenPointToRay({screen.x, size.y - screen.y});
    const platform::Plane track({0.0f, 1.0f, 0.0f}, platform::Vec3(0.0f));
    float enter = 0.0f;
    if (!track.raycast(ray, enter)) return std::nullopt;
    return ray.at(enter);
}

std::optional<platform::Vec2> ScreenPointOf(const platform::Camera& camera, platform::Vec3 world) {
    const platform::Vec3 p = camera.worldToScreenPoint(world);
    // A depth of zero or less has no meaningful pixel, so it is dropped before x and y are used.
    if (p.z <= 0.0f) return std::nullopt;
    return platform::Vec2{p.x, camera.screenSize().y - p.y};
}

}  // namespace Tarvok::Editor
