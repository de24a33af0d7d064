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
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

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

namespace detail {
/// Numbers concrete component types from 1 in the order they are first asked about.
uint32_t typeKeyOf(const std::type_info& type);
/// Numbers the types that scene-wide finds look for (any class, abstract or not), from 0.
uint32_t nextQueryKey();
template <class T>
uint32_t queryKeyOf() {
    static const uint32_t key = nextQueryKey();
    return key;
}
inline constexpr std::ptrdiff_t kCastUnknown = PTRDIFF_MIN;
inline constexpr std::ptrdiff_t kCastNone = PTRDIFF_MIN + 1;
/// Per target type, by type key: the offset of the T inside that type, or one of the above.
template <class T>
struct CastTable {
    static inline std::vector<std::ptrdiff_t> offsets;
};
}  // namespace detail

/// The per-frame callbacks, as bits: the ones a component type overrides (framePhases()).
enum FramePhase : uint8_t {
    kFixedUpdatePhase = 1,
    kUpdatePhase = 2,
    kLateUpdatePhase = 4,
    kAllFramePhases = 7,
};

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
    /// While resting, the scene skips this component's fixedUpdate, update and lateUpdate
    /// (nothing else changes): for a component whose frame callbacks have nothing to do for a
    /// while, such as an idle player of effects, of which a scene holds hundreds.
    void setResting(bool resting);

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
    /// The object's layer was set to a new value.
    virtual void onLayerChanged() {}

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
    /// Which of fixedUpdate, update and lateUpdate the concrete type overrides (FramePhase
    /// bits): the scene calls only those, as the others do nothing. ComponentOf answers it.
    virtual uint8_t framePhases() const { return kAllFramePhases; }

    /// A small number for the concrete type, the same for every component of that type.
    uint32_t typeKey() const {
        if (typeKey_ == 0) typeKey_ = concreteTypeKey();
        return typeKey_;
    }
    /// The look-up behind typeKey(); ComponentOf keeps its type's answer at hand.
    virtual uint32_t concreteTypeKey() const { return detail::typeKeyOf(typeid(*this)); }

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
    bool parked_ = false;  // resting and left out of the phase lists until it wakes
    size_t typeListIndex_ = 0;
    mutable uint32_t typeKey_ = 0;
};

namespace detail {
/// The offset of the T inside components of the type with `key`, or kCastNone; `sample` is
/// one of them, cast only the first time the pair is asked about.
template <class T>
std::ptrdiff_t castOffset(uint32_t key, Component* sample) {
    std::vector<std::ptrdiff_t>& table = CastTable<T>::offsets;
    if (key >= table.size()) table.resize(key + 1, kCastUnknown);
    std::ptrdiff_t& offset = table[key];
    if (offset == kCastUnknown) {
        T* t = dynamic_cast<T*>(sample);
        offset =
            t == nullptr ? kCastNone : reinterpret_cast<char*>(t) - reinterpret_cast<char*>(sample);
    }
    return offset;
}
}  // namespace detail

/// `c` as a T (dynamic_cast<T*>), answered from a table after the first cast of each concrete
/// type: the offset of the T inside a type never changes. Null for null.
template <class T>
T* componentCast(Component* c) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else {
        if (c == nullptr) return nullptr;
        const uint32_t key = c->typeKey();
        const std::vector<std::ptrdiff_t>& table = detail::CastTable<U>::offsets;
        const std::ptrdiff_t offset = key < table.size() && table[key] != detail::kCastUnknown
                                          ? table[key]
                                          : detail::castOffset<U>(key, c);
        if (offset == detail::kCastNone) return nullptr;
        return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + offset);
    }
}
template <class T>
const T* componentCast(const Component* c) {
    return componentCast<const T>(const_cast<Component*>(c));
}

namespace detail {
using FrameCallback = void (Component::*)();
// Whether D leaves a frame callback as Component's own (empty) one: naming it on D then names
// Component's. A type that hides the name behind other overloads, or behind a private
// declaration, reads as overriding it, which only costs an empty call.
template <class D>
constexpr bool keepsFixedUpdate = requires {
    { &D::fixedUpdate } -> std::same_as<FrameCallback>;
};
template <class D>
constexpr bool keepsUpdate = requires {
    { &D::update } -> std::same_as<FrameCallback>;
};
template <class D>
constexpr bool keepsLateUpdate = requires {
    { &D::lateUpdate } -> std::same_as<FrameCallback>;
};
}  // namespace detail

/// Supplies clone() for a concrete component type: `class Gate : public ComponentOf<Gate>`.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    /// The class this one derives from, for tables of types that say what a type is.
    using ComponentBase = Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    uint32_t concreteTypeKey() const override {
        // A type derived further without ComponentOf is a type of its own.
        if (typeid(*this) != typeid(Derived)) return detail::typeKeyOf(typeid(*this));
        static const uint32_t key = detail::typeKeyOf(typeid(Derived));
        return key;
    }
    uint8_t framePhases() const override {
        // A type derived further without ComponentOf may override more than Derived does.
        if (typeid(*this) != typeid(Derived)) return kAllFramePhases;
        uint8_t phases = 0;
        if (!detail::keepsFixedUpdate<Derived>) phases |= kFixedUpdatePhase;
        if (!detail::keepsUpdate<Derived>) phases |= kUpdatePhase;
        if (!detail::keepsLateUpdate<Derived>) phases |= kLateUpdatePhase;
        return phases;
    }
};

}  // namespace platform
