#pragma once
// A fingerprint of a scene's state: every live object, in tree order (roots, then children in
// order), with its name, active flag and world placement. Two runs of the same build that
// hash alike at a frame have every object in the same place; floats are hashed by their bits.
#include <cstdint>
#include <string_view>

namespace platform {

class Scene;

/// 64-bit FNV-1a, resumable: feed bytes into the running value.
struct StateHash {
    uint64_t value = 1469598103934665603ull;
    void bytes(const void* data, size_t size);
    void text(std::string_view s) { bytes(s.data(), s.size()); }
    void u64(uint64_t v) { bytes(&v, sizeof v); }
    void f32(float v) { bytes(&v, sizeof v); }
};

/// Adds every live object of the scene to `hash`.
void hashScene(const Scene& scene, StateHash& hash);

}  // namespace platform
