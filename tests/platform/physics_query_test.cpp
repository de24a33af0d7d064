// Queries and layers of the physics world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"

using namespace platform;

namespace {

struct Counter : ComponentOf<Counter> {
    int enters = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
};

class PhysicsQuery : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    PhysicsWorld& physics() { return engine.physics(); }

    BoxCollider& box(const std::string& name, Vec3 pos, Vec3 size = Vec3(1.0f),
                     bool trigger = false) {
        Object& o = engine.scene().createObject(name);
        o.node().setPosition(pos);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    static std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->object().name());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(PhysicsQuery, RotatedBoxOverlapFindsWhatItsTurnReaches) {
    box("Front", {0, 0, 2.5f}, Vec3(0.5f));
    box("Side", {2.5f, 0, 0}, Vec3(0.5f), true);
    box("Far", {0, 0, 9});
    // A long thin box along x reaches "Side"; turned 90 degrees about y it reaches "Front".
    Vec3 half{3.0f, 0.2f, 0.2f};
    EXPECT_EQ(names(physics().overlapBox(Vec3(0.0f), half)), std::vector<std::string>{"Side"});
    Quat turned = angleAxis(90.0f, kUp);
    EXPECT_EQ(names(physics().overlapBox(Vec3(0.0f), half, turned)),
              std::vector<std::string>{"Front"});
    EXPECT_TRUE(
        physics().overlapBox(Vec3(0.0f), half, identityRotation(), kAllLayers, false).empty());
}

TEST_F(PhysicsQuery, OverlapSeesCollidersMovedOrEnabledSinceTheLastStep) {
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
    hit = physics().raycast(ray, 100.0f, kAllLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Wall");
    EXPECT_NEAR(hit->point.z, 5.5f, 1e-3f);
    EXPECT_FALSE(physics().raycast(ray, 5.0f, kAllLayers, false));  // short of the wall
}

TEST_F(PhysicsQuery, RaycastNamesTheChildColliderOfACompoundBody) {
    Object& body = engine.scene().createObject("Body");
    body.addComponent<Rigidbody>().useGravity = false;
    for (float x : {-1.0f, 1.0f}) {
        Object& part = engine.scene().createObject(x < 0 ? "Left" : "Right", &body);
        part.node().setLocalPosition({x, 0, 5});
        part.addComponent<SphereCollider>().radius = 0.5f;
    }
    auto hit = physics().raycast(Ray{{1, 0, 0}, kForward});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Right");
    EXPECT_EQ(hit->collider->attachedRigidbody(), body.getComponent<Rigidbody>());
    hit = physics().raycast(Ray{{-1, 0, 0}, kForward});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Left");
}

TEST_F(PhysicsQuery, LayersByNameAndTheCollisionMatrix) {
    int bullet = physics().layerIndex("Bullet");
    EXPECT_GT(bullet, 0);
    EXPECT_EQ(physics().layerIndex("Bullet"), bullet);
    EXPECT_EQ(physics().layerName(bullet), "Bullet");
    int ghost = physics().layerIndex("Ghost");

    BoxCollider& gate = box("Gate", {0, 0, 0}, Vec3(2.0f), true);
    auto& counter = gate.object().addComponent<Counter>();
    BoxCollider& shot = box("Shot", {0, 0, 0}, Vec3(0.2f));
    shot.object().addComponent<Rigidbody>().useGravity = false;
    shot.object().setLayer(bullet);
    gate.object().setLayer(ghost);
    physics().setLayersCollide(bullet, ghost, false);
    engine.runFrame(0.02f);
    EXPECT_EQ(counter.enters, 0);
    physics().setLayersCollide(bullet, ghost, true);  // pairs found before are filtered again
    engine.runFrame(0.02f);
    EXPECT_EQ(counter.enters, 1);

    EXPECT_TRUE(physics()
                    .overlapBox(Vec3(0.0f), Vec3(0.1f), identityRotation(),
                                physics().layerMask({"Default"}))
                    .empty());
    EXPECT_EQ(physics().overlapBox(Vec3(0.0f), Vec3(0.1f), identityRotation(), 1u << bullet).size(),
              1u);

    for (int i = 0; i < kLayerCount; ++i)
        physics().layerIndex("L" + std::to_string(i));
    EXPECT_EQ(physics().layerIndex("OneTooMany"), -1);
    EXPECT_TRUE(engine.log().contains("no free layer"));
}

TEST_F(PhysicsQuery, ShapesFollowTheirFieldsAndScale) {
    auto& o = engine.scene().createObject("Capsule");
    auto& cap = o.addComponent<CapsuleCollider>();
    cap.radius = 0.5f;
    cap.height = 4.0f;  // along y: from -2 to 2
    auto up = [&](float y) { return physics().raycast(Ray{{3, y, 0}, -kRight}).has_value(); };
    EXPECT_TRUE(up(1.8f));
    EXPECT_FALSE(up(2.2f));
    o.node().setLocalScale({1, 2, 1});  // now from -4 to 4
    EXPECT_TRUE(up(3.8f));
    auto& mesh = engine.scene().createObject("Hull").addComponent<MeshCollider>();
    mesh.points = {{0, 10, 0}, {1, 10, 0}, {0, 11, 0}, {0, 10, 1}};
    auto hit = physics().raycast(Ray{{0.2f, 10.2f, -5}, kForward});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &mesh);
}

}  // namespace
