#pragma once
// A small 2D overlap module for UI shapes (a pointer over the segments of a dial, say).
//
// Shapes are convex polygons. A Collider2D sits on a UI element: its points are in canvas units
// around the element's pivot and turn with the z rotation of the element's node (in the world,
// so a collider under a turning parent turns with it). Once a frame, after the tweens, every
// active trigger collider is tested against every other active collider; a pair that starts
// overlapping fires the trigger's onTriggerEnter2D, one that stops fires onTriggerExit2D.
// Touching edges count as overlapping. Colliders that go away end their pairs silently.
#include <span>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/events.hpp"

namespace platform {

class Scene;

/// Whether two convex polygons (either winding) overlap or touch. A polygon with fewer than
/// one point overlaps nothing; one point or two are a point and a segment.
bool convexOverlap(std::span<const Vec2> a, std::span<const Vec2> b);

/// `points` (canvas units around the pivot) turned by `degrees` about the pivot, scaled to
/// pixels and placed at `pivotScreen`.
std::vector<Vec2> placePoints(std::span<const Vec2> points, Vec2 pivotScreen, float degrees,
                              float pixelsPerUnit);

/// The z rotation of a node in the world, in degrees counter-clockwise on the screen.
float worldZDegrees(const Node& node);

class Collider2D : public ComponentOf<Collider2D> {
public:
    /// Convex outline in canvas units around the element's pivot, before its rotation.
    std::vector<Vec2> points;
    /// A trigger reports the colliders it starts and stops overlapping.
    bool isTrigger = false;
    EventList<Collider2D&> onTriggerEnter2D;
    EventList<Collider2D&> onTriggerExit2D;

    /// The outline on the screen, in pixels (empty without a RectNode).
    std::vector<Vec2> screenPoints() const;
    /// The colliders this trigger overlapped at the last pass.
    const std::vector<Ref<Collider2D>>& touching() const { return touching_; }

    void visitFields(FieldVisitor& v) override;

private:
    friend void updateOverlaps2D(Scene& scene);
    std::vector<Ref<Collider2D>> touching_;
};

/// One pass over the scene's 2D colliders (the frame runs it after the tweens).
void updateOverlaps2D(Scene& scene);

/// A box outline of `size` canvas units centred on the pivot.
std::vector<Vec2> boxPoints(Vec2 size);
/// A wedge of a disc: the centre, then `arcSteps` + 1 points on the arc of `radius` from
/// `fromDegrees` to `toDegrees` (counter-clockwise, 0 pointing right).
std::vector<Vec2> wedgePoints(float radius, float fromDegrees, float toDegrees, int arcSteps);

}  // namespace platform
