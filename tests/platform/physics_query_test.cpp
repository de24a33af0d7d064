// Queries and layers of the physics world.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// Counts the trigger enters reported to the object it sits on, so the layer test can tell a
// filtered pair from a reported one.
struct Counter : ComponentOf<Counter> {
    int enters = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
};

// GoogleTest builds a new fixture for each test, so each one starts with its own engine, an empty
// set of test objects and no layer names left by another test.
class PhysicsQuery : public ::testing::Test {
protected:
    Engine engine{testing_support::quietConfig()};
    PhysicsWorld& physics() { return engine.physics(); }

    // Builds a collider on a new object of its own. The size is the full edge length, while
    // overlapBox takes half extents: a box of size 1 at z = 3 has its near face at 2.5.
    BoxCollider& box(const std::string& name, Vec3 pos, Vec3 size = Vec3(1.0f),
                     bool trigger = false) {
        Object& o = engine.scene().createObject(name);
        o.node().setPosition(pos);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return c;
    }
    // Sorting makes the comparison independent of the order in which a query returns its
    // colliders.
    static std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->object().name());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(PhysicsQuery, RotatedBoxOverlapFindsWhatItsTurnReaches) {
    // Front covers z from 2.25 to 2.75 and Side covers x over the same range, so a half length of
    // 3 reaches either one, while Far begins at 8.5.
    box("Front", {0, 0, 2.5f}, Vec3(0.5f));
    box("Side", {2.5f, 0, 0}, Vec3(0.5f), true);
    box("Far", {0, 0, 9});
    // A long thin box along x reaches "Side"; turned 90 degrees about y it reaches "Front".
    Vec3 half{3.0f, 0.2f, 0.2f};
    EXPECT_EQ(names(physics().overlapBox(Vec3(0.0f), half)), std::vector<std::string>{"Side"});
    // The quarter turn swaps the long axis from x to z; the box is then only 0.2 wide to each side
    // along x, so Side drops out.
    Quat turned = angleAxis(90.0f, kUp);
    EXPECT_EQ(names(physics().overlapBox(Vec3(0.0f), half, turned)),
              std::vector<std::string>{"Front"});
    // Side is the only box in reach without the turn, and it is a trigger, so refusing triggers
    // with the last argument leaves nothing.
    EXPECT_TRUE(
        physics().overlapBox(Vec3(0.0f), half, identityRotation(), kAllLayers, false).empty());
}

TEST_F(PhysicsQuery, OverlapSeesCollidersMovedOrEnabledSinceTheLastStep) {
    // No frame runs in this test, so the query itself must take in the new collider, its move and
    // its disabling.
    BoxCollider& c = box("Gate", {0, 0, 20});
    c.node().setPosition({0, 0, 0});  // no step in between
    EXPECT_EQ(physics().overlapBox(Vec3(0.0f), Vec3(0.1f)).size(), 1u);
    c.setEnabled(false);
    EXPECT_TRUE(physics().overlapBox(Vec3(0.0f), Vec3(0.1f)).empty());
}

