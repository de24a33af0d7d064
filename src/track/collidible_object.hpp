#pragma once
// Marks an object a ricocheting bullet may turn towards. It has no fields and does nothing by
// itself; track templates carry it on the objects worth aiming at.
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class CollidibleObject : public platform::ComponentOf<CollidibleObject> {};

}  // namespace Tarvok::Runner
