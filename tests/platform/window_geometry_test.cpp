// Display-free parts of the window: primitive and custom meshes, the draw list built from the
// render model (material looks, bars, culling, order), label placement and UI geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/skinned_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/window/draw_list.hpp"
#include "platform/window/frame_clock.hpp"
#include "platform/window/primitive_mesh.hpp"
#include "platform/window/ui_layout.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// Checks the window's geometry, draw list and timing by calling the functions directly and
// comparing numbers. The mesh tests build vertex and index data and walk its triangles. The draw
// list tests share a fixture that owns an engine and a camera: a test first fills the scene, then
// asks for the items, which runs one frame and collects what the camera sees. The layout and
// pacing tests pass literal rects and times to free functions and need no engine. Many tests are
// tables, so a new case is often just a new row.
const MeshKind kPrimitives[] = {MeshKind::Cube,     MeshKind::Sphere, MeshKind::Capsule,
                                MeshKind::Cylinder, MeshKind::Plane,  MeshKind::Quad};

}  // namespace

// Every primitive: indices in range, unit normals, triangles wound counter-clockwise seen from
// the side their normals face (else back-face culling would hide them), and the extent the
// render model's bounds promise; closed but for the flat ones. Round primitives at every
// detail level.
TEST(WindowMeshes, PrimitivesAreClosedAroundTheirBoundsAndFaceOutwards) {
    for (MeshKind kind : kPrimitives) {
        // Flat-sided kinds have no detail levels, so they are built once, at level 0.
        for (int detail = 0; detail < (isRound(kind) ? kDetailLevels : 1); ++detail) {
            // The trace number reads as kind, then level: 12 is kind 1 at level 2.
            SCOPED_TRACE(static_cast<int>(kind) * 10 + detail);
            const MeshData m = buildPrimitiveMesh(kind, detail);
            ASSERT_FALSE(m.indices.empty());
            // Must stop the test when it fails: the triangle loop below reads indices i + 1 and i
            // + 2, which would run past the end of a partial triangle.
            ASSERT_EQ(m.indices.size() % 3, 0u);
            // The box starts inside out, so the first vertex replaces both ends.
            Vec3 lo(1e9f), hi(-1e9f);
            for (const MeshVertex& v : m.vertices) {
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            // Only the kind is set, so these are the bounds the render model reports for the
            // primitive, and the built vertices must fill them exactly, not merely stay within
            // them.
            Mesh mesh;
            mesh.kind = kind;
            const Bounds b = mesh.localBounds();
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(lo[a], b.min()[a], 1e-4f);
                EXPECT_NEAR(hi[a], b.max()[a], 1e-4f);
            }
            int facingAway = 0;
            // Closed: every edge, by its ends' positions, runs the other way in another triangle.
            std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
            // Edges are matched by position, not by vertex index, because corners at one place
            // with different normals are separate vertices and would make a cube look open.
            // Rounding to 1/10000 of a unit (0.5 becomes 5000) absorbs float noise, and the
            // integer arrays give the map an exact ordering.
            auto key = [](const Vec3& p) {
                return std::array<long, 3>{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                                           std::lround(p.z * 1e4f)};
            };
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                ASSERT_LT(m.indices[i + 2], m.vertices.size());
                const MeshVertex &a = m.vertices[m.indices[i]], &b2 = m.vertices[m.indices[i + 1]],
                                 &c = m.vertices[m.indices[i + 2]];
                // The sign of triangleNormal matters here: it points against the right-handed
                // cross product (see the last check of the custom mesh test), so a plain
                // glm::cross would turn every verdict below around.
                const Vec3 n = triangleNormal(a.position, b2.position, c.position);
                // Skipping such a triangle does not upset the edge balance. With two corners at
                // the same place its edges are a to a, a to c and c to a, which cancel among
                // themselves.
                if (n == Vec3(0.0f)) continue;  // a sliver at a pole
                // Only the sign is used, so the three normals are summed without averaging. A
                // normal at right angles to the face counts as wrong too.
                if (glm::dot(n, a.normal + b2.normal + c.normal) <= 0.0f) ++facingAway;
                const Vec3 corners[3] = {a.position, b2.position, c.position};
                for (int e = 0; e < 3; ++e) {
                    // An edge from A to B adds 1 to AB and takes 1 from BA; the neighbour's edge
                    // from B to A does the reverse, and both entries return to 0. A hole leaves 1
                    // and -1, and two triangles running the edge the same way leave 2 and -2.
                    ++edges[{key(corners[e]), key(corners[(e + 1) % 3])}];
                    --edges[{key(corners[(e + 1) % 3]), key(corners[e])}];
                }
            }
            EXPECT_EQ(facingAway, 0);
            // The plane and the quad are single sheets whose border edges have no neighbour, so
            // the closed check does not apply to them.
            const bool flat = kind == MeshKind::Plane || kind == MeshKind::Quad;
            int open = 0;
            for (const auto& [edge, balance] : edges)
                open += balance != 0;
            if (!flat) {
                EXPECT_EQ(open, 0);
            }
        }
    }
    // The quad faces a camera that looks along +z.
    EXPECT_EQ(buildPrimitiveMesh(MeshKind::Quad).vertices[0].normal, Vec3(0, 0, -1));
    // A custom mesh has no primitive shape, and the builder answers with an empty mesh.
    EXPECT_TRUE(buildPrimitiveMesh(MeshKind::Custom).indices.empty());
}

