#pragma once
// A trigger volume that ends every bullet entering it (behind the finish, so that stray bullets
// do not fly on for ever; and at the placement stop until the player leaves it).
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class BulletCatcherHandle : public platform::ComponentOf<BulletCatcherHandle> {
public:
    void onTriggerEnter(platform::Collider& other) override;
};

}  // namespace Tarvok::Runner
