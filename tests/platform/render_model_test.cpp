// The render model: renderer bounds, material instances, blend shapes, camera conversions and
// virtual cameras.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/skinned_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/virtual_camera.hpp"
#include "platform/scene/dump.hpp"
#include "platform/scene/scene.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// Checks rendering components against values worked out by hand, on objects built in a quiet
// engine's scene. Bounds, materials, blend shapes and camera conversions are read straight after
// being set, with no frame in between. Virtual cameras differ: the views only describe a pose, and
// the CameraBrain moves the real camera when a frame runs. Those tests therefore set up views,
// step frames of 0.1 s and then read the camera object. The plane test needs no scene at all.
struct RenderFixture : ::testing::Test {
    Engine engine{testing_support::quietConfig()};
    // Bound to the engine's scene, so it has to be declared after the engine.
    Scene& scene = engine.scene();
    void frame() { engine.runFrame(0.1f); }
};

// The tolerance is absolute and applies to each component. A mismatch does not end the test, so
// all three are reported.
void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

// --- bounds ---------------------------------------------------------------------------------

TEST_F(RenderFixture, RendererBoundsAreWorldBoxesOfTheirShapes) {
    Object& parent = scene.createObject("Parent");
    // The parent's offset and scale reach each child: local (0, 1, 0) becomes (10, 2, 0) in the
    // world, the centre expected of every case.
    parent.node().setLocalPosition({10.0f, 0.0f, 0.0f});
    parent.node().setLocalScale({2.0f, 2.0f, 2.0f});

    struct Case {
        const char* name;
        MeshKind kind;
        Vec3 scale;
        Vec3 euler;
        Vec3 extents;  // expected, world units
    };
    // Extents are half sizes. A unit cube has 0.5, doubled by the parent to 1; the box stretched
    // by 3 gets 0.5 * 3 * 2 = 3, which the quarter turn moves from x to z. Plane and quad are
    // flat, so one extent stays 0.
    const Case cases[] = {
        {"cube", MeshKind::Cube, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
        // Stretched along x, then turned a quarter about y: the stretch lies along z.
        {"turned box", MeshKind::Cube, {3, 1, 1}, {0, 90, 0}, {1, 1, 3}},
        // Turned an eighth: the box around a turned square is wider than the square.
        {"diagonal", MeshKind::Cube, {1, 1, 1}, {0, 45, 0}, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}},
        {"capsule", MeshKind::Capsule, {1, 1, 1}, {0, 0, 0}, {1, 2, 1}},
        {"plane", MeshKind::Plane, {1, 1, 1}, {0, 0, 0}, {10, 0, 10}},
        {"quad", MeshKind::Quad, {1, 1, 1}, {0, 0, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& o = scene.createObject(c.name, &parent);
        o.node().setLocalPosition({0.0f, 1.0f, 0.0f});
        o.node().setLocalScale(c.scale);
        o.node().setLocalEulerAngles(c.euler);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh.kind = c.kind;
        Bounds b = r.bounds();
        // Turning and scaling happen about the node, and these shapes are centred on it, so
        // neither moves the centre.
        expectVec(b.center, {10.0f, 2.0f, 0.0f});
        expectVec(b.extents, c.extents);
    }
}

TEST_F(RenderFixture, CustomAndSpriteBounds) {
    Object& o = scene.createObject("Custom");
    o.node().setLocalPosition({0.0f, 0.0f, 5.0f});
    auto& mesh = o.addComponent<MeshRenderer>();
    mesh.mesh.kind = MeshKind::Custom;
    expectVec(mesh.bounds().center, {0, 0, 5});  // no vertices: an empty box at the node
    expectVec(mesh.bounds().extents, {0, 0, 0});
    // The vertices span (1, -2, 0) to (3, 2, 4), with centre (2, 0, 2) and half sizes (1, 2, 2).
    // The node at z 5 shifts the centre to (2, 0, 7).
    mesh.mesh.vertices = {{1, 0, 0}, {3, 2, 0}, {2, -2, 4}};
    mesh.mesh.indices = {0, 1, 2};
    expectVec(mesh.bounds().center, {2, 0, 7});
    expectVec(mesh.bounds().extents, {1, 2, 2});

    Object& s = scene.createObject("Icon");
    auto& sprite = s.addComponent<SpriteRenderer>();
    sprite.size = {2.0f, -4.0f};  // a negative size is a mirrored sprite, not a negative box
    expectVec(sprite.bounds().extents, {1, 2, 0});

    // The mesh box runs from (1, -2, 5) to (3, 2, 9) and the sprite's from (-1, -2, 0) to (1, 2,
    // 0). Their union takes the smaller minimum and larger maximum on each axis.
    Bounds all = mesh.bounds();
    all.encapsulate(sprite.bounds());
    expectVec(all.min(), {-1, -2, 0});
    expectVec(all.max(), {3, 2, 9});
    // The faces belong to the box, so its far corner is inside while a point 0.01 beyond it in x
    // is not.
    EXPECT_TRUE(all.contains({3, 2, 9}));
    EXPECT_FALSE(all.contains({3.01f, 0, 1}));
}

TEST_F(RenderFixture, SkinnedRenderersAreNotMeshRenderers) {
    scene.createObject("Bar").addComponent<SkinnedRenderer>();
    scene.createObject("Gate").addComponent<MeshRenderer>();
    // A search by type also finds derived types: both components are Renderers, but the skinned
    // one does not derive from MeshRenderer.
    EXPECT_EQ(scene.findObjectsOfType<MeshRenderer>().size(), 1u);
    EXPECT_EQ(scene.findObjectsOfType<Renderer>().size(), 2u);
}

// --- materials ------------------------------------------------------------------------------

TEST_F(RenderFixture, EachCopyOwnsItsMaterials) {
    Object& stored = scene.createStoredObject("Gate");
    auto& r = stored.addComponent<MeshRenderer>();
    r.material().setColor("_BASE_COLOR", {0, 1, 0, 1});
    r.material().setFloat("_Value", 1.0f);
    // A renderer starts with one material, the one material() returns, so this becomes index 1.
    r.materials().emplace_back().name = "Glass";

    Object& a = scene.instantiate(stored);
    Object& b = scene.instantiate(stored);
    auto* ra = a.getComponent<MeshRenderer>();
    auto* rb = b.getComponent<MeshRenderer>();
    // Changed only after both copies exist. With shared materials, the other copy and the stored
    // object would read 0.25 too.
    ra->material().setFloat("_Value", 0.25f);
    ra->materials()[1].setTexture("_MainTex", "card_range");

    EXPECT_EQ(ra->material().getFloat("_Value"), 0.25f);
    EXPECT_EQ(rb->material().getFloat("_Value"), 1.0f);
    EXPECT_EQ(rb->materials()[1].getTexture("_MainTex"), "");
    EXPECT_EQ(r.material().getFloat("_Value"), 1.0f);
    EXPECT_EQ(rb->material().getColor("_BASE_COLOR"), (Color{0, 1, 0, 1}));

    // The dump lists every material with its named properties.
    auto json = dumpFields(*ra);
    EXPECT_EQ(json["mesh"]["kind"], 0);
    ASSERT_EQ(json["materials"].size(), 2u);
    EXPECT_EQ(json["materials"][0]["floats"][0]["name"], "_Value");
    // 0.25 has an exact binary form, so it passes through the dump unchanged and can be compared
    // for equality.
    EXPECT_EQ(json["materials"][0]["floats"][0]["value"], 0.25f);
    EXPECT_EQ(json["materials"][1]["textures"][0]["value"], "card_range");
}

// --- blend shapes ---------------------------------------------------------------------------

TEST_F(RenderFixture, BlendShapeWeightsByIndexAndName) {
    Object& o = scene.createObject("HealthBar");
    auto& s = o.addComponent<SkinnedRenderer>();
    // Indices follow the order of adding, and the second argument is the starting weight.
    EXPECT_EQ(s.addBlendShape("Fill", 100.0f), 0);
    EXPECT_EQ(s.addBlendShape("Glow"), 1);

    s.setBlendShapeWeight(0, s.blendShapeWeight(0) - 0.1f);
    EXPECT_FLOAT_EQ(s.blendShapeWeight("Fill"), 99.9f);
    s.setBlendShapeWeight("Glow", 30.0f);
    EXPECT_EQ(s.blendShapeWeight(1), 30.0f);
    s.setBlendShapeWeight(0, -0.05f);  // drained past empty: kept as written
    EXPECT_EQ(s.blendShapeWeight(0), -0.05f);

    // Out of range or unknown: reads 0, writes nothing, and says so.
    EXPECT_EQ(s.blendShapeWeight(2), 0.0f);
    // A negative index needs a check of its own; testing against the count from above would let it
    // through.
    s.setBlendShapeWeight(-1, 5.0f);
    s.setBlendShapeWeight("Missing", 5.0f);
    // Writing to an unknown name must not create a shape.
    EXPECT_EQ(s.blendShapeCount(), 2);
    EXPECT_TRUE(engine.log().contains("HealthBar: blend shape 2 out of range"));
    EXPECT_TRUE(engine.log().contains("blend shape -1 out of range"));
}

// --- camera ---------------------------------------------------------------------------------

TEST_F(RenderFixture, ScreenAndWorldConversionsAgree) {
    // Set before any conversion, since the results depend on the screen's size and shape. The
    // centre used at the end, (270, 480), is half of it.
    engine.setScreenSize({540.0f, 960.0f});
    Object& o = scene.createObject("Main Camera");
    o.node().setPosition({0.0f, 8.0f, -10.0f});
    o.node().setEulerAngles({30.0f, 10.0f, 0.0f});
    auto& cam = o.addComponent<Camera>();
    ASSERT_EQ(Camera::main(scene), &cam);

    for (Vec3 world : {Vec3(0, 0, 0), Vec3(-3, 1, 12), Vec3(4, -2, 30)}) {
        // The screen point keeps the depth in z, without which the way back could not pick one
        // point on the ray. The looser tolerance allows for float error building up over both
        // conversions.
        Vec3 screen = cam.worldToScreenPoint(world);
        expectVec(cam.screenToWorldPoint(screen), world, 1e-3f);
        Ray ray = cam.screenPointToRay({screen.x, screen.y});
        // Measured from the ray's own origin, so the check holds wherever along the line of sight
        // the ray begins.
        Vec3 toPoint = glm::normalize(world - ray.origin);
        expectVec(ray.direction, toPoint, 1e-4f);
        Vec3 viewport = cam.worldToViewportPoint(world);
        expectVec(cam.viewportToWorldPoint(viewport), world, 1e-3f);
    }
    // The screen centre looks straight ahead.
    expectVec(cam.screenPointToRay({270.0f, 480.0f}).direction, o.node().forward());
}

TEST(Plane, RaycastHitsBehindAndParallel) {
    Plane ground(Vec3(0, 2, 0), Vec3(0, 1, 0));  // y = 1, facing up (normal normalised)
    EXPECT_FLOAT_EQ(ground.normal.y, 1.0f);
    // Not reset between cases, so raycast has to write it on a miss as well; the starting -1
    // matches no expected value.
    float enter = -1.0f;
    struct Case {
        const char* what;
        Ray ray;
        bool hit;
        float enter;
    };
    // From y 5 down to the plane at y 1 is 4, and from -1 up to it is 2: both sides count as hits.
    // Facing away, the distance is reported as -4 with no hit, and a parallel ray reports 0.
    const Case cases[] = {
        {"down onto it", {{0, 5, 0}, {0, -1, 0}}, true, 4.0f},
        {"from below", {{0, -1, 0}, {0, 1, 0}}, true, 2.0f},
        {"away from it", {{0, 5, 0}, {0, 1, 0}}, false, -4.0f},
        {"parallel", {{0, 5, 0}, {1, 0, 0}}, false, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ground.raycast(c.ray, enter), c.hit) << c.what;
        EXPECT_FLOAT_EQ(enter, c.enter) << c.what;
    }
    // Normalising a zero vector would divide by zero, so the normal falls back to (0, 1, 0). The
    // plane then lies at y 3, and y 5 is 2 above it.
    Plane degenerate(Vec3(0.0f), Vec3(0, 3, 0));  // no direction: taken as facing up
    EXPECT_FLOAT_EQ(degenerate.distanceTo({0, 5, 0}), 2.0f);
}

// --- virtual cameras ------------------------------------------------------------------------

struct VirtualCameraFixture : RenderFixture {
    // The scene owns the objects and components; these pointers are filled in by SetUp for each
    // test.
    Object* camObject = nullptr;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;

    VirtualCamera& view(const char* name, Vec3 position, int priority) {
        Object& o = scene.createObject(name);
        o.node().setPosition(position);
        auto& v = o.addComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }
    void SetUp() override {
        camObject = &scene.createObject("Main Camera");
        camera = &camObject->addComponent<Camera>();
        brain = &camObject->addComponent<CameraBrain>();
        // At 0.1 s a frame, a full blend takes ten frames.
        brain->blendSeconds = 1.0f;
    }
    Vec3 cameraPosition() const { return camObject->node().position(); }
};

TEST_F(VirtualCameraFixture, HighestPriorityWinsAndTheLastEnabledBreaksTies) {
    auto& run = view("Run", {0, 5, -10}, 10);
    auto& low = view("Low", {50, 0, 0}, 5);
    frame();
    EXPECT_EQ(VirtualCamera::active(scene), &run);
    expectVec(cameraPosition(), {0, 5, -10});  // the first view is a cut
    EXPECT_FALSE(brain->isBlending());

    auto& place = view("Placement", {0, 10, 0}, 10);  // same priority, enabled later
    // The choice is made when asked, so switching views on and off shows here without running a
    // frame.
    EXPECT_EQ(VirtualCamera::active(scene), &place);
    place.object().setActive(false);
    EXPECT_EQ(VirtualCamera::active(scene), &run);
    place.object().setActive(true);
    EXPECT_EQ(VirtualCamera::active(scene), &place);

    // Disabling the component drops a view just as deactivating its object does. With both views
    // of priority 10 out, the 5 is left.
    place.setEnabled(false);
    run.setEnabled(false);
    EXPECT_EQ(VirtualCamera::active(scene), &low);
    low.priority = -100;  // alone, any priority is enough
    EXPECT_EQ(VirtualCamera::active(scene), &low);
}

TEST_F(VirtualCameraFixture, SwitchingBlendsFromWhereTheCameraIs) {
    auto& run = view("Run", {0, 0, 0}, 10);
    run.fieldOfView = 60.0f;
    // Puts the camera on the first view at once, which gives the blend below its starting point.
    frame();
    auto& place = view("Placement", {10, 0, 0}, 20);
    place.fieldOfView = 40.0f;

    frame();  // 0.1 s of a 1 s blend: barely moved
    EXPECT_TRUE(brain->isBlending());
    EXPECT_GT(cameraPosition().x, 0.0f);
    // A straight blend would be at exactly 1.0 after a tenth of the way to x 10, so staying below
    // it shows the slow start.
    EXPECT_LT(cameraPosition().x, 1.0f);
    for (int i = 0; i < 4; ++i)
        frame();  // half way: the eased blend is at its middle
    // Five frames make 0.5 s. Halfway, the easing gives half the distance: x is 5 and the field of
    // view, going from 60 to 40, is 50.
    EXPECT_NEAR(cameraPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-3f);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_FALSE(brain->isBlending());
    expectVec(cameraPosition(), {10, 0, 0});
    // Compared exactly: a finished blend has to land on the view's own value, not close to it.
    EXPECT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_EQ(brain->current().get(), &place);

    // Without a blend time the change is a cut.
    brain->blendSeconds = 0.0f;
    // The lower view is the best one left, and a single frame takes the camera from x 10 back to
    // 0.
    place.object().setActive(false);
    frame();
    expectVec(cameraPosition(), {0, 0, 0});
}

TEST_F(VirtualCameraFixture, FollowsAndLooksAtItsTargets) {
    Object& player = scene.createObject("Player");
    auto& v = view("Run", {0, 0, 0}, 10);
    v.follow = &player;
    v.followOffset = {0, 6, -8};
    v.lookAt = &player;
    v.lookAtOffset = {0, 1, 0};

    player.node().setPosition({2, 0, 30});
    frame();
    // The target's position plus the follow offset: (2, 0, 30) + (0, 6, -8).
    expectVec(cameraPosition(), {2, 6, 22});
    // The aim point is the target raised by the look-at offset, (2, 1, 30), seen from the camera's
    // new position.
    Vec3 expectForward = glm::normalize(Vec3(2, 1, 30) - Vec3(2, 6, 22));
    expectVec(camObject->node().forward(), expectForward);

    // A target that is gone leaves the view where it was.
    scene.destroy(player);
    // A destroyed object goes at the end of the frame, so this frame still has the target and the
    // next is the first without it.
    frame();
    frame();
    expectVec(cameraPosition(), {2, 6, 22});
}
