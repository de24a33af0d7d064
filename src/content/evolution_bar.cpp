/*
 * Assembles the bar as a small tree of UI objects and hands the XPBar references to the parts it
 * drives: the slider, the two pictures, the percentage and its parent. Nothing is updated here;
 * the builder sets the layout and starting look, and the bar takes no input.
 */
#include "content/evolution_bar.hpp"

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_slider.hpp"
#include "platform/ui/ui_text.hpp"
#include "weapon/xp_bar.hpp"

namespace Tarvok::Content {

namespace {

using platform::Object;
using platform::Ref;
using platform::Vec2;

// Both anchors are one point, so the element keeps exactly the given size instead of stretching
// with its parent.
Object& Element(platform::Engine& e, Object& parent, const char* name, Vec2 anchor, Vec2 pivot,
                Vec2 position, Vec2 size) {
    Object& o = e.scene().createObject(name, &parent);
    auto& r = o.addComponent<platform::RectNode>();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

// Pictures ignore touches, so they do not block controls beneath them.
platform::UIImage& Picture(Object& o) {
    auto& i = o.addComponent<platform::UIImage>();
    i.raycastTarget = false;
    return i;
}

}  // namespace

Object& BuildEvolutionBar(platform::Engine& e, Object& canvas) {
    // Canvas units (1080 x 1920): in the top right corner under the money, clear of the track's
    // far end, where gates and enemies come into view, and of the settings column on the left.
    const Vec2 size{400, 75};
    // Anchored and pivoted at the top right: on a canvas 1080 wide the bar spans x from 650 to
    // 1050, with its top 185 below the canvas top.
    Object& bar = Element(e, canvas, "EvolutionBar", {1, 1}, {1, 1}, {-30, -185}, size);
    auto& slider = bar.addComponent<platform::UISlider>();
    slider.interactable = false;
    auto& xp = bar.addComponent<Runner::XPBar>();
    xp.Slider = Ref<platform::UISlider>(slider);

    Object& back = Element(e, bar, "CurrentGunImageBG", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    xp.CurrentGunImageBG = Ref<platform::UIImage>(Picture(back));
    // Created after the background with the same size and place, so it draws over it and covers it
    // exactly as it fills.
    Object& front = Element(e, bar, "CurrentGunImageFG", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto& fill = Picture(front);
    fill.fillEnabled = true;
    fill.fillMethod = platform::FillMethod::Horizontal;
    fill.fillOrigin = 0;
    xp.CurrentGunImageFG = Ref<platform::UIImage>(fill);

    // The right edge sits 22 units inside the bar's, so this box covers 228 to 378 of the bar's
    // 400.
    Object& percent = Element(e, bar, "Percent", {1, 0.5f}, {1, 0.5f}, {-22, 0}, {150, 70});
    xp.percentParent = Ref<Object>(percent);
    Object& label =
        Element(e, percent, "PercentText", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 70});
    auto& text = label.addComponent<platform::UIText>();
    text.text = "0%";
    text.fontSize = 40;
    text.raycastTarget = false;
    text.alignment = platform::TextAnchor::MiddleRight;
    xp.percentText = Ref<platform::UIText>(text);
    return bar;
}

}  // namespace Tarvok::Content
