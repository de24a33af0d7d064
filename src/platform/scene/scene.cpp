#include "platform/scene/scene.hpp"

#include "platform/debug/alloc_tally.hpp"

#include <algorithm>
#include <cassert>

#include "platform/engine/engine.hpp"
#include "platform/routine/scheduler.hpp"

namespace platform {

namespace {
// Starts that create components which start again: bounded so a faulty chain cannot hang.
constexpr int kMaxStartPasses = 64;
}  // namespace

Scene::Scene(Engine& engine) : engine_(&engine) {}

Scene::~Scene() {
    // Teardown without callbacks: the engine runs destroyAllLive() first when it can.
    for (auto& o : owned_) {
        if (!o) continue;
        for (auto& c : o->components_)
            c->destroyed_ = true;
    }
    owned_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
}

Object& Scene::newObject(std::string name, bool stored, Object* parent) {
    const CreationSpan span;
    ++objectsCreated_;
    auto obj = std::unique_ptr<Object>(new Object(*this, std::move(name), stored));
    Object& o = *obj;
    o.id_ = registry_.objects.acquire(&o);
    if (owned_.size() <= o.id_.index) owned_.resize(o.id_.index + 1);
    owned_[o.id_.index] = std::move(obj);
    if (!stored) ++liveObjects_;
    keepRoom();
    linkChild(parent, o);
    o.activeInHierarchy_ = o.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
    // A child made under a tree that is being destroyed goes with it, without waking up.
    if (parent != nullptr && parent->dying_) o.dying_ = o.destroying_ = true;
    return o;
}

Object& Scene::createObject(std::string name, Object* parent) {
    assert(parent == nullptr || !parent->stored_);
    return newObject(std::move(name), false, parent);
}

Object& Scene::createStoredObject(std::string name, Object* parent) {
    assert(parent == nullptr || parent->stored_);
    return newObject(std::move(name), true, parent);
}

void Scene::linkChild(Object* parent, Object& child, int index) {
    child.parent_ = parent;
    PooledVector<Object*>& list = parent          ? parent->children_
                                  : child.stored_ ? child.children_
                                                  : roots_;
    if (parent == nullptr && child.stored_) {
        // Stored roots are kept by the template library, not in the scene's root list.
        child.node_.invalidate();
        return;
    }
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        list.push_back(&child);
    } else {
        list.insert(list.begin() + index, &child);
    }
    child.node_.invalidate();
}

void Scene::unlinkChild(Object& child) {
    if (child.parent_ == nullptr && child.stored_) return;
    PooledVector<Object*>& list = child.parent_ ? child.parent_->children_ : roots_;
    // Searched from the back: short-lived objects (bullets, effects) are the newest.
    auto it = std::find(list.rbegin(), list.rend(), &child);
    if (it != list.rend()) list.erase(std::next(it).base());
    child.parent_ = nullptr;
}

// --- components -------------------------------------------------------------------------

// Each queue or list below holds an object or component at most once (a delayed destroy
// nearly so), so the tables' room is theirs too: a frame that destroys or starts more than any
// before finds it already made.
void Scene::keepRoom() {
    const size_t objects = registry_.objects.capacity();
    const size_t components = registry_.components.capacity();
    if (objects > objectRoom_) {
        objectRoom_ = objects;
        destroyQueue_.reserve(objects);
        destroyScratch_.reserve(objects);
        delayed_.reserve(objects);
        delayedScratch_.reserve(objects);
        graveyard_.reserve(objects);
        changedScratch_.reserve(objects);
    }
    if (components > componentRoom_) {
        componentRoom_ = components;
        startQueue_.reserve(components);
        startScratch_.reserve(components);
        componentDestroyQueue_.reserve(components);
        componentDestroyScratch_.reserve(components);
        componentGraveyard_.reserve(components);
    }
}

void Scene::attachComponent(Object& object, Component& c) {
    keepRoom();
    if (object.stored_) return;
    if (object.dying_) {
        // Added during its object's destroy: it never wakes, so it needs no goodbye.
        c.destroyed_ = true;
        return;
    }
    addToTypeList(c);
    joinDispatch(c);
    if (!object.activeInHierarchy_) return;
    Ref<Component> self(&c);
    if (!c.awakened_) {
        c.awakened_ = true;
        c.awake();
    }
    if (self && c.enabled_ && !c.active_ && object.activeInHierarchy_) activateComponent(c);
}

