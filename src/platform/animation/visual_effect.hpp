#pragma once
// A held visual effect instance: a named effect the renderer draws while it plays.
#include <cstdint>
#include <string>

#include "platform/scene/component.hpp"

namespace platform {

class VisualEffect : public ComponentOf<VisualEffect> {
public:
    /// Which effect the renderer draws.
    std::string effectName;
    /// Starts playing each time the component becomes active and enabled.
    bool playOnEnable = true;

    void play() {
        playing_ = true;
        ++playCount_;
    }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    /// Times play() ran, so the renderer can restart the effect.
    uint32_t playCount() const { return playCount_; }

    void onEnable() override {
        if (playOnEnable) play();
    }
    void onDisable() override { stop(); }
    void visitFields(FieldVisitor& v) override {
        v.field("effectName", effectName);
        v.field("playOnEnable", playOnEnable);
    }

private:
    bool playing_ = false;
    uint32_t playCount_ = 0;
};

}  // namespace platform
