#pragma once
// Scene objects: a name, an active flag, a layer, a node, ordered children and owned components.
// Objects are created and destroyed only through Scene. "Stored" objects belong to templates:
// they are never awake, never updated and never found by scene-wide finds.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug/alloc_tally.hpp"
#include "platform/memory/block_pool.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/node.hpp"

namespace platform {

class Scene;
class Engine;

class Object {
public:
    // Objects come and go all through play: their storage comes from the engine's block pool.
    static void* operator new(size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* block, size_t size) noexcept {
        BlockPool::release(block, size);
    }

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    /// A new layer is told to the object's components (onLayerChanged).
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active (kept for stored objects too, without callbacks).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Node& node() { return node_; }
    const Node& node() const { return node_; }

    Object* parent() const { return parent_; }
    const PooledVector<Object*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Object& child(size_t i) const { return *children_.at(i); }
    /// Re-parents; with worldPositionStays the world placement is kept, else the local one.
    void setParent(Object* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    /// Finds a descendant by a path of names separated by '/', e.g. "Body/Gun".
    Object* findChild(std::string_view path) const;
    bool isChildOf(const Object& ancestor) const;

    template <class T, class... A>
    T& addComponent(A&&... args);
    /// Adds an already constructed component (used by copies).
    Component& addComponent(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    /// Searches this object and its descendants depth first; only active objects unless asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// Calls `f(T*)` for each component getComponentsInChildren() would list, without a list.
    template <class T, class F>
    void forEachComponentInChildren(F&& f, bool includeInactive = false) const {
        walkDown<T>(includeInactive, [&](T* t) {
            f(t);
            return false;
        });
    }
    /// Searches this object and its ancestors; only active objects unless asked.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;

    const PooledVector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    Registry* registry() const;
    SlotId slotId() const { return id_; }
    bool isStored() const { return stored_; }
    /// Queued for destruction at the end of the frame (or already gone from the hierarchy).
    bool isDestroying() const { return destroying_; }

private:
    friend class Scene;
    Object(Scene& scene, std::string name, bool stored);

    template <class T, class F>
    bool walkDown(bool includeInactive, F&& f) const;
    static constexpr size_t kFirstComponents = 4;

    Scene* scene_;
    SlotId id_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool stored_ = false;
    bool destroying_ = false;
    bool dying_ = false;  // inside destroyImmediate
    Node node_;
    Object* parent_ = nullptr;
    PooledVector<Object*> children_;
    PooledVector<std::unique_ptr<Component>> components_;
};

// --- templates -----------------------------------------------------------------------------

template <class T, class... A>
T& Object::addComponent(A&&... args) {
    const CreationSpan span;
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    addComponent(std::unique_ptr<Component>(std::move(c)));
    return ref;
}

template <class T>
T* Object::getComponent() const {
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = componentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T, class F>
bool Object::walkDown(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return false;
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = componentCast<T>(c.get()))
                if (f(t)) return true;
    for (Object* child : children_)
        if (!child->destroying_ && child->template walkDown<T>(includeInactive, f)) return true;
    return false;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    walkDown<T>(includeInactive, [&](T* t) {
        found = t;
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    walkDown<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return false;
    });
    return out;
}

template <class T>
T* Object::getComponentInParent(bool includeInactive) const {
    for (const Object* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
    return object_->getComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}

}  // namespace platform
