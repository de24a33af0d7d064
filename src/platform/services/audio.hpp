#pragma once
// Sound and haptics of the device. Headless runs keep the requests so tests can read them.
#include <string>
#include <vector>

namespace platform {

class Audio {
public:
    /// Listener volume, 0..1 (0 silences everything).
    float volume() const { return volume_; }
    void setVolume(float v) { volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    bool hapticsEnabled() const { return haptics_; }
    void setHapticsEnabled(bool on) { haptics_ = on; }

    /// Plays a named sound at `gain` (scaled by the listener volume).
    void playSound(const std::string& name, float gain = 1.0f) {
        played_.push_back({name, gain * volume_});
    }
    /// A haptic pulse of `seconds`; ignored while haptics are off.
    void pulseHaptics(float seconds) {
        if (haptics_) pulses_.push_back(seconds);
    }

    struct Played {
        std::string name;
        float gain;
    };
    const std::vector<Played>& played() const { return played_; }
    const std::vector<float>& pulses() const { return pulses_; }
    void clearHistory() {
        played_.clear();
        pulses_.clear();
    }

private:
    float volume_ = 1.0f;
    bool haptics_ = true;
    std::vector<Played> played_;
    std::vector<float> pulses_;
};

}  // namespace platform
