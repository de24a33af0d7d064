#pragma once
// Small building blocks of the kit scene: boxes with their own meshes, flat materials.
#include "platform/math/types.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

namespace platform {
class Object;
class MeshRenderer;
}  // namespace platform

namespace Tarvok::Content::Kit {

platform::Material Flat(const char* name, const platform::Color& color);
/// A box of `size` centred at `center` in the node's space (the node keeps scale 1, so the
/// children of a part are not stretched with it).
platform::Mesh BoxMesh(const platform::Vec3& size, const platform::Vec3& center = {});
platform::MeshRenderer& AddBox(platform::Object& o, const platform::Vec3& size,
                               const platform::Vec3& center, const platform::Material& m);

}  // namespace Tarvok::Content::Kit
