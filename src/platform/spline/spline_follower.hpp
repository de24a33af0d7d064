#pragma once
// Moves its object along a spline path in its frame update.
//
// The position along the path is kept as a percent (0..1). In uniform mode the follower
// travels `followSpeed` world units per second along the curve; in percentage mode the percent
// grows at followSpeed / length per second, so the world speed varies with the spacing of the
// points (the average is the same). At an end of the path the wrap mode decides what happens.
#include "platform/scene/component.hpp"
#include "platform/scene/events.hpp"
#include "platform/scene/ref.hpp"
#include "platform/spline/spline_path.hpp"

namespace platform {

enum class SplineWrap : int32_t {
    /// Past the end, start again from the beginning (and the other way round).
    Loop = 0,
    /// Turn round at either end.
    PingPong = 1,
    /// Stop at the end (or at the beginning when going backwards).
    Clamp = 2,
};

enum class SplineFollowMode : int32_t {
    /// Constant world speed along the curve.
    Uniform = 0,
    /// Constant speed in percent; see the header comment.
    Percentage = 1,
};

class SplineFollower : public ComponentOf<SplineFollower> {
public:
    Ref<SplinePath> spline;
    /// Moves only while on (and while the component is enabled and active).
    bool follow = false;
    /// World units per second along the path; negative travels toward the start.
    float followSpeed = 1.0f;
    SplineWrap wrapMode = SplineWrap::Clamp;
    SplineFollowMode followMode = SplineFollowMode::Uniform;
    /// Turns the object to face along the path, up along the path's normal.
    bool applyRotation = true;
    /// Where following starts (and continues from), 0..1.
    double startPercent = 0.0;
    /// Rests while its object is out of the view's reach (render/far_sleep.hpp): it stands
    /// where it is until the view comes near.
    bool sleepsWhenFar = false;

    /// Runs when the follower reaches the end: each time it wraps (Loop), turns round at the
    /// end (PingPong), or arrives and stops (Clamp).
    EventList<> onEndReached;
    /// The same at the start of the path when travelling backwards.
    EventList<> onBeginningReached;

    double percent() const { return percent_; }
    void setPercent(double percent);
    /// Distance from the start of the path in world units.
    float distance() const;
    void setDistance(float distance);
    /// +1 forward, -1 backward (a ping-pong follower on its way back).
    int direction() const { return direction_; }
    /// Moves the object to the current place on the path now.
    void applyNow();

    void awake() override { percent_ = startPercent; }
    void update() override;
    void visitFields(FieldVisitor& v) override;

private:
    /// Goes to `d` world units along a path of length `len`, wrapping at the ends, and
    /// runs the end events.
    void travel(float d, double len);

    double percent_ = 0.0;
    int direction_ = 1;
    bool resting_ = false;  // stopped at an end in Clamp mode (the event ran)
};

}  // namespace platform
