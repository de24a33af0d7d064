// The frame, in the one order every run uses (window and headless alike):
//
//  1. Settings changes that the file could not take yet are offered again (no query when there
//     are none); the network's results are handed to their services (and the analytics sender
//     sends when it should); input events are collected and delivered.
//  2. Physics steps while the accumulator holds a fixed step (at most maxStepsPerFrame):
//     fixedUpdate callbacks, routines waiting for the physics step, node placements pushed,
//     world stepped, bodies written back, trigger and collision callbacks.
//  3. start for components that have not started, then update.
//  4. Routines waiting for the next frame or for seconds; tweens advance; 2D overlaps of UI
//     shapes (triggers' enter and exit).
//  5. lateUpdate.
//  6. Drawing (window only).
//  7. Routines waiting for the end of the frame; deferred destruction; a requested scene load.
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/net/http_client.hpp"
#include "platform/overlap2d/overlap2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/routine/scheduler.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/analytics_sender.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/tween/tween_system.hpp"

namespace platform {

void Engine::runFrame(float unscaledDelta) {
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    time_.unscaledDeltaTime = unscaledDelta;
    time_.deltaTime = unscaledDelta * time_.timeScale;
    time_.unscaledTime += unscaledDelta;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    audio_.setClock(time_.unscaledTime);
    routines_->beginFrame(time_.frameCount);
    inFrame_ = true;

    // 1.
    store_->retryKeptWrites();
    analytics_->retryPending();
    http_->deliver();
    if (analyticsSender_) analyticsSender_->update();
    input_->collect();

    // 2.
    physicsPhase();

    // 3.
    scene_->runStarts();
    scene_->runUpdates();

    // 4.
    routines_->resumeFrame(time_.deltaTime);
    tweens_->advance(time_.deltaTime);
    updateOverlaps2D(*scene_);

    // 5.
    scene_->runLateUpdates();

    // 6.
    if (onDraw) onDraw();

    // 7.
    routines_->resumeEndOfFrame();
    scene_->flushDestroyed(time_.deltaTime);
    inFrame_ = false;
    if (pendingScene_ >= 0) finishSceneLoad();
}

void Engine::physicsPhase() {
    float step = time_.fixedDeltaTime;
    if (step <= 0.0f) {
        accumulator_ = 0.0;
        return;
    }
    accumulator_ += time_.deltaTime;
    int steps = 0;
    float frameDelta = time_.deltaTime;
    // A small tolerance so that frame times that are exact multiples of the step do not
    // lose a step to rounding.
    const double tolerance = step * 1e-4;
    while (accumulator_ + tolerance >= step) {
        if (steps == time_.maxStepsPerFrame) {
            accumulator_ = 0.0;  // drop the backlog rather than spiral
            break;
        }
        accumulator_ -= step;
        ++steps;
        time_.inFixedStep = true;
        time_.deltaTime = step;
        scene_->runFixedUpdates();
        routines_->resumePhysicsStep();
        physics_->simulate(step);
        time_.fixedTime += step;
        ++time_.physicsStepCount;
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    if (accumulator_ < 0.0) accumulator_ = 0.0;
}

}  // namespace platform
