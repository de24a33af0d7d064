#pragma once
// The device's sound output: SDL2_mixer over SDL's audio. Sounds are WAV files named
// `<folder>/<name>.wav`, loaded on first use and kept; music is the same, looped.
//
//     std::string error;
//     auto sound = platform::SoundDevice::open("assets/sounds", error);  // null without a device
//     engine.audio().attachOutput(sound.get());
//
// SDL_AUDIODRIVER picks the driver as usual ("disk" writes the mixed output to
// SDL_DISKAUDIOFILE, "dummy" discards it).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/services/audio.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

class SoundDevice : public AudioOutput {
public:
    /// Output rate and channels of the mix.
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    /// Sounds that can play at once; a request beyond them is dropped.
    static constexpr int kVoices = 24;
    /// The same sound requested again within this many seconds is dropped: a volley of hits in
    /// one frame is one hit to the ear, not a clipped pile.
    static constexpr double kRepeatSeconds = 0.045;

    /// Opens the audio device; null, with the reason in `error`, when there is none.
    static std::unique_ptr<SoundDevice> open(const std::string& folder, std::string& error);
    SoundDevice(const SoundDevice&) = delete;
    ~SoundDevice() override;

    /// Pitches are rounded to steps of this much; each step of a sound is resampled once and kept.
    static constexpr float kPitchStep = 0.02f;

    void playSound(const std::string& name, float gain, float pitch) override;
    void playMusic(const std::string& name, float gain) override;
    void setVolume(float volume) override;

    /// SDL's audio driver in use ("pulseaudio", "alsa", "disk", ...).
    const char* driver() const;
    /// Told once per name that cannot be loaded (file and reason).
    std::function<void(const std::string&)> onProblem;

private:
    SoundDevice() = default;
    Mix_Chunk* chunk(const std::string& name);
    Mix_Chunk* pitched(const std::string& name, float pitch);
    void applyMusicVolume();

    std::string folder_;
    float volume_ = 1.0f;
    float musicGain_ = 0.0f;
    std::string musicName_;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;                         // null: could not be loaded
    std::map<std::pair<std::string, int>, Mix_Chunk*> pitchedChunks_;  // by name and step
    std::map<std::string, uint64_t> lastPlayed_;  // performance counter of the last start
};

}  // namespace platform
