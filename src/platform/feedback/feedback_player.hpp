#pragma once
// A feedback player: plays an ordered sequence of feedback steps (feedback_step.hpp) set up
// by the game's content, such as a punch, a flash, a sound and a floating text for a hit.
//
// play() starts the sequence at the player's own position, playAt() at a world position with
// an intensity that scales punch and shake amounts and sound gains. Steps without a delay run
// at once, inside the call; later ones in the player's frame updates (scaled time). Playing
// again restarts the sequence; a punch, shake or flash of the previous play is completed
// first, so repeated hits never leave a node or a colour off its rest value.
// Deactivating or disabling the player drops the steps that have not run yet.
// playText() hands the play a text (a gained value, say) that floating-text steps without a
// text of their own show. With `playOnStart` a copy plays once as it starts (a bullet's shot
// sound, a hit's sparks).
#include <vector>

#include "platform/feedback/feedback_step.hpp"
#include "platform/scene/component.hpp"
#include "platform/tween/tween_system.hpp"

namespace platform {

class FeedbackPlayer : public ComponentOf<FeedbackPlayer> {
public:
    std::vector<FeedbackStep> steps;
    bool playOnStart = false;

    FeedbackPlayer() = default;
    /// A copy gets the steps; nothing of a running play.
    FeedbackPlayer(const FeedbackPlayer& other)
        : ComponentOf(other), steps(other.steps), playOnStart(other.playOnStart) {}

    void play();
    void playAt(const Vec3& worldPosition, float intensity = 1.0f);
    /// play() whose floating texts without a text of their own show `text` in `color`.
    void playText(const std::string& text, const Color& color = Color::white());
    /// Drops the steps that have not run; what already runs (tweens, spawned objects) goes on.
    void stop();
    /// From play until the last step has run and lasted its duration.
    bool isPlaying() const { return playing_; }

    /// Makes room for a play's bookkeeping while the object is being built.
    void awake() override {
        done_.reserve(steps.size());
        tweens_.reserve(steps.size());
        setResting(!playing_);
    }
    void start() override {
        if (playOnStart) play();
    }
    void update() override;
    void onDisable() override { stop(); }
    void visitFields(FieldVisitor& v) override {
        v.field("steps", steps);
        v.field("playOnStart", playOnStart);
    }

private:
    void begin(const Vec3& worldPosition, float intensity, std::string text, const Color& color);
    void runDue();
    void burst(const FeedbackStep& step, size_t index);
    void run(size_t index);
    Object& targetOf(const FeedbackStep& step) const;

    void setPlaying(bool playing) {
        playing_ = playing;
        setResting(!playing);  // no frame updates while idle: they would do nothing
    }

    bool playing_ = false;
    uint32_t playCount_ = 0;  // tells runDue that a step played the sequence again
    float elapsed_ = 0.0f;
    float endTime_ = 0.0f;
    float intensity_ = 1.0f;
    Vec3 position_{0.0f};
    std::string text_;
    Color textColor_ = Color::white();
    std::vector<uint8_t> done_;        // per step: ran in this play
    std::vector<TweenHandle> tweens_;  // per step: its tween of the last play
};

}  // namespace platform
