#pragma once
// Draws the UI model (images, fills, text, sliders) and the 3D text labels of the scene onto
// an ImGui draw list, under any ImGui window. Needs an ImGui frame in progress.
struct ImDrawList;
struct ImFont;

namespace platform {

class Scene;
class Camera;
class SpriteTextures;

struct UiPaintStats {
    int images = 0;
    int texts = 0;
    int labels = 0;
};

/// `font` draws the text (the ImGui default when null); `screenHeight` is the screen in pixels.
/// Images with a sprite draw its texture from `sprites` (tinted by their colour) when given.
UiPaintStats paintUi(const Scene& scene, ImDrawList& list, ImFont* font, float screenHeight,
                     SpriteTextures* sprites = nullptr);
/// The 3D text labels seen by `camera`, centred on their projected positions.
int paintLabels(const Scene& scene, const Camera& camera, ImDrawList& list, ImFont* font,
                float screenHeight);

}  // namespace platform
