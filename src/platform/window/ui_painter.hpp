#pragma once
// Draws the UI model (images, fills, text, sliders) and the 3D text labels of the scene onto
// an ImGui draw list, under any ImGui window. Needs an ImGui frame in progress.
struct ImDrawList;
struct ImFont;

namespace platform {

class Scene;
class Camera;
class SpriteCache;

struct UiPaintStats {
    int images = 0;
    int texts = 0;
    int labels = 0;
};

/// `font` draws the text (the ImGui default when null); `screenHeight` is the screen in pixels.
/// Images with a sprite draw it from `sprites` (a plain rect of their colour without one).
UiPaintStats paintUi(const Scene& scene, ImDrawList& list, ImFont* font, float screenHeight,
                     SpriteCache* sprites = nullptr);
/// The world's pictures seen by `camera`, far ones first: every sprite renderer's sprite on its
/// quad, and the "_MainTex" texture of a mesh renderer's material on the mesh's front face
/// (its local +z side). Returns how many were drawn.
int paintSprites(const Scene& scene, const Camera& camera, ImDrawList& list, SpriteCache& sprites,
                 float screenHeight);
/// The 3D text labels seen by `camera`, centred on their projected positions.
int paintLabels(const Scene& scene, const Camera& camera, ImDrawList& list, ImFont* font,
                float screenHeight);

}  // namespace platform
