/*
 * Loads PNG files into GL textures on demand and remembers the outcome by sprite name. find
 * answers from the map or decodes and uploads the file; a failure leaves an empty image in the map
 * and a line in problems_. The cache owns the textures, so changing the folder or destroying the
 * cache deletes them, which needs the GL context.
 */
#include "platform/window/sprite_cache.hpp"

#include <GLES3/gl3.h>
#include <stb/stb_image.h>

#include <filesystem>

namespace platform {

SpriteCache::~SpriteCache() {
    release();
}

void SpriteCache::release() {
    for (auto& [name, image] : images_)
        if (image.texture != 0) {
            GLuint t = image.texture;
            glDeleteTextures(1, &t);
        }
    images_.clear();
}

void SpriteCache::setFolder(std::string folder) {
    if (folder == folder_) return;
    // The same names now mean other files; references returned by find end here.
    release();
    folder_ = std::move(folder);
}

const SpriteCache::Image& SpriteCache::find(const std::string& name) {
    static const Image none;
    if (name.empty()) return none;
    if (auto it = images_.find(name); it != images_.end()) return it->second;
    // Entered before loading, so a failed name is neither tried nor reported again. Later
    // insertions do not move map elements, so the returned reference stays valid until release.
    Image& image = images_[name];
    // Sprite names are paths inside the folder ("ui/card_bg"); anything that would leave it
    // reads nothing.
    const std::filesystem::path relative(name + ".png");
    // Joining an absolute path to the folder would discard the folder.
    bool inside = relative.is_relative() && name.find('\\') == std::string::npos;
    for (const auto& part : relative)
        if (part == "..") inside = false;
    if (!inside) {
        problems_.push_back("sprite name " + name + ": not a path inside the sprite folder");
        return image;
    }
    const std::string file = (std::filesystem::path(folder_) / relative).string();
    int w = 0, h = 0, channels = 0;
    // Asks for four channels whatever the file has, to match the GL_RGBA upload.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        problems_.push_back(file + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return image;
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The default minifying filter needs mipmaps, and only level 0 is uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    image.texture = t;
    image.size = {static_cast<float>(w), static_cast<float>(h)};
    return image;
}

}  // namespace platform
