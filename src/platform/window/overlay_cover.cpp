/*
 * Finds the screen outlines of renderers that hide the overlay and tests points against them.
 * overlayCovers projects each box's eight corners, wraps them in a convex hull and keeps the
 * nearest corner's depth; coveredByOverlay then looks for a hull that holds the point and lies
 * nearer. Both rely on the hull being counter-clockwise.
 */
#include "platform/window/overlay_cover.hpp"

#include <algorithm>

#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

namespace {

// Positive when b lies left of the line from o to a: for (0,0), (1,0), (0,1) it is 1. Zero means
// collinear.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain: counter-clockwise, without collinear points.
std::vector<Vec2> convexHull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // Popping on zero as well drops collinear and repeated points.
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0.0f)
            --k;
        h[k++] = p[i];
    }
    // The way back adds the upper side; t keeps it from popping the finished lower side.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0.0f)
            --k;
        h[k++] = p[i - 1];
    }
    // The last point repeats the first.
    h.resize(k - 1);
    return h;
}

}  // namespace

std::vector<OverlayCover> overlayCovers(const Scene& scene, const Camera& camera) {
    std::vector<OverlayCover> covers;
    const Vec3 eye = camera.node().position();
    const Vec3 forward = camera.node().forward();
    for (MeshRenderer* r : scene.findObjectsOfType<MeshRenderer>()) {
        if (!r->coversOverlay || !r->isActiveAndEnabled()) continue;
        const Bounds b = r->localBounds();
        const Mat4& m = r->worldMatrix();
        std::vector<Vec2> corners;
        float nearest = 0.0f;
        bool behind = false;
        for (int c = 0; c < 8; ++c) {
            // The bits of c pick the side per axis: 5 is max x, min y, max z.
            const Vec3 local{c & 1 ? b.max().x : b.min().x, c & 2 ? b.max().y : b.min().y,
                             c & 4 ? b.max().z : b.min().z};
            const Vec3 world(m * Vec4(local, 1.0f));
            const float depth = glm::dot(world - eye, forward);
            // A box reaching behind the eye has no outline on the screen worth trusting.
            if (depth <= camera.nearClip) behind = true;
            nearest = c == 0 ? depth : std::min(nearest, depth);
            const Vec3 s = camera.worldToScreenPoint(world);
            corners.push_back({s.x, s.y});
        }
        if (behind) continue;
        covers.push_back({convexHull(std::move(corners)), nearest});
    }
    return covers;
}

bool coveredByOverlay(const std::vector<OverlayCover>& covers, Vec2 screen, float depth) {
    for (const OverlayCover& c : covers) {
        // A hull flattened to a line or point covers nothing.
        if (depth <= c.depth || c.hull.size() < 3) continue;
        bool inside = true;
        // Points on the outline count as inside.
        for (size_t i = 0; i < c.hull.size() && inside; ++i)
            inside = cross(c.hull[i], c.hull[(i + 1) % c.hull.size()], screen) >= 0.0f;
        if (inside) return true;
    }
    return false;
}

}  // namespace platform