void Scene::activateComponent(Component& c) {
    c.active_ = true;
    c.onEnable();
    if (!c.started_ && !c.queuedForStart_ && !c.destroyed_) {
        c.queuedForStart_ = true;
        startQueue_.push_back(c.id_);
    }
}

void Scene::deactivateComponent(Component& c) {
    c.active_ = false;
    c.onDisable();
}

void Scene::setComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    Object& o = *c.object_;
    if (o.stored_ || c.destroyed_ || !o.activeInHierarchy_) return;
    if (enabled && !c.active_) {
        if (!c.awakened_) {
            c.awakened_ = true;
            c.awake();
        }
        activateComponent(c);
    } else if (!enabled && c.active_) {
        deactivateComponent(c);
    }
}

void Scene::addToTypeList(Component& c) {
    const uint32_t key = c.typeKey();
    if (key >= listOfKey_.size()) listOfKey_.resize(key + 1, kNoList);
    uint32_t& li = listOfKey_[key];
    if (li == kNoList) {
        li = static_cast<uint32_t>(typeLists_.size());
        typeLists_.push_back({key, {}});
    }
    auto& items = typeLists_[li].items;
    c.typeListIndex_ = items.size();
    items.push_back(&c);
}

void Scene::removeFromTypeList(Component& c) {
    const uint32_t key = c.typeKey();
    if (key >= listOfKey_.size() || listOfKey_[key] == kNoList) return;
    auto& items = typeLists_[listOfKey_[key]].items;
    size_t i = c.typeListIndex_;
    if (i >= items.size() || items[i] != &c) return;
    items[i] = items.back();
    items[i]->typeListIndex_ = i;
    items.pop_back();
}

void Scene::joinDispatch(Component& c) {
    c.creationIndex_ = nextCreationIndex_++;
    const uint8_t phases = c.framePhases();
    const PhaseEntry entry{c.id_, c.creationIndex_};
    if (phases & kFixedUpdatePhase) fixedUpdates_.push_back(entry);
    if (phases & kUpdatePhase) updates_.push_back(entry);
    if (phases & kLateUpdatePhase) lateUpdates_.push_back(entry);
}

void Scene::setComponentResting(Component& c, bool resting) {
    registry_.components.setResting(c.id_, resting);
    if (c.object_->stored_ || c.destroyed_) return;
    if (resting) {
        if (!c.parked_) restingToPark_ = true;
    } else if (c.parked_) {
        unpark(c);
    }
}

void Scene::unpark(Component& c) {
    c.parked_ = false;
    const uint8_t phases = c.framePhases();
    if (phases & kFixedUpdatePhase) insertInOrder(fixedUpdates_, c);
    if (phases & kUpdatePhase) insertInOrder(updates_, c);
    if (phases & kLateUpdatePhase) insertInOrder(lateUpdates_, c);
}

void Scene::insertInOrder(std::vector<PhaseEntry>& list, const Component& c) {
    auto at = std::lower_bound(list.begin(), list.end(), c.creationIndex_,
                               [](const PhaseEntry& e, uint64_t order) { return e.order < order; });
    const auto pos = static_cast<size_t>(at - list.begin());
    list.insert(at, {c.id_, c.creationIndex_});
    if (&list != walking_) return;
    // Before the component being called (or at its place): the walk moves along with it. Up to
    // the walk's end: it is one of the components there were when the phase began, still to
    // come, so it is called in this phase, as it would have been had it never left the list.
    if (pos <= walkAt_) {
        ++walkAt_;
        ++walkEnd_;
    } else if (pos <= walkEnd_) {
        ++walkEnd_;
    }
}

// --- activation -------------------------------------------------------------------------

void Scene::refreshActive(Object& o, bool parentActive, std::vector<Object*>& changed) {
    bool now = o.activeSelf_ && parentActive;
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        changed.push_back(&o);
    }
    for (Object* c : o.children_)
        refreshActive(*c, now, changed);
}

