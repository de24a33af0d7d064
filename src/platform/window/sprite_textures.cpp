/*
 * Turns sprite names into GL textures, loading each PNG on first use. find keeps its answer in
 * textures_, where 0 stands for a sprite without an image. The destructor makes no GL calls, so
 * clear has to run while the context is current if the textures are to be deleted explicitly.
 */
#include "platform/window/sprite_textures.hpp"

#include <GLES3/gl3.h>
#include <stb/stb_image.h>

#include "platform/services/log.hpp"

namespace platform {

SpriteTextures::~SpriteTextures() {
    // The context may be gone by now; the driver frees its textures with it.
    textures_.clear();
}

// The log is not owned and must outlive the lookups; null turns the messages off.
void SpriteTextures::setFolder(std::filesystem::path folder, Log* log) {
    folder_ = std::move(folder);
    log_ = log;
}

uint32_t SpriteTextures::find(const std::string& sprite) {
    // Not remembered, so a name asked for before the folder is set is looked up properly later.
    if (sprite.empty() || folder_.empty()) return 0;
    if (auto it = textures_.find(sprite); it != textures_.end()) return it->second;
    uint32_t texture = 0;
    // Sprite names are authored paths inside the folder; anything climbing out is refused.
    const std::filesystem::path rel(sprite + ".png");
    bool inside = rel.is_relative();
    for (const auto& part : rel)
        if (part == "..") inside = false;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels =
        inside ? stbi_load((folder_ / rel).string().c_str(), &w, &h, &channels, 4) : nullptr;
    // A refused name and an unreadable file both end here.
    if (pixels == nullptr) {
        if (log_) log_->errorf("sprite \"{}\": cannot read {}", sprite, (folder_ / rel).string());
    } else {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Keeps linear filtering at the border from blending in the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        stbi_image_free(pixels);
        texture = t;
    }
    // Failures are stored too, so each name is read and logged once until clear.
    textures_[sprite] = texture;
    return texture;
}

void SpriteTextures::clear() {
    for (auto& [name, t] : textures_) {
        GLuint id = t;
        if (id != 0) glDeleteTextures(1, &id);
    }
    textures_.clear();
}

}  // namespace platform
