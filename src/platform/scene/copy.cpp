// Copies of objects and templates: structure first, then components, then references that
// point inside the copied hierarchy are turned to the copy.
#include <unordered_map>

#include "platform/debug/alloc_tally.hpp"
#include "platform/scene/events.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

namespace {

struct SlotHash {
    size_t operator()(const SlotId& id) const {
        return (static_cast<size_t>(id.index) << 32) ^ id.generation;
    }
};
using SlotMap = std::unordered_map<SlotId, SlotId, SlotHash>;

class RemapVisitor final : public FieldVisitor {
public:
    RemapVisitor(Registry& registry, const SlotMap& objects, const SlotMap& components)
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
        const SlotMap& map = ref.toComponent ? components_ : objects_;
        auto it = map.find(ref.id);
        if (it != map.end()) ref.id = it->second;
    }
    Registry& registry_;
    const SlotMap& objects_;
    const SlotMap& components_;
};

}  // namespace

Object& Scene::copyTree(const Object& original, Object* parent, bool stored,
                        const Placement* placement) {
    SlotMap objectMap;
    SlotMap componentMap;
    std::vector<std::pair<const Object*, Object*>> pairs;

    // 1. Structure, built as stored objects so that nothing wakes up half made.
    std::function<Object&(const Object&, Object*)> build = [&](const Object& src,
                                                               Object* dstParent) -> Object& {
        Object& dst = newObject(src.name_, true, dstParent);
        dst.layer_ = src.layer_;
        dst.activeSelf_ = src.activeSelf_;
        dst.node_.setLocal(src.node_.localPosition(), src.node_.localRotation(),
                           src.node_.localScale());
        objectMap.emplace(src.id_, dst.id_);
        pairs.emplace_back(&src, &dst);
        for (Object* c : src.children_)
            if (!c->dying_) build(*c, &dst);
        return dst;
    };
    Object& root = build(original, nullptr);

    // 2. Components.
    std::vector<Component*> copied;
    for (auto& [src, dst] : pairs) {
        for (auto& c : src->components_) {
            if (c->destroyed_) continue;
            std::unique_ptr<Component> clone = c->clone();
            Component& cc = *clone;
            cc.object_ = dst;
            cc.creationIndex_ = 0;  // stored until it joins the live scene below
            cc.id_ = registry_.components.acquire(&cc);
            dst->components_.push_back(std::move(clone));
            componentMap.emplace(c->id_, cc.id_);
            copied.push_back(&cc);
        }
    }

    // 3. References into the copy.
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
    std::vector<Ref<Component>> wake;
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