void Scene::updateActive(Object& object) {
    std::vector<Object*>& changed = changedScratch_;
    changed.clear();
    bool parentActive = object.parent_ == nullptr || object.parent_->activeInHierarchy_;
    refreshActive(object, parentActive, changed);
    if (object.stored_ || changed.empty()) return;

    // Callbacks may restructure the tree: hold the changed objects by id. The list comes from
    // a pool, as callbacks may switch other objects meanwhile.
    std::vector<Ref<Object>> refs;
    if (!treeScratch_.empty()) {
        refs = std::move(treeScratch_.back());
        treeScratch_.pop_back();
        refs.clear();
    }
    refs.assign(changed.begin(), changed.end());
    for (auto& r : refs) {
        Object* o = r.get();
        if (o == nullptr || o->dying_) continue;
        if (o->activeInHierarchy_) {
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.destroyed_) continue;
                if (!c.awakened_) {
                    c.awakened_ = true;
                    c.awake();
                }
                if (!o->activeInHierarchy_) break;
                if (c.enabled_ && !c.active_ && !c.destroyed_) activateComponent(c);
            }
        } else {
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.active_) deactivateComponent(c);
            }
            engine_->routines().stopObject(*o);
        }
    }
    refs.clear();
    treeScratch_.push_back(std::move(refs));
}

// --- lifecycle passes -------------------------------------------------------------------

void Scene::runStarts() {
    for (int pass = 0; pass < kMaxStartPasses && !startQueue_.empty(); ++pass) {
        // Swapped with a kept list, so both keep their storage from frame to frame.
        std::vector<SlotId>& queue = startScratch_;
        queue.clear();
        queue.swap(startQueue_);
        // By index: a start that makes objects may grow this list's room (keepRoom).
        for (size_t i = 0; i < queue.size(); ++i) {
            Component* c = registry_.components.resolve(queue[i]);
            if (c == nullptr) continue;
            c->queuedForStart_ = false;
            if (c->active_ && !c->started_ && !c->destroyed_) {
                c->started_ = true;
                c->start();
            }
        }
    }
}

void Scene::runPhase(std::vector<PhaseEntry>& list, void (Component::*callback)()) {
    // Components added meanwhile wait for the next frame; the list only grows until the end
    // of the frame (parked components that wake go back in, see insertInOrder).
    std::vector<PhaseEntry>* outerList = walking_;
    const size_t outerAt = walkAt_, outerEnd = walkEnd_;
    walking_ = &list;
    walkEnd_ = list.size();
    for (walkAt_ = 0; walkAt_ < walkEnd_; ++walkAt_) {
        Component* c = registry_.components.resolveBusy(list[walkAt_].id);
        if (c && c->active_ && c->started_) (c->*callback)();
    }
    walking_ = outerList;
    walkAt_ = outerAt;
    walkEnd_ = outerEnd;
}

void Scene::runFixedUpdates() {
    runPhase(fixedUpdates_, &Component::fixedUpdate);
}

void Scene::runUpdates() {
    runPhase(updates_, &Component::update);
}

void Scene::runLateUpdates() {
    runPhase(lateUpdates_, &Component::lateUpdate);
}

// --- destruction ------------------------------------------------------------------------

void Scene::destroy(Object& object, float delaySeconds) {
    if (object.dying_) return;
    if (delaySeconds > 0.0f) {
        delayed_.push_back({object.id_, delaySeconds});
        return;
    }
    if (object.destroying_) return;
    object.destroying_ = true;
    destroyQueue_.push_back(object.id_);
}

void Scene::destroy(Component& component) {
    if (component.destroyed_) return;
    componentDestroyQueue_.push_back(component.id_);
}

void Scene::destroyTree(Object& o) {
    // Disable top-down, then destroy bottom-up. The list comes from a pool, as callbacks may
    // destroy other trees meanwhile.
    std::vector<Ref<Object>> order;
    if (!treeScratch_.empty()) {
        order = std::move(treeScratch_.back());
        treeScratch_.pop_back();
        order.clear();
    }
    // Depth first, children in order, as a recursive walk would list them: a stack of the
    // objects still to visit, each object's children pushed last first. (Inserting children
    // into the list behind their parent moved the rest of the list for every object.)
    std::vector<Object*>& stack = destroyStack_;
    const size_t bottom = stack.size();
    stack.push_back(&o);
    while (stack.size() > bottom) {
        Object& x = *stack.back();
        stack.pop_back();
        x.dying_ = true;
        x.destroying_ = true;  // callbacks of the tree see it as going (isDestroying)
        order.emplace_back(&x);
        for (auto it = x.children_.rbegin(); it != x.children_.rend(); ++it)
            stack.push_back(*it);
    }
    if (!o.stored_) {
        for (auto& r : order) {
            Object* x = r.get();
            if (x == nullptr) continue;
            for (size_t i = 0; i < x->components_.size(); ++i) {
                Component& c = *x->components_[i];
                if (c.active_) deactivateComponent(c);
            }
            engine_->routines().stopObject(*x);
        }
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            Object* x = it->get();
            if (x == nullptr) continue;
            for (size_t i = 0; i < x->components_.size(); ++i) {
                Component& c = *x->components_[i];
                if (c.awakened_ && !c.destroyed_) {
                    c.destroyed_ = true;
                    c.onDestroy();
                }
            }
        }
    }
    order.clear();
    treeScratch_.push_back(std::move(order));
}

