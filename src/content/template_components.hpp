#pragma once
// Every component type a template file may name: the engine's and the game's, each
// registered once by its class name.
#include "platform/scene/component_types.hpp"

namespace Tarvok::Content {

platform::ComponentTypes TemplateComponentTypes();

}  // namespace Tarvok::Content
