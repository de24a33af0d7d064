#pragma once
// Building blocks shared by the screens built in code.
#include <string>

#include "platform/scene/object.hpp"
#include "platform/ui/ui_text.hpp"

namespace Tarvok::Content::UiParts {

/// A text on the element that lets taps through to what lies under it.
platform::UIText& Text(platform::Object& o, const std::string& s, float size,
                       platform::Color color = platform::Color::white());

}  // namespace Tarvok::Content::UiParts
