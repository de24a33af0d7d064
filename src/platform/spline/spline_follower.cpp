/*
 * Advances a percent along a spline each frame and places the object there. The update turns speed
 * and frame time into a target distance, travel() wraps it by mode, stores the percent and runs
 * the end events, and applyNow() then writes the node's transform. The percent, direction and
 * resting flag carry over between frames.
 */
#include "platform/spline/spline_follower.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/render/far_sleep.hpp"
#include "platform/scene/object.hpp"

namespace platform {

void SplineFollower::setPercent(double percent) {
    percent_ = std::clamp(percent, 0.0, 1.0);
    // Lets a Clamp follower report its next arrival again. The object itself moves only at the
    // next applyNow().
    resting_ = false;
}

float SplineFollower::distance() const {
    SplinePath* path = spline.get();
    return path ? path->distanceAtPercent(percent_) : 0.0f;
}

void SplineFollower::setDistance(float d) {
    if (SplinePath* path = spline.get()) setPercent(path->percentAtDistance(d));
}

void SplineFollower::applyNow() {
    SplinePath* path = spline.get();
    if (!path || path->pointCount() == 0) return;
    SplineSample s = path->evaluate(percent_);
    Node& n = node();
    if (applyRotation) {
        // The sample points toward higher percents, so the sign of actual travel is applied:
        // direction -1 with a negative speed faces forward again.
        Vec3 dir = s.direction * static_cast<float>(direction_ * (followSpeed < 0.0f ? -1 : 1));
        n.setPositionAndRotation(s.position, lookRotation(dir, s.normal));
    } else {
        n.setPosition(s.position);
    }
}

void SplineFollower::update() {
    if (!follow) return;
    // Time spent asleep is not made up, as the step uses only the current frame's time.
    if (sleepsWhenFar && engine().farSleep().sleepIfFar(*this)) return;
    SplinePath* path = spline.get();
    if (!path || path->segmentCount() == 0) return;
    float dt = engine().time().deltaTime;
    float len = path->length();
    // travel() divides by the length.
    if (len <= 0.0f) return;
    float step = followSpeed * dt * static_cast<float>(direction_);
    if (followMode == SplineFollowMode::Uniform) {
        // Work in distance so that the speed is even along the curve.
        travel(path->distanceAtPercent(percent_) + step, len);
    } else {
        // With length 10, percent 0.3 and a step of 1, the target is 4, which travel() turns back
        // into 0.4.
        travel(static_cast<float>(percent_ * len + step), len);
    }
    applyNow();
}

void SplineFollower::travel(float d, double len) {
    SplinePath* path = spline.get();
    bool end = false;
    bool begin = false;
    double x = d;
    switch (wrapMode) {
        case SplineWrap::Loop:
            if (x >= len) {
                // At length 10, 23 becomes 3; the event runs once even when a step covers several
                // laps.
                x = std::fmod(x, len);
                end = true;
            } else if (x < 0.0) {
                // At length 10, -3 becomes 7. Exactly -10 would give 10, the end, so the next line
                // makes it 0.
                x = len + std::fmod(x, len);
                if (x >= len) x = 0.0;
                begin = true;
            }
            break;
        case SplineWrap::PingPong:
            if (x >= len) {
                // Reflects the overshoot: 12 on length 10 becomes 8. A step beyond a whole return
                // trip stops at 0.
                x = std::max(0.0, 2.0 * len - x);
                direction_ = -direction_;
                end = true;
            } else if (x <= 0.0 && direction_ * followSpeed < 0.0f) {
                x = std::min(len, -x);
                direction_ = -direction_;
                begin = true;
            }
            break;
        case SplineWrap::Clamp: {
            bool wasResting = resting_;
            resting_ = false;
            if (x >= len) {
                x = len;
                resting_ = true;
                // A resting follower reaches the end anew every frame, so only the first arrival
                // counts.
                end = !wasResting;
            } else if (x <= 0.0 && followSpeed * direction_ < 0.0f) {
                x = 0.0;
                resting_ = true;
                begin = !wasResting;
            }
            break;
        }
    }
    if (followMode == SplineFollowMode::Uniform) {
        percent_ = path->percentAtDistance(static_cast<float>(x));
        // Makes the end exact, whatever rounding the distance lookup brings.
        if (x >= len) percent_ = 1.0;
    } else {
        percent_ = std::clamp(x / len, 0.0, 1.0);
    }
    // Handlers see the new percent but the object's old position; a setPercent() made here is what
    // update() then applies.
    if (end) onEndReached.invoke();
    if (begin) onBeginningReached.invoke();
}

// The current percent, direction and resting flag are not visited; awake() takes the percent from
// startPercent.
void SplineFollower::visitFields(FieldVisitor& v) {
    v.field("spline", spline);
    v.field("follow", follow);
    v.field("followSpeed", followSpeed);
    v.field("wrapMode", wrapMode);
    v.field("followMode", followMode);
    v.field("applyRotation", applyRotation);
    v.field("startPercent", startPercent);
    v.field("sleepsWhenFar", sleepsWhenFar);
    v.field("onEndReached", onEndReached);
    v.field("onBeginningReached", onBeginningReached);
}

}  // namespace platform
