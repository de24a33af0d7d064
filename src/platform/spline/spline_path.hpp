#pragma once
// Placeholder until the spline module lands: the track keeps its two end points.
#include <vector>

#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"

namespace platform {

struct SplinePoint {
    Vec3 position{0.0f};
    static SplinePoint at(const Vec3& p) { return {p}; }
};

class SplinePath : public ComponentOf<SplinePath> {
  public:
    void setPoints(std::vector<SplinePoint> points) { points_ = std::move(points); }
    const std::vector<SplinePoint>& points() const { return points_; }

  private:
    std::vector<SplinePoint> points_;
};

}  // namespace platform