// What far round shapes are traced on: a square from -1 to 1, all of it once over, in one
// winding.
TEST(WindowMeshes, FacingSquareForTracedShapes) {
    const MeshData disc = buildFacingSquareMesh();
    for (const MeshVertex& v : disc.vertices) {
        EXPECT_NEAR(std::abs(v.position.x), 1.0f, 1e-6f);
        EXPECT_NEAR(std::abs(v.position.y), 1.0f, 1e-6f);
        EXPECT_EQ(v.position.z, 0.0f);
    }
    // Since all corners lie at -1 or 1 and all triangles wind the same way, the summed area shows
    // the coverage: 2 x 2 = 4 means once over, a gap gives less and an overlap more.
    float area = 0.0f;
    for (size_t i = 0; i < disc.indices.size(); i += 3) {
        const Vec3 &a = disc.vertices[disc.indices[i]].position,
                   &b = disc.vertices[disc.indices[i + 1]].position,
                   &c = disc.vertices[disc.indices[i + 2]].position;
        // The z of the cross product is twice the triangle's signed area, hence the factor 0.5
        // below.
        const float z = glm::cross(b - a, c - a).z;
        EXPECT_GT(z, 0.0f);  // all one way round, none without area
        area += 0.5f * z;
    }
    EXPECT_NEAR(area, 4.0f, 1e-5f);
}

