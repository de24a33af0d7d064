// Batching of draw items: few draws, and the same picture as drawing them one by one.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/window/draw_batch.hpp"

using namespace platform;

namespace {

// A camera at the origin looking along +z (x to the left on the screen does not matter here).
const Mat4 kViewProjection = glm::perspective(glm::radians(60.0f), 0.5625f, 0.3f, 500.0f) *
                             glm::lookAt(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));

DrawItem item(MeshKind kind, Vec3 at, float radius = 0.5f, float alpha = 1.0f) {
    DrawItem i;
    i.kind = kind;
    i.model = glm::translate(Mat4(1.0f), at);
    i.bounds = {at, Vec3(radius)};
    i.depth = at.z;
    i.color.a = alpha;
    i.transparent = alpha < 1.0f;
    return i;
}

/// The items' indices per batch, in drawing order.
std::vector<std::vector<uint32_t>> drawn(const std::vector<DrawItem>& items) {
    DrawBatcher batcher;
    std::vector<std::vector<uint32_t>> out;
    for (const DrawBatch& b : batcher.build(items, kViewProjection))
        out.emplace_back(batcher.order().begin() + b.first,
                         batcher.order().begin() + b.first + b.count);
    return out;
}

}  // namespace

TEST(WindowBatches, OpaqueShareDrawsByShapeAndShadingWithTheBackdropLast) {
    std::vector<DrawItem> items = {
        item(MeshKind::Cube, {0, 0, 5}),            // 0
        item(MeshKind::Sphere, {1, 0, 6}),          // 1
        item(MeshKind::Cube, {0, -1, 60}, 100.0f),  // 2: the ground, around the camera
        item(MeshKind::Cube, {-1, 0, 7}),           // 3
        item(MeshKind::Cube, {2, 0, 8}),            // 4: with stripes
        item(MeshKind::Sphere, {-2, 0, 9}),         // 5
        item(MeshKind::Quad, {0, 1, 10}),           // 6: two-sided
    };
    items[4].stripeSpeed = 1.0f;
    items[6].doubleSided = true;
    const std::vector<std::vector<uint32_t>> expected = {{0, 3}, {1, 5}, {4}, {6}, {2}};
    EXPECT_EQ(drawn(items), expected);
}

TEST(WindowBatches, TracedShapesShareADrawPerKindWhateverTheirSize) {
    std::vector<DrawItem> items = {
        item(MeshKind::Sphere, {0, 0, 20}),    // 0: traced
        item(MeshKind::Capsule, {2, 0, 21}),   // 1: traced
        item(MeshKind::Sphere, {-2, 0, 22}),   // 2: a sphere mesh
        item(MeshKind::Sphere, {0, 2, 40}),    // 3: traced, smaller
        item(MeshKind::Cylinder, {2, 2, 41}),  // 4: traced
        item(MeshKind::Capsule, {-2, 2, 42}),  // 5: traced, smaller
    };
    for (DrawItem& i : items)
        i.detail = 1;
    for (int i : {0, 1, 3, 4, 5})
        items[i].part = ShapePart::Traced;
    items[3].detail = items[5].detail = 2;
    const std::vector<std::vector<uint32_t>> expected = {{0, 3}, {1, 5}, {2}, {4}};
    EXPECT_EQ(drawn(items), expected);
}

TEST(WindowBatches, TransparentKeepTheirOrderWhereverTheyOverlap) {
    // Far to near, as the draw list gives them. Side by side, apart on the screen: one draw
    // per shape. One sphere in front of a cube splits the cubes where it covers them.
    struct Case {
        const char* name;
        std::vector<DrawItem> items;
        std::vector<std::vector<uint32_t>> batches;
    };
    const std::vector<Case> cases = {
        {"apart",
         {item(MeshKind::Cube, {-3, 0, 20}, 0.5f, 0.5f),
          item(MeshKind::Sphere, {0, 0, 19}, 0.5f, 0.5f),
          item(MeshKind::Cube, {3, 0, 18}, 0.5f, 0.5f)},
         {{0, 2}, {1}}},
        {"sphere between two cubes it covers",
         {item(MeshKind::Cube, {0, 0, 20}, 0.5f, 0.5f),
          item(MeshKind::Sphere, {0, 0, 15}, 1.0f, 0.5f),
          item(MeshKind::Cube, {0, 0, 10}, 0.5f, 0.5f)},
         {{0}, {1}, {2}}},
        {"joins past what it does not cover, not past what it does",
         {item(MeshKind::Cube, {0, 0, 20}, 0.5f, 0.5f),
          item(MeshKind::Sphere, {0, 0, 19}, 0.5f, 0.5f),
          item(MeshKind::Capsule, {-4, 0, 18}, 0.5f, 0.5f),
          item(MeshKind::Sphere, {4, 0, 17}, 0.5f, 0.5f),
          item(MeshKind::Sphere, {-4, 0, 16}, 0.5f, 0.5f)},
         {{0}, {1, 3}, {2}, {4}}},
        {"behind the camera covers everything",
         {item(MeshKind::Cube, {4, 0, 20}, 0.5f, 0.5f),
          item(MeshKind::Sphere, {0, 0, 0}, 2.0f, 0.5f),
          item(MeshKind::Cube, {-4, 0, 10}, 0.5f, 0.5f)},
         {{0}, {1}, {2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawn(c.items), c.batches) << c.name;
}

TEST(WindowBatches, OpaqueBeforeTransparentAndTheListsAreReused) {
    std::vector<DrawItem> items = {item(MeshKind::Cube, {0, 0, 5}),
                                   item(MeshKind::Cube, {0, 0, 9}, 0.5f, 0.5f)};
    DrawBatcher batcher;
    for (int frame = 0; frame < 2; ++frame) {
        const std::vector<DrawBatch>& b = batcher.build(items, kViewProjection);
        ASSERT_EQ(b.size(), 2u);
        EXPECT_FALSE(b[0].transparent);
        EXPECT_TRUE(b[1].transparent);
        EXPECT_EQ(b[1].first, 1u);
    }
}
