/*
 * Sorts item indices into groups and flattens these into one index order, with a batch for each
 * group's slice of it. Opaque items go in first, then backdrop ones, then transparent ones, and
 * each stage searches only the groups opened since it began, so the stages never mix. Nothing is
 * sorted by depth here: near-first drawing and correct blending rest on the order of the input.
 * The next build overwrites the results.
 */
#include "platform/window/draw_batch.hpp"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

/// Covers much of the view: its bounding sphere reaches nearer than its centre is deep.
bool isBackdrop(const DrawItem& item) {
    // Half extents of (50, 0, 50) give a radius of about 70.7: a backdrop at depth 20, but not at
    // 80.
    return glm::length(item.bounds.extents) >= item.depth;
}

}  // namespace

BatchKey batchKeyOf(const DrawItem& item) {
    BatchKey key;
    key.kind = item.kind;
    // Mesh renderers set the pointer for built-in shapes too; keeping it would give each renderer
    // a key of its own.
    key.mesh = item.kind == MeshKind::Custom ? item.mesh : nullptr;
    key.detail = item.detail;
    key.extras = item.hasFill || item.hasBottomColor || item.stripeSpeed != 0.0f;
    key.doubleSided = item.doubleSided;
    key.part = item.part;
    if (item.part == ShapePart::Traced) key.detail = 0;  // one square for every size
    return key;
}

ScreenBox screenBoxOf(const Bounds& bounds, const Mat4& viewProjection) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    ScreenBox box{{kInf, kInf}, {-kInf, -kInf}};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                        corner & 4 ? 1.0f : -1.0f};
        const Vec4 clip = viewProjection * Vec4(bounds.center + bounds.extents * sign, 1.0f);
        // A corner at or behind the camera plane has no usable projection; the negated test
        // catches NaN as well.
        if (!(clip.w > 1e-6f)) return {{-kInf, -kInf}, {kInf, kInf}};
        const Vec2 p{clip.x / clip.w, clip.y / clip.w};
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

DrawBatcher::Group& DrawBatcher::openGroup(const BatchKey& key, bool transparent) {
    // Growing the vector may move the groups, so a returned reference holds only until the next
    // call.
    if (used_ == groups_.size()) groups_.emplace_back();
    Group& g = groups_[used_++];
    g.key = key;
    g.transparent = transparent;
    g.items.clear();
    return g;
}

const std::vector<DrawBatch>& DrawBatcher::build(const std::vector<DrawItem>& items,
                                                 const Mat4& viewProjection) {
    used_ = 0;
    order_.clear();
    batches_.clear();
    backdrop_.clear();
    transparent_.clear();
    boxes_.resize(items.size());

    // Opaque: groups by key in the order of their nearest item, the backdrop after them.
    auto addOpaque = [this](const DrawItem& item, uint32_t index, size_t from) {
        const BatchKey key = batchKeyOf(item);
        for (size_t g = from; g < used_; ++g) {
            if (groups_[g].key == key) {
                groups_[g].items.push_back(index);
                return;
            }
        }
        openGroup(key, false).items.push_back(index);
    };
    for (uint32_t i = 0; i < items.size(); ++i) {
        if (items[i].transparent) {
            transparent_.push_back(i);
        } else if (isBackdrop(items[i])) {
            backdrop_.push_back(i);
        } else {
            addOpaque(items[i], i, 0);
        }
    }
    // Searching from here keeps a backdrop item out of an earlier group with its key, which would
    // draw it too soon.
    const size_t backdropFrom = used_;
    for (size_t i : backdrop_)
        addOpaque(items[i], static_cast<uint32_t>(i), backdropFrom);

    // Transparent, far to near: join the latest draw of the same key unless something drawn
    // after it shares pixels with the item.
    const size_t transparentFrom = used_;
    for (size_t i : transparent_) {
        const BatchKey key = batchKeyOf(items[i]);
        boxes_[i] = screenBoxOf(items[i].bounds, viewProjection);
        bool joined = false;
        for (size_t g = used_; g-- > transparentFrom;) {
            Group& group = groups_[g];
            // The key is tested before overlap because instances of one draw keep their order, so
            // covering a member of its own group is harmless. With groups A then B, an A item
            // clear of B joins A; one overlapping B opens a third group.
            if (group.key == key) {
                group.items.push_back(static_cast<uint32_t>(i));
                joined = true;
                break;
            }
            const bool blocked =
                std::any_of(group.items.begin(), group.items.end(),
                            [&](uint32_t other) { return boxes_[other].overlaps(boxes_[i]); });
            if (blocked) break;
        }
        if (!joined) openGroup(key, true).items.push_back(static_cast<uint32_t>(i));
    }

    for (size_t g = 0; g < used_; ++g) {
        const Group& group = groups_[g];
        DrawBatch b;
        b.key = group.key;
        b.transparent = group.transparent;
        b.first = static_cast<uint32_t>(order_.size());
        b.count = static_cast<uint32_t>(group.items.size());
        order_.insert(order_.end(), group.items.begin(), group.items.end());
        batches_.push_back(b);
    }
    return batches_;
}

}  // namespace platform
