/*
 * Destroys a projectile that touches the trigger, unless it is already spent; the touching object
 * must itself carry the Projectile component.
 */
#include "track/bullet_catcher_handle.hpp"

#include "platform/physics/collider.hpp"
#include "platform/scene/object.hpp"
#include "weapon/projectile.hpp"

namespace Tarvok::Runner {

void BulletCatcherHandle::onTriggerEnter(platform::Collider& other) {
    if (other.object().getComponent<Projectile>() == nullptr) return;
    if (auto* bullet = other.object().getComponentInParent<Projectile>();
        bullet && !bullet->spent())
        bullet->Destroy();
}

}  // namespace Tarvok::Runner