// Round shapes small on the screen get fewer segments, never so few that the outline strays
// half a pixel from the circle.
TEST(WindowMeshes, DetailFollowsTheRadiusOnTheScreen) {
    // The rows sit close around the two switches, between 6.5 and 7 pixels and between 14 and 15.
    // A negative radius gets the coarsest level, while NaN and infinity get the finest.
    const struct {
        float pixels;
        int detail;
    } cases[] = {{0, 2},  {3, 2},   {6.5f, 2}, {7, 1},   {14, 1},
                 {15, 0}, {400, 0}, {-1, 2},   {NAN, 0}, {INFINITY, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(detailForRadius(c.pixels), c.detail) << c.pixels;
    // A coarser level than the finest only where its outline stays within the tolerance.
    for (float r = 0.0f; r < 60.0f; r += 0.25f) {
        const int detail = detailForRadius(r);
        const float segments = static_cast<float>(roundSegments(detail));
        if (detail > 0) {
            // The left side is the widest gap between a circle of radius r and a regular polygon
            // inside it, at the middle of a side. Level 0 is exempt because there is nothing finer
            // to switch to: its 16 segments stray about 1.1 pixels at a radius of 59.
            EXPECT_LE(r * (1.0f - std::cos(3.14159265f / segments)), kOutlinePixels) << r;
        }
    }
    EXPECT_EQ(roundSegments(0), 16);  // as near shapes always were
    // A level past the last one is read as the last, not as an error.
    EXPECT_EQ(roundSegments(99), roundSegments(kDetailLevels - 1));
}

// Bad triangles are dropped one at a time, so one broken entry does not cost the rest of the mesh.
TEST(WindowMeshes, CustomMeshesKeepOnlyWholeValidTriangles) {
    Mesh mesh;
    mesh.kind = MeshKind::Custom;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 2}};
    // A good triangle, one with an index out of range, one with a negative index, one without
    // area, and a partial one at the end.
    mesh.indices = {0, 2, 1, 0, 1, 9, -1, 1, 2, 0, 0, 1, 1, 2};
    const MeshData m = buildCustomMesh(mesh);
    ASSERT_EQ(m.indices.size(), 3u);
    // The source has four vertices, but (2, 2, 2) is in no triangle and must not reach the result.
    ASSERT_EQ(m.vertices.size(), 3u);
    // 0, 2, 1 winds counter-clockwise seen from +z... in our left-handed axes its front is -z.
    for (const MeshVertex& v : m.vertices)
        EXPECT_EQ(v.normal, Vec3(0, 0, 1));
    // The same three corners in the order 0, 1, 2 face the other way from 0, 2, 1 above. The
    // right-handed cross product of these two sides would be +z, so the function returns its
    // opposite.
    EXPECT_EQ(triangleNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), Vec3(0, 0, -1));
}

