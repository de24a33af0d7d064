/*
 * Picks the winning virtual camera and drives the brain's node, and its Camera if there is one,
 * from that camera's pose. On each apply the target first updates its own placement, then a
 * running blend mixes that pose with the one saved at the switch, and shake is added last. Blend
 * and shake timers advance only inside apply, by the engine's delta time, so both stand still
 * while no virtual camera is active.
 */
#include "platform/render/virtual_camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

namespace {
// Shared by every scene of the process: only the order matters, and it only grows.
uint64_t gNextActivation = 1;

// Eases in and out over 0..1 with zero slope at both ends: 0.25 gives about 0.156, 0.5 gives 0.5.
float smoothStep(float t) {
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

// Enabling again takes a fresh, higher stamp, which moves this camera ahead of others with equal
// priority.
void VirtualCamera::onEnable() {
    activationStamp_ = gNextActivation++;
}

// Moves before turning, so the aim is taken from the new position. A target practically at the
// camera's own position gives no direction, and the old rotation stays.
CameraPose VirtualCamera::updatePose() {
    Node& n = node();
    if (Object* f = follow.get()) n.setPosition(f->node().position() + followOffset);
    if (Object* l = lookAt.get()) {
        Vec3 toward = l->node().position() + lookAtOffset - n.position();
        if (glm::dot(toward, toward) > 1e-12f) n.setRotation(lookRotation(toward));
    }
    return {n.position(), n.rotation(), fieldOfView};
}

VirtualCamera* VirtualCamera::active(const Scene& scene) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : scene.findObjectsOfType<VirtualCamera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (best == nullptr || c->priority > best->priority ||
            (c->priority == best->priority && c->activationStamp_ > best->activationStamp_))
            best = c;
    }
    return best;
}

void CameraBrain::apply() {
    VirtualCamera* target = VirtualCamera::active(scene());
    if (target == nullptr) {
        current_.reset();
        blending_ = false;
        return;
    }
    Camera* camera = getComponent<Camera>();
    Node& n = node();
    CameraPose now{n.position(), n.rotation(), camera ? camera->fieldOfView : target->fieldOfView};

    if (current_.get() != target) {
        // The first view of a run is a cut; later changes blend from where the camera is.
        blending_ = !current_.base().id.empty() && blendSeconds > 0.0f;
        // Saved from the node as it stands, so a switch in the middle of a blend continues from
        // the partly blended view without a jump.
        from_ = now;
        elapsed_ = 0.0f;
        current_ = target;
    }

    // Updated during a blend too, so the blend closes in on a moving target rather than on where
    // it was at the switch.
    CameraPose pose = target->updatePose();
    if (blending_) {
        elapsed_ += engine().time().deltaTime;
        float t = std::clamp(elapsed_ / blendSeconds, 0.0f, 1.0f);
        if (t >= 1.0f) {
            blending_ = false;
        } else {
            float k = smoothStep(t);
            pose.position = glm::mix(from_.position, pose.position, k);
            pose.rotation = glm::slerp(from_.rotation, pose.rotation, k);
            pose.fieldOfView = from_.fieldOfView + (pose.fieldOfView - from_.fieldOfView) * k;
        }
    }
    if (shakeLeft_ > 0.0f) {
        // Counting down before use makes the last shaken frame's offset zero, so the camera
        // settles exactly on its pose.
        shakeLeft_ = std::max(0.0f, shakeLeft_ - engine().time().deltaTime);
        // Fast, unrelated swings per axis that die away with the time left.
        const float k = shakeLeft_ / shakeSeconds_;
        const float t = static_cast<float>(engine().time().time);
        pose.position +=
            shakeAmplitude_ * k *
            Vec3{std::sin(t * 71.0f), std::sin(t * 53.0f + 1.3f), std::sin(t * 37.0f + 2.1f)};
    }
    n.setPositionAndRotation(pose.position, pose.rotation);
    if (camera) camera->fieldOfView = pose.fieldOfView;
}

void CameraBrain::shake(const Vec3& amplitude, float seconds) {
    // Written as a negation so NaN is turned away as well; shakeSeconds_ is later a divisor and
    // must be above zero.
    if (!(seconds > 0.0f)) return;
    // A new shake never weakens one still running.
    const float k = shakeLeft_ > 0.0f ? shakeLeft_ / shakeSeconds_ : 0.0f;
    // With amplitude 1 and 0.5 of 2 seconds left, k is 0.25; a new shake of 0.1 for 0.2 seconds
    // becomes 0.25 for 0.5 seconds.
    shakeAmplitude_ = glm::max(amplitude, shakeAmplitude_ * k);
    shakeSeconds_ = std::max(seconds, shakeLeft_);
    shakeLeft_ = shakeSeconds_;
}

}  // namespace platform
