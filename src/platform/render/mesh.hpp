#pragma once
// The shape a mesh or skinned renderer draws: one of the built-in primitives, or vertex and
// index data of its own.
#include <cstdint>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/render/bounds.hpp"
#include "platform/scene/fields.hpp"

namespace platform {

/// Built-in primitives, all centred on the node, in local units:
///   Cube     1 x 1 x 1
///   Sphere   diameter 1
///   Capsule  diameter 1, height 2 along y
///   Cylinder diameter 1, height 2 along y
///   Plane    10 x 10 in the xz plane, facing +y
///   Quad     1 x 1 in the xy plane, facing -z (towards a camera looking along +z)
///   Custom   `vertices` and `indices`
enum class MeshKind : int32_t { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Custom };

struct Mesh {
    MeshKind kind = MeshKind::Cube;
    /// Custom meshes only: positions in local units.
    std::vector<Vec3> vertices;
    /// Custom meshes only: three indices into `vertices` per triangle, counter-clockwise
    /// seen from the front.
    std::vector<int32_t> indices;

    /// The local box of the shape (a custom mesh without vertices gives an empty box).
    Bounds localBounds() const;

    void visitFields(FieldVisitor& v) {
        v.field("kind", kind);
        v.field("vertices", vertices);
        v.field("indices", indices);
    }
};

}  // namespace platform