TEST_F(PhysicsQuery, RaycastHitsTheNearestAcceptedCollider) {
    box("Trigger", {0, 0, 3}, Vec3(1.0f), true);
    box("Wall", {0, 0, 6});
    Ray ray{{0, 0, 0}, kForward};
    auto hit = physics().raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Trigger");
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    // With triggers refused the ray passes through the nearer box and goes on to the wall's near
    // face at 6 - 0.5.
    hit = physics().raycast(ray, 100.0f, kAllLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Wall");
    EXPECT_NEAR(hit->point.z, 5.5f, 1e-3f);
    // The trigger at 2.5 is within the 5 units but refused, so the result must be empty rather
    // than fall back to it.
    EXPECT_FALSE(physics().raycast(ray, 5.0f, kAllLayers, false));  // short of the wall
}

TEST_F(PhysicsQuery, RaycastNamesTheChildColliderOfACompoundBody) {
    Object& body = engine.scene().createObject("Body");
    body.addComponent<Rigidbody>().useGravity = false;
    for (float x : {-1.0f, 1.0f}) {
        // The parts carry no Rigidbody of their own; they belong to the one on their parent.
        Object& part = engine.scene().createObject(x < 0 ? "Left" : "Right", &body);
        // With radius 0.5 the spheres cover x from -1.5 to -0.5 and from 0.5 to 1.5, so each ray
        // can meet only one of them.
        part.node().setLocalPosition({x, 0, 5});
        part.addComponent<SphereCollider>().setRadius(0.5f);
    }
    auto hit = physics().raycast(Ray{{1, 0, 0}, kForward});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Right");
    // The hit names the part's own collider, and the body is reached from there through the
    // parent.
    EXPECT_EQ(hit->collider->attachedRigidbody(), body.getComponent<Rigidbody>());
    hit = physics().raycast(Ray{{-1, 0, 0}, kForward});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Left");
}

TEST_F(PhysicsQuery, LayersByNameAndTheCollisionMatrix) {
    // Asking for an unknown name claims a free layer for it, and asking again gives the same
    // index. Index 0 is already taken by the default layer.
    int bullet = physics().layerIndex("Bullet");
    EXPECT_GT(bullet, 0);
    EXPECT_EQ(physics().layerIndex("Bullet"), bullet);
    EXPECT_EQ(physics().layerName(bullet), "Bullet");
    int ghost = physics().layerIndex("Ghost");

    // Gate and Shot overlap from the start and never need to move, so only the layer matrix
    // decides whether an enter is reported.
    BoxCollider& gate = box("Gate", {0, 0, 0}, Vec3(2.0f), true);
    auto& counter = gate.object().addComponent<Counter>();
    BoxCollider& shot = box("Shot", {0, 0, 0}, Vec3(0.2f));
    // Without gravity the shot stays inside the gate through both frames.
    shot.object().addComponent<Rigidbody>().useGravity = false;
    shot.object().setLayer(bullet);
    gate.object().setLayer(ghost);
    physics().setLayersCollide(bullet, ghost, false);
    engine.runFrame(0.02f);
    EXPECT_EQ(counter.enters, 0);
    physics().setLayersCollide(bullet, ghost, true);  // pairs found before are filtered again
    engine.runFrame(0.02f);
    EXPECT_EQ(counter.enters, 1);

    // Both objects have left the default layer, so its mask matches neither.
    EXPECT_TRUE(physics()
                    .overlapBox(Vec3(0.0f), Vec3(0.1f), identityRotation(),
                                physics().layerMask({"Default"}))
                    .empty());
    // A mask holds one bit per layer index, so this one accepts Shot and leaves out Gate at the
    // same place.
    EXPECT_EQ(physics().overlapBox(Vec3(0.0f), Vec3(0.1f), identityRotation(), 1u << bullet).size(),
              1u);

    // Bullet, Ghost and the default layer already hold places, so kLayerCount further names are
    // more than enough to use up the rest.
    for (int i = 0; i < kLayerCount; ++i)
        physics().layerIndex("L" + std::to_string(i));
    EXPECT_EQ(physics().layerIndex("OneTooMany"), -1);
    EXPECT_TRUE(engine.log().contains("no free layer"));
}

TEST_F(PhysicsQuery, ShapesFollowTheirFieldsAndScale) {
    auto& o = engine.scene().createObject("Capsule");
    auto& cap = o.addComponent<CapsuleCollider>();
    cap.setRadius(0.5f);
    cap.setHeight(4.0f);  // along y: from -2 to 2
    // Fires along -x from x = 3 at the given height, which shows whether the capsule reaches that
    // high.
    auto up = [&](float y) { return physics().raycast(Ray{{3, y, 0}, -kRight}).has_value(); };
    EXPECT_TRUE(up(1.8f));
    EXPECT_FALSE(up(2.2f));
    o.node().setLocalScale({1, 2, 1});  // now from -4 to 4
    EXPECT_TRUE(up(3.8f));
    auto& mesh = engine.scene().createObject("Hull").addComponent<MeshCollider>();
    // The ray at x = 0.2, y = 10.2 enters through the face at z = 0, since 0.2 + 0.2 is less than
    // 1. The stretched capsule ends at y = 4, well below it.
    mesh.setPoints({{0, 10, 0}, {1, 10, 0}, {0, 11, 0}, {0, 10, 1}});
    auto hit = physics().raycast(Ray{{0.2f, 10.2f, -5}, kForward});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &mesh);
}

