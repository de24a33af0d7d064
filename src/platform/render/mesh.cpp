/*
 * Gives built-in shapes fixed boxes matching their unit sizes, and measures custom meshes by
 * scanning their vertices on every call.
 */
#include "platform/render/mesh.hpp"

namespace platform {

Bounds Mesh::localBounds() const {
    switch (kind) {
        case MeshKind::Cube:
        case MeshKind::Sphere:
            return {Vec3(0.0f), Vec3(0.5f)};
        case MeshKind::Capsule:
        case MeshKind::Cylinder:
            return {Vec3(0.0f), Vec3(0.5f, 1.0f, 0.5f)};
        case MeshKind::Plane:
            return {Vec3(0.0f), Vec3(5.0f, 0.0f, 5.0f)};
        case MeshKind::Quad:
            return {Vec3(0.0f), Vec3(0.5f, 0.5f, 0.0f)};
        case MeshKind::Custom:
            break;
    }
    if (vertices.empty()) return {};
    // Starting from a real vertex keeps the origin out of the box: x from 2 to 6 gives centre 4,
    // half size 2.
    Vec3 lo = vertices.front();
    Vec3 hi = lo;
    for (const Vec3& p : vertices) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Bounds::fromMinMax(lo, hi);
}

}  // namespace platform