void Scene::releaseTree(Object& o) {
    for (Object* child : o.children_)
        releaseTree(*child);
    for (auto& c : o.components_) {
        c->destroyed_ = true;
        if (!o.stored_) removeFromTypeList(*c);
        registry_.components.release(c->id_);
    }
    if (!o.stored_) --liveObjects_;
    registry_.objects.release(o.id_);
    dispatchDirty_ = true;
    graveyard_.push_back(std::move(owned_[o.id_.index]));
}

void Scene::destroyImmediate(Object& object) {
    if (object.dying_ || !registry_.objects.valid(object.id_)) return;
    Ref<Object> self(&object);
    destroyTree(object);
    if (!self) return;
    unlinkChild(object);
    releaseTree(object);
}

void Scene::flushDestroyed(float scaledDelta) {
    if (!delayed_.empty()) {
        std::vector<Delayed>& keep = delayedScratch_;
        keep.clear();
        for (size_t i = 0; i < delayed_.size(); ++i) {
            Delayed d = delayed_[i];
            d.secondsLeft -= scaledDelta;
            Object* o = registry_.objects.resolve(d.object);
            if (o == nullptr) continue;
            if (d.secondsLeft <= 0.0f) {
                destroy(*o);
            } else {
                keep.push_back(d);
            }
        }
        delayed_.swap(keep);
    }
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<SlotId>& queue = destroyScratch_;
        queue.clear();
        queue.swap(destroyQueue_);
        // By index, here and below: a callback that makes objects may grow the lists' room.
        for (size_t i = 0; i < queue.size(); ++i)
            if (Object* o = registry_.objects.resolve(queue[i])) destroyImmediate(*o);
        std::vector<SlotId>& cqueue = componentDestroyScratch_;
        cqueue.clear();
        cqueue.swap(componentDestroyQueue_);
        for (size_t i = 0; i < cqueue.size(); ++i) {
            Component* c = registry_.components.resolve(cqueue[i]);
            if (c == nullptr || c->destroyed_) continue;
            Object& o = *c->object_;
            if (c->active_) deactivateComponent(*c);
            engine_->routines().stopOwner(Ref<Component>(c).base());
            if (c->awakened_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->onDestroy();
            }
            c->destroyed_ = true;
            if (!o.stored_) removeFromTypeList(*c);
            registry_.components.release(c->id_);
            auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                   [&](auto& p) { return p.get() == c; });
            if (it != o.components_.end()) {
                componentGraveyard_.push_back(std::move(*it));
                o.components_.erase(it);
            }
            dispatchDirty_ = true;
        }
    }
    graveyard_.clear();
    componentGraveyard_.clear();
    if (dispatchDirty_ || restingToPark_) pruneDispatch();
}

void Scene::destroyAllLive() {
    // From the back: unlinking the last root is cheap, the first would shift all the others.
    while (!roots_.empty()) {
        Object& last = *roots_.back();
        if (last.dying_) {
            // Already inside its own destroy further up the stack: just let it go.
            unlinkChild(last);
            releaseTree(last);
        } else {
            destroyImmediate(last);
        }
    }
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayed_.clear();
    startQueue_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    pruneDispatch();
}

void Scene::pruneDispatch() {
    auto leaves = [&](const PhaseEntry& e) {
        Component* c = registry_.components.resolve(e.id);
        if (c == nullptr) return true;
        if (!registry_.components.resting(e.id)) return false;
        c->parked_ = true;
        return true;
    };
    std::erase_if(fixedUpdates_, leaves);
    std::erase_if(updates_, leaves);
    std::erase_if(lateUpdates_, leaves);
    dispatchDirty_ = false;
    restingToPark_ = false;
}

Object* Scene::find(std::string_view name) const {
    std::function<Object*(Object*)> walk = [&](Object* o) -> Object* {
        if (!o->activeInHierarchy_ || o->dying_) return nullptr;
        if (o->name_ == name) return o;
        for (Object* c : o->children_)
            if (Object* f = walk(c)) return f;
        return nullptr;
    };
    for (Object* r : roots_)
        if (Object* f = walk(r)) return f;
    return nullptr;
}

}  // namespace platform
