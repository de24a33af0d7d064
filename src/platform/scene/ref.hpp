#pragma once
// Safe references: what any field that outlives a frame holds instead of a pointer.
// A Ref reads as empty once its object or component is destroyed.
#include <cassert>
#include <type_traits>

#include "platform/scene/registry.hpp"

namespace platform {

/// Type-erased part of a reference, used by field visitors (copy remapping, dumps).
struct RefBase {
    Registry* registry = nullptr;
    SlotId id;
    bool toComponent = false;

    Object* object() const;
    Component* component() const;
    bool alive() const { return toComponent ? component() != nullptr : object() != nullptr; }
    friend bool operator==(const RefBase& a, const RefBase& b) {
        return a.id == b.id && (a.id.empty() || a.registry == b.registry);
    }
};

template <class T>
class Ref {
public:
    Ref() { base_.toComponent = !std::is_same_v<std::remove_const_t<T>, Object>; }
    Ref(std::nullptr_t) : Ref() {}
    Ref(T* p) : Ref() { assign(p); }
    Ref(T& p) : Ref() { assign(&p); }
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other) : Ref() {
        assign(other.get());
    }

    T* get() const;
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() {
        base_.id = {};
        base_.registry = nullptr;
    }
    bool empty() const { return get() == nullptr; }

    /// Rebuilds a typed reference from its erased part (the caller vouches for the type).
    static Ref fromBase(const RefBase& b) {
        Ref r;
        r.base_ = b;
        return r;
    }
    RefBase& base() { return base_; }
    const RefBase& base() const { return base_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.base_ == b.base_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    void assign(T* p);
    RefBase base_;
};

/// A Ref<T> in two words, for callbacks: a std::function holds it without a heap block
/// (a whole Ref is one word too many). Reads as empty once the thing is gone, as Ref does.
template <class T>
class CompactRef {
public:
    CompactRef(const Ref<T>& r) : registry_(r.base().registry), id_(r.base().id) {}
    T* get() const {
        RefBase b;
        b.registry = registry_;
        b.id = id_;
        return Ref<T>::fromBase(b).get();
    }

private:
    Registry* registry_;
    SlotId id_;
};

}  // namespace platform

namespace platform {

template <class T>
T* Ref<T>::get() const {
    if (base_.registry == nullptr || base_.id.empty()) return nullptr;
    if constexpr (std::is_same_v<std::remove_const_t<T>, Object>) {
        return base_.registry->objects.resolve(base_.id);
    } else {
        return static_cast<T*>(base_.registry->components.resolve(base_.id));
    }
}

template <class T>
void Ref<T>::assign(T* p) {
    if (p == nullptr) {
        base_.registry = nullptr;
        base_.id = {};
        return;
    }
    base_.registry = p->registry();
    base_.id = p->slotId();
}

}  // namespace platform
