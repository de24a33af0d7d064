#pragma once
// The images behind UI sprites: a sprite named "a/b" is the PNG file "<folder>/a/b.png",
// loaded into a GL texture on first use and kept until the window closes. A sprite whose file
// is missing or unreadable is reported once and drawn as a plain rect.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace platform {

class Log;

class SpriteTextures {
public:
    SpriteTextures() = default;
    SpriteTextures(const SpriteTextures&) = delete;
    ~SpriteTextures();

    void setFolder(std::filesystem::path folder, Log* log);
    /// The texture of `sprite` (a GL texture name), or 0 when it has none.
    uint32_t find(const std::string& sprite);
    /// Deletes the textures (needs the GL context that made them).
    void clear();

private:
    std::filesystem::path folder_;
    Log* log_ = nullptr;
    std::map<std::string, uint32_t, std::less<>> textures_;
};

}  // namespace platform
