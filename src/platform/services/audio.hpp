#pragma once
// Sound and haptics of the device. Requests are kept so tests can read them; when an output is
// attached (the window's sound device, sound/sound_device.hpp) they are also heard. Headless
// runs attach none and stay silent.
#include <string>
#include <vector>

#include "platform/services/sound_voicing.hpp"

namespace platform {

/// Where sound requests go to be heard. `gain` is already scaled by the listener volume.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// `pitch` 1 plays the sound as recorded; 1.1 a tenth higher and shorter.
    virtual void playSound(const std::string& name, float gain, float pitch) = 0;
    /// Loops the named music at `gain`, replacing what played; empty name stops the music.
    virtual void playMusic(const std::string& name, float gain) = 0;
    /// The listener volume changed (0 silences sounds already playing and the music).
    virtual void setVolume(float volume) = 0;
};

class Audio {
public:
    /// Listener volume, 0..1 (0 silences everything).
    float volume() const { return volume_; }
    void setVolume(float v) {
        volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        if (output_) output_->setVolume(volume_);
    }
    bool hapticsEnabled() const { return haptics_; }
    void setHapticsEnabled(bool on) { haptics_ = on; }

    /// Plays a named sound at `gain` (scaled by the listener volume), unless its rule drops it
    /// (voicing()); the history keeps every request, marked with whether it was heard.
    void playSound(const std::string& name, float gain = 1.0f) {
        // A long session in a window keeps only the recent history.
        if (played_.size() >= kMaxHistory)
            played_.erase(played_.begin(), played_.begin() + kMaxHistory / 2);
        const std::optional<float> pitch = voicing_.admit(name, clock_);
        played_.push_back({name, gain * volume_, pitch.value_or(0.0f), pitch.has_value()});
        if (output_ && pitch && gain * volume_ > 0.0f)
            output_->playSound(name, gain * volume_, *pitch);
    }
    /// Rate limits and pitch variation per sound name.
    SoundVoicing& voicing() { return voicing_; }
    /// Real seconds now, the clock the rate limits count in; set by the frame loop.
    void setClock(double seconds) { clock_ = seconds; }
    /// Loops the named music at `gain` (times the listener volume) until another one or
    /// stopMusic(); playing the one already playing changes nothing.
    void playMusic(const std::string& name, float gain = 1.0f) {
        if (name == music_ && gain == musicGain_) return;
        music_ = name;
        musicGain_ = gain;
        if (output_) output_->playMusic(music_, musicGain_);
    }
    void stopMusic() { playMusic({}, 0.0f); }
    /// The music asked for (empty: none), whether or not it can be heard.
    const std::string& music() const { return music_; }

    /// A haptic pulse of `seconds`; ignored while haptics are off.
    void pulseHaptics(float seconds) {
        if (!haptics_) return;
        // Kept as short as the sound history: a long session pulses on every hit.
        if (pulses_.size() >= kMaxHistory)
            pulses_.erase(pulses_.begin(), pulses_.begin() + kMaxHistory / 2);
        pulses_.push_back(seconds);
    }

    /// Sends the requests from now on to `output` too (null: none); the output must outlive
    /// the attachment. It is told the volume and the current music at once.
    void attachOutput(AudioOutput* output) {
        output_ = output;
        if (output_) {
            output_->setVolume(volume_);
            output_->playMusic(music_, musicGain_);
        }
    }
    AudioOutput* output() const { return output_; }

    struct Played {
        std::string name;
        float gain;
        /// The pitch it was heard at; 0 when dropped.
        float pitch = 1.0f;
        /// False when the sound's rate limit dropped it.
        bool heard = true;
    };
    const std::vector<Played>& played() const { return played_; }
    const std::vector<float>& pulses() const { return pulses_; }
    void clearHistory() {
        played_.clear();
        pulses_.clear();
    }

private:
    static constexpr size_t kMaxHistory = 4096;
    float volume_ = 1.0f;
    bool haptics_ = true;
    std::string music_;
    float musicGain_ = 0.0f;
    AudioOutput* output_ = nullptr;
    SoundVoicing voicing_;
    double clock_ = 0.0;
    std::vector<Played> played_;
    std::vector<float> pulses_;
};

}  // namespace platform