// The world looks again only at colliders whose setters ran, whose layer was set or whose node
// changed since it last looked: each case changes a settled collider one way and the next
// query must see it. A setter that forgets to tell the world leaves the old shape in place.
TEST(PhysicsChanges, EveryWayOfChangingASettledColliderReachesTheNextQuery) {
    // One way of changing a collider: make builds it on a fresh object, change alters it once it
    // has settled.
    struct Case {
        const char* name;
        std::function<Collider&(Object&)> make;
        std::function<void(Collider&)> change;
        // The result before the change must be the opposite, so a case can't pass when its change
        // has no effect.
        bool hitAfter = true;
    };
    // The probe is a ray along -x at height 1.5 that accepts solid colliders on the default
    // layer. Most changes bring a collider made at the origin into its way; "trigger" and
    // "layer" take one out of what it accepts.
    auto make = [](auto setUp) { return [setUp](Object& o) -> Collider& { return setUp(o); }; };
    // The default shapes must stay below the ray at 1.5, or the check before the change fails.
    auto unitBox = make([](Object& o) -> Collider& { return o.addComponent<BoxCollider>(); });
    // Reaches from -2 to 2 in y, so it blocks the ray until a case makes the probe refuse it.
    auto tallBox = make([](Object& o) -> Collider& {
        auto& c = o.addComponent<BoxCollider>();
        c.setSize({1, 4, 1});
        return c;
    });
    auto ball = make([](Object& o) -> Collider& { return o.addComponent<SphereCollider>(); });
    auto pill = make([](Object& o) -> Collider& { return o.addComponent<CapsuleCollider>(); });
    // Writes the size straight through the visited reference without calling setSize, so
    // visitFields has to lead to the same update.
    struct SizeWriter : FieldVisitor {
        void onValue(std::string_view name, Vec3& v) override {
            if (name == "size") v = {1, 4, 1};
        }
    };
    std::vector<Case> cases = {
        {"box size", unitBox,
         [](Collider& c) {
             static_cast<BoxCollider&>(c).setSize({1, 4, 1});
         }},
        {"box centre", unitBox,
         [](Collider& c) {
             static_cast<BoxCollider&>(c).setCenter({0, 1.5f, 0});
         }},
        {"sphere radius", ball,
         [](Collider& c) { static_cast<SphereCollider&>(c).setRadius(2.0f); }},
        {"sphere centre", ball,
         [](Collider& c) {
             static_cast<SphereCollider&>(c).setCenter({0, 1.5f, 0});
         }},
        {"capsule height", pill,
         [](Collider& c) { static_cast<CapsuleCollider&>(c).setHeight(4.0f); }},
        {"capsule radius", pill,
         [](Collider& c) { static_cast<CapsuleCollider&>(c).setRadius(2.0f); }},
        {"capsule centre", pill,
         [](Collider& c) {
             static_cast<CapsuleCollider&>(c).setCenter({0, 1.5f, 0});
         }},
        {"capsule axis", make([](Object& o) -> Collider& {
             auto& c = o.addComponent<CapsuleCollider>();
             // Lying along x it stays below the ray; turned to y, its height of 4 reaches up to 2.
             c.setHeight(4.0f);
             c.setDirection(0);
             return c;
         }),
         [](Collider& c) { static_cast<CapsuleCollider&>(c).setDirection(1); }},
        {"hull points", make([](Object& o) -> Collider& {
             auto& c = o.addComponent<MeshCollider>();
             // The top corner is at y = 1, so the ray passes over this hull; the later points
             // raise it to 2.
             c.setPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
             return c;
         }),
         [](Collider& c) {
             static_cast<MeshCollider&>(c).setPoints(
                 {{0, 0, -1}, {1, 0, 1}, {0, 2, 0}, {-1, 0, 1}});
         }},
        {"trigger", tallBox, [](Collider& c) { c.setTrigger(true); }, false},
        {"layer", tallBox,
         [](Collider& c) { c.object().setLayer(c.engine().physics().layerIndex("Elsewhere")); },
         false},
        {"field written by a visitor", unitBox,
         [](Collider& c) {
             SizeWriter w;
             c.visitFields(w);
         }},
        {"on a moving body", make([](Object& o) -> Collider& {
             // Without gravity the body stays at the origin during the frames before the change.
             o.addComponent<Rigidbody>().useGravity = false;
             return o.addComponent<BoxCollider>();
         }),
         [](Collider& c) {
             static_cast<BoxCollider&>(c).setSize({1, 4, 1});
         }},
        {"parent scaled", unitBox,
         [](Collider& c) {
             Object& parent = c.engine().scene().createObject("Parent");
             c.object().setParent(&parent, false);
             // This frame settles the new parent first, so the scale set next is the only change
             // left to notice, and it touches neither the collider nor its own node.
             c.engine().runFrame(0.02f);
             parent.node().setLocalScale({1, 4, 1});
         }},
        {"moved under a scaled parent", unitBox,
         [](Collider& c) {
             Object& parent = c.engine().scene().createObject("Parent");
             parent.node().setLocalScale({1, 4, 1});
             // Here the scale is there beforehand and attaching is the change. Passing false keeps
             // the local scale, so the box takes on the parent's 4 and reaches y = 2.
             c.object().setParent(&parent, false);
         }},
    };
    const uint32_t defaultOnly = 1u;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new engine for each case keeps colliders and layer names from one case out of the
        // next.
        Engine engine{testing_support::quietConfig()};
        Object& o = engine.scene().createObject("Probed");
        Collider& c = k.make(o);
        auto probe = [&] {
            return engine.physics().raycast(Ray{{3, 1.5f, 0}, -kRight}, 10.0f, defaultOnly, false);
        };
        engine.runFrame(0.02f);
        EXPECT_EQ(probe().has_value(), !k.hitAfter) << "before the change";
        engine.runFrame(0.02f);  // settled by a step and a query
        k.change(c);
        // No frame has run since the change, so the query alone must bring the shape up to date.
        EXPECT_EQ(probe().has_value(), k.hitAfter) << "right after the change";
        engine.runFrame(0.02f);
        // The step that follows must keep the new state and not bring back the old one.
        EXPECT_EQ(probe().has_value(), k.hitAfter) << "after a step";
    }
}

}  // namespace
