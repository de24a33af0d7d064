/*
 * Makes the small pieces that the track's templates are put together from, as stored objects and
 * not live ones. Part, Label and SlidingPath go through Child, which creates and places the node,
 * and then add their components to it. Trigger instead works on an object the caller already has.
 */
#include "content/track/template_parts.hpp"

#include "platform/physics/physics_world.hpp"
#include "platform/scene/scene.hpp"
#include "platform/spline/spline_path.hpp"

namespace Tarvok::Content::TemplateParts {

// The position is local to the parent, so it is multiplied by the parent's scale if that has one.
platform::Object& Child(platform::Engine& e, platform::Object& parent, const char* name,
                        platform::Vec3 pos) {
    platform::Object& o = e.scene().createStoredObject(name, &parent);
    o.node().setLocalPosition(pos);
    return o;
}

// The scale is set on the part's own node, so anything hung below it is scaled too. The renderer
// is returned, and the node is reached through its object().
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

platform::TextLabel& Label(platform::Engine& e, platform::Object& parent, const char* name,
                           platform::Vec3 pos, float size, platform::Color c, std::string text) {
    auto& t = Child(e, parent, name, pos).addComponent<platform::TextLabel>();
    t.text = std::move(text);
    t.size = size;
    t.color = c;
    return t;
}

platform::BoxCollider& Trigger(platform::Engine& e, platform::Object& o, platform::Vec3 center,
                               platform::Vec3 size) {
    auto& box = o.addComponent<platform::BoxCollider>();
    box.setTrigger(true);
    box.setCenter(center);
    box.setSize(size);
    // The layer belongs to the whole object, not to the box, so other colliders on it change layer
    // too.
    o.setLayer(e.physics().layerIndex("Track"));
    return box;
}

platform::SplineFollower& SlidingPath(platform::Engine& e, platform::Object& root) {
    // The path is left without points, so they must be set before the follower has anything to run
    // along.
    auto& spline = Child(e, root, "Path").addComponent<platform::SplinePath>();
    auto& follower = root.addComponent<platform::SplineFollower>();
    follower.spline = platform::Ref<platform::SplinePath>(spline);
    follower.wrapMode = platform::SplineWrap::PingPong;
    follower.followSpeed = 2.0f;
    follower.applyRotation = false;
    follower.sleepsWhenFar = true;  // nobody sees a gate slide far down the track
    return follower;
}

}  // namespace Tarvok::Content::TemplateParts
