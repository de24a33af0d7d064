#pragma once
// The scene: owns every object (live and stored), dispatches the component lifecycle and
// destroys objects at the end of the frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/object.hpp"
#include "platform/scene/ref.hpp"
#include "platform/scene/registry.hpp"

namespace platform {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    Scene(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return *engine_; }
    Registry& registry() { return registry_; }

    /// A new live, active object at the origin (under `parent` when given, keeping local zero).
    Object& createObject(std::string name, Object* parent = nullptr);
    /// A new stored object, part of a template: never awake, never updated, never found.
    Object& createStoredObject(std::string name, Object* parent = nullptr);

    /// Copies `original` (live or stored) with its whole hierarchy as a live object: structure
    /// first, then components; references into the copied hierarchy point into the copy,
    /// references outside it are kept. The copy keeps the original's local placement, under
    /// `parent` or at the root.
    Object& instantiate(const Object& original, Object* parent = nullptr);
    Object& instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);
    /// The same copy as stored objects (a template made from another).
    Object& instantiateStored(const Object& original, Object* parent = nullptr);

    /// Destroys `object` and its children at the end of the frame, or after `delaySeconds`
    /// of scaled time. Destroying twice is harmless.
    void destroy(Object& object, float delaySeconds = 0.0f);
    void destroy(Component& component);
    /// Destroys at once: callbacks run now and references read empty now; the memory is
    /// released at the end of the frame, so a component may destroy its own object safely.
    void destroyImmediate(Object& object);

    const PooledVector<Object*>& roots() const { return roots_; }
    /// First active live object with this name (depth first over the roots).
    Object* find(std::string_view name) const;

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    /// Calls `f(T*)` for every component of type T, as findObjectsOfType() lists them, without
    /// making a list. `f` must not add components (use findObjectsOfType() for that).
    template <class T, class F>
    void forEachObjectOfType(F&& f, bool includeInactive = false) const;
    /// Calls `f(T*)` for every active T on `root` or below it, as root.forEachComponentInChildren
    /// finds them, but in this scene's order and walking the T's instead of root's whole tree
    /// (for a big tree that holds a few of them).
    template <class T, class F>
    void forEachObjectOfTypeUnder(const Object& root, F&& f) const;
    size_t liveObjectCount() const { return liveObjects_; }
    /// Objects made since the scene began (live, stored and gone), for measurements.
    uint64_t objectsCreated() const { return objectsCreated_; }

    // --- frame phases (called by engine/frame.cpp only) ---------------------------------
    void runStarts();
    void runFixedUpdates();
    void runUpdates();
    void runLateUpdates();
    /// Counts down delayed destroys, then destroys everything queued.
    void flushDestroyed(float scaledDelta);
    /// Destroys every live object at once (a scene load).
    void destroyAllLive();

    // --- used by Object and Component --------------------------------------------------
    void attachComponent(Object& object, Component& component);
    void updateActive(Object& object);
    void setComponentEnabled(Component& component, bool enabled);
    void setComponentResting(Component& component, bool resting);

private:
    friend class Object;
    struct TypeList {
        uint32_t key;  // the type's Component::typeKey()
        std::vector<Component*> items;
    };

    Object& newObject(std::string name, bool stored, Object* parent);
    /// Grows the kept lists below to the slot tables' room, while something is being made.
    void keepRoom();
    void linkChild(Object* parent, Object& child, int index = -1);
    void unlinkChild(Object& child);
    void refreshActive(Object& object, bool parentActive, std::vector<Object*>& changed);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void destroyTree(Object& object);
    void releaseTree(Object& object);
    void addToTypeList(Component& c);
    /// Gives `c` its creation index and its place in the lists of the phases it overrides.
    void joinDispatch(Component& c);
    // A phase list entry: the component and its creation index, which orders the list.
    struct PhaseEntry {
        SlotId id;
        uint64_t order;
    };
    void runPhase(std::vector<PhaseEntry>& list, void (Component::*callback)());
    /// Drops released components from the phase lists, and parks the resting ones.
    void pruneDispatch();
    /// Puts a parked component back into its phase lists, in creation order.
    void unpark(Component& c);
    void insertInOrder(std::vector<PhaseEntry>& list, const Component& c);
    void removeFromTypeList(Component& c);
    struct Placement {
        Vec3 position;
        Quat rotation;
    };
    Object& copyTree(const Object& original, Object* parent, bool stored,
                     const Placement* placement);

    /// Calls `f(T*)` for every component that is a T until it returns true; true if it did.
    template <class T, class F>
    bool visitOfType(bool includeInactive, F&& f) const;
    // Per type looked for: which type lists hold components that are one, so that a find
    // walks those lists only. Lists are never dropped, so the answer only grows.
    struct TypeQuery {
        uint32_t listsSeen = 0;                                    // typeLists_ looked at so far
        std::vector<std::pair<uint32_t, std::ptrdiff_t>> matches;  // list index, offset of T
        std::vector<uint32_t> unknown;  // lists that were empty when looked at
    };
    template <class U>
    const TypeQuery& queryFor() const;

    Engine* engine_;
    Registry registry_;
    std::vector<std::unique_ptr<Object>> owned_;  // every object, by slot index
    PooledVector<Object*> roots_;
    size_t liveObjects_ = 0;
    uint64_t objectsCreated_ = 0;

    // Live components in creation order, one list per frame phase, each holding only the
    // components whose type overrides that phase's callback. A component resting at the end of
    // a frame is parked: taken out of the lists until it wakes, when it goes back in its place.
    std::vector<PhaseEntry> fixedUpdates_, updates_, lateUpdates_;
    // The list a phase is walking, where it is and where it stops: a component that wakes
    // meanwhile goes back in without moving the walk off the components it has yet to visit.
    std::vector<PhaseEntry>* walking_ = nullptr;
    size_t walkAt_ = 0, walkEnd_ = 0;
    uint64_t nextCreationIndex_ = 1;
    std::vector<SlotId> startQueue_;
    std::vector<SlotId> destroyQueue_;  // objects
    std::vector<SlotId> componentDestroyQueue_;
    struct Delayed {
        SlotId object;
        float secondsLeft;
    };
    std::vector<Delayed> delayed_;
    // Lists swapped with the queues above while they are worked through, and lists of trees
    // being destroyed: kept so that a steady frame reuses their storage.
    std::vector<SlotId> startScratch_, destroyScratch_, componentDestroyScratch_;
    std::vector<Delayed> delayedScratch_;
    std::vector<std::vector<Ref<Object>>> treeScratch_;  // also the lists of activation changes
    std::vector<Object*> changedScratch_;
    std::vector<Object*> destroyStack_;          // objects of trees being listed for destruction
    size_t objectRoom_ = 0, componentRoom_ = 0;  // slot room the lists were last grown to
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<TypeList> typeLists_;
    // The index in typeLists_ of each type's list, by type key (kNoList for none yet).
    static constexpr uint32_t kNoList = UINT32_MAX;
    std::vector<uint32_t> listOfKey_;
    // By detail::queryKeyOf. A deque: a find inside another's callback may add the entry of a
    // new type while the outer find still walks its own.
    mutable std::deque<TypeQuery> queries_;
    bool dispatchDirty_ = false;
    bool restingToPark_ = false;  // a component in the phase lists went to rest
};

