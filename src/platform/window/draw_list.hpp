#pragma once
// What one frame of the scene draws, gathered from the render model with no display: every
// visible renderer as a draw item (shape, placement, colour and the shading extras its
// material asks for), opaque items first from near to far, then transparent ones from far to
// near. The GL renderer only turns this list into draw calls.
//
// Material properties that change what is drawn:
//   colour "_BASE_COLOR"      replaces the base colour (rgb and alpha)
//   colour "_BottomColor"     the lower half of the shape blends from it to the base colour
//   float  "_Filling"         the shape is filled (full colour) up to this local height and
//                             dimmed above it
//   float  "_SpeedMultiplier" light stripes scroll along the shape's local z at this speed
//   float  "_Value"           the shape glows: green for a positive value, red for a negative
//                             one, brighter with the size of the value
// A skinned renderer with blend shapes is drawn as a bar: blend shape 0's weight (0..100)
// is how much of its local width, from the left, is filled; the rest shows a dark backing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/render/mesh.hpp"

namespace platform {

class Scene;
class Camera;
class Renderer;
struct Material;

/// How an item draws its shape. A far cube, sphere, capsule or cylinder is traced: a square
/// turned to the camera covers its outline, and its pixels take the colour and depth of the
/// shape's surface where their line of sight meets it.
enum class ShapePart : uint8_t { Whole, Traced };

struct DrawItem {
    MeshKind kind = MeshKind::Cube;
    /// The custom mesh (kind Custom), valid for this frame only.
    const Mesh* mesh = nullptr;
    /// The renderer drawn, valid for this frame only.
    const Renderer* renderer = nullptr;
    Mat4 model{1.0f};
    Color color = Color::white();
    bool transparent = false;
    /// Drawn from both sides (sprites).
    bool doubleSided = false;
    /// Distance in front of the camera of the item's bounds centre, world units.
    float depth = 0.0f;
    /// Detail level of a round primitive (see primitive_mesh.hpp), from its size on the
    /// screen; 0 for every other shape.
    int detail = 0;
    ShapePart part = ShapePart::Whole;
    /// The world box of the renderer drawn.
    Bounds bounds;

    bool hasFill = false;
    float fillHeight = 0.0f;  // local units
    bool hasBottomColor = false;
    Color bottomColor = Color::white();
    float stripeSpeed = 0.0f;  // 0: no stripes
    Color emission = Color::black();
};

/// How a material's properties shade a shape (see the top of this file).
struct MaterialLook {
    Color color = Color::white();
    bool hasFill = false;
    float fillHeight = 0.0f;
    bool hasBottomColor = false;
    Color bottomColor = Color::white();
    float stripeSpeed = 0.0f;
    Color emission = Color::black();
};
MaterialLook lookOf(const Material& material);

/// Fraction of a blend-shape bar that is filled for a weight (0..100): within [0, 1].
float barFill(float weight);

/// A view frustum as six planes (normals pointing inside) from a view-projection matrix.
struct Frustum {
    Vec4 planes[6];
    static Frustum fromViewProjection(const Mat4& viewProjection);
    /// False only when the sphere lies wholly outside one of the planes.
    bool intersectsSphere(const Vec3& center, float radius) const;
};

struct DrawStats {
    int renderers = 0;  // renderers looked at
    int culled = 0;     // outside the view
    int items = 0;
    int drawCalls = 0;  // draws the GL was asked for (the sky's included)
};

/// The radius in pixels of a round primitive drawn with `model` at `depth` (of its bounds
/// centre, with `boundsRadius` the radius of its bounds) through `camera`, as its nearest
/// point would show it: infinite for a shape near or across the camera's near plane.
float pixelRadiusFor(const Camera& camera, const Mat4& model, float depth, float boundsRadius);
/// The detail level a round primitive needs (see pixelRadiusFor): the finest for a shape near
/// or across the camera's near plane.
int detailFor(const Camera& camera, const Mat4& model, float depth, float boundsRadius);
/// Cubes, spheres, capsules and cylinders up to this radius on the screen (half their largest
/// side's length for a cube) are traced (see ShapePart);
/// larger ones keep the finest mesh, shaded as they always were.
constexpr float kTracedMaxPixels = 32.0f;

/// The draw items of every active and enabled renderer of `scene` seen by `camera`.
std::vector<DrawItem> collectDrawItems(const Scene& scene, const Camera& camera,
                                       DrawStats* stats = nullptr);
/// The same into `items` (cleared first), which keeps its storage from frame to frame.
void collectDrawItems(const Scene& scene, const Camera& camera, std::vector<DrawItem>& items,
                      DrawStats* stats = nullptr);

/// Where a 3D text label shows on the screen.
struct LabelPlacement {
    /// Pixels, origin at the bottom left.
    Vec2 screen{0.0f};
    /// Height of a line in pixels.
    float pixelHeight = 0.0f;
    /// Distance along the camera's view (world units).
    float depth = 0.0f;
    /// In front of the camera (and so drawn).
    bool visible = false;
};
/// A label of line height `size` (world units) at `world`, seen by `camera`.
LabelPlacement placeLabel(const Camera& camera, const Vec3& world, float size);
/// The left edge of a text `width` pixels wide centred at `left + width / 2`, moved so that it
/// lies inside a screen `screenWidth` pixels wide (pinned to the left edge when it is wider).
float keepInsideScreen(float left, float width, float screenWidth);

}  // namespace platform
