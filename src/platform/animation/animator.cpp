/*
 * Keeps a named state with its running time, and moves between states when the game sets triggers.
 * Setting a trigger only records it; the next update that is not asleep matches the recorded names
 * against the transitions.
 */
#include "platform/animation/animator.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/render/far_sleep.hpp"

namespace platform {

void Animator::setTrigger(std::string_view name) {
    // A name is held once, so setting it twice before an update still causes one switch.
    if (!isTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == name; });
}

bool Animator::isTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::consumeTrigger(std::string_view name) {
    auto it = std::find(triggers_.begin(), triggers_.end(), name);
    if (it == triggers_.end()) return false;
    triggers_.erase(it);
    return true;
}

void Animator::setFloat(std::string_view name, float value) {
    for (auto& [k, v] : floats_)
        if (k == name) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

float Animator::getFloat(std::string_view name, float fallback) const {
    for (const auto& [k, v] : floats_)
        if (k == name) return v;
    return fallback;
}

void Animator::play(std::string_view state) {
    state_ = state;
    stateTime_ = 0.0f;
}

void Animator::awake() {
    // A state chosen with play() before awake is kept.
    if (state_.empty()) play(defaultState);
}

void Animator::update() {
    // Leaves before the time and the triggers are touched, so both wait.
    if (sleepsWhenFar && engine().farSleep().sleepIfFar(*this)) return;
    stateTime_ += engine().time().deltaTime * speed;
    // List order decides, not the order of setting. One switch is made per update; a second set
    // trigger stays for the next frame and is then matched from the top again.
    for (const Transition& t : transitions) {
        if (consumeTrigger(t.trigger)) {
            play(t.state);
            break;
        }
    }
}

void Animator::visitFields(FieldVisitor& v) {
    v.field("defaultState", defaultState);
    v.field("transitions", transitions);
    v.field("speed", speed);
    v.field("sleepsWhenFar", sleepsWhenFar);
}

}  // namespace platform
