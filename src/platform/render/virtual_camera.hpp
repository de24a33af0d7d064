#pragma once
// Virtual cameras: placements the main camera can take. Each scene view that the game switches
// to (the running view, a placement view) is a VirtualCamera; turning one on or off, or
// changing priorities, is how the game changes the view. A CameraBrain next to the main Camera
// moves that camera to the active virtual camera every late update, blending over a short
// time when the active one changes.
//
// The active virtual camera is the active and enabled one with the highest priority; among
// equal priorities the one enabled last wins.
#include <cstdint>

#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"

namespace platform {

class Camera;

/// Where a camera stands, where it looks and how wide it sees.
struct CameraPose {
    Vec3 position{0.0f};
    Quat rotation = identityRotation();
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
};

class VirtualCamera : public ComponentOf<VirtualCamera> {
public:
    /// Higher wins.
    int priority = 10;
    /// Vertical field of view in degrees given to the main camera.
    float fieldOfView = 60.0f;
    /// When set, the camera stands at follow's world position + followOffset (world units).
    Ref<Object> follow;
    Vec3 followOffset{0.0f};
    /// When set, the camera turns to look at lookAt's world position + lookAtOffset.
    Ref<Object> lookAt;
    Vec3 lookAtOffset{0.0f};

    /// Moves this virtual camera's own node after its follow and look-at targets and returns
    /// the resulting pose. Without targets the pose is the node's own placement.
    CameraPose updatePose();

    /// Order in which virtual cameras were last enabled (larger is later).
    uint64_t activationStamp() const { return activationStamp_; }

    /// The active virtual camera of the scene, or null.
    static VirtualCamera* active(const Scene& scene);

    void onEnable() override;
    void visitFields(FieldVisitor& v) override {
        v.field("priority", priority);
        v.field("fieldOfView", fieldOfView);
        v.field("follow", follow);
        v.field("followOffset", followOffset);
        v.field("lookAt", lookAt);
        v.field("lookAtOffset", lookAtOffset);
    }

private:
    uint64_t activationStamp_ = 0;
};

/// Sits on the object of the main Camera and places it at the active virtual camera.
class CameraBrain : public ComponentOf<CameraBrain> {
public:
    /// Seconds (scaled time) of the blend from the previous view to a newly active one; 0 cuts.
    float blendSeconds = 0.5f;

    /// The virtual camera followed since the last late update (may be empty).
    const Ref<VirtualCamera>& current() const { return current_; }
    bool isBlending() const { return blending_; }

    /// Places the camera now (also what every late update does).
    void apply();
    /// Shakes the camera about its place by at most `amplitude` (world units per axis), dying
    /// away over `seconds` (scaled time).
    void shake(const Vec3& amplitude, float seconds);
    bool isShaking() const { return shakeLeft_ > 0.0f; }
    void lateUpdate() override { apply(); }

    void visitFields(FieldVisitor& v) override {
        v.field("blendSeconds", blendSeconds);
        v.field("current", current_);
    }

private:
    Ref<VirtualCamera> current_;
    CameraPose from_;
    float elapsed_ = 0.0f;
    bool blending_ = false;
    Vec3 shakeAmplitude_{0.0f};
    float shakeSeconds_ = 0.0f;
    float shakeLeft_ = 0.0f;
};

}  // namespace platform
