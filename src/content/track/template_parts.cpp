#include "content/track/template_parts.hpp"

#include "platform/scene/scene.hpp"

namespace Tarvok::Content::TemplateParts {

platform::Object& Child(platform::Engine& e, platform::Object& parent, const char* name,
                        platform::Vec3 pos) {
    platform::Object& o = e.scene().createStoredObject(name, &parent);
    o.node().setLocalPosition(pos);
    return o;
}

platform::MeshRenderer& Part(platform::Engine& e, platform::Object& parent, const char* name,
                             platform::Vec3 pos, platform::Vec3 scale, platform::Color c,
                             platform::MeshKind kind) {
    platform::Object& o = Child(e, parent, name, pos);
    o.node().setLocalScale(scale);
    auto& r = o.addComponent<platform::MeshRenderer>();
    r.mesh.kind = kind;
    r.material().color = c;
    return r;
}

}  // namespace Tarvok::Content::TemplateParts
