#pragma once
// How often a named sound may start and how far its pitch wanders, so a sound requested many
// times a second (a gun's every shot) neither ticks like a clock nor floods the mixer.
//
//     voicing.setRule("shot", {8.0f, 0.08f});           // at most about 8 a second, +-8 % pitch
//     if (auto pitch = voicing.admit("shot", now)) ...  // heard at *pitch; nullopt: dropped
//
// Sounds without a rule always pass at pitch 1. The pitch draws come from a fixed seed, so a
// run sounds the same every time.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace platform {

struct SoundRule {
    /// Starts per second at most, on average; 0 or less for no limit. Starts are never closer
    /// than half the spacing, so a burst after a pause is not doubled.
    float maxPerSecond = 0.0f;
    /// The pitch is drawn from [1 - spread, 1 + spread].
    float pitchSpread = 0.0f;
};

class SoundVoicing {
public:
    void setRule(const std::string& name, SoundRule rule) { rules_[name] = {rule, -1e300}; }

    /// The pitch to play `name` at, requested at `now` seconds; nullopt when the rate limit
    /// drops it.
    std::optional<float> admit(const std::string& name, double now) {
        auto it = rules_.find(name);
        if (it == rules_.end()) return 1.0f;
        Entry& e = it->second;
        if (e.rule.maxPerSecond > 0.0f) {
            if (now < e.next) return std::nullopt;
            const double spacing = 1.0 / e.rule.maxPerSecond;
            // The schedule keeps the average; a late start moves it on to half a spacing ahead.
            e.next = std::max(e.next + spacing, now + spacing * 0.5);
        }
        if (e.rule.pitchSpread <= 0.0f) return 1.0f;
        return 1.0f + e.rule.pitchSpread * (2.0f * unitDraw() - 1.0f);
    }

private:
    struct Entry {
        SoundRule rule;
        double next;  // the earliest time the next start passes
    };
    // A uniform draw in [0, 1) from a splitmix64 state, advanced.
    float unitDraw() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    std::map<std::string, Entry> rules_;
    uint64_t state_ = 0x5eed;
};

}  // namespace platform
