#pragma once
// Draws a named sprite on a quad in the node's xy plane, tinted by `color`.
#include <cmath>
#include <string>

#include "platform/render/renderer.hpp"

namespace platform {

class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
public:
    /// Name of the sprite image in assets (empty draws nothing).
    std::string sprite;
    Color color = Color::white();
    /// Mirrors the image across its vertical (flipX) or horizontal (flipY) middle.
    bool flipX = false;
    bool flipY = false;
    /// Size of the drawn quad in local units.
    Vec2 size{1.0f, 1.0f};

    Bounds localBounds() const override {
        return {Vec3(0.0f), Vec3(std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f, 0.0f)};
    }

    void visitFields(FieldVisitor& v) override {
        v.field("sprite", sprite);
        v.field("color", color);
        v.field("flipX", flipX);
        v.field("flipY", flipY);
        v.field("size", size);
        Renderer::visitFields(v);
    }
};

}  // namespace platform
