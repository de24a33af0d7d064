// Copies of objects and templates: structure first, then components, then references that
// point inside the copied hierarchy are turned to the copy.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/debug/alloc_tally.hpp"
#include "platform/scene/events.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

namespace {

using IdMap = std::vector<std::pair<SlotId, SlotId>>;

uint64_t keyOf(SlotId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

void sortByOriginal(IdMap& map) {
    std::sort(map.begin(), map.end(),
              [](const auto& x, const auto& y) { return keyOf(x.first) < keyOf(y.first); });
}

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
        const uint64_t key = keyOf(ref.id);
        auto it = std::lower_bound(map.begin(), map.end(), key,
                                   [](const auto& e, uint64_t k) { return keyOf(e.first) < k; });
        if (it != map.end() && it->first == ref.id) ref.id = it->second;
    }
    Registry& registry_;
    const IdMap& objects_;
    const IdMap& components_;
};

}  // namespace

Object& Scene::copyTree(const Object& original, Object* parent, bool stored,
                        const Placement* placement) {
    // The lists of this copy come from a pool and go back to it: a copy made in an awake
    // below takes lists of its own.
    CopyScratch scratch;
    if (!copyScratch_.empty()) {
        scratch = std::move(copyScratch_.back());
        copyScratch_.pop_back();
    }
    IdMap& objectMap = scratch.objects;
    IdMap& componentMap = scratch.components;
    auto& pairs = scratch.pairs;
    std::vector<Component*>& copied = scratch.copied;
    std::vector<Ref<Component>>& wake = scratch.wake;
    objectMap.clear();
    componentMap.clear();
    pairs.clear();
    copied.clear();
    wake.clear();

    // 1. Structure, built as stored objects so that nothing wakes up half made.
    auto build = [&](auto& self, const Object& src, Object* dstParent) -> Object& {
        Object& dst = newObject(src.name_, true, dstParent);
        dst.layer_ = src.layer_;
        dst.activeSelf_ = src.activeSelf_;
        dst.node_.setLocal(src.node_.localPosition(), src.node_.localRotation(),
                           src.node_.localScale());
        dst.components_.reserve(src.components_.size());
        dst.children_.reserve(src.children_.size());
        objectMap.emplace_back(src.id_, dst.id_);
        pairs.emplace_back(&src, &dst);
        for (Object* c : src.children_)
            if (!c->dying_) self(self, *c, &dst);
        return dst;
    };
    Object& root = build(build, original, nullptr);

    // 2. Components.
    for (auto& [src, dst] : pairs) {
        for (auto& c : src->components_) {
            if (c->destroyed_) continue;
            std::unique_ptr<Component> clone = c->clone();
            Component& cc = *clone;
            cc.object_ = dst;
            cc.creationIndex_ = 0;  // stored until it joins the live scene below
            cc.id_ = registry_.components.acquire(&cc);
            dst->components_.push_back(std::move(clone));
            componentMap.emplace_back(c->id_, cc.id_);
            copied.push_back(&cc);
        }
    }

    // 3. References into the copy.
    sortByOriginal(objectMap);
    sortByOriginal(componentMap);
    RemapVisitor remap(registry_, objectMap, componentMap);
    for (Component* c : copied)
        c->visitFields(remap);

    // 4. Into place; a live copy wakes up now, top-down.
    if (stored) {
        if (parent) linkChild(parent, root);
        if (placement) root.node_.setPositionAndRotation(placement->position, placement->rotation);
        std::vector<Object*>& ignored = changedScratch_;
        ignored.clear();
        refreshActive(root, parent == nullptr || parent->activeInHierarchy_, ignored);
        copyScratch_.push_back(std::move(scratch));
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
    for (Component* c : copied) {
        addToTypeList(*c);
        // Each copy joins the scene now, in hierarchy order: it never keeps its original's
        // place (a stored template's 0, or a live original's own index).
        c->creationIndex_ = nextCreationIndex_++;
        dispatch_.push_back(c->id_);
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
    copyScratch_.push_back(std::move(scratch));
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
