#include "platform/render/material.hpp"

#include <algorithm>

namespace platform {

namespace {
template <class V>
auto findKey(V& list, std::string_view key) {
    return std::find_if(list.begin(), list.end(), [&](auto& p) { return p.first == key; });
}
}  // namespace

bool Material::hasFloat(std::string_view key) const {
    return findKey(floats, key) != floats.end();
}

float Material::getFloat(std::string_view key, float fallback) const {
    auto it = findKey(floats, key);
    return it == floats.end() ? fallback : it->second;
}

void Material::setFloat(std::string_view key, float value) {
    auto it = findKey(floats, key);
    if (it == floats.end()) {
        floats.emplace_back(std::string(key), value);
    } else {
        it->second = value;
    }
}

bool Material::hasColor(std::string_view key) const {
    return findKey(colors, key) != colors.end();
}

Color Material::getColor(std::string_view key, const Color& fallback) const {
    auto it = findKey(colors, key);
    return it == colors.end() ? fallback : it->second;
}

void Material::setColor(std::string_view key, const Color& value) {
    auto it = findKey(colors, key);
    if (it == colors.end()) {
        colors.emplace_back(std::string(key), value);
    } else {
        it->second = value;
    }
}

std::string Material::getTexture(std::string_view key) const {
    auto it = findKey(textures, key);
    return it == textures.end() ? std::string() : it->second;
}

void Material::setTexture(std::string_view key, std::string value) {
    auto it = findKey(textures, key);
    if (it == textures.end()) {
        textures.emplace_back(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

}  // namespace platform
