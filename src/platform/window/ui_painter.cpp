#include "platform/window/ui_painter.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "platform/render/camera.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_polygon.hpp"
#include "platform/ui/ui_raycaster.hpp"
#include "platform/window/draw_list.hpp"
#include "platform/window/sprite_textures.hpp"
#include "platform/window/ui_layout.hpp"

namespace platform {

namespace {

ImU32 toImColor(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

struct Flip {
    float height;
    ImVec2 operator()(const Vec2& p) const { return {p.x, flipY(p.y, height)}; }
};

void fillRect(ImDrawList& list, const Flip& flip, const ScreenRect& r, ImU32 color) {
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    // Top left and bottom right on the drawing surface.
    list.AddRectFilled(flip({r.min.x, r.max().y}), flip({r.max().x, r.min.y}), color);
}

/// Text with a soft shadow so that it reads over any background.
void drawText(ImDrawList& list, ImFont* font, float size, const ImVec2& topLeft, const Color& color,
              const char* text) {
    const Color shadow{0, 0, 0, color.a * 0.55f};
    const float off = std::max(1.0f, size * 0.05f);
    list.AddText(font, size, {topLeft.x + off, topLeft.y + off}, toImColor(shadow), text);
    list.AddText(font, size, topLeft, toImColor(color), text);
}

}  // namespace

UiPaintStats paintUi(const Scene& scene, ImDrawList& list, ImFont* font, float screenHeight,
                     SpriteTextures* sprites) {
    UiPaintStats stats;
    if (font == nullptr) font = ImGui::GetFont();
    const Flip flip{screenHeight};
    for (const UIDrawItem& d : uiDrawList(scene)) {
        UIGraphic* g = d.graphic;
        const ScreenRect rect = d.rect;
        RectNode* node = g->rectNode();
        const float canvasScale = node ? node->canvasScale() : [&] {
            RectNode* parent = g->getComponentInParent<RectNode>(true);
            return parent ? parent->canvasScale() : 1.0f;
        }();
        if (auto* image = dynamic_cast<UIImage*>(g)) {
            if (image->color.a <= 0.0f) continue;
            ++stats.images;
            const ImU32 color = toImColor(image->color);
            const uint32_t texture = sprites ? sprites->find(image->sprite) : 0;
            if (!image->fillEnabled && image->sprite == kCircleSprite) {
                const float radius = std::min(rect.size.x, rect.size.y) * 0.5f;
                if (radius > 0.0f) list.AddCircleFilled(flip(rect.center()), radius, color, 48);
            } else if (texture != 0 && !image->fillEnabled) {
                if (rect.size.x > 0.0f && rect.size.y > 0.0f)
                    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture)),
                                  flip({rect.min.x, rect.max().y}),
                                  flip({rect.max().x, rect.min.y}), {0, 0}, {1, 1}, color);
            } else if (!image->fillEnabled) {
                fillRect(list, flip, rect, color);
            } else if (image->fillMethod == FillMethod::Radial360) {
                const std::vector<Vec2> fan = radialFillPolygon(rect, image->fillAmount());
                for (size_t i = 1; i + 1 < fan.size(); ++i)
                    list.AddTriangleFilled(flip(fan[0]), flip(fan[i + 1]), flip(fan[i]), color);
            } else {
                fillRect(
                    list, flip,
                    filledRect(rect, image->fillMethod, image->fillOrigin, image->fillAmount()),
                    color);
            }
        } else if (auto* poly = dynamic_cast<UIPolygon*>(g)) {
            if (poly->color.a <= 0.0f) continue;
            ++stats.images;
            const std::vector<Vec2> pts = poly->screenPoints();
            const ImU32 color = toImColor(poly->color);
            for (size_t i = 1; i + 1 < pts.size(); ++i)
                list.AddTriangleFilled(flip(pts[0]), flip(pts[i]), flip(pts[i + 1]), color);
        } else if (auto* text = dynamic_cast<UIText*>(g)) {
            if (text->text.empty() || text->color.a <= 0.0f) continue;
            ++stats.texts;
            float size = text->fontSize * canvasScale;
            ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text->text.c_str());
            // Text wider than its rect shrinks to fit, as a best-fit label does.
            if (extent.x > rect.size.x && rect.size.x > 0.0f) {
                size *= rect.size.x / extent.x;
                extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text->text.c_str());
            }
            const Vec2 at = alignText(rect, {extent.x, extent.y}, text->alignment);
            drawText(list, font, size, flip({at.x, at.y + extent.y}), text->color,
                     text->text.c_str());
        }
    }
    // Sliders without graphics of their own get a plain track and fill.
    for (UISlider* slider : scene.findObjectsOfType<UISlider>()) {
        if (!slider->isActiveAndEnabled()) continue;
        if (slider->object().getComponentInChildren<UIGraphic>() != nullptr) continue;
        RectNode* node = slider->getComponent<RectNode>();
        if (node == nullptr) continue;
        const ScreenRect rect = node->screenRect();
        fillRect(list, flip, rect, IM_COL32(20, 24, 34, 200));
        fillRect(list, flip, sliderFill(rect, slider->direction, slider->normalizedValue()),
                 IM_COL32(90, 200, 110, 255));
    }
    return stats;
}

int paintLabels(const Scene& scene, const Camera& camera, ImDrawList& list, ImFont* font,
                float screenHeight) {
    if (font == nullptr) font = ImGui::GetFont();
    int drawn = 0;
    for (TextLabel* label : scene.findObjectsOfType<TextLabel>()) {
        if (!label->isActiveAndEnabled() || label->text.empty()) continue;
        const LabelPlacement p = placeLabel(camera, label->node().position(), label->size);
        if (!p.visible || p.pixelHeight < 2.0f) continue;
        const float size = std::min(p.pixelHeight, 400.0f);
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, label->text.c_str());
        const ImVec2 topLeft{p.screen.x - extent.x * 0.5f,
                             flipY(p.screen.y, screenHeight) - extent.y * 0.5f};
        drawText(list, font, size, topLeft, label->color, label->text.c_str());
        ++drawn;
    }
    return drawn;
}

}  // namespace platform
