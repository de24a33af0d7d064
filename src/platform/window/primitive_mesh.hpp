#pragma once
// Vertex data of the shapes the window draws: the built-in primitives of mesh.hpp and custom
// meshes, as positions with normals, ready for a vertex buffer. No display needed.
//
// Triangles wind counter-clockwise seen from the outside (the side the normal points to), the
// convention of mesh.hpp, which the camera keeps counter-clockwise on the screen.
#include <cstdint>
#include <vector>

#include "platform/render/mesh.hpp"

namespace platform {

struct MeshVertex {
    Vec3 position{0.0f};
    /// Unit length, pointing out of the surface.
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    /// Three per triangle.
    std::vector<uint32_t> indices;
};

/// Round primitives (sphere, capsule, cylinder) come in detail levels: 0 the finest, each next
/// one with fewer segments around, for shapes small on the screen. A level is used only while
/// its outline stays within kOutlinePixels of the true circle, so the picture does not change.
constexpr int kDetailLevels = 3;
constexpr float kOutlinePixels = 0.5f;
bool isRound(MeshKind kind);
/// Segments around a round primitive at `detail` (clamped to the levels there are).
int roundSegments(int detail);
/// The coarsest detail level whose outline strays at most kOutlinePixels from a circle
/// `pixelRadius` pixels in radius (0 for a radius that is not a number).
int detailForRadius(float pixelRadius);

/// The vertex data of a built-in primitive, in local units (see mesh.hpp for the sizes), round
/// ones at `detail` (clamped to the levels there are; other shapes have one level).
/// Custom gives no data: use buildCustomMesh.
MeshData buildPrimitiveMesh(MeshKind kind, int detail = 0);

/// Far spheres, capsules and cylinders are traced (see gl_renderer.cpp): a flat square turned to
/// the camera covers the shape's outline, and its pixels work out the shape's surface, where a
/// mesh needs dozens of triangles. The square, from -1 to 1 on x and y in the xy plane: two
/// triangles, their edges' cross product along +z.
MeshData buildFacingSquareMesh();

/// A custom mesh with flat normals (each triangle its own three vertices). Triangles with an
/// index out of range, or no area, are left out; an index list that is not a multiple of three
/// loses its last partial triangle.
MeshData buildCustomMesh(const Mesh& mesh);

/// The outward normal of the triangle a, b, c wound counter-clockwise seen from outside
/// (zero for a triangle without area).
Vec3 triangleNormal(const Vec3& a, const Vec3& b, const Vec3& c);

}  // namespace platform
