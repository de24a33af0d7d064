#pragma once
// A material instance: named float, colour and texture properties of a shader.
// Each renderer owns its own instances, so changing one never changes another renderer.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/types.hpp"

namespace platform {
class FieldVisitor;
}

namespace platform {

struct Material {
    std::string name;
    /// The base colour ("_BaseColor"); alpha fades use its a.
    Color color = Color::white();
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, Color>> colors;
    std::vector<std::pair<std::string, std::string>> textures;

    bool hasFloat(std::string_view key) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    void setFloat(std::string_view key, float value);
    bool hasColor(std::string_view key) const;
    Color getColor(std::string_view key, const Color& fallback = Color::white()) const;
    void setColor(std::string_view key, const Color& value);
    /// The texture named by `key`, or an empty name (a reference valid until the textures
    /// change).
    const std::string& getTexture(std::string_view key) const;
    void setTexture(std::string_view key, std::string value);

    /// Lists name, colour and the three property tables (each entry with "name" and "value").
    void visitFields(FieldVisitor& v);
};

}  // namespace platform
