/*
 * Makes box meshes with their size and centre written into the vertices, and hangs them on objects
 * together with a material.
 */
#include "content/kit/kit_props.hpp"

#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Content::Kit {

using platform::Vec3;

platform::Material Flat(const char* name, const platform::Color& color) {
    platform::Material m;
    m.name = name;
    m.color = color;
    return m;
}

platform::Mesh BoxMesh(const Vec3& size, const Vec3& center) {
    platform::Mesh mesh;
    mesh.kind = platform::MeshKind::Custom;
    const Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& f : normals) {
        // Two axes along the face, ordered so the corners run counter-clockwise from outside.
        const Vec3 u = glm::abs(f.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // For f = (0, 0, 1), u is (0, 1, 0) and v is (-1, 0, 0), so u x v gives f back and the
        // face looks outwards.
        const Vec3 v = glm::cross(f, u);
        // The product with h is per component: with size (2, 4, 6) the +x face moves out by 1 and
        // spans 2 and 3 either way.
        const Vec3 c = center + f * h, du = u * h, dv = v * h;
        // Taken before the pushes, since faces share no vertices: 6 x 4 = 24 in all, with 36
        // indices.
        const auto base = static_cast<int32_t>(mesh.vertices.size());
        mesh.vertices.push_back(c - du - dv);
        mesh.vertices.push_back(c + du - dv);
        mesh.vertices.push_back(c + du + dv);
        mesh.vertices.push_back(c - du + dv);
        for (int32_t i : {0, 1, 2, 0, 2, 3})
            mesh.indices.push_back(base + i);
    }
    return mesh;
}

platform::MeshRenderer& AddBox(platform::Object& o, const Vec3& size, const Vec3& center,
                               const platform::Material& m) {
    auto& r = o.addComponent<platform::MeshRenderer>();
    r.mesh = BoxMesh(size, center);
    r.materials().push_back(m);
    return r;
}

}  // namespace Tarvok::Content::Kit
