/*
 * Adds a filled-in text component to an existing object and returns it, so the caller can change
 * the text later.
 */
#include "content/ui_parts.hpp"

namespace Tarvok::Content::UiParts {

platform::UIText& Text(platform::Object& o, const std::string& s, float size,
                       platform::Color color) {
    auto& t = o.addComponent<platform::UIText>();
    t.text = s;
    t.fontSize = size;
    t.color = color;
    t.raycastTarget = false;
    return t;
}

}  // namespace Tarvok::Content::UiParts
