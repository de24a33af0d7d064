#pragma once
// A spline path: a curve through points, made of cubic Bezier segments between neighbours
// (see spline_point.hpp), optionally closed from the last point back to the first.
//
// The points are stored in the local space of the path's object and can be read and written
// in either space. Evaluation is in world space, by percent (0..1 spread evenly over the
// segments, so a long segment goes by faster) or by distance along the curve in world units
// (through an arc-length table that is rebuilt after the points or the object's placement
// change).
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/spline/spline_point.hpp"

namespace platform {

enum class SplineSpace : int32_t { Local, World };

/// What a path gives at one place along it (world space).
struct SplineSample {
    Vec3 position{0.0f};
    /// Unit direction of travel toward higher percents.
    Vec3 direction = kForward;
    Vec3 normal = kUp;
    Color color = Color::white();
    float size = 1.0f;
    double percent = 0.0;
};

class SplinePath : public ComponentOf<SplinePath> {
public:
    /// Joins the last point back to the first.
    bool closed = false;
    /// Samples per segment of the arc-length table (more: finer distances, slower rebuilds).
    int samplesPerSegment = 24;

    size_t pointCount() const { return points_.size(); }
    /// Segments of the curve: points - 1, or points when closed (0 below two points).
    int segmentCount() const;

    const std::vector<SplinePoint>& points() const { return points_; }
    std::vector<SplinePoint> getPoints(SplineSpace space = SplineSpace::Local) const;
    void setPoints(std::vector<SplinePoint> points, SplineSpace space = SplineSpace::Local);
    SplinePoint getPoint(size_t index, SplineSpace space = SplineSpace::Local) const;
    void setPoint(size_t index, const SplinePoint& point, SplineSpace space = SplineSpace::Local);
    /// Tells the path its points were edited in place (see editPoints).
    void markChanged() { measured_ = false; }
    /// Direct access to the local points; marks the path for measuring again.
    std::vector<SplinePoint>& editPoints() {
        measured_ = false;
        return points_;
    }

    /// The curve at `percent` (clamped to 0..1; taken modulo 1 when closed).
    SplineSample evaluate(double percent) const;
    Vec3 evaluatePosition(double percent) const { return evaluate(percent).position; }
    /// The curve `distance` world units from its start (clamped to the length).
    SplineSample evaluateAtDistance(float distance) const;

    /// Length of the curve in world units; 0 when it is not finite (points too far apart).
    float length() const;
    /// Length of a curve through `points` in their own space (infinite or NaN when the points
    /// lie too far apart for floats): for checking points before they are given to a path.
    static float localLength(const std::vector<SplinePoint>& points, bool closed = false,
                             int samplesPerSegment = 24);
    float distanceAtPercent(double percent) const;
    double percentAtDistance(float distance) const;

    void visitFields(FieldVisitor& v) override;

private:
    static SplinePoint transformed(const SplinePoint& p, const Mat4& m);
    SplinePoint toWorld(const SplinePoint& p) const;
    SplinePoint toLocal(const SplinePoint& p) const;
    /// Segment index and local parameter for a percent.
    void locate(double percent, int& segment, float& t) const;
    void measure() const;

    std::vector<SplinePoint> points_;
    // Arc-length table: cumulative world distance at percents k / (size - 1).
    mutable std::vector<float> table_;
    mutable Mat4 measuredWith_{0.0f};
    mutable bool measured_ = false;
};

}  // namespace platform
