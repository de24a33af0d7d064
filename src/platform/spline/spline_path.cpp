/*
 * Stores a chain of cubic Bezier segments in the node's local space and answers questions about
 * position, direction and distance in world space. A percent is shared equally among segments
 * whatever their length, so even speed needs the table of accumulated distances that measure()
 * builds. Length and distance lookups call measure() first, and it rebuilds the table only after
 * the points or the node's transform change. evaluate() does not use the table, which lets
 * measure() call it for samples.
 */
#include "platform/spline/spline_path.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.hpp"
#include "platform/scene/object.hpp"

namespace platform {

namespace {

// The curve starts at a and ends at d; b and c are handles that pull it and are generally not on
// it.
Vec3 bezier(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float t) {
    float u = 1.0f - t;
    return u * u * u * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + t * t * t * d;
}

Vec3 bezierDerivative(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float t) {
    float u = 1.0f - t;
    return 3.0f * u * u * (b - a) + 6.0f * u * t * (c - b) + 3.0f * t * t * (d - c);
}

Vec3 transformPoint(const Mat4& m, const Vec3& p) {
    return Vec3(m * Vec4(p, 1.0f));
}

Vec3 transformDirection(const Mat4& m, const Vec3& d) {
    // The zero fourth component leaves out the node's translation. Scale would change the length,
    // so the result is normalised; if it collapses to zero, the input comes back unchanged.
    Vec3 v = Vec3(m * Vec4(d, 0.0f));
    float len = glm::length(v);
    return len > 0.0f ? v / len : d;
}

}  // namespace

int SplinePath::segmentCount() const {
    auto n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    // Four points make three segments when open, and four when closed, the last one joining back
    // to the first point.
    return closed ? n : n - 1;
}

SplinePoint SplinePath::transformed(const SplinePoint& p, const Mat4& m) {
    SplinePoint out = p;
    out.position = transformPoint(m, p.position);
    // Handles are stored as positions, not offsets from their point, so they take the translation
    // as well.
    out.tangent = transformPoint(m, p.tangent);
    out.tangent2 = transformPoint(m, p.tangent2);
    out.normal = transformDirection(m, p.normal);
    return out;
}

SplinePoint SplinePath::toWorld(const SplinePoint& p) const {
    return transformed(p, node().localToWorld());
}

SplinePoint SplinePath::toLocal(const SplinePoint& p) const {
    return transformed(p, node().worldToLocal());
}

std::vector<SplinePoint> SplinePath::getPoints(SplineSpace space) const {
    if (space == SplineSpace::Local) return points_;
    std::vector<SplinePoint> out;
    out.reserve(points_.size());
    for (const SplinePoint& p : points_)
        out.push_back(toWorld(p));
    return out;
}

// The list is taken by value, so it can be converted in place and moved in without touching the
// caller's copy.
void SplinePath::setPoints(std::vector<SplinePoint> points, SplineSpace space) {
    for (SplinePoint& p : points) {
        if (space == SplineSpace::World) p = toLocal(p);
        p.changed = true;
    }
    points_ = std::move(points);
    // measure() compares only this flag and the node's matrix, so an edit that left the flag set
    // would keep the old distances.
    measured_ = false;
}

SplinePoint SplinePath::getPoint(size_t index, SplineSpace space) const {
    assert(index < points_.size());
    return space == SplineSpace::Local ? points_[index] : toWorld(points_[index]);
}

void SplinePath::setPoint(size_t index, const SplinePoint& point, SplineSpace space) {
    assert(index < points_.size());
    points_[index] = space == SplineSpace::Local ? point : toLocal(point);
    points_[index].changed = true;
    measured_ = false;
}

// Needs at least one segment; evaluate() deals with empty and single-point paths before calling
// it.
void SplinePath::locate(double percent, int& segment, float& t) const {
    int segments = segmentCount();
    // NaN would pass through the clamp, and converting it to an integer is undefined.
    if (std::isnan(percent)) percent = 0.0;
    if (closed) {
        // Wraps in both directions: 1.25 becomes 0.25, -0.25 becomes 0.75, and exactly 1 becomes
        // 0.
        percent -= std::floor(percent);
    } else {
        percent = std::clamp(percent, 0.0, 1.0);
    }
    double x = percent * segments;
    // With 4 segments, 0.6 gives x = 2.4, so segment 2 and t = 0.4. An open path at 1 gives x = 4,
    // which the limit turns into segment 3 with t = 1.
    segment = std::min(static_cast<int>(x), segments - 1);
    t = static_cast<float>(x - segment);
}

SplineSample SplinePath::evaluate(double percent) const {
    SplineSample s;
    s.percent = percent;
    if (points_.empty()) {
        // With no points the node's own position stands in, and the other fields keep their
        // defaults.
        s.position = node().position();
        return s;
    }
    if (points_.size() == 1) {
        SplinePoint p = toWorld(points_[0]);
        s.position = p.position;
        s.normal = p.normal;
        s.color = p.color;
        s.size = p.size;
        return s;
    }
    int seg;
    float t;
    locate(percent, seg, t);
    const SplinePoint& a = points_[seg];
    // The remainder lets the last segment of a closed path end at point 0.
    const SplinePoint& b = points_[(seg + 1) % points_.size()];
    const Mat4& m = node().localToWorld();
    // A segment uses the outgoing handle of its first point, tangent2, and the incoming handle of
    // its second, tangent.
    Vec3 local = bezier(a.position, a.tangent2, b.tangent, b.position, t);
    Vec3 d = bezierDerivative(a.position, a.tangent2, b.tangent, b.position, t);
    // Where both handles sit on their points the derivative vanishes at the ends.
    if (glm::dot(d, d) < 1e-12f) d = b.position - a.position;
    s.position = transformPoint(m, local);
    // If both end points coincide as well, no direction can be derived and a fixed one is used.
    s.direction = glm::dot(d, d) > 0.0f ? transformDirection(m, d) : kForward;
    // Opposite normals cancel halfway, at t = 0.5; the length test below then chooses kUp instead
    // of normalising zero.
    Vec3 n = glm::mix(a.normal, b.normal, t);
    s.normal = glm::dot(n, n) > 0.0f ? transformDirection(m, n) : kUp;
    s.color = lerp(a.color, b.color, t);
    s.size = a.size + (b.size - a.size) * t;
    return s;
}

void SplinePath::measure() const {
    const Mat4& m = node().localToWorld();
    // The matrix is compared because the distances are in world units: scaling the node changes
    // them even when no point was edited.
    if (measured_ && m == measuredWith_) return;
    measuredWith_ = m;
    measured_ = true;
    for (const SplinePoint& p : points_)
        const_cast<SplinePoint&>(p).changed = false;
    table_.clear();
    int segments = segmentCount();
    if (segments == 0) return;
    // A setting of zero or less still gives one sample per segment, so the table has at least two
    // entries.
    int per = std::max(1, samplesPerSegment);
    size_t samples = static_cast<size_t>(segments) * per;
    table_.reserve(samples + 1);
    // Entry k is the distance travelled at percent k / samples. Three segments of 10 samples give
    // 31 entries, starting at 0 and never decreasing, which the binary search in
    // percentAtDistance() depends on.
    table_.push_back(0.0f);
    Vec3 last = evaluate(0.0).position;
    for (size_t k = 1; k <= samples; ++k) {
        // Percent 1 of a closed path wraps to 0; take the end of the last segment instead.
        double pct = static_cast<double>(k) / samples;
        Vec3 p = (closed && k == samples) ? transformPoint(m, points_[0].position)
                                          : evaluate(pct).position;
        table_.push_back(table_.back() + glm::length(p - last));
        last = p;
    }
    // Points too far apart (or not finite) give no usable length: such a path has none, so
    // nothing travels along it and no lookup ever searches a table of infinities or NaNs.
    if (!std::isfinite(table_.back())) table_.clear();
}

// Measures a list of points as given, without a node or the cached table, by adding up straight
// chords. The result is in the points' own units and, like any chord sum, falls slightly short on
// curves.
float SplinePath::localLength(const std::vector<SplinePoint>& points, bool closed,
                              int samplesPerSegment) {
    auto n = points.size();
    if (n < 2) return 0.0f;
    size_t segments = closed ? n : n - 1;
    int per = std::max(1, samplesPerSegment);
    float total = 0.0f;
    for (size_t s = 0; s < segments; ++s) {
        const SplinePoint& a = points[s];
        const SplinePoint& b = points[(s + 1) % n];
        Vec3 last = a.position;
        for (int k = 1; k <= per; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(per);
            Vec3 p = bezier(a.position, a.tangent2, b.tangent, b.position, t);
            total += glm::length(p - last);
            last = p;
        }
    }
    return total;
}

float SplinePath::length() const {
    // Brings the table up to date first; an empty one means fewer than two points or a length that
    // is not finite.
    measure();
    return table_.empty() ? 0.0f : table_.back();
}

float SplinePath::distanceAtPercent(double percent) const {
    measure();
    if (table_.size() < 2 || std::isnan(percent)) return 0.0f;
    // Clamped even on a closed path, so 1 gives the full length and not 0 as wrapping would.
    percent = std::clamp(percent, 0.0, 1.0);
    double x = percent * (table_.size() - 1);
    // Stops one short of the last entry so that k + 1 exists at percent 1. With a table of 0, 2,
    // 6, percent 0.75 gives x = 1.5, k = 1, f = 0.5 and a distance of 4.
    auto k = std::min(static_cast<size_t>(x), table_.size() - 2);
    double f = x - k;
    return static_cast<float>(table_[k] + (table_[k + 1] - table_[k]) * f);
}

// The inverse of distanceAtPercent(): distances outside the path give 0 or 1, and a path without
// length gives 0.
double SplinePath::percentAtDistance(float distance) const {
    measure();
    if (table_.size() < 2 || table_.back() <= 0.0f) return 0.0;
    if (!(distance > 0.0f)) return 0.0;  // also NaN
    if (distance >= table_.back()) return 1.0;
    // Finds the first entry beyond the distance. The checks above leave it strictly between the
    // first and last entries, so k and k + 1 are both valid. In the table 0, 2, 6, distance 4
    // finds the 6, so k = 1, f = 0.5 and the percent is 1.5 / 2 = 0.75.
    auto it = std::upper_bound(table_.begin(), table_.end(), distance);
    size_t k = static_cast<size_t>(it - table_.begin()) - 1;
    float span = table_[k + 1] - table_[k];
    double f = span > 0.0f ? (distance - table_[k]) / span : 0.0;
    return (k + f) / static_cast<double>(table_.size() - 1);
}

SplineSample SplinePath::evaluateAtDistance(float distance) const {
    return evaluate(percentAtDistance(distance));
}

void SplinePath::visitFields(FieldVisitor& v) {
    v.field("closed", closed);
    v.field("points", points_);
    // The visitor may have written new points or changed `closed`, so the next length query
    // measures again.
    measured_ = false;
}

}  // namespace platform
