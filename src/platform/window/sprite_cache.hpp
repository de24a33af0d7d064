#pragma once
// The sprite images the window draws: a sprite named "card_bg" is the PNG file
// "<folder>/card_bg.png" ("ui/card_bg" is "<folder>/ui/card_bg.png"), loaded into a GL texture the
// first time it is asked for and kept until the cache goes. A missing or unreadable file is
// reported once and draws nothing. Needs a current GL context.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/types.hpp"

namespace platform {

class SpriteCache {
public:
    struct Image {
        uint32_t texture = 0;  // 0: nothing to draw
        Vec2 size{0.0f};       // pixels
    };

    explicit SpriteCache(std::string folder = {}) : folder_(std::move(folder)) {}
    SpriteCache(const SpriteCache&) = delete;
    ~SpriteCache();

    void setFolder(std::string folder);
    /// The image of a sprite name; an empty one for an empty name or a file that cannot be read.
    const Image& find(const std::string& name);
    /// Messages of files that could not be read, in the order they were met.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void release();
    std::string folder_;
    std::unordered_map<std::string, Image> images_;
    std::vector<std::string> problems_;
};

}  // namespace platform
