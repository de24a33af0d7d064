/*
 * Poses a figure in code from its animator's state and clock, and spreads one renderer's colour
 * over the others. Each late update first leaves if the object is far enough to sleep, then poses,
 * then tints. The pose is computed afresh from the state's time, so no swing builds up between
 * frames.
 */
#include "content/track/enemy_rig.hpp"

#include <cmath>
#include <numbers>

#include "platform/engine/engine.hpp"
#include "platform/render/far_sleep.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Content {

namespace {

// Replaces the limb's whole local rotation, so any turn about y or z is lost; an unset limb is
// skipped.
void Turn(const platform::Ref<platform::Object>& limb, float degreesAboutX) {
    if (platform::Object* o = limb.get())
        o->node().setLocalRotation(platform::fromEuler({degreesAboutX, 0.0f, 0.0f}));
}

}  // namespace

void EnemyRig::lateUpdate() {
    // Out of the view's reach nobody sees the pose or the colour.
    if (engine().farSleep().sleepIfFar(*this)) return;
    platform::Animator* a = anim.get();
    // Without an active animator the last pose stays, but the tint still follows the body.
    if (a && a->isActiveAndEnabled()) Pose(a->state() == "Running", a->stateTime());
    Tint();
}

void EnemyRig::Pose(bool running, float seconds) {
    constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
    const float rate = running ? runRate : idleRate;
    // The rate is in cycles per second: at rate 2, s reaches 1 after 0.125 seconds.
    const float s = std::sin(seconds * rate * kTau);
    // The figure faces -z: a positive turn about x swings a hanging limb toward -z (forward)
    // and tips the upright figure back.
    if (running) {
        // Each arm swings against the leg on its side, at 0.8 of the angle: with runSwing 40 and s
        // = 1, the left leg is at 40 and the left arm at -32.
        Turn(leftLeg, runSwing * s);
        Turn(rightLeg, -runSwing * s);
        Turn(leftArm, -runSwing * 0.8f * s);
        Turn(rightArm, runSwing * 0.8f * s);
    } else {
        // Brings the legs back to rest, since they would otherwise stay where the run left them.
        Turn(leftLeg, 0.0f);
        Turn(rightLeg, 0.0f);
        // Arms raised a little toward the player, swaying.
        Turn(leftArm, 25.0f + idleSwing * s);
        Turn(rightArm, 25.0f - idleSwing * s);
    }
    if (platform::Object* f = figure.get()) {
        // The absolute value lifts a running figure twice per cycle, once for each stride, and
        // never below its base height.
        const float bob = running ? 0.08f * std::abs(s) : 0.02f * s;
        f->node().setLocalPosition({0.0f, bob, 0.0f});
        f->node().setLocalRotation(platform::fromEuler({running ? -runLean : 0.0f, 0.0f, 0.0f}));
    }
}

void EnemyRig::Tint() {
    const platform::Renderer* b = body.get();
    if (b == nullptr || b->materials().empty()) return;
    const platform::Color c = b->materials().front().color;
    for (const auto& part : skin)
        if (platform::Renderer* r = part.get()) r->material().color = c;
    // Details keep their own colour and take only the alpha, so they fade together with the body.
    for (const auto& part : details)
        if (platform::Renderer* r = part.get()) r->material().color.a = c.a;
}

void EnemyRig::visitFields(platform::FieldVisitor& v) {
    v.field("anim", anim);
    v.field("body", body);
    v.field("skin", skin);
    v.field("details", details);
    v.field("figure", figure);
    v.field("leftArm", leftArm);
    v.field("rightArm", rightArm);
    v.field("leftLeg", leftLeg);
    v.field("rightLeg", rightLeg);
    v.field("runRate", runRate);
    v.field("runSwing", runSwing);
    v.field("runLean", runLean);
    v.field("idleRate", idleRate);
    v.field("idleSwing", idleSwing);
}

}  // namespace Tarvok::Content
