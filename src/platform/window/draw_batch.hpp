#pragma once
// Turns the draw items of one frame into few draws: items that share a shape and a way of
// shading go into one instanced draw. No display needed.
//
// Opaque items are grouped by key, each group near to far, groups in the order their nearest
// item comes; items that fill much of the view (the ground, the sea) come last, so the depth
// test has already hidden what lies under the things on them. The picture does not depend on
// this order, only the time it takes.
//
// Transparent items blend, so their order counts wherever two of them cover the same pixels.
// They stay far to near, but an item may join an earlier draw of its key when it covers none
// of the pixels of anything drawn in between (judged by the screen boxes of their bounds):
// every pixel still sees its transparent items in the same order.
#include <cstdint>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/window/draw_list.hpp"

namespace platform {

/// What items must share to be drawn in one call.
struct BatchKey {
    MeshKind kind = MeshKind::Cube;
    /// The custom mesh (kind Custom only, else null).
    const Mesh* mesh = nullptr;
    /// Detail level of a round primitive.
    int detail = 0;
    /// Shaded with the extras (fill, bottom colour, stripes), see draw_list.hpp.
    bool extras = false;
    bool doubleSided = false;
    /// Traced shapes of a kind share a draw whatever their size (detail 0).
    ShapePart part = ShapePart::Whole;

    friend bool operator==(const BatchKey&, const BatchKey&) = default;
};
BatchKey batchKeyOf(const DrawItem& item);

struct DrawBatch {
    BatchKey key;
    bool transparent = false;
    /// The batch's items are order()[first .. first + count).
    uint32_t first = 0;
    uint32_t count = 0;
};

/// Screen box of a world box in normalized device coordinates (-1..1 on both axes); the
/// whole plane when part of the box lies behind the camera.
struct ScreenBox {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    bool overlaps(const ScreenBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};
ScreenBox screenBoxOf(const Bounds& bounds, const Mat4& viewProjection);

/// Keeps its lists between frames, so a steady frame allocates nothing.
class DrawBatcher {
public:
    /// Batches `items` as collectDrawItems() ordered them (opaque near to far, then
    /// transparent far to near), seen through `viewProjection`.
    const std::vector<DrawBatch>& build(const std::vector<DrawItem>& items,
                                        const Mat4& viewProjection);
    const std::vector<DrawBatch>& batches() const { return batches_; }
    /// Indices into the items, in drawing order.
    const std::vector<uint32_t>& order() const { return order_; }

private:
    struct Group {
        BatchKey key;
        bool transparent = false;
        std::vector<uint32_t> items;
    };
    Group& openGroup(const BatchKey& key, bool transparent);

    std::vector<Group> groups_;  // reused; the first used_ are this frame's
    size_t used_ = 0;
    std::vector<uint32_t> order_;
    std::vector<DrawBatch> batches_;
    std::vector<ScreenBox> boxes_;  // per item, transparent ones only
    std::vector<size_t> backdrop_;
    std::vector<size_t> transparent_;
};

}  // namespace platform
