#pragma once
#include "core/main/core.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Main {

/// Placeholder for the debug tools: registers itself once, the first one ever.
class Debugger : public platform::ComponentOf<Debugger> {
public:
    void awake() override {
        if (!CORE::DEBUG) CORE::DEBUG = platform::Ref<Debugger>(this);
    }
};

}  // namespace Tarvok::Main
