#pragma once
#include "core/main/core.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Main {

/// Placeholder for the publisher's services: it only registers itself.
class SDK : public platform::ComponentOf<SDK> {
public:
    void awake() override { CORE::SDK = platform::Ref<SDK>(this); }
};

}  // namespace Tarvok::Main