template <class U>
const Scene::TypeQuery& Scene::queryFor() const {
    const uint32_t key = detail::queryKeyOf<U>();
    if (key >= queries_.size()) queries_.resize(key + 1);
    TypeQuery& q = queries_[key];
    if (q.listsSeen == typeLists_.size() && q.unknown.empty()) return q;
    for (; q.listsSeen < typeLists_.size(); ++q.listsSeen)
        q.unknown.push_back(q.listsSeen);
    const std::vector<std::ptrdiff_t>& table = detail::CastTable<U>::offsets;
    std::erase_if(q.unknown, [&](uint32_t li) {
        const TypeList& list = typeLists_[li];
        std::ptrdiff_t offset = list.key < table.size() ? table[list.key] : detail::kCastUnknown;
        if (offset == detail::kCastUnknown) {
            // Every item of a list has the same type, so one tells for all of them; an empty
            // list waits for an item.
            if (list.items.empty()) return false;
            offset = detail::castOffset<U>(list.key, list.items.front());
        }
        if (offset != detail::kCastNone) {
            auto at = std::lower_bound(q.matches.begin(), q.matches.end(), li,
                                       [](const std::pair<uint32_t, std::ptrdiff_t>& m,
                                          uint32_t i) { return m.first < i; });
            q.matches.insert(at, {li, offset});
        }
        return true;
    });
    return q;
}

template <class T, class F>
bool Scene::visitOfType(bool includeInactive, F&& f) const {
    using U = std::remove_cv_t<T>;
    // The lists of the types that are a T, in the order of typeLists_, with the offset of the
    // T inside their items.
    const TypeQuery& q = queryFor<U>();
    for (size_t m = 0; m < q.matches.size(); ++m) {
        const auto [li, offset] = q.matches[m];
        for (Component* c : typeLists_[li].items) {
            if (c->destroyed_) continue;
            if (!includeInactive && !c->object().activeInHierarchy()) continue;
            if (f(reinterpret_cast<U*>(reinterpret_cast<char*>(c) + offset))) return true;
        }
    }
    return false;
}

template <class T, class F>
void Scene::forEachObjectOfType(F&& f, bool includeInactive) const {
    visitOfType<T>(includeInactive, [&](T* t) {
        f(t);
        return false;
    });
}

template <class T, class F>
void Scene::forEachObjectOfTypeUnder(const Object& root, F&& f) const {
    using U = std::remove_cv_t<T>;
    const TypeQuery& q = queryFor<U>();
    for (size_t m = 0; m < q.matches.size(); ++m) {
        const auto [li, offset] = q.matches[m];
        for (Component* c : typeLists_[li].items) {
            if (c->destroyed_ || !c->object().activeInHierarchy()) continue;
            // A walk down from root skips the trees being destroyed below it.
            for (const Object* o = &c->object(); o != nullptr; o = o->parent_) {
                if (o == &root) {
                    f(reinterpret_cast<U*>(reinterpret_cast<char*>(c) + offset));
                    break;
                }
                if (o->destroying_) break;
            }
        }
    }
}

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    visitOfType<T>(includeInactive, [&](T* t) {
        found = t;
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    visitOfType<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return false;
    });
    return out;
}

}  // namespace platform
