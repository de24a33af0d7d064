/*
 * Keeps a scene object's place in the tree, its layer, active flag and components. Child lists and
 * activation belong to the scene: a move unlinks the object, links it again, and only then has the
 * scene recompute active states. Changing the layer, active flag or parent, or adding a component,
 * can run component callbacks before the call returns, so the object's own state is updated first.
 */
#include "platform/scene/object.hpp"

#include <algorithm>
#include <cassert>

#include "platform/scene/scene.hpp"

namespace platform {

Object::Object(Scene& scene, std::string name, bool stored)
    : scene_(&scene), name_(std::move(name)), stored_(stored), node_(*this) {}

Object::~Object() = default;

Engine& Object::engine() const {
    return scene_->engine();
}
Registry* Object::registry() const {
    return &scene_->registry();
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->updateActive(*this);
}

void Object::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    // By index: a callback may add components.
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]) components_[i]->onLayerChanged();
}

void Object::setParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // A tree being destroyed keeps its shape: nothing leaves it and nothing joins it, so the
    // destroy releases exactly what it called back.
    if (dying_ || (parent != nullptr && parent->dying_)) return;
    if (parent != nullptr) {
        assert(parent->stored_ == stored_ && "cannot mix stored and live objects");
        if (parent->isChildOf(*this)) return;  // would make a cycle
    }
    // Read while the old parent is still linked, since unlinkChild() clears parent_ and the world
    // placement follows from the parent chain.
    Vec3 worldPos = node_.position();
    Quat worldRot = node_.rotation();
    Vec3 worldScale = node_.lossyScale();
    scene_->unlinkChild(*this);
    scene_->linkChild(parent, *this);
    if (worldPositionStays) {
        if (parent != nullptr) {
            Quat pr = parent->node_.rotation();
            Vec3 ps = parent->node_.lossyScale();
            // World scale 6 under a parent scale of 2 becomes local 3; a parent axis scaled to 0
            // gives 0 instead of a division by zero.
            auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            node_.setLocal(parent->node_.inverseTransformPoint(worldPos),
                           glm::normalize(glm::inverse(pr) * worldRot),
                           {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                            safeDiv(worldScale.z, ps.z)});
        } else {
            node_.setLocal(worldPos, worldRot, worldScale);
        }
    }
    node_.invalidate();
    // Last, because awake, enable and disable callbacks may run here and should see the final
    // parent and placement.
    scene_->updateActive(*this);
}

int Object::siblingIndex() const {
    // A stored root is in no list, so it has no position to look up.
    if (parent_ == nullptr && stored_) return 0;
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Object::setSiblingIndex(int index) {
    if (parent_ == nullptr && stored_) return;
    // Saved because unlinkChild() clears parent_. The index then counts the list without this
    // object: moving A to 1 in A, B, C gives B, A, C. A negative or too large index appends.
    Object* p = parent_;
    scene_->unlinkChild(*this);
    scene_->linkChild(p, *this, index);
}

bool Object::isChildOf(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// Takes the first living match at each level and never backtracks: with two children named "Body",
// "Body/Gun" looks only in the first. An empty path returns this object.
Object* Object::findChild(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* c : current->children_) {
            if (c->name_ == part && !c->dying_) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(current);
}

Component& Object::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    c.id_ = scene_->registry().components.acquire(&c);
    // Most objects get a few components one by one: one block for them rather than a regrowth
    // at each.
    if (components_.capacity() == 0) components_.reserve(kFirstComponents);
    components_.push_back(std::move(component));
    // Needs the id and the list entry made above: it queues the component by id, and awake() may
    // already look it up on the object.
    scene_->attachComponent(*this, c);
    return c;
}

}  // namespace platform