TEST(WindowDrawList, MaterialPropertiesShowInTheLook) {
    Material plain;
    plain.color = {0.2f, 0.4f, 0.6f, 1.0f};
    EXPECT_EQ(lookOf(plain).color, plain.color);
    EXPECT_FALSE(lookOf(plain).hasFill);
    EXPECT_EQ(lookOf(plain).emission, Color::black());

    Material gate = plain;
    // The copy still has the colour of the plain material in its color field, so the check below
    // shows that the named property wins over that field.
    gate.setColor("_BASE_COLOR", {0, 168 / 255.0f, 10 / 255.0f, 1});
    gate.setFloat("_Value", 5.0f);
    const MaterialLook g = lookOf(gate);
    EXPECT_EQ(g.color, gate.getColor("_BASE_COLOR"));
    EXPECT_GT(g.emission.g, g.emission.r);  // a positive value glows green
    // The sign picks the glow: above zero green leads, below zero red does.
    gate.setFloat("_Value", -5.0f);
    EXPECT_GT(lookOf(gate).emission.r, lookOf(gate).emission.g);
    gate.setFloat("_Value", 1e6f);
    EXPECT_LE(lookOf(gate).emission.g, 0.5f);  // never washes the shape out

    Material bullet;
    // A negative height is a valid fill level, so hasFill has to come from the property being set
    // and not from its value.
    bullet.setFloat("_Filling", -0.3f);
    bullet.setColor("_BottomColor", {1, 0, 0, 1});
    bullet.setFloat("_SpeedMultiplier", 1.5f);
    const MaterialLook b = lookOf(bullet);
    EXPECT_TRUE(b.hasFill);
    EXPECT_FLOAT_EQ(b.fillHeight, -0.3f);
    EXPECT_TRUE(b.hasBottomColor);
    EXPECT_EQ(b.bottomColor, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(b.stripeSpeed, 1.5f);
}

TEST(WindowDrawList, BarFillFollowsBlendShapeWeight) {
    // Weights are percentages: 50 gives 0.5, while 250 would give 2.5 and is held at 1. Negative
    // weights and NaN give an empty bar.
    const std::pair<float, float> cases[] = {{0, 0},   {-0.1f, 0}, {50, 0.5f},
                                             {100, 1}, {250, 1},   {NAN, 0}};
    for (auto [weight, fill] : cases)
        EXPECT_FLOAT_EQ(barFill(weight), fill) << weight;
}

TEST(WindowDrawList, FrustumKeepsWhatTouchesTheView) {
    const Mat4 proj = glm::perspective(glm::radians(60.0f), 0.5625f, 0.1f, 100.0f);
    // With no view matrix the frustum is in camera space, where GLM's perspective looks along -z.
    // The engine's cameras in the tests below look along +z.
    const Frustum f = Frustum::fromViewProjection(proj);  // looking down -z from the origin
    EXPECT_TRUE(f.intersectsSphere({0, 0, -10}, 0.5f));
    EXPECT_FALSE(f.intersectsSphere({0, 0, 10}, 0.5f));    // behind
    EXPECT_FALSE(f.intersectsSphere({0, 0, -200}, 1.0f));  // past the far plane
    EXPECT_FALSE(f.intersectsSphere({50, 0, -10}, 1.0f));  // far off to the side
    // At depth 10 the view reaches 10 * tan(30°) * 0.5625 = 3.25 to the side. The centre at x = 8
    // is about 4.5 from the slanted side plane, less than the radius of 5, so the sphere still
    // counts.
    EXPECT_TRUE(f.intersectsSphere({8, 0, -10}, 5.0f));    // partly inside
}

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and a
// scene holding just the camera. The renderers and items a test gets refer to objects of that
// scene and must not outlive it.
struct DrawListFixture : ::testing::Test {
    Engine engine{testing_support::quietConfig()};
    Camera* camera = nullptr;

    void SetUp() override {
        // Gives an aspect of 0.5625 and a centre at (270, 480); the label and detail numbers below
        // depend on this size.
        engine.setScreenSize({540, 960});
        Object& cam = engine.scene().createObject("Camera");
        camera = &cam.addComponent<Camera>();  // at the origin, looking along +z
    }
    // Returns the renderer so that a test can still change its mesh, scale or material before the
    // frame runs.
    MeshRenderer& box(const std::string& name, Vec3 at, Color color) {
        Object& o = engine.scene().createObject(name);
        o.node().setLocalPosition(at);
        auto& r = o.addComponent<MeshRenderer>();
        r.material().color = color;
        return r;
    }
    // Runs a frame before collecting, so changes made to the scene since the last call are in the
    // list. It also passes stats along, so the counts are meaningful only after this call.
    std::vector<DrawItem> items() {
        engine.runFrame(1.0f / 60.0f);
        return collectDrawItems(engine.scene(), *camera, &stats);
    }
    DrawStats stats;
};

TEST_F(DrawListFixture, OpaqueNearToFarThenTransparentFarToNear) {
    box("opaque far", {0, 0, 20}, {1, 1, 1, 1});
    box("glass near", {0, 0, 5}, {1, 1, 1, 0.5f});
    box("opaque near", {0, 0, 5}, {1, 1, 1, 1});
    box("glass far", {0, 0, 20}, {1, 1, 1, 0.5f});
    box("behind", {0, 0, -5}, {1, 1, 1, 1});
    box("invisible", {0, 0, 6}, {1, 1, 1, 0});
    box("disabled", {0, 0, 6}, {1, 1, 1, 1}).setEnabled(false);
    const std::vector<DrawItem> list = items();
    std::vector<std::string> names;
    for (const DrawItem& i : list)
        names.push_back(i.renderer->name());
    // Both near boxes are at z = 5 and both far ones at z = 20, so the order shows the two sorts
    // apart: opaque nearest first, then see-through farthest first, as blending needs.
    EXPECT_EQ(names,
              (std::vector<std::string>{"opaque near", "opaque far", "glass far", "glass near"}));
    EXPECT_TRUE(list[2].transparent);
    // Only the box behind the camera counts as culled. The one with alpha 0 gives no item either
    // but is not counted here: 6 renderers are 4 drawn, 1 culled and 1 invisible.
    EXPECT_EQ(stats.culled, 1);
    EXPECT_EQ(stats.renderers, 6);  // the disabled one is not looked at
}

TEST_F(DrawListFixture, BarsSpritesAndCustomMeshes) {
    Object& barObject = engine.scene().createObject("Bar");
    barObject.node().setLocalPosition({0, 0, 10});
    auto& bar = barObject.addComponent<SkinnedRenderer>();
    bar.addBlendShape("Fill", 25.0f);
    bar.material().color = {0, 1, 0, 1};

    Object& spriteObject = engine.scene().createObject("Sprite");
    spriteObject.node().setLocalPosition({0, 0, 12});
    auto& sprite = spriteObject.addComponent<SpriteRenderer>();
    sprite.sprite = "coin";
    sprite.size = {2, 3};
    sprite.color = {1, 0.5f, 1, 1};
    // A sprite renderer without a sprite name adds no item, and neither does the custom mesh
    // without triangles below; the count of 3 depends on both.
    engine.scene().createObject("Unnamed sprite").addComponent<SpriteRenderer>();

    box("Empty custom", {0, 0, 8}, {1, 1, 1, 1}).mesh.kind = MeshKind::Custom;

    const std::vector<DrawItem> list = items();
    ASSERT_EQ(list.size(), 3u);  // backing + fill of the bar, the sprite
    // Both items name the bar as their renderer, so only their order tells them apart: backing
    // first, fill second.
    const DrawItem& backing = list[0];
    const DrawItem& fill = list[1];
    EXPECT_EQ(backing.renderer, &bar);
    EXPECT_EQ(fill.renderer, &bar);
    EXPECT_EQ(fill.color, Color(0, 1, 0, 1));
    // The fill keeps the bar's left edge and a quarter of its width.
    EXPECT_NEAR((fill.model * Vec4(-0.5f, 0, 0, 1)).x, -0.5f, 1e-5f);
    // The weight of 25 scales the width to 0.25 with the left edge held: -0.5 + 0.25 = -0.25.
    EXPECT_NEAR((fill.model * Vec4(0.5f, 0, 0, 1)).x, -0.25f, 1e-5f);
    EXPECT_NEAR((backing.model * Vec4(0.5f, 0, 0, 1)).x, 0.5f, 1e-5f);

    const DrawItem& s = list[2];
    EXPECT_EQ(s.kind, MeshKind::Quad);
    EXPECT_TRUE(s.doubleSided);
    EXPECT_EQ(s.color, Color(1, 0.5f, 1, 1));
    // The quad's top edge at 0.5 times the sprite's height of 3 gives 1.5.
    EXPECT_NEAR((s.model * Vec4(0.5f, 0.5f, 0, 1)).y, 1.5f, 1e-5f);

    bar.setBlendShapeWeight(0, 0.0f);
    EXPECT_EQ(items().size(), 2u);  // an empty bar shows only its backing
}

TEST_F(DrawListFixture, RoundShapesGetTheirDetailFromTheirSizeOnTheScreen) {
    struct Case {
        const char* name;
        MeshKind kind;
        Vec3 at;
        float scale;
        // The level follows the radius in pixels. One unit at distance d covers 960 / (2 *
        // tan(30°)) / d, about 831 / d pixels, so a radius of 0.5 is 139 pixels at 3 (level 0), 10
        // at 40 (level 1) and 4 at 100 (level 2). Scaled by 20, the sphere at 100 is back at 83
        // pixels and level 0.
        int detail;
    };
    // A unit sphere at 100 units is about 4 pixels across this 960 pixel high view.
    const Case cases[] = {
        {"near sphere", MeshKind::Sphere, {0, 0, 3}, 1, 0},
        {"far sphere", MeshKind::Sphere, {0, 0, 100}, 1, 2},
        {"far but large", MeshKind::Sphere, {0, 0, 100}, 20, 0},
        {"middle capsule", MeshKind::Capsule, {0, 0, 40}, 1, 1},
        {"far cylinder", MeshKind::Cylinder, {0, 0, 100}, 1, 2},
        {"far cube", MeshKind::Cube, {0, 0, 100}, 1, 0},
        {"across the near plane", MeshKind::Sphere, {0, 0, 0.5f}, 2, 0},
    };
    for (const Case& c : cases) {
        MeshRenderer& r = box(c.name, c.at, {1, 1, 1, 1});
        r.mesh.kind = c.kind;
        r.node().setLocalScale(Vec3(c.scale));
    }
    for (const DrawItem& i : items()) {
        // Items come back in drawing order, not table order, so each is matched by name. Names
        // must therefore be unique, and the scene may hold no drawn object that is not in the
        // table.
        const Case& c = *std::find_if(std::begin(cases), std::end(cases),
                                      [&](const Case& k) { return i.renderer->name() == k.name; });
        EXPECT_EQ(i.detail, c.detail) << c.name;
    }
    // The loop only sees items that were returned; without this count a shape that was wrongly
    // culled would go unnoticed.
    EXPECT_EQ(stats.items, static_cast<int>(std::size(cases)));
}

// Far cubes and round shapes are traced, whatever shading extras they have and see-through too;
// near ones, ones squashed flat and other shapes keep their mesh.
TEST_F(DrawListFixture, FarCubesAndRoundShapesAreTraced) {
    struct Case {
        const char* name;
        MeshKind kind;
        Vec3 at;
        float alpha;
        // Name of a float property to set on the material, or null for none.
        const char* extra;
        ShapePart part;
    };
    using P = ShapePart;
    const Case cases[] = {
        {"far sphere", MeshKind::Sphere, {0, 0, 30}, 1, nullptr, P::Traced},
        {"far capsule", MeshKind::Capsule, {3, 0, 30}, 1, nullptr, P::Traced},
        {"far cylinder", MeshKind::Cylinder, {0, 3, 30}, 1, nullptr, P::Traced},
        {"near sphere", MeshKind::Sphere, {0, 0, 6}, 1, nullptr, P::Whole},
        {"near cylinder", MeshKind::Cylinder, {2, 0, 6}, 1, nullptr, P::Whole},
        {"see-through capsule", MeshKind::Capsule, {-3, 0, 30}, 0.5f, nullptr, P::Traced},
        {"filled capsule", MeshKind::Capsule, {6, 0, 30}, 1, "_Filling", P::Traced},
        {"striped sphere", MeshKind::Sphere, {-6, 0, 30}, 1, "_SpeedMultiplier", P::Traced},
        {"far cube", MeshKind::Cube, {3, 3, 30}, 1, nullptr, P::Traced},
        {"near cube", MeshKind::Cube, {-2, 0, 6}, 1, nullptr, P::Whole},
        {"far plane", MeshKind::Plane, {-3, 3, 30}, 1, nullptr, P::Whole},
        {"popping in", MeshKind::Sphere, {0, -3, 30}, 1, nullptr, P::Whole},
    };
    for (const Case& c : cases) {
        MeshRenderer& r = box(c.name, c.at, {1, 1, 1, c.alpha});
        r.mesh.kind = c.kind;
        if (c.extra) r.material().setFloat(c.extra, 0.5f);
    }
    // It stands at the same distance as the traced sphere, so the zero height alone must keep it
    // on its mesh.
    engine.scene().find("popping in")->node().setLocalScale({1, 0, 1});
    // Collecting a list per name catches both failures: a shape that gave no item has an empty
    // list, and one drawn as several items has a longer one.
    std::map<std::string, std::vector<ShapePart>> parts;
    for (const DrawItem& i : items()) {
        parts[i.renderer->name()].push_back(i.part);
        if (i.renderer->name() == std::string("filled capsule")) {
            // Tracing must not lose the fill, so the item still has to carry it.
            EXPECT_TRUE(i.hasFill);
        }
    }
    for (const Case& c : cases)
        EXPECT_EQ(parts[c.name], std::vector<ShapePart>{c.part}) << c.name;
}

TEST_F(DrawListFixture, LabelsScaleWithDistanceAndHideBehind) {
    const LabelPlacement near = placeLabel(*camera, {0, 0, 10}, 1.0f);
    const LabelPlacement far = placeLabel(*camera, {0, 0, 20}, 1.0f);
    ASSERT_TRUE(near.visible);
    EXPECT_NEAR(near.screen.x, 270.0f, 0.01f);
    EXPECT_NEAR(near.screen.y, 480.0f, 0.01f);
    // One unit at ten units with a 60 degree view across 960 pixels.
    EXPECT_NEAR(near.pixelHeight, 960.0f / (2.0f * 10.0f * std::tan(glm::radians(30.0f))), 0.01f);
    EXPECT_NEAR(far.pixelHeight, near.pixelHeight * 0.5f, 0.01f);
    EXPECT_FALSE(placeLabel(*camera, {0, 0, -3}, 1.0f).visible);
}

TEST(WindowUiLayout, TextKeptInsideTheScreen) {
    struct Case {
        float left, width, expected;
    } cases[] = {
        {100, 80, 100},  // already inside
        {480, 80, 460},  // over the right edge: slid back in
        {-30, 80, 0},    // over the left edge
        {-50, 700, 0},   // wider than the screen: its start shows
    };
    // A box of 80 at 480 would end at 560, so it moves back by 20 to 460. For the text of 700 the
    // right edge alone would ask for 540 - 700 = -160; the left edge has the last word and gives
    // 0.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(keepInsideScreen(c.left, c.width, 540), c.expected) << c.left;
}

TEST(WindowUiLayout, FilledRects) {
    const ScreenRect r{{10, 20}, {100, 50}};
    struct Case {
        FillMethod method;
        // 0 fills from the left or the bottom, 1 from the right or the top. With origin 1 a
        // quarter of the width 100 starts at 10 + 75 = 85.
        int origin;
        // Held to 0..1: an amount of 2 gives the whole rect, and -1 gives a rect of no width.
        float amount;
        ScreenRect expected;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {{10, 20}, {25, 50}}},
        {FillMethod::Horizontal, 1, 0.25f, {{85, 20}, {25, 50}}},
        {FillMethod::Vertical, 0, 0.5f, {{10, 20}, {100, 25}}},
        {FillMethod::Vertical, 1, 0.5f, {{10, 45}, {100, 25}}},
        {FillMethod::Horizontal, 0, 2.0f, r},
        {FillMethod::Horizontal, 0, -1.0f, {{10, 20}, {0, 50}}},
    };
    for (const Case& c : cases) {
        const ScreenRect got = filledRect(r, c.method, c.origin, c.amount);
        EXPECT_EQ(got.min, c.expected.min) << static_cast<int>(c.method) << " " << c.origin;
        EXPECT_EQ(got.size, c.expected.size) << static_cast<int>(c.method) << " " << c.origin;
    }
    const ScreenRect slider = sliderFill(r, SliderDirection::TopToBottom, 0.5f);
    // Screen y grows upwards here, so the upper half of a rect from 20 to 70 starts at 45.
    EXPECT_EQ(slider.min, Vec2(10, 45));
}

