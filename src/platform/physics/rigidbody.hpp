#pragma once
// A rigid body: makes the colliders on its object and below it move as one body, driven by
// the physics world (dynamic) or by its node (kinematic).
//
// Field changes take effect at the next physics step; velocities and forces act at once
// on the body (or are kept until its first step when it has not been simulated yet).
#include "platform/scene/component.hpp"

namespace platform {

enum class ForceMode {
    Force,           // newtons, applied over the next step (scaled by mass)
    Acceleration,    // units per second squared, applied over the next step (mass ignored)
    Impulse,         // newton seconds, a change of momentum now
    VelocityChange,  // units per second, a change of velocity now (mass ignored)
};

class Rigidbody : public ComponentOf<Rigidbody> {
public:
    /// Kilograms, used while dynamic; values below 0.001 count as 0.001.
    float mass = 1.0f;
    /// Linear drag per second (0 = none): velocity shrinks by 1 / (1 + step * drag) per step.
    float drag = 0.0f;
    /// Angular drag per second, as `drag`.
    float angularDrag = 0.05f;
    /// Whether the world's gravity pulls the body.
    bool useGravity = true;
    /// Kinematic bodies follow their node and push dynamic ones; forces do not move them.
    bool isKinematic = false;
    /// Collisions, torques and angular velocities do not turn the body (its angular velocity
    /// stays 0; its node may still be turned by hand): a walking character stays upright.
    bool freezeRotation = false;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);

    /// Units per second, in world space.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    /// Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& v);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// A push away from `centre` that falls off linearly to zero at `radius` (world units).
    /// The direction is taken from a centre moved down by `upwardsModifier`, which lifts the
    /// body. Bodies farther than `radius` are untouched.
    void addExplosionForce(float force, const Vec3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    /// True while the world has put the body to sleep (at rest).
    bool isSleeping() const;
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

    void visitFields(FieldVisitor& v) override {
        v.field("mass", mass);
        v.field("drag", drag);
        v.field("angularDrag", angularDrag);
        v.field("useGravity", useGravity);
        v.field("isKinematic", isKinematic);
        v.field("freezeRotation", freezeRotation);
    }

private:
    friend class PhysicsWorld;
    int bodyId_ = -1;  // record in the physics world while enabled
};

}  // namespace platform
