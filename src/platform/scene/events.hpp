#pragma once
// Event lists: ordered listeners invoked over a snapshot of the list.
//
// A listener may have an owner (an object or component). Once the owner is gone the listener
// is skipped and later dropped. Listeners added "persistently" are the authored ones: they are
// copied with the component that holds the list (owners inside a copied hierarchy are remapped);
// listeners added at run time are not copied. Authored listeners run before run-time ones.
#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <memory_resource>
#include <vector>

#include "platform/scene/ref.hpp"

namespace platform {

class EventListBase {
public:
    virtual ~EventListBase() = default;
    /// Owners of the persistent listeners, for copy remapping and dumps.
    virtual size_t persistentCount() const = 0;
    virtual RefBase& persistentOwner(size_t i) = 0;
    virtual size_t listenerCount() const = 0;
};

template <class... Args>
class EventList final : public EventListBase {
public:
    using Call = std::function<void(Args...)>;

    EventList() = default;
    /// Copying keeps only the persistent listeners.
    EventList(const EventList& o) : listeners_() {
        for (const auto& l : o.listeners_)
            if (l.persistent) listeners_.push_back(l);
    }
    EventList& operator=(const EventList& o) {
        if (this != &o) {
            EventList tmp(o);
            listeners_.swap(tmp.listeners_);
        }
        return *this;
    }

    /// Adds a run-time listener; when `owner` is given it is skipped once the owner is gone.
    void add(Call call, RefBase owner = {}) {
        insert({std::move(owner),
                makeCall([c = std::move(call)](const RefBase&, Args... a) { c(a...); }), false});
    }
    template <class T>
    void add(Call call, const Ref<T>& owner) {
        add(std::move(call), owner.base());
    }
    /// Adds an authored listener, copied along with the list: `f(T& owner, args...)`.
    /// The owner is passed at each call, so a copy calls the copied owner.
    template <class T, class F>
    void addPersistent(const Ref<T>& owner, F f) {
        insert({owner.base(), makeCall([f = std::move(f)](const RefBase& o, Args... a) {
                    if (T* p = Ref<T>::fromBase(o).get()) f(*p, a...);
                }),
                true});
    }
    /// An authored listener with no owner.
    void addPersistent(Call call) {
        insert({{}, makeCall([c = std::move(call)](const RefBase&, Args... a) { c(a...); }), true});
    }
    /// Removes every listener of `owner`.
    void removeOwner(const RefBase& owner) {
        std::erase_if(listeners_, [&](const Listener& l) { return l.owner == owner; });
    }
    void clear() { listeners_.clear(); }

    void invoke(Args... args) {
        std::erase_if(listeners_,
                      [](const Listener& l) { return l.hasOwner() && !l.owner.alive(); });
        // The snapshot shares the listeners' calls and sits on the stack unless the list is
        // long: invoking, every frame for some lists, copies no callable and allocates nothing.
        std::array<std::byte, 1024> buffer;
        std::pmr::monotonic_buffer_resource arena(buffer.data(), buffer.size());
        std::pmr::vector<Listener> snapshot(listeners_.begin(), listeners_.end(), &arena);
        for (auto& l : snapshot) {
            if (l.hasOwner() && !l.owner.alive()) continue;
            if (l.call) l.call->run(l.owner, args...);
        }
    }

    size_t persistentCount() const override {
        return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                 [](auto& l) { return l.persistent; }));
    }
    RefBase& persistentOwner(size_t i) override {
        for (auto& l : listeners_)
            if (l.persistent && i-- == 0) return l.owner;
        static RefBase none;
        return none;
    }
    size_t listenerCount() const override { return listeners_.size(); }

private:
    // A listener's call, shared by the snapshots of an invoke and by copies of the list (it
    // never changes once made; the owner it is called for is the listener's own).
    struct CallBase {
        virtual ~CallBase() = default;
        virtual void run(const RefBase& owner, Args... args) const = 0;
    };
    template <class F>
    struct CallOf final : CallBase {
        explicit CallOf(F f) : f(std::move(f)) {}
        void run(const RefBase& owner, Args... args) const override { f(owner, args...); }
        F f;
    };
    template <class F>
    static std::shared_ptr<const CallBase> makeCall(F f) {
        return std::make_shared<const CallOf<F>>(std::move(f));
    }
    struct Listener {
        RefBase owner;
        std::shared_ptr<const CallBase> call;
        bool persistent = false;
        bool hasOwner() const { return !owner.id.empty(); }
    };
    void insert(Listener l) {
        if (l.persistent) {
            auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                   [](const Listener& x) { return !x.persistent; });
            listeners_.insert(it, std::move(l));
        } else {
            listeners_.push_back(std::move(l));
        }
    }
    std::vector<Listener> listeners_;
};

}  // namespace platform
