#pragma once
// Components: behaviours attached to a scene object that the engine calls back.
//
// Lifecycle of one component (dispatched by Scene in the frame order of engine/frame.cpp):
//   awake      once, when its object is first active in the scene (even if the component
//              itself is disabled)
//   onEnable   each time it becomes active and enabled
//   start      once, before its first update, at the next start pass
//   fixedUpdate / update / lateUpdate   while active, enabled and started
//   onDisable  each time it stops being active and enabled (also before onDestroy)
//   onDestroy  once, when it or its object is destroyed (only if it was awakened)
// Trigger, collision and pointer callbacks come from the physics and input bridges.
//
// Every concrete component derives through ComponentOf<Derived, Base> so that copies of an
// object can copy it, and lists its fields once in visitFields.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/memory/block_pool.hpp"
#include "platform/routine/routine.hpp"
#include "platform/scene/fields.hpp"
#include "platform/scene/ref.hpp"

namespace platform {

class Object;
class Node;
class Scene;
class Engine;
class Collider;
struct Collision;

class Component {
public:
    // Components are made and dropped all through play (every bullet has several): their
    // storage comes from the engine's block pool, not from the heap each time.
    static void* operator new(size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* block, size_t size) noexcept {
        BlockPool::release(block, size);
    }

    Component() = default;
    /// Copies carry only the enabled flag; identity and lifecycle start afresh.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    Node& node() const;
    Scene& scene() const;
    Engine& engine() const;
    const std::string& name() const;
    Registry* registry() const;
    SlotId slotId() const { return id_; }
    /// When the component joined the live scene: a number that only grows, so components
    /// compare in creation order (whatever slots or addresses they got). 0 while stored.
    uint64_t creationIndex() const { return creationIndex_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy (onEnable has run).
    bool isActiveAndEnabled() const { return active_; }
    bool started() const { return started_; }

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;

    /// Starts a frame routine owned by this component; it runs at once up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

    /// The demangled class name of the concrete component.
    std::string_view typeName() const;

    // --- callbacks -----------------------------------------------------------------------
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionStay(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}

    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}
    virtual void onPointerHover() {}
    virtual void onPointerUp() {}
    /// Released over the collider it was pressed on.
    virtual void onPointerClick() {}

    /// Lists the component's fields (see fields.hpp).
    virtual void visitFields(FieldVisitor& /*v*/) {}
    virtual std::unique_ptr<Component> clone() const = 0;

private:
    friend class Object;
    friend class Scene;

    Object* object_ = nullptr;
    SlotId id_;
    uint64_t creationIndex_ = 0;
    bool enabled_ = true;
    bool awakened_ = false;
    bool active_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool queuedForStart_ = false;
    size_t typeListIndex_ = 0;
};

/// Supplies clone() for a concrete component type: `class Gate : public ComponentOf<Gate>`.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace platform
