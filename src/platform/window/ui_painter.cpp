/*
 * Paints flat pictures and text over the rendered world onto one ImGui draw list: sprites on world
 * quads, text labels and the UI. A draw list has no depth test, so what is added later covers what
 * came before; the caller's order of calls and the sorting done here decide what is seen. The two
 * world painters first collect what the camera can show, with its depth, then sort far to near and
 * skip what an overlay covers. paintUi instead follows the order of uiDrawList. Positions keep a
 * bottom left origin until flipY turns them for ImGui.
 */
#include "platform/window/ui_painter.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_polygon.hpp"
#include "platform/ui/ui_raycaster.hpp"
#include "platform/window/draw_list.hpp"
#include "platform/window/overlay_cover.hpp"
#include "platform/window/sprite_cache.hpp"
#include "platform/window/ui_layout.hpp"

namespace platform {

namespace {

// Clamps before scaling, as a channel above 1 would spill into its neighbour's bits in the packed
// colour. Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
ImU32 toImColor(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Turning y over also swaps which edge is on top: with height 1080, a rect from y 100 to 300 spans
// 780 to 980 on the surface, so callers pair min.x with max().y for the top left corner.
struct Flip {
    float height;
    ImVec2 operator()(const Vec2& p) const { return {p.x, flipY(p.y, height)}; }
};

void fillRect(ImDrawList& list, const Flip& flip, const ScreenRect& r, ImU32 color) {
    // A fill that shows nothing ends here, as does a rect whose size came out negative.
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    // Top left and bottom right on the drawing surface.
    list.AddRectFilled(flip({r.min.x, r.max().y}), flip({r.max().x, r.min.y}), color);
}

/// Text with a soft shadow so that it reads over any background.
void drawText(ImDrawList& list, ImFont* font, float size, const ImVec2& topLeft, const Color& color,
              const char* text, const ImVec4* clip = nullptr) {
    // Tied to the text's own alpha, so a fading label takes its shadow along.
    const Color shadow{0, 0, 0, color.a * 0.55f};
    // Five percent of the text size but at least one pixel: size 64 gives 3.2, size 12 would give
    // 0.6 and gets 1.
    const float off = std::max(1.0f, size * 0.05f);
    // The shadow goes in first so that the text lies over it; both share `clip`, or a label cut at
    // the ground would leave its shadow showing.
    list.AddText(font, size, {topLeft.x + off, topLeft.y + off}, toImColor(shadow), text, nullptr,
                 0.0f, clip);
    list.AddText(font, size, topLeft, toImColor(color), text, nullptr, 0.0f, clip);
}

}  // namespace

// Walks the graphics in draw order and picks the drawing by their actual type; a graphic that is
// none of the three types draws nothing. Graphics with zero alpha are skipped and not counted.
UiPaintStats paintUi(const Scene& scene, ImDrawList& list, ImFont* font, float screenHeight,
                     SpriteCache* sprites) {
    UiPaintStats stats;
    if (font == nullptr) font = ImGui::GetFont();
    const Flip flip{screenHeight};
    for (const UIDrawItem& d : uiDrawList(scene)) {
        UIGraphic* g = d.graphic;
        const ScreenRect rect = d.rect;
        RectNode* node = g->rectNode();
        // Only text uses this scale. A graphic without a RectNode of its own borrows the scale of
        // one above it, or 1 when there is none.
        const float canvasScale = node ? node->canvasScale() : [&] {
            RectNode* parent = g->getComponentInParent<RectNode>(true);
            return parent ? parent->canvasScale() : 1.0f;
        }();
        if (auto* image = dynamic_cast<UIImage*>(g)) {
            if (image->color.a <= 0.0f) continue;
            ++stats.images;
            const ImU32 color = toImColor(image->color);
            // The circle sprite is a shape drawn below, not a file, so it must not reach the
            // cache, which would report it as a missing picture.
            const SpriteCache::Image* picture =
                sprites && !image->sprite.empty() && image->sprite != kCircleSprite
                    ? &sprites->find(image->sprite)
                    : nullptr;
            // Texture 0 means the file could not be read, and the plain shapes below stand in for
            // the picture. The size checks also keep the divisions in `uv` away from zero.
            if (picture && picture->texture != 0 && rect.size.x > 0.0f && rect.size.y > 0.0f &&
                image->fillMethod != FillMethod::Radial360) {
                const ScreenRect shown = image->fillEnabled
                                             ? filledRect(rect, image->fillMethod,
                                                          image->fillOrigin, image->fillAmount())
                                             : rect;
                if (shown.size.x <= 0.0f || shown.size.y <= 0.0f) continue;
                // Texture coordinates of the shown part: u from the left, v from the top.
                auto uv = [&](const Vec2& p) {
                    // Measured against the whole rect, so a partial fill crops the picture instead
                    // of squeezing it: for a rect 100 wide starting at x 200, a shown part from
                    // 200 to 225 takes u from 0 to 0.25.
                    return ImVec2((p.x - rect.min.x) / rect.size.x,
                                  1.0f - (p.y - rect.min.y) / rect.size.y);
                };
                const Vec2 topLeft{shown.min.x, shown.max().y};
                const Vec2 bottomRight{shown.max().x, shown.min.y};
                // The ImGui OpenGL backend takes the texture's GL name as its ImTextureID, hence
                // the casts. The colour multiplies the picture, so white leaves it unchanged.
                list.AddImage(
                    reinterpret_cast<ImTextureID>(static_cast<intptr_t>(picture->texture)),
                    flip(topLeft), flip(bottomRight), uv(topLeft), uv(bottomRight), color);
                continue;
            }
            if (!image->fillEnabled && image->sprite == kCircleSprite) {
                // Half the shorter side keeps the circle inside its rect: 100 by 60 gives radius
                // 30.
                const float radius = std::min(rect.size.x, rect.size.y) * 0.5f;
                if (radius > 0.0f) list.AddCircleFilled(flip(rect.center()), radius, color, 48);
            } else if (!image->fillEnabled) {
                fillRect(list, flip, rect, color);
            } else if (image->fillMethod == FillMethod::Radial360) {
                const std::vector<Vec2> fan = radialFillPolygon(rect, image->fillAmount());
                // Each step joins the centre to two neighbouring rim points. Comparing i + 1 with
                // the size, rather than i with the size minus one, keeps an empty fan from
                // wrapping around below zero.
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
            // A fan from the first point: five points give three triangles, fewer than three give
            // none. It fills the outline correctly when the whole shape can be seen from pts[0],
            // as with convex shapes.
            for (size_t i = 1; i + 1 < pts.size(); ++i)
                list.AddTriangleFilled(flip(pts[0]), flip(pts[i]), flip(pts[i + 1]), color);
        } else if (auto* text = dynamic_cast<UIText*>(g)) {
            if (text->text.empty() || text->color.a <= 0.0f) continue;
            ++stats.texts;
            float size = text->fontSize * canvasScale;
            ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text->text.c_str());
            // Text wider than its rect shrinks to fit, as a best-fit label does.
            if (extent.x > rect.size.x && rect.size.x > 0.0f) {
                // Width grows in proportion to size, so one step is enough: text 240 wide at size
                // 40 in a rect 180 wide goes to size 30. A rect without width leaves the size
                // alone instead of bringing it to zero.
                size *= rect.size.x / extent.x;
                // Measured again because the alignment below needs the height of the shrunken text
                // too.
                extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text->text.c_str());
            }
            const Vec2 at = alignText(rect, {extent.x, extent.y}, text->alignment);
            // alignText gives the bottom left corner and ImGui wants the top left, so the height
            // is added while y still points up.
            drawText(list, font, size, flip({at.x, at.y + extent.y}), text->color,
                     text->text.c_str());
        }
    }
    // Sliders without graphics of their own get a plain track and fill.
    for (UISlider* slider : scene.findObjectsOfType<UISlider>()) {
        if (!slider->isActiveAndEnabled()) continue;
        // A slider with a graphic below it has already been drawn by the loop above; a second
        // track here would cover it.
        if (slider->object().getComponentInChildren<UIGraphic>() != nullptr) continue;
        RectNode* node = slider->getComponent<RectNode>();
        if (node == nullptr) continue;
        const ScreenRect rect = node->screenRect();
        // The track goes first and the fill over it. Both come after the graphics, so they lie on
        // top of them.
        fillRect(list, flip, rect, IM_COL32(20, 24, 34, 200));
        fillRect(list, flip, sliderFill(rect, slider->direction, slider->normalizedValue()),
                 IM_COL32(90, 200, 110, 255));
    }
    return stats;
}

// Full strength up to three quarters of fadeDistance, then a straight line down to nothing: with
// 40, a label at 30 has 1, at 35 it has 0.5 and from 40 on 0. Zero or less turns fading off and
// avoids dividing by zero.
static float labelFade(float distance, float fadeDistance) {
    if (fadeDistance <= 0.0f) return 1.0f;
    return std::clamp((fadeDistance - distance) / (0.25f * fadeDistance), 0.0f, 1.0f);
}

int paintSprites(const Scene& scene, const Camera& camera, ImDrawList& list, SpriteCache& sprites,
                 float screenHeight) {
    struct Quad {
        uint32_t texture;
        Vec3 corners[4];  // top left, top right, bottom right, bottom left (of the picture)
        ImU32 color;
        // Distance along the view direction, not straight from the eye, so it compares directly
        // with nearClip and with the depths of overlays.
        float depth;
    };
    std::vector<Quad> quads;
    const Vec3 eye = camera.node().position();
    const Vec3 forward = camera.node().forward();
    // Makes a world quad from a rectangle around the local origin of `m`, lying at local height
    // `z`. `half` holds half sizes and may be negative to mirror the picture.
    auto add = [&](const Renderer& r, const std::string& name, const Mat4& m, float z, Vec2 half,
                   const Color& c) {
        const SpriteCache::Image& image = sprites.find(name);
        if (image.texture == 0 || c.a <= 0.0f) return;
        Quad q{image.texture, {}, toImColor(c), 0.0f};
        const Vec2 at[4] = {
            {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}};
        Vec3 centre(0.0f);
        for (int i = 0; i < 4; ++i) {
            q.corners[i] = Vec3(m * Vec4(at[i].x, at[i].y, z, 1.0f));
            centre += q.corners[i] * 0.25f;
        }
        q.depth = glm::dot(centre - eye, forward);
        // Points at or behind the near plane have no useful projection, so the quad is dropped by
        // the depth of its centre.
        if (q.depth <= camera.nearClip) return;
        quads.push_back(q);
        (void)r;
    };
    // Walked in place: a list of every renderer each frame cost more than the few drawn.
    scene.forEachObjectOfType<SpriteRenderer>([&](SpriteRenderer* s) {
        if (!s->isActiveAndEnabled() || s->sprite.empty()) return;
        Vec2 half = s->size * 0.5f;
        // A negative half size swaps the corners while the texture coordinates stay put: with
        // width 2 flipped, the picture's left edge lands at x +1.
        if (s->flipX) half.x = -half.x;
        if (s->flipY) half.y = -half.y;
        add(*s, s->sprite, s->worldMatrix(), 0.0f, half, s->color);
    });
    scene.forEachObjectOfType<MeshRenderer>([&](MeshRenderer* mr) {
        if (!mr->isActiveAndEnabled()) return;
        for (const Material& material : mr->materials()) {
            if (material.textures.empty()) continue;
            const std::string& tex = material.getTexture("_MainTex");
            if (tex.empty()) continue;
            const Bounds b = mr->localBounds();
            // Bounds need not be centred on the mesh's origin; the shift puts the quad in the
            // middle of them before the object's own transform applies.
            const Mat4 m = mr->worldMatrix() * glm::translate(Mat4(1.0f), b.center);
            // Two percent beyond the bounds along local z: a half depth of 0.5 places the picture
            // at 0.51.
            add(*mr, tex, m, b.extents.z * 1.02f, {b.extents.x, b.extents.y}, material.color);
        }
    });
    // Far to near, so near pictures are painted over far ones. Being stable, it keeps pictures of
    // equal depth in the order they were collected.
    std::stable_sort(quads.begin(), quads.end(),
                     [](const Quad& a, const Quad& b) { return a.depth > b.depth; });
    const std::vector<OverlayCover> covers = overlayCovers(scene, camera);
    for (const Quad& q : quads) {
        if (!covers.empty()) {
            // Covers are tested in screen pixels with y up, so this point is not flipped. The
            // centre decides for the whole quad.
            const Vec3 centre = camera.worldToScreenPoint(
                (q.corners[0] + q.corners[1] + q.corners[2] + q.corners[3]) * 0.25f);
            if (coveredByOverlay(covers, {centre.x, centre.y}, q.depth)) continue;
        }
        ImVec2 p[4];
        for (int i = 0; i < 4; ++i) {
            const Vec3 sp = camera.worldToScreenPoint(q.corners[i]);
            p[i] = {sp.x, flipY(sp.y, screenHeight)};
        }
        // The corners and texture coordinates run in the same order, top left first and then
        // clockwise on the unmirrored picture; changing one list without the other twists the
        // image.
        list.AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(q.texture)), p[0],
                          p[1], p[2], p[3], {0, 0}, {1, 0}, {1, 1}, {0, 1}, q.color);
    }
    return static_cast<int>(quads.size());
}

