/*
 * Plays WAV files from one folder through SDL_mixer. Sound requests pass a volume and repeat
 * check, then a lookup that loads each file once and, for a changed pitch, resamples it once; the
 * results stay cached until the destructor. Music takes a separate path with a single current
 * track. The mixer must be open before anything loads and close only after every chunk is freed,
 * so open() and the destructor frame all other calls.
 */
#include "platform/sound/sound_device.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// Maps gain 0..1 onto SDL_mixer's 0..128 and clamps what lies outside: 0.5 gives 64, 1.7 gives
// 128.
int mixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

/// Sound libraries under SDL (ALSA's above all) print their own complaints to stderr while
/// SDL probes them on a machine without sound; SDL's error string already says what matters.
/// This keeps stderr closed for its lifetime.
class QuietStderr {
public:
    QuietStderr() {
        // Flushed before the switch, so text already buffered still reaches the real stderr; the
        // destructor flushes for the opposite reason.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        // Redirects only when the old descriptor was saved, since otherwise it could not be
        // restored. The redirection holds for the whole process, other threads included.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    QuietStderr(const QuietStderr&) = delete;
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<SoundDevice> SoundDevice::open(const std::string& folder, std::string& error) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // Copied out before any further SDL call can replace the error text.
        error = SDL_GetError();
        return nullptr;
    }
    // The final 0 allows no format changes, so SDL converts for the hardware and the mix stays
    // 16-bit stereo, which pitched() relies on.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SoundDevice> d(new SoundDevice());
    d->folder_ = folder;
    Mix_AllocateChannels(kVoices);
    return d;
}

SoundDevice::~SoundDevice() {
    // Playback stops first because the mixer reads the chunks' samples while they sound.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    for (auto& [key, c] : pitchedChunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Shuts SDL down entirely only when no other subsystem is still in use.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

const char* SoundDevice::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

Mix_Chunk* SoundDevice::chunk(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    const std::string file = folder_ + "/" + name + ".wav";
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (c == nullptr && onProblem) onProblem(file + ": cannot be played (" + Mix_GetError() + ")");
    // A failed load is stored as null too, so the file is neither retried nor reported again.
    chunks_.emplace(name, c);
    return c;
}

Mix_Chunk* SoundDevice::pitched(const std::string& name, float pitch) {
    // Rounds to whole steps to bound the number of copies: pitch 1.045 is 2.25 steps, so step 2
    // and ratio 1.04.
    const int step = static_cast<int>(std::lround((pitch - 1.0f) / kPitchStep));
    const float ratio = 1.0f + static_cast<float>(step) * kPitchStep;
    if (step == 0 || ratio <= 0.1f) return chunk(name);
    const auto key = std::make_pair(name, step);
    auto it = pitchedChunks_.find(key);
    if (it != pitchedChunks_.end()) return it->second;
    Mix_Chunk* base = chunk(name);
    Mix_Chunk* c = nullptr;
    // The mix is opened as 16-bit samples in kChannels interleaved; linear interpolation reads
    // the recording `ratio` times faster.
    const size_t frameBytes = sizeof(int16_t) * kChannels;
    const size_t frames = base ? base->alen / frameBytes : 0;
    if (frames >= 2) {
        // The last output frame must not read past the recording: 101 frames at ratio 2 give 100 /
        // 2 + 1 = 51, and frame 50 reads position 100, the last one.
        const size_t outFrames = static_cast<size_t>(static_cast<double>(frames - 1) / ratio) + 1;
        auto* out = static_cast<int16_t*>(SDL_malloc(outFrames * frameBytes));
        const auto* in = reinterpret_cast<const int16_t*>(base->abuf);
        for (size_t i = 0; out && i < outFrames; ++i) {
            const double pos = static_cast<double>(i) * ratio;
            const size_t lo = std::min(static_cast<size_t>(pos), frames - 1);
            const size_t hi = std::min(lo + 1, frames - 1);
            const double f = pos - static_cast<double>(lo);
            for (int ch = 0; ch < kChannels; ++ch)
                out[i * kChannels + ch] = static_cast<int16_t>(
                    std::lround(in[lo * kChannels + ch] * (1.0 - f) + in[hi * kChannels + ch] * f));
        }
        if (out) {
            c = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out),
                                  static_cast<Uint32>(outFrames * frameBytes));
            if (c)
                c->allocated = 1;  // freed with the chunk
            else
                SDL_free(out);
        }
    }
    // Null is stored when no copy could be made, and the base is not stored in its place, as the
    // destructor would then free it twice.
    pitchedChunks_.emplace(key, c);
    return c ? c : base;
}

void SoundDevice::playSound(const std::string& name, float gain, float pitch) {
    if (volume_ <= 0.0f || gain <= 0.0f) return;
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t spacing =
        static_cast<uint64_t>(kRepeatSeconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    auto last = lastPlayed_.find(name);
    // Measured from the last start that got a voice, whatever its pitch; dropped requests do not
    // extend the wait.
    if (last != lastPlayed_.end() && now - last->second < spacing) return;
    Mix_Chunk* c = pitched(name, pitch);
    if (c == nullptr) return;
    const int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) return;  // every voice busy
    // A channel keeps the volume of its previous sound, so it is set after every start.
    Mix_Volume(channel, mixVolume(gain));
    lastPlayed_[name] = now;
}

void SoundDevice::playMusic(const std::string& name, float gain) {
    musicGain_ = gain;
    // Naming the current track again changes only its gain and does not restart it. An empty name
    // stops the music.
    if (name != musicName_) {
        musicName_ = name;
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        if (!name.empty()) {
            const std::string file = folder_ + "/" + name + ".wav";
            music_ = Mix_LoadMUS(file.c_str());
            if (music_ == nullptr && onProblem)
                onProblem(file + ": cannot be played (" + Mix_GetError() + ")");
            if (music_) Mix_PlayMusic(music_, -1);
        }
    }
    applyMusicVolume();
}

void SoundDevice::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Switched off: what still rings stops at once.
    if (volume_ <= 0.0f) Mix_HaltChannel(-1);
    // Music at volume 0 keeps running silently, so it is heard again from further on when the
    // volume returns.
    applyMusicVolume();
}

void SoundDevice::applyMusicVolume() {
    Mix_VolumeMusic(mixVolume(musicGain_ * volume_));
}

}  // namespace platform
