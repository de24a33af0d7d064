#pragma once
// A state of a state machine: a plain object (not a component). Concrete states take their
// owner in their own constructor. OnStart, OnUpdate and OnStop must be defined; every other
// callback does nothing unless overridden.
#include "platform/physics/contact.hpp"

namespace Tarvok::Tools::States {

class State {
public:
    State() = default;
    virtual ~State() = default;

    virtual void OnStart() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnStop() = 0;
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnOverlapBegin(platform::Collider& /*other*/) {}
    virtual void OnOverlapStay(platform::Collider& /*other*/) {}
    virtual void OnOverlapEnd(platform::Collider& /*other*/) {}
    virtual void OnContactBegin(const platform::Collision& /*collision*/) {}
    virtual void OnContactStay(const platform::Collision& /*collision*/) {}
    virtual void OnContactEnd(const platform::Collision& /*collision*/) {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnPointerPressed() {}
    virtual void OnPointerDragged() {}
    virtual void OnPointerEntered() {}
    virtual void OnPointerExited() {}
    virtual void OnPointerHovered() {}
    virtual void OnPointerReleased() {}
    virtual void OnPointerClicked() {}
};

}  // namespace Tarvok::Tools::States
