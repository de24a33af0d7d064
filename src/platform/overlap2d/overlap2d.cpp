/*
 * Runs a per-frame pass that finds which 2D outlines overlap and tells trigger colliders about
 * pairs that began or ended. Each active collider's points are turned, scaled and placed in screen
 * pixels, then compared pairwise by a separating axis test. The result replaces the trigger's
 * stored list from the previous pass, and the difference between the two decides which events
 * fire. The box and wedge helpers build outlines in the unplaced form that colliders hold.
 */
#include "platform/overlap2d/overlap2d.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/node.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/rect_node.hpp"

namespace platform {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Projections of a polygon on an axis.
std::pair<float, float> project(std::span<const Vec2> poly, Vec2 axis) {
    // The axis is not unit length, but both polygons are scaled by it alike, so comparing their
    // ranges still holds.
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (const Vec2& p : poly) {
        const float d = p.x * axis.x + p.y * axis.y;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return {lo, hi};
}

// True when some edge normal of `poly` separates the two polygons.
bool separatedByEdgesOf(std::span<const Vec2> poly, std::span<const Vec2> a,
                        std::span<const Vec2> b) {
    const size_t n = poly.size();
    // A segment (two points) has one axis along it as well as its normal.
    for (size_t i = 0; i < n; ++i) {
        const Vec2 edge = poly[(i + 1) % n] - poly[i];
        // Repeated points give no direction. A single point wraps to itself and ends here too,
        // leaving the axes to the other polygon.
        if (edge.x == 0.0f && edge.y == 0.0f) continue;
        for (Vec2 axis : {Vec2{-edge.y, edge.x}, edge}) {
            auto [alo, ahi] = project(a, axis);
            auto [blo, bhi] = project(b, axis);
            // Strict comparison makes touching count: ranges [-1, 1] and [1, 3] are not separated.
            if (ahi < blo || bhi < alo) return true;
        }
    }
    return false;
}

}  // namespace

bool convexOverlap(std::span<const Vec2> a, std::span<const Vec2> b) {
    if (a.empty() || b.empty()) return false;
    if (separatedByEdgesOf(a, a, b) || separatedByEdgesOf(b, a, b)) return false;
    // Two single points yield no axes at all, so only equality can tell them apart.
    if (a.size() == 1 && b.size() == 1) return a[0] == b[0];
    return true;
}

std::vector<Vec2> placePoints(std::span<const Vec2> points, Vec2 pivotScreen, float degrees,
                              float pixelsPerUnit) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const Vec2& p : points) {
        const Vec2 q = p * pixelsPerUnit;
        // With 90 degrees and 2 pixels per unit, point (1, 0) becomes (2, 0), then lands about (0,
        // 2) from the pivot.
        out.push_back(pivotScreen + Vec2{q.x * c - q.y * s, q.x * s + q.y * c});
    }
    return out;
}

float worldZDegrees(const Node& node) {
    const Vec3 right = node.transformDirection({1, 0, 0});
    // Follows where the node's right axis points on the XY plane; the result lies within
    // -180..180.
    return std::atan2(right.y, right.x) / kDegToRad;
}

std::vector<Vec2> Collider2D::screenPoints() const {
    const RectNode* rect = getComponent<RectNode>();
    if (rect == nullptr) return {};
    return placePoints(points, rect->screenPosition(), worldZDegrees(node()), rect->canvasScale());
}

void Collider2D::visitFields(FieldVisitor& v) {
    v.field("points", points);
    v.field("isTrigger", isTrigger);
    v.field("onTriggerEnter2D", onTriggerEnter2D);
    v.field("onTriggerExit2D", onTriggerExit2D);
}

void updateOverlaps2D(Scene& scene) {
    const std::vector<Collider2D*> all = scene.findObjectsOfType<Collider2D>();
    if (all.empty()) return;
    std::vector<std::vector<Vec2>> shapes;
    shapes.reserve(all.size());
    // Keeps shapes[i] matched to all[i]. An inactive collider gets an empty outline, which
    // overlaps nothing, so its earlier pairs end.
    for (Collider2D* c : all)
        shapes.push_back(c->isActiveAndEnabled() ? c->screenPoints() : std::vector<Vec2>{});
    for (size_t i = 0; i < all.size(); ++i) {
        Collider2D* trigger = all[i];
        if (!trigger->isTrigger) continue;
        std::vector<Ref<Collider2D>> now;
        for (size_t j = 0; j < all.size(); ++j)
            if (j != i && convexOverlap(shapes[i], shapes[j])) now.emplace_back(all[j]);
        std::vector<Ref<Collider2D>> before = std::move(trigger->touching_);
        // Stored before any listener runs, so touching() already shows this pass. The loops below
        // use local lists, which outlast the trigger.
        trigger->touching_ = now;
        Ref<Collider2D> self(trigger);
        // Ends first, then beginnings, each in scene order; a listener may destroy anything.
        for (const Ref<Collider2D>& old : before) {
            if (!old || std::find(now.begin(), now.end(), old) != now.end()) continue;
            if (!self) return;
            trigger->onTriggerExit2D.invoke(*old);
        }
        for (const Ref<Collider2D>& c : now) {
            if (!c || std::find(before.begin(), before.end(), c) != before.end()) continue;
            if (!self) return;
            trigger->onTriggerEnter2D.invoke(*c);
        }
    }
}

std::vector<Vec2> boxPoints(Vec2 size) {
    const Vec2 h = size * 0.5f;
    return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

std::vector<Vec2> wedgePoints(float radius, float fromDegrees, float toDegrees, int arcSteps) {
    arcSteps = std::max(arcSteps, 1);
    std::vector<Vec2> out{{0.0f, 0.0f}};
    for (int i = 0; i <= arcSteps; ++i) {
        // Both ends are included: 0 to 90 degrees in 2 steps gives 0, 45 and 90, four points with
        // the centre.
        const float a = (fromDegrees + (toDegrees - fromDegrees) * i / arcSteps) * kDegToRad;
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

}  // namespace platform
