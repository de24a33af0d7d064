#include "platform/window/primitive_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// Around a round shape, and pole to pole of a sphere (even, so that a capsule's equator is a
/// ring), per detail level.
struct Tessellation {
    int segments;
    int rings;
};
constexpr Tessellation kTessellation[kDetailLevels] = {{16, 10}, {12, 6}, {8, 4}};

/// Appends a triangle, turning it so that it winds counter-clockwise seen from outside
/// (from the side its vertices' normals point to).
void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vec3& pa = m.vertices[a].position;
    const Vec3& pb = m.vertices[b].position;
    const Vec3& pc = m.vertices[c].position;
    Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    if (glm::dot(triangleNormal(pa, pb, pc), n) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

uint32_t addVertex(MeshData& m, const Vec3& p, const Vec3& n) {
    m.vertices.push_back({p, glm::normalize(n)});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

/// A flat rectangle: centre, two half-size edge vectors and its normal.
void addFace(MeshData& m, const Vec3& center, const Vec3& u, const Vec3& v, const Vec3& n) {
    uint32_t i0 = addVertex(m, center - u - v, n);
    uint32_t i1 = addVertex(m, center + u - v, n);
    uint32_t i2 = addVertex(m, center + u + v, n);
    uint32_t i3 = addVertex(m, center - u + v, n);
    addTriangle(m, i0, i1, i2);
    addTriangle(m, i0, i2, i3);
}

MeshData cube() {
    MeshData m;
    const float h = 0.5f;
    addFace(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    addFace(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0}, {-1, 0, 0});
    addFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    addFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0});
    addFace(m, {0, 0, h}, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
    addFace(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
    return m;
}

/// A sphere of `radius` whose upper half is lifted by `lift` and lower half lowered by it
/// (a capsule when lift > 0).
MeshData roundShape(float radius, float lift, Tessellation t) {
    const int segments = t.segments, rings = t.rings;
    MeshData m;
    // Rings from the top pole to the bottom; the equator is doubled for a capsule so that the
    // two halves can be pulled apart.
    std::vector<float> phis;
    for (int r = 0; r <= rings; ++r) {
        phis.push_back(kPi * r / rings);
        if (lift > 0.0f && r == rings / 2) phis.push_back(kPi * r / rings);
    }
    const int rows = static_cast<int>(phis.size());
    for (int r = 0; r < rows; ++r) {
        const float phi = phis[r];
        const bool upper = lift > 0.0f ? r <= rings / 2 : phi <= kPi * 0.5f;
        const float dy = lift > 0.0f ? (upper ? lift : -lift) : 0.0f;
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * s / segments;
            Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            // The poles' normal is exactly up or down.
            if (r == 0) n = {0, 1, 0};
            if (r == rows - 1) n = {0, -1, 0};
            addVertex(m, n * radius + Vec3(0, dy, 0), n);
        }
    }
    const uint32_t stride = segments + 1;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            uint32_t a = r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            if (r != 0) addTriangle(m, a, c, b);
            if (r + 2 != rows) addTriangle(m, b, c, d);
        }
    }
    return m;
}

/// The round side of a cylinder of diameter 1 from y -half to half.
void addTube(MeshData& m, int segments, float half) {
    const float radius = 0.5f;
    for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * kPi * s / segments;
        Vec3 n{std::cos(theta), 0, std::sin(theta)};
        addVertex(m, n * radius + Vec3(0, half, 0), n);
        addVertex(m, n * radius - Vec3(0, half, 0), n);
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = 2 * s, b = a + 1, c = a + 2, d = a + 3;
        addTriangle(m, a, b, c);
        addTriangle(m, c, b, d);
    }
}

MeshData cylinder(int segments) {
    MeshData m;
    const float radius = 0.5f, half = 1.0f;
    addTube(m, segments, half);
    for (float y : {half, -half}) {
        const Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        uint32_t center = addVertex(m, {0, y, 0}, n);
        uint32_t first = static_cast<uint32_t>(m.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * s / segments;
            addVertex(m, {std::cos(theta) * radius, y, std::sin(theta) * radius}, n);
        }
        for (int s = 0; s < segments; ++s)
            addTriangle(m, center, first + s, first + s + 1);
    }
    return m;
}

}  // namespace

Vec3 triangleNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    // Our axes are left-handed (+X right, +Y up, +Z forward), so the outward normal of a
    // counter-clockwise triangle is the reverse of the right-handed cross product.
    Vec3 n = -glm::cross(b - a, c - a);
    float length = glm::length(n);
    return length > 1e-12f ? n / length : Vec3(0.0f);
}

int roundSegments(int detail) {
    return kTessellation[std::clamp(detail, 0, kDetailLevels - 1)].segments;
}

int detailForRadius(float pixelRadius) {
    // An inscribed polygon of n sides strays r (1 - cos(pi / n)) inside the circle of radius r.
    int detail = 0;
    for (int d = 1; d < kDetailLevels; ++d) {
        const float stray =
            pixelRadius * (1.0f - std::cos(kPi / static_cast<float>(roundSegments(d))));
        if (!(stray <= kOutlinePixels)) break;  // also NaN
        detail = d;
    }
    return detail;
}

bool isRound(MeshKind kind) {
    return kind == MeshKind::Sphere || kind == MeshKind::Capsule || kind == MeshKind::Cylinder;
}

MeshData buildPrimitiveMesh(MeshKind kind, int detail) {
    const Tessellation t = kTessellation[std::clamp(detail, 0, kDetailLevels - 1)];
    switch (kind) {
        case MeshKind::Cube:
            return cube();
        case MeshKind::Sphere:
            return roundShape(0.5f, 0.0f, t);
        case MeshKind::Capsule:
            return roundShape(0.5f, 0.5f, t);
        case MeshKind::Cylinder:
            return cylinder(t.segments);
        case MeshKind::Plane: {
            MeshData m;
            addFace(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
            return m;
        }
        case MeshKind::Quad: {
            MeshData m;
            addFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            return m;
        }
        case MeshKind::Custom:
            break;
    }
    return {};
}

MeshData buildFacingSquareMesh() {
    MeshData m;
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
        m.vertices.push_back({{corner.x, corner.y, 0.0f}, {0, 0, 1}});
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

MeshData buildCustomMesh(const Mesh& mesh) {
    MeshData m;
    const size_t count = mesh.vertices.size();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const int32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        auto valid = [count](int32_t k) { return k >= 0 && static_cast<size_t>(k) < count; };
        if (!valid(ia) || !valid(ib) || !valid(ic)) continue;
        const Vec3 &a = mesh.vertices[ia], &b = mesh.vertices[ib], &c = mesh.vertices[ic];
        const Vec3 n = triangleNormal(a, b, c);
        if (n == Vec3(0.0f)) continue;
        const auto first = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({a, n});
        m.vertices.push_back({b, n});
        m.vertices.push_back({c, n});
        m.indices.insert(m.indices.end(), {first, first + 1, first + 2});
    }
    return m;
}

}  // namespace platform