int paintLabels(const Scene& scene, const Camera& camera, ImDrawList& list, ImFont* font,
                float screenHeight) {
    if (font == nullptr) font = ImGui::GetFont();
    struct Placed {
        TextLabel* label;
        LabelPlacement p;
        float alpha;
    };
    std::vector<Placed> placed;
    scene.forEachObjectOfType<TextLabel>([&](TextLabel* label) {
        if (!label->isActiveAndEnabled() || label->text.empty()) return;
        const LabelPlacement p = placeLabel(camera, label->node().position(), label->size);
        // Below two pixels the text could not be read, so it is not worth laying out.
        if (!p.visible || p.pixelHeight < 2.0f) return;
        const float alpha = label->color.a * labelFade(p.depth, label->fadeDistance);
        if (alpha <= 0.0f) return;
        placed.push_back({label, p, alpha});
    });
    // Far labels first, so near ones read on top of them.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.p.depth > b.p.depth; });
    const ImVec2 screenMax{ImGui::GetIO().DisplaySize.x, screenHeight};
    const std::vector<OverlayCover> covers = overlayCovers(scene, camera);
    for (const Placed& d : placed) {
        if (coveredByOverlay(covers, d.p.screen, d.p.depth)) continue;
        TextLabel& label = *d.label;
        // Projected height grows without limit as the camera comes close; the cap bounds the glyph
        // size.
        const float size = std::min(d.p.pixelHeight, 400.0f);
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, label.text.c_str());
        ImVec2 topLeft{d.p.screen.x - extent.x * 0.5f,
                       flipY(d.p.screen.y, screenHeight) - extent.y * 0.5f};
        if (label.keepOnScreen) topLeft.x = keepInsideScreen(topLeft.x, extent.x, screenMax.x);
        Color color = label.color;
        color.a = d.alpha;
        // The ground hides what sank below it: clip at the line where it meets the label,
        // glyph by glyph, so that all labels stay in one draw. Clipped at whole rows, as a
        // scissor would.
        ImVec4 clip{0.0f, 0.0f, std::max(screenMax.x, 1.0f), std::max(screenMax.y, 1.0f)};
        // A ground height that is not finite means no ground to clip at.
        if (std::isfinite(label.groundHeight)) {
            Vec3 foot = label.node().position();
            foot.y = label.groundHeight;
            const Vec3 ground = camera.worldToScreenPoint(foot);
            // With the foot behind the near plane the projected line would be meaningless, so the
            // label stays unclipped.
            if (ground.z > camera.nearClip) {
                const float groundTop = flipY(ground.y, screenHeight);
                if (groundTop <= topLeft.y) continue;  // entirely under the ground
                // For a label whose top is at 300 and ground at 320.4, the clip ends at 321: rows
                // from 321 down are hidden. The minimum keeps the clip within the screen.
                clip.w = std::min(clip.w, std::ceil(groundTop));
            }
        }
        drawText(list, font, size, topLeft, color, label.text.c_str(), &clip);
    }
    return static_cast<int>(placed.size());
}

}  // namespace platform
