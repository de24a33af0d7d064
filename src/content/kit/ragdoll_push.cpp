#include "content/kit/ragdoll_push.hpp"

#include "platform/scene/object.hpp"

namespace Tarvok::Content::Kit {

void RagdollPush::fixedUpdate() {
    platform::Rigidbody* b = body.get();
    // The death makes the doll dynamic just after it shows it.
    if (!pending_ || b == nullptr || b->isKinematic) return;
    pending_ = false;
    b->setAngularVelocity(-node().right() * tip);
    b->wakeUp();
}

}  // namespace Tarvok::Content::Kit
