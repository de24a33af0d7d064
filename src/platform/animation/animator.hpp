#pragma once
// An animator: the state of an animated model that the game drives by name and the renderer
// reads (which clip to show and how far into it).
//
// Triggers are one-shot flags: set by the game, consumed by a transition (or by whoever asks
// with consumeTrigger). Each frame update, the first transition whose trigger is set consumes
// it and switches the state. Float parameters are plain named values for the renderer's
// blending. The component's enabled flag is the animator's switch: disabled, the state and
// its time stand still.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/component.hpp"

namespace platform {

class Animator : public ComponentOf<Animator> {
public:
    struct Transition {
        std::string trigger;
        std::string state;
        void visitFields(FieldVisitor& v) {
            v.field("trigger", trigger);
            v.field("state", state);
        }
    };

    /// The state at awake.
    std::string defaultState = "Idle";
    std::vector<Transition> transitions;
    /// Playback rate of the state time.
    float speed = 1.0f;
    /// Rests while its object is out of the view's reach (render/far_sleep.hpp): the state time
    /// stands still and set triggers wait until the view comes near.
    bool sleepsWhenFar = false;

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    /// True (and clears it) when the trigger was set.
    bool consumeTrigger(std::string_view name);

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name, float fallback = 0.0f) const;

    /// The current state name and the seconds spent in it.
    const std::string& state() const { return state_; }
    float stateTime() const { return stateTime_; }
    /// Switches to `state` at once, from its beginning.
    void play(std::string_view state);

    void awake() override;
    void update() override;
    void visitFields(FieldVisitor& v) override;

private:
    std::string state_;
    float stateTime_ = 0.0f;
    std::vector<std::string> triggers_;  // set triggers, in the order they were set
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace platform
