/*
 * Walks the roots depth first and feeds each object's fields, then its children, into one running
 * hash, so a change of sibling order shows as well.
 */
#include "platform/scene/scene_hash.hpp"

#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

void StateHash::bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        value ^= p[i];
        value *= 1099511628211ull;
    }
}

namespace {

void hashTree(const Object& o, StateHash& h) {
    h.text(o.name());
    h.u64(o.activeSelf() ? 1u : 0u);
    const Vec3 p = o.node().position();
    const Quat r = o.node().rotation();
    for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w})
        h.f32(v);
    // The count separates nestings: A holding B and C feeds 2, 0, 0, while A holding B holding C
    // feeds 1, 1, 0.
    h.u64(o.children().size());
    for (const Object* c : o.children())
        hashTree(*c, h);
}

}  // namespace

void hashScene(const Scene& scene, StateHash& hash) {
    hash.u64(scene.roots().size());
    for (const Object* root : scene.roots())
        hashTree(*root, hash);
}

}  // namespace platform