TEST(WindowUiLayout, RadialFillSweepsClockwiseFromTheTop) {
    const ScreenRect r{{0, 0}, {100, 100}};
    EXPECT_TRUE(radialFillPolygon(r, 0.0f).empty());
    const std::vector<Vec2> quarter = radialFillPolygon(r, 0.25f);
    ASSERT_GE(quarter.size(), 3u);
    // The outline starts at the centre and then follows the rim from the top, so the second and
    // the last point are the two ends of the sweep.
    EXPECT_EQ(quarter.front(), Vec2(50, 50));
    EXPECT_NEAR(quarter[1].x, 50, 1e-3f);  // top middle
    EXPECT_NEAR(quarter[1].y, 100, 1e-3f);
    EXPECT_NEAR(quarter.back().x, 100, 1e-3f);  // right middle: clockwise
    EXPECT_NEAR(quarter.back().y, 50, 1e-3f);
    for (const Vec2& p : radialFillPolygon(r, 1.0f)) {
        EXPECT_GE(p.x, -1e-3f);
        EXPECT_LE(p.x, 100 + 1e-3f);
    }
}

TEST(WindowUiLayout, TextSitsWhereItsAnchorSays) {
    const ScreenRect r{{0, 0}, {200, 100}};
    const Vec2 text{50, 20};
    // The anchor shares out the space left over: 200 - 50 = 150 across and 100 - 20 = 80 up.
    // Centre and middle take half of it (75 and 40), right and upper take all of it.
    const std::pair<TextAnchor, Vec2> cases[] = {
        {TextAnchor::UpperLeft, {0, 80}},     {TextAnchor::MiddleCenter, {75, 40}},
        {TextAnchor::MiddleRight, {150, 40}}, {TextAnchor::LowerCenter, {75, 0}},
        {TextAnchor::UpperRight, {150, 80}},
    };
    for (auto [anchor, at] : cases)
        EXPECT_EQ(alignText(r, text, anchor), at) << static_cast<int>(anchor);
    EXPECT_FLOAT_EQ(flipY(100, 960), 860);
}

