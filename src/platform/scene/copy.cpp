// Copies of objects and templates: structure first, then components, then references that
// point inside the copied hierarchy are turned to the copy.
#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <vector>

#include "platform/debug/alloc_tally.hpp"
#include "platform/scene/events.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

namespace {

// The ids of an original hierarchy beside those of its copy. Hierarchies are mostly a handful
// of objects, searched in a row; large ones are sorted once and searched by halves.
class IdMap {
public:
    IdMap(std::pmr::memory_resource* memory, size_t n) : pairs_(memory) { pairs_.reserve(n); }
    void add(SlotId from, SlotId to) { pairs_.push_back({from, to}); }
    void seal() {
        if (pairs_.size() <= kInARow) return;
        std::sort(pairs_.begin(), pairs_.end(),
                  [](const Pair& a, const Pair& b) { return before(a.from, b.from); });
    }
    const SlotId* find(SlotId from) const {
        if (pairs_.size() <= kInARow) {
            for (const Pair& p : pairs_)
                if (p.from == from) return &p.to;
            return nullptr;
        }
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), from,
                                   [](const Pair& p, SlotId id) { return before(p.from, id); });
        return it != pairs_.end() && it->from == from ? &it->to : nullptr;
    }

private:
    static constexpr size_t kInARow = 32;
    struct Pair {
        SlotId from;
        SlotId to;
    };
    static bool before(SlotId a, SlotId b) {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    }
    std::pmr::vector<Pair> pairs_;
};

class RemapVisitor final : public FieldVisitor {
public:
    RemapVisitor(Registry& registry, const IdMap& objects, const IdMap& components)
        : registry_(registry), objects_(objects), components_(components) {}

    void onRef(std::string_view, RefBase& ref, std::string_view) override { remap(ref); }
    void onList(std::string_view, ListAccess& list) override {
        for (size_t i = 0; i < list.size(); ++i)
            list.visitElement(i, *this);
    }
    void onRecord(std::string_view, RecordAccess& record) override { record.visitFields(*this); }
    void onEvent(std::string_view, EventListBase& events) override {
        for (size_t i = 0; i < events.persistentCount(); ++i)
            remap(events.persistentOwner(i));
    }

private:
    void remap(RefBase& ref) {
        if (ref.registry != &registry_ || ref.id.empty()) return;
        const IdMap& map = ref.toComponent ? components_ : objects_;
        if (const SlotId* to = map.find(ref.id)) ref.id = *to;
    }
    Registry& registry_;
    const IdMap& objects_;
    const IdMap& components_;
};

// Objects and components of a hierarchy, to size the lists of a copy.
void countTree(const Object& o, size_t& objects, size_t& components) {
    ++objects;
    components += o.components().size();
    for (const Object* c : o.children())
        countTree(*c, objects, components);
}

}  // namespace

Object& Scene::copyTree(const Object& original, Object* parent, bool stored,
                        const Placement* placement) {
    size_t objectCount = 0;
    size_t componentCount = 0;
    countTree(original, objectCount, componentCount);
    // The copy's own bookkeeping lives on the stack for all but large hierarchies.
    std::byte scratch[4096];
    std::pmr::monotonic_buffer_resource memory(scratch, sizeof scratch);
    IdMap objectMap(&memory, objectCount);
    IdMap componentMap(&memory, componentCount);
    std::pmr::vector<std::pair<const Object*, Object*>> pairs(&memory);
    pairs.reserve(objectCount);

    // 1. Structure, built as stored objects so that nothing wakes up half made: depth first,
    // children in their order.
    std::pmr::vector<std::pair<const Object*, Object*>> pending(&memory);  // original, parent
    pending.reserve(objectCount);
    pending.emplace_back(&original, nullptr);
    while (!pending.empty()) {
        auto [src, dstParent] = pending.back();
        pending.pop_back();
        Object& dst = newObject(src->name_, true, dstParent);
        dst.layer_ = src->layer_;
        dst.activeSelf_ = src->activeSelf_;
        dst.node_.setLocal(src->node_.localPosition(), src->node_.localRotation(),
                           src->node_.localScale());
        dst.children_.reserve(src->children_.size());
        dst.components_.reserve(src->components_.size());
        objectMap.add(src->id_, dst.id_);
        pairs.emplace_back(src, &dst);
        for (auto it = src->children_.rbegin(); it != src->children_.rend(); ++it)
            if (!(*it)->dying_) pending.emplace_back(*it, &dst);
    }
    Object& root = *pairs.front().second;

    // 2. Components.
    std::pmr::vector<Component*> copied(&memory);
    copied.reserve(componentCount);
    for (auto& [src, dst] : pairs) {
        for (auto& c : src->components_) {
            if (c->destroyed_) continue;
            std::unique_ptr<Component> clone = c->clone();
            Component& cc = *clone;
            cc.object_ = dst;
            cc.creationIndex_ = 0;  // stored until it joins the live scene below
            cc.id_ = registry_.components.acquire(&cc);
            dst->components_.push_back(std::move(clone));
            componentMap.add(c->id_, cc.id_);
            copied.push_back(&cc);
        }
    }

    // 3. References into the copy.
    objectMap.seal();
    componentMap.seal();
    RemapVisitor remap(registry_, objectMap, componentMap);
    for (Component* c : copied)
        c->visitFields(remap);

    // 4. Into place; a live copy wakes up now, top-down.
    if (stored) {
        if (parent) linkChild(parent, root);
        if (placement) root.node_.setPositionAndRotation(placement->position, placement->rotation);
        std::vector<Object*> ignored;
        refreshActive(root, parent == nullptr || parent->activeInHierarchy_, ignored);
        return root;
    }
    for (auto& [src, dst] : pairs) {
        (void)src;
        dst->stored_ = false;
        ++liveObjects_;
    }
    linkChild(parent, root);
    if (placement) root.node_.setPositionAndRotation(placement->position, placement->rotation);
    for (auto& [src, dst] : pairs) {
        (void)src;
        dst->activeInHierarchy_ =
            dst->activeSelf_ && (dst->parent_ == nullptr || dst->parent_->activeInHierarchy_);
    }
    std::pmr::vector<Ref<Component>> wake(&memory);
    wake.reserve(copied.size());
    for (Component* c : copied) {
        addToTypeList(*c);
        // Each copy joins the scene now, in hierarchy order: it never keeps its original's
        // place (a stored template's 0, or a live original's own index).
        joinDispatch(*c);
        wake.emplace_back(c);
    }
    for (auto& r : wake) {
        Component* c = r.get();
        if (c == nullptr || c->destroyed_) continue;
        Object& o = *c->object_;
        if (!o.activeInHierarchy_ || o.dying_) continue;
        if (!c->awakened_) {
            c->awakened_ = true;
            c->awake();
        }
        if (r && c->enabled_ && !c->active_ && o.activeInHierarchy_) activateComponent(*c);
    }
    return root;
}

Object& Scene::instantiate(const Object& original, Object* parent) {
    const CreationSpan span;
    return copyTree(original, parent, false, nullptr);
}

Object& Scene::instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                           Object* parent) {
    // Placed before anything wakes up, so awake sees the final placement.
    const CreationSpan span;
    Placement placement{position, rotation};
    return copyTree(original, parent, false, &placement);
}

Object& Scene::instantiateStored(const Object& original, Object* parent) {
    const CreationSpan span;
    return copyTree(original, parent, true, nullptr);
}

}  // namespace platform
