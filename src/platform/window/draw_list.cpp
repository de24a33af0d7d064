/*
 * Turns the scene's renderers into the sorted list of draw items for one frame, and holds the
 * small calculations behind it. collectDrawItems culls each active renderer against the camera's
 * frustum, takes colours and shading extras from its first material through lookOf, chooses shape
 * and matrix by renderer type, and sorts once all are gathered. The pixel radius on the screen
 * then decides between mesh detail levels and tracing. The functions keep no state between calls;
 * the caller's item vector is the only storage reused. Label placement at the end stands apart
 * from the list.
 */
#include "platform/window/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/skinned_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/scene/node.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/window/primitive_mesh.hpp"

namespace platform {

namespace {

// Alpha below this is blended, so a colour that rounding left just short of 1 still counts as
// opaque.
constexpr float kOpaqueAlpha = 0.999f;
// Dimming of the unfilled part of a bar.
const Color kBarBacking{0.08f, 0.08f, 0.10f, 1.0f};

}  // namespace

MaterialLook lookOf(const Material& material) {
    MaterialLook look;
    look.color =
        material.hasColor("_BASE_COLOR") ? material.getColor("_BASE_COLOR") : material.color;
    // A separate flag is needed because 0 is a valid fill height, so the number alone cannot mean
    // "no fill".
    if (material.hasFloat("_Filling")) {
        look.hasFill = true;
        look.fillHeight = material.getFloat("_Filling");
    }
    if (material.hasColor("_BottomColor")) {
        look.hasBottomColor = true;
        look.bottomColor = material.getColor("_BottomColor");
    }
    if (material.hasFloat("_SpeedMultiplier"))
        look.stripeSpeed = material.getFloat("_SpeedMultiplier");
    if (material.hasFloat("_Value")) {
        // For a value of 5 the strength is 0.45 * (1 - e^-1), about 0.28; it never exceeds 0.45.
        // Zero gives strength 0, hence a black emission.
        const float v = material.getFloat("_Value");
        // A soft curve: small values already show, large ones do not wash the shape out.
        const float strength = 0.45f * (1.0f - std::exp(-std::abs(v) * 0.2f));
        look.emission = v >= 0.0f ? Color{0.1f * strength, strength, 0.2f * strength, 1.0f}
                                  : Color{strength, 0.1f * strength, 0.05f * strength, 1.0f};
    }
    return look;
}

float barFill(float weight) {
    if (!(weight > 0.0f)) return 0.0f;  // also NaN
    // A weight of 25 gives 0.25; 150 is capped at 1, so the fill never grows past its backing.
    return std::min(weight / 100.0f, 1.0f);
}

Frustum Frustum::fromViewProjection(const Mat4& m) {
    // Rows of the matrix (glm is column major: m[column][row]).
    auto row = [&m](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Frustum f;
    // A clip-space point is inside when -w <= x <= w, and the same for y and z. Row 3 plus row 0
    // dotted with a world point gives w + x, which is negative exactly beyond the left side; the
    // other five follow the same pattern.
    f.planes[0] = row(3) + row(0);
    f.planes[1] = row(3) - row(0);
    f.planes[2] = row(3) + row(1);
    f.planes[3] = row(3) - row(1);
    f.planes[4] = row(3) + row(2);
    f.planes[5] = row(3) - row(2);
    for (Vec4& p : f.planes) {
        // Unit normals make the dot product a distance in world units, which intersectsSphere
        // needs to compare it with a radius.
        const float length = glm::length(Vec3(p));
        if (length > 0.0f) p /= length;
    }
    return f;
}

bool Frustum::intersectsSphere(const Vec3& center, float radius) const {
    // Conservative: a sphere near a corner can lie outside the view yet behind no single plane,
    // and then it is kept.
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
    return true;
}

float pixelRadiusFor(const Camera& camera, const Mat4& model, float depth, float boundsRadius) {
    // The primitives are one unit across: half the largest scale is the radius of the round.
    const float scale = std::max(
        {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const float nearest = depth - boundsRadius;
    // Written negated so that a NaN distance also ends here. Past this line the divisor below is
    // greater than the near clip distance.
    if (!(nearest > camera.nearClip)) return std::numeric_limits<float>::infinity();
    // Pixels covered by one unit at distance 1: a 1080 pixel high screen with a 60 degree field of
    // view gives about 935. A shape of scale 2 whose nearest point is 10 away then has a radius of
    // about 93.5.
    const float pixelsPerUnit =
        camera.screenSize().y / (2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    return 0.5f * scale * pixelsPerUnit / nearest;
}

int detailFor(const Camera& camera, const Mat4& model, float depth, float boundsRadius) {
    const float radius = pixelRadiusFor(camera, model, depth, boundsRadius);
    return std::isinf(radius) ? 0 : detailForRadius(radius);
}

std::vector<DrawItem> collectDrawItems(const Scene& scene, const Camera& camera, DrawStats* stats) {
    std::vector<DrawItem> items;
    collectDrawItems(scene, camera, items, stats);
    return items;
}

void collectDrawItems(const Scene& scene, const Camera& camera, std::vector<DrawItem>& items,
                      DrawStats* stats) {
    DrawStats local;
    DrawStats& s = stats ? *stats : local;
    // Clears every counter, drawCalls included, so a caller must add its draws after this call.
    s = {};
    const Frustum frustum =
        Frustum::fromViewProjection(camera.projectionMatrix() * camera.viewMatrix());
    const Vec3 eye = camera.node().position();
    const Vec3 forward = camera.node().forward();

    items.clear();
    auto addItem = [&](Renderer& rr) {
        Renderer* r = &rr;
        if (!r->isActiveAndEnabled()) return;
        ++s.renderers;
        const Bounds b = r->bounds();
        if (!frustum.intersectsSphere(b.center, glm::length(b.extents))) {
            ++s.culled;
            return;
        }
        DrawItem item;
        item.renderer = r;
        item.model = r->worldMatrix();
        // Measured along the view direction, not as straight-line distance to the eye.
        item.depth = glm::dot(b.center - eye, forward);
        item.bounds = b;
        const MaterialLook look =
            r->materials().empty() ? MaterialLook{} : lookOf(r->materials().front());
        item.color = look.color;
        item.hasFill = look.hasFill;
        item.fillHeight = look.fillHeight;
        item.hasBottomColor = look.hasBottomColor;
        item.bottomColor = look.bottomColor;
        item.stripeSpeed = look.stripeSpeed;
        item.emission = look.emission;

        if (auto* sprite = dynamic_cast<const SpriteRenderer*>(r)) {
            if (sprite->sprite.empty()) return;
            item.kind = MeshKind::Quad;
            item.doubleSided = true;
            item.model = item.model * glm::scale(Mat4(1.0f), Vec3(sprite->size, 1.0f));
            item.color = {look.color.r * sprite->color.r, look.color.g * sprite->color.g,
                          look.color.b * sprite->color.b, look.color.a * sprite->color.a};
        } else if (auto* mesh = dynamic_cast<const MeshRenderer*>(r)) {
            item.kind = mesh->mesh.kind;
            item.mesh = &mesh->mesh;
        } else if (auto* skinned = dynamic_cast<const SkinnedRenderer*>(r)) {
            item.kind = skinned->mesh.kind;
            item.mesh = &skinned->mesh;
            if (!skinned->blendShapes.empty()) {
                // A bar: the backing, a little thinner so the fill's faces stay in front.
                const Bounds lb = skinned->mesh.localBounds();
                const Vec3 c = lb.center;
                DrawItem backing = item;
                backing.color = {kBarBacking.r, kBarBacking.g, kBarBacking.b, look.color.a};
                backing.hasFill = backing.hasBottomColor = false;
                backing.stripeSpeed = 0.0f;
                // Applied right to left: centre to the origin, shrink y and z to 85%, move back.
                // The width stays whole, so the backing spans the full bar.
                backing.model = item.model * glm::translate(Mat4(1.0f), c) *
                                glm::scale(Mat4(1.0f), Vec3(1.0f, 0.85f, 0.85f)) *
                                glm::translate(Mat4(1.0f), -c);
                // The backing is pushed before the shared steps below run, so its transparency and
                // detail have to be set here.
                backing.transparent = backing.color.a < kOpaqueAlpha;
                if (isRound(backing.kind))
                    backing.detail =
                        detailFor(camera, backing.model, backing.depth, glm::length(b.extents));
                items.push_back(backing);
                const float fill = barFill(skinned->blendShapes.front().weight);
                if (fill <= 0.0f) return;
                const float left = lb.min().x;
                // Scales about the left edge, which stays put. With left at -0.5 and fill 0.25,
                // the right end at 0.5 moves to -0.25.
                item.model = item.model * glm::translate(Mat4(1.0f), Vec3(left, 0, 0)) *
                             glm::scale(Mat4(1.0f), Vec3(fill, 1.0f, 1.0f)) *
                             glm::translate(Mat4(1.0f), Vec3(-left, 0, 0));
            }
        } else {
            return;  // a renderer kind this window does not know
        }
        if (item.kind == MeshKind::Custom && (item.mesh == nullptr || item.mesh->indices.empty()))
            return;
        item.transparent = item.color.a < kOpaqueAlpha;
        if (item.color.a <= 0.0f) return;
        if (!isRound(item.kind) && item.kind != MeshKind::Cube) {
            items.push_back(item);
            return;
        }
        const float radius = pixelRadiusFor(camera, item.model, item.depth, glm::length(b.extents));
        if (isRound(item.kind)) item.detail = std::isinf(radius) ? 0 : detailForRadius(radius);
        // A see-through shape blends its nearest surface once per pixel either way, as the mesh
        // with its back faces culled does. A shape squashed flat (scaled to nothing along some
        // axis, as when it pops in) keeps its mesh: it cannot be inverted to find the camera in
        // its own units.
        const bool flat = !(std::abs(glm::determinant(glm::mat3(item.model))) > 1e-9f);
        // An infinite radius fails this test, so shapes near or across the near plane keep their
        // mesh.
        if (!flat && radius <= kTracedMaxPixels) item.part = ShapePart::Traced;
        items.push_back(item);
    };
    // Walked in place rather than listed first: most of a long level's renderers are culled.
    scene.forEachObjectOfType<Renderer>([&](Renderer* r) { addItem(*r); });
    // Opaque near to far (the depth test then skips hidden pixels), transparent far to near.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        // The sort must be stable: a bar's backing and fill have equal depth and alpha, and the
        // backing has to stay first so that a see-through fill blends over it.
        if (a.transparent != b.transparent) return !a.transparent;
        return a.transparent ? a.depth > b.depth : a.depth < b.depth;
    });
    s.items = static_cast<int>(items.size());
}

LabelPlacement placeLabel(const Camera& camera, const Vec3& world, float size) {
    LabelPlacement p;
    const Vec3 screen = camera.worldToScreenPoint(world);
    // Returns the defaults, with visible false, before the division by depth below.
    if (screen.z <= camera.nearClip) return p;
    p.screen = {screen.x, screen.y};
    p.depth = screen.z;
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // A size of 0.5 at depth 10, on a 1080 pixel high screen with a 60 degree field of view, gives
    // about 47 pixels.
    p.pixelHeight = size * camera.screenSize().y / (2.0f * screen.z * tanHalf);
    p.visible = p.pixelHeight > 0.0f;
    return p;
}

float keepInsideScreen(float left, float width, float screenWidth) {
    // The left limit is applied last so that it wins: on a 1000 pixel screen, a 100 pixel text at
    // 950 moves to 900, while a 1200 pixel text gets -200 and then 0.
    return std::max(0.0f, std::min(left, screenWidth - width));
}

}  // namespace platform