TEST(WindowFrameClock, ClampsFrameTimeAndPacesAtTheRefresh) {
    EXPECT_FLOAT_EQ(clampFrameSeconds(0.016), 0.016f);
    EXPECT_FLOAT_EQ(clampFrameSeconds(3.0), 0.1f);  // a stall
    // A negative time becomes 0, so game time never runs backwards.
    EXPECT_FLOAT_EQ(clampFrameSeconds(-1.0), 0.0f);

    // In order: whether frames are paced at all, the display's refresh rate (0 when unknown, read
    // as 60), and whether the buffer swap is expected to wait for the display.
    const FramePacing unknown{true, 0, false}, hz144{true, 144, false}, waits{true, 60, true},
        uncapped{false, 60, true};
    struct Case {
        const char* what;
        FramePacing pacing;
        // Wanted frames per second, with -1 for no wish. The lower of target and refresh counts:
        // 300 on a 144 display stays at 144, while 30 slows it down.
        int target;
        // The wait is what is left of the frame's period after the busy time, never below 0. When
        // the swap is expected to wait, the timer stops 0.002 s earlier: after 0.003 s of work it
        // waits 1/60 - 0.005, and with only 0.001 s left it does not wait.
        double busy, wait;
    } cases[] = {
        {"refresh unknown: 60 per second", unknown, -1, 0.004, 1.0 / 60 - 0.004},
        {"the display's own rate", hz144, -1, 0.002, 1.0 / 144 - 0.002},
        {"a higher target never beats the refresh", hz144, 300, 0.002, 1.0 / 144 - 0.002},
        {"a lower target slows it", hz144, 30, 0.002, 1.0 / 30 - 0.002},
        {"a slow frame waits for nothing", unknown, -1, 0.5, 0.0},
        {"the swap waited: no second wait", waits, -1, 1.0 / 60 - 0.001, 0.0},
        {"the swap returned at once: the timer paces", waits, -1, 0.003, 1.0 / 60 - 0.005},
        {"uncapped ignores refresh and target", uncapped, 30, 0.001, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(pacingWaitSeconds(c.pacing, c.target, c.busy), c.wait, 1e-12) << c.what;
}
