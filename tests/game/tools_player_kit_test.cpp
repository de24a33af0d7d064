// The movement kit: swipe within its clamp, the joystick walks (the transform one and the rigid
// body one), the floating walk's dead zone and its turn to any stick, death with and without a rag
// doll (and revival after the movement type changed while dead, and a rag doll that does not match
// the model), and the crowd's clamp, walls and despawn. Everything is driven through the input
// queue, as a user's fingers would.
#include <gtest/gtest.h>

#include <cmath>

#include "../platform/support/quiet_engine.hpp"
#include "kit_fixture.hpp"
#include "platform/animation/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/template_library.hpp"
#include "tools/player/crowd_controller.hpp"
#include "tools/player/death.hpp"
#include "tools/player/movement_states.hpp"
#include "tools/player/player_movement_controller.hpp"

using namespace kit_test;
using platform::Object;
using platform::Ref;
using platform::Vec3;
using Tarvok::Tools::Player::CopyPose;
using Tarvok::Tools::Player::CrowdController;
using Tarvok::Tools::Player::PlayerMovementController;
using MoveTypes = PlayerMovementController::MoveTypes;

namespace {

// Yaw in degrees: the ratio is x over z, so facing +z reads 0, +x reads 90 and -x reads -90, and
// 57.29578 turns radians into degrees. The height of the forward vector plays no part.
float Heading(const platform::Node& n) {
    const Vec3 f = n.forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

// A kit fixture whose pointers stay null until Build fills them. They point at objects in the
// scene, so after scene.destroy(*root) they must not be used until the next Build. Tests that loop
// over cases destroy the root, run a frame and build again.
struct PlayerKit : KitFixture {
    Object* root = nullptr;
    Object* model = nullptr;
    Object* doll = nullptr;
    PlayerMovementController* player = nullptr;
    platform::Rigidbody* body = nullptr;
    platform::CapsuleCollider* capsule = nullptr;
    platform::Animator* animator = nullptr;

    /// A character at (0, 0, 0) facing +z; its model and rag doll have the parts `modelParts`
    /// and `dollParts` (names, each a child of the one before it when it starts with '/',
    /// else of the root).
    void Build(MoveTypes type, bool physics = false, bool ragdoll = false,
               std::vector<const char*> modelParts = {"Hips", "/Spine", "/Head", "LegL"},
               std::vector<const char*> dollParts = {"Hips", "/Spine", "/Head", "LegL"}) {
        // The root is inactive while it is put together, so the controller starts only when it is
        // switched on at the end, with its references, movement type and flags already set.
        root = &scene.createObject("Player");
        root->setActive(false);
        body = &root->addComponent<platform::Rigidbody>();
        // The body starts kinematic and its collider a trigger. The physics walk turns both round,
        // and the tests read these two flags to tell which kind of movement is in force.
        body->isKinematic = true;
        body->useGravity = false;
        body->freezeRotation = true;
        capsule = &root->addComponent<platform::CapsuleCollider>();
        capsule->setTrigger(true);
        model = &scene.createObject("Model", root);
        animator = &model->addComponent<platform::Animator>();
        // The second name of each pair is the state the death test reads back: Die after Die(),
        // Idle after Revive().
        animator->transitions = {{"Die", "Die"}, {"Recover", "Idle"}};
        Parts(*model, modelParts, false);
        doll = &scene.createObject("Ragdoll", root);
        Parts(*doll, dollParts, true);
        doll->setActive(false);
        player = &root->addComponent<PlayerMovementController>();
        player->moveType = type;
        player->moveWithPhsyics = physics;
        player->dieWithRagdoll = ragdoll;
        player->speed = 2.0f;
        player->animator = Ref<platform::Animator>(*animator);
        player->ragdoll = Ref<Object>(*doll);
        player->rb = Ref<platform::Rigidbody>(*body);
        player->joystick = Ref<Tarvok::Tools::Joystick::VariableJoystick>(*joystick);
        player->playerCollider = Ref<platform::Collider>(*capsule);
        joystick->object().setActive(false);  // the joystick states switch it on
        root->setActive(true);
        Frames();  // started
    }

    // A name with '/' goes under the part made just before it, any other directly under `under`.
    // {"Hips", "/Spine", "/Head", "LegL"} gives Hips/Spine/Head, with LegL beside Hips. Names must
    // keep this order, as a '/' after LegL would nest under LegL.
    void Parts(Object& under, const std::vector<const char*>& names, bool bodies) {
        Object* last = &under;
        float y = 0.5f;
        for (const char* n : names) {
            const bool nested = n[0] == '/';
            Object& o = scene.createObject(nested ? n + 1 : n, nested ? last : &under);
            // The local height grows by 0.25 with each place in the list, not with depth. Equal
            // lists therefore build equal poses, while a part missing from one list shifts the
            // parts after it.
            o.node().setLocalPosition({0.1f, y, 0});
            y += 0.25f;
            if (bodies) {
                // Only the doll's parts get colliders and bodies. Gravity is off, so a doll does
                // not drop by its own weight once it is switched on.
                o.addComponent<platform::BoxCollider>().setSize(Vec3(0.2f));
                o.addComponent<platform::Rigidbody>().useGravity = false;
            }
            last = &o;
        }
    }

    /// Holds the joystick at `offset` ring radii from its centre.
    void Hold(const Vec2& offset) {
        // The finger is left down, so the stick keeps its value through later frames until the
        // test calls Up. The joystick must be on by then, which means a joystick movement type in
        // Build. An offset of {0, 1} is full forward, walking along +z.
        Down(kRingCenter);
        Move(kRingCenter + offset * kRadius);
    }
};

TEST_F(PlayerKit, SwipeMovesOnlyXAndNeverLeavesTheClampHoweverFastTheFinger) {
    for (float fps : {25.0f, 60.0f, 120.0f}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        // The frame time is set before Build, because Build already runs a frame.
        dt = 1.0f / fps;
        Build(MoveTypes::Swipe);
        player->swipeClamp = 3.0f;
        // A height of 0.5 and a depth of 7 would show a swipe that wrote more than x.
        root->node().setLocalPosition({0, 0.5f, 7});

        Down({540, 1500});
        // At 25 fps the step is 40 * 0.04 = 1.6 and at 120 fps about 0.33. Both are inside the
        // clamp of 3, so this checks the scale of the movement alone.
        Move({540 + 40, 1500});  // 40 px in one frame: x moves 40 * dt
        EXPECT_NEAR(root->node().localPosition().x, 40.0f * dt, 1e-4f);
        // Each target is so far from the last that the step overshoots the clamp even after
        // multiplying by dt, so x must land exactly on the limit. 3e38 is still a finite float,
        // just below the largest one.
        const struct {
            float to;
            float x;
        } flicks[] = {{1e7f, 3.0f}, {-1e7f, -3.0f}, {3e38f, 3.0f}};
        for (const auto& f : flicks) {
            Move({f.to, 1500});
            const Vec3 p = root->node().localPosition();
            EXPECT_FLOAT_EQ(p.x, f.x);
            EXPECT_FLOAT_EQ(p.y, 0.5f);
            EXPECT_FLOAT_EQ(p.z, 7.0f);
        }
        // From 3e38 to -3e38 the difference is -6e38, which overflows to minus infinity. The check
        // asks only for a position within the clamp, and a NaN would fail it too, since a
        // comparison with NaN is false.
        Move({-3e38f, 1500});  // a movement too large for a float
        EXPECT_LE(std::abs(root->node().localPosition().x), 3.0f);
        Up({0, 1500});

        // Another movement type no longer hears the fingers.
        player->SetMoveType(MoveTypes::JoystickWalk);
        const float x = root->node().localPosition().x;
        Down({540, 1500});
        Move({940, 1500});
        EXPECT_FLOAT_EQ(root->node().localPosition().x, x);
        Up({940, 1500});
        scene.destroy(*root);
        Frames();
    }
}

TEST_F(PlayerKit, PhysicsWalkMovesInBothTheFrameAndThePhysicsStep) {
    // One second with the stick held full right: the transform walk covers `speed`; the rigid
    // body walk moves the transform as much in its frames and its velocity moves it again in
    // the physics steps, so it covers about twice as much. Frames longer and shorter than the
    // physics step.
    for (float fps : {30.0f, 120.0f}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        dt = 1.0f / fps;
        // Indexed by the bool of the inner loop: 0 holds the transform walk, 1 the rigid body
        // walk.
        float covered[2] = {};
        for (bool physics : {false, true}) {
            Build(MoveTypes::JoystickWalk, physics);
            EXPECT_EQ(body->isKinematic, !physics);
            EXPECT_EQ(capsule->isTrigger(), !physics) << "the rigid body walk is solid";
            Hold({1, 0});
            const float startX = root->node().position().x;
            // fps frames of 1 / fps seconds make one second: 30 frames in the first pass, 120 in
            // the second.
            Frames(static_cast<int>(std::lround(fps)));
            covered[physics] = root->node().position().x - startX;
            EXPECT_NEAR(Heading(root->node()), 90.0f, 0.1f) << "faces where it walks";
            // The animator gets the stick's deflection, 1 at full tilt, and not the walking speed
            // of 2.
            EXPECT_FLOAT_EQ(animator->getFloat("Speed"), 1.0f);
            if (physics) {
                EXPECT_NEAR(body->velocity().x, player->speed, 1e-4f);
                EXPECT_NEAR(body->velocity().z, 0.0f, 1e-4f);
            }
            Up(kRingCenter);
            player->SetMoveType(MoveTypes::Swipe);  // stopping the walk makes it a trigger again
            EXPECT_TRUE(body->isKinematic);
            EXPECT_TRUE(capsule->isTrigger());
            scene.destroy(*root);
            Frames();
        }
        EXPECT_NEAR(covered[0], 2.0f, 0.1f);
        // One second at speed 2 gives 2 from the frames and 2 more from the physics steps. The
        // margin is wider than for the transform walk because steps and frames differ in length
        // and need not end together.
        EXPECT_NEAR(covered[1], 4.0f, 0.25f);
    }
}

TEST_F(PlayerKit, PhysicsWalkKeepsTheBodysFall) {
    Build(MoveTypes::JoystickWalk, true);
    // Build turns gravity off, so it is switched on here. A walk that wrote zero into the vertical
    // velocity each time it set the horizontal one would keep cancelling the fall, and y would
    // never pass -1.
    body->useGravity = true;
    Hold({0, 1});
    Frames(30);
    EXPECT_LT(body->velocity().y, -1.0f) << "the vertical velocity is the body's own";
    EXPECT_NEAR(body->velocity().z, player->speed, 1e-4f);
}

TEST_F(PlayerKit, FloatingWalkIgnoresTinyInputAndKeepsItsFacing) {
    Build(MoveTypes::JoystickFloat);
    // Facing +x while the stick points to +z means that even a small turn towards the stick would
    // show in the heading.
    root->node().setRotation(platform::fromEuler({0, 90, 0}));  // facing +x
    const Vec3 start = root->node().position();
    Hold({0, 0.04f});  // below the walk's own dead zone, above the joystick's (none)
    Frames(30);
    // The joystick does report the 0.04, so it is the walk that holds the character still. The
    // position is then compared exactly, since nothing may have been added to it.
    EXPECT_NEAR(joystick->Vertical(), 0.04f, 1e-3f);
    EXPECT_NEAR(Heading(root->node()), 90.0f, 1e-3f);
    EXPECT_EQ(root->node().position(), start);
    EXPECT_NEAR(animator->getFloat("Speed"), 0.04f, 1e-3f) << "the animator still hears it";

    // The finger is still down from Hold, so a move is enough. Half a radius is well above the
    // walk's dead zone, and the heading goes from 90 to about 0.
    Move(kRingCenter + Vec2(0, 0.5f) * kRadius);
    Frames(120);
    EXPECT_NEAR(Heading(root->node()), 0.0f, 1.0f) << "turned towards the stick (+z)";
    EXPECT_GT(root->node().position().z, start.z + 0.5f);
    Up(kRingCenter);
    // With the stick at zero there is no direction to turn to. The exact comparison shows that the
    // rotation is left alone and not rebuilt from a zero vector.
    const platform::Quat facing = root->node().rotation();
    Frames(10);
    EXPECT_EQ(root->node().rotation(), facing) << "a released stick keeps the facing";
}

TEST_F(PlayerKit, FloatingWalkTurnsToAnyStickEvenOneStraightBehind) {
    // Facing +z; sticks straight behind, to the side and behind to the right. The character
    // turns round to face each and glides that way.
    const Vec2 sticks[] = {{0, -1}, {-1, 0}, {0.7f, -0.7f}};
    // Straight behind is the special case: a half turn has no single shortest way round, and a
    // blend of two opposite directions passes through zero, so a careless turn can stall there.
    for (const Vec2& stick : sticks) {
        SCOPED_TRACE(testing::Message() << "stick " << stick.x << ", " << stick.y);
        Build(MoveTypes::JoystickFloat);
        Hold(stick);
        Frames(120);
        const Vec3 way = glm::normalize(Vec3(stick.x, 0, stick.y));
        // The stick's y is world z. A cosine above 0.9998 means facing within about 1.2 degrees of
        // the stick.
        EXPECT_GT(glm::dot(root->node().forward(), way), 0.9998f);
        // Travel is measured only after the 120 frames of turning, so the curve of the turn does
        // not count. The check on direction allows about 8 degrees, and the one on length rules
        // out standing still.
        const Vec3 before = root->node().position();
        Frames(30);
        const Vec3 moved = root->node().position() - before;
        EXPECT_GT(glm::dot(moved, way), 0.99f * glm::length(moved));
        EXPECT_GT(glm::length(moved), 0.5f);
        Up(kRingCenter);
        scene.destroy(*root);
        Frames();
    }
}

TEST_F(PlayerKit, RevivalAfterTheMoveTypeChangedWhileDeadKeepsTheCharacterOnTheFloor) {
    // Physics walk, rag doll death, another movement while dead, revival: the body must not be
    // dynamic with a trigger collider, or it falls through the floor for good.
    Object& floor = scene.createObject("Floor");
    // The floor is 1 thick around y -1.5, so its top is at y -1. A character that stays on it
    // keeps its root above -0.5, and one that falls through soon drops below that. The floor is
    // shared by all the passes.
    floor.node().setPosition({0, -1.5f, 0});
    floor.addComponent<platform::BoxCollider>().setSize({40, 1, 40});
    const struct {
        MoveTypes type;
        bool physics;
    } afterwards[] = {{MoveTypes::JoystickWalk, false},
                      {MoveTypes::Swipe, true},
                      {MoveTypes::JoystickFloat, true},
                      {MoveTypes::JoystickWalk, true}};
    for (const auto& a : afterwards) {
        SCOPED_TRACE(testing::Message() << Tarvok::Tools::Player::MoveTypeName(a.type)
                                        << (a.physics ? " with physics" : ""));
        Build(MoveTypes::JoystickWalk, true, true);
        body->useGravity = true;
        Frames(30);
        player->Die();
        Frames(30);
        // The flag is changed before SetMoveType and while the character is dead, so revival has
        // to use the new pair of settings and not those in force at death.
        player->moveWithPhsyics = a.physics;
        player->SetMoveType(a.type);
        player->Revive();
        // Either flag alone is fine: a kinematic trigger does not fall and a dynamic solid body
        // rests on the floor. Only dynamic together with trigger is ruled out.
        EXPECT_FALSE(!body->isKinematic && capsule->isTrigger());
        Frames(400);
        EXPECT_GT(root->node().position().y, -0.5f);
        scene.destroy(*root);
        Frames();
    }
}

TEST_F(PlayerKit, JoystickStatesSwitchTheJoystickOnAndOff) {
    Build(MoveTypes::Swipe);
    EXPECT_FALSE(joystick->object().activeSelf());
    for (MoveTypes t : {MoveTypes::JoystickWalk, MoveTypes::JoystickFloat}) {
        player->SetMoveType(t);
        EXPECT_TRUE(joystick->object().activeSelf());
        player->Die();
        EXPECT_FALSE(joystick->object().activeSelf()) << "off while dead";
        player->Revive();
        EXPECT_TRUE(joystick->object().activeSelf());
    }
    // 7 names no movement type, and the factory answers with null. The field is written directly,
    // so SetMoveType is not asked to enter a state that does not exist.
    player->moveType = static_cast<MoveTypes>(7);
    EXPECT_EQ(player->CreateMovementState(), nullptr);
}

TEST_F(PlayerKit, DeathWithoutRagdollPlaysTheAnimation) {
    Build(MoveTypes::JoystickWalk, true, false);
    player->Die();
    // The animator changes state as frames run, so one passes before its state is read, here and
    // after Revive.
    Frames();
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(animator->state(), "Die");
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(doll->activeSelf());
    player->Die();  // dying again changes nothing
    EXPECT_TRUE(player->IsDead());
    player->Revive();
    Frames();
    EXPECT_EQ(animator->state(), "Idle");
    EXPECT_FALSE(player->IsDead());
}

TEST_F(PlayerKit, DeathWithRagdollSwapsTheModelForTheDollAndRevivalSwapsBack) {
    Build(MoveTypes::JoystickWalk, true, true);
    root->node().setPosition({2, 0, 3});
    // Model and doll are built in the same pose, so the hips are moved and the spine is turned
    // first. Without that the comparisons below would hold even if nothing were copied.
    model->findChild("Hips")->node().setLocalPosition({0.3f, 0.2f, 0.1f});
    model->findChild("Hips/Spine")->node().setLocalEulerAngles({30, 0, 0});
    player->Die();
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(doll->activeSelf());
    EXPECT_FALSE(capsule->enabled());
    // While the doll is out, the character's own body is kinematic and its collider off, so only
    // the doll's parts take part in the physics.
    EXPECT_TRUE(body->isKinematic);
    for (const char* path : {"Hips", "Hips/Spine", "Hips/Spine/Head", "LegL"}) {
        SCOPED_TRACE(path);
        const platform::Node& m = model->findChild(path)->node();
        const platform::Node& d = doll->findChild(path)->node();
        EXPECT_LT(glm::length(m.position() - d.position()), 1e-4f);
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_GT(std::abs(glm::dot(m.rotation(), d.rotation())), 0.9999f);
        EXPECT_FALSE(doll->findChild(path)->getComponent<platform::Rigidbody>()->isKinematic);
    }
    EXPECT_FALSE(engine.log().contains("does not match"));

    player->Revive();
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(doll->activeSelf());
    EXPECT_TRUE(capsule->enabled());
    EXPECT_FALSE(body->isKinematic);
    // The doll is inactive again by now, so the search has to include inactive objects. Its bodies
    // must be kinematic again, ready for the next death.
    for (auto* b : doll->getComponentsInChildren<platform::Rigidbody>(true))
        EXPECT_TRUE(b->isKinematic);
}

// The two roots pair whatever their names, which is why a doll with nothing in common still counts
// 1. Below them, pairing only moves forward. With the doll's C, A, B, C is passed over to reach A,
// B follows, and C now lies behind: root, A and B make 3.
TEST(RagdollPose, PairsByNameInOrderAndNeverReadsPastEitherList) {
    // Each list: a root, then names in hierarchy order (all children of the root).
    struct Case {
        const char* name;
        std::vector<const char*> doll;
        int copied;
        // True only when both sides pair completely. With A, X, B, C, D all 4 model transforms are
        // copied, yet the doll has 6, so it is no match.
        bool matched;
    } cases[] = {
        {"same", {"A", "B", "C"}, 4, true},
        {"one missing", {"A", "C"}, 3, false},
        {"another order", {"C", "A", "B"}, 3, false},  // after A, C is not searched backwards
        {"only a root", {}, 1, false},
        {"more transforms", {"A", "X", "B", "C", "D"}, 4, false},
        {"no name in common", {"X", "Y"}, 1, false},
    };
    platform::Engine engine(testing_support::quietConfig());
    platform::Scene& scene = engine.scene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& model = scene.createObject("Model");
        float x = 1;
        for (const char* n : {"A", "B", "C"}) {
            Object& o = scene.createObject(n, &model);
            o.node().setLocalPosition({x, 2 * x, 0});
            x += 1;
        }
        // The children were placed while the root was at the origin and move along with it, so A
        // ends at (6, 2, 0). The doll's root stays at the origin until the copy, which the check
        // for (5, 0, 0) relies on.
        model.node().setPosition({5, 0, 0});
        Object& doll = scene.createObject("Doll");
        for (const char* n : c.doll)
            scene.createObject(n, &doll);
        const auto copy = CopyPose(model, doll);
        EXPECT_EQ(copy.copied, c.copied);
        EXPECT_EQ(copy.matched(), c.matched);
        EXPECT_EQ(copy.modelCount, 4);
        EXPECT_EQ(copy.ragdollCount, static_cast<int>(c.doll.size()) + 1);
        EXPECT_EQ(doll.node().position(), Vec3(5, 0, 0));
        for (Object* d : doll.children()) {
            const Object* m = model.findChild(d->name());
            // Without a full match some parts keep their own place, so positions are compared only
            // in the matching case. A doll name such as X finds no model part and gives null.
            if (m && c.matched) {
                EXPECT_EQ(d->node().position(), m->node().position()) << d->name();
            }
        }
        // No frame runs in this test, so the objects are removed at once and not left for the end
        // of a frame.
        scene.destroyImmediate(model);
        scene.destroyImmediate(doll);
    }
}

TEST_F(PlayerKit, AMismatchedRagdollCopiesWhatPairsAndLogsOnce) {
    // The model has 6 transforms with its root and the doll 4. Head and LegR have no partner,
    // which gives the "4 of 6" in the log.
    Build(MoveTypes::JoystickWalk, false, true, {"Hips", "/Spine", "/Head", "LegL", "LegR"},
          {"Hips", "/Spine", "LegL"});
    player->Die();
    EXPECT_TRUE(doll->activeSelf());
    EXPECT_EQ(doll->findChild("Hips/Spine")->node().position(),
              model->findChild("Hips/Spine")->node().position());
    // LegL is built at y 1.25 in the model but 1.0 in the doll, whose list is shorter, so equal
    // positions show that it was copied.
    EXPECT_EQ(doll->findChild("LegL")->node().position(),
              model->findChild("LegL")->node().position());
    // The second death meets the same mismatch again, and the count below must still be 1.
    player->Revive();
    player->Die();
    int warnings = 0;
    for (const auto& line : engine.log().lines())
        warnings += line.text.find("does not match the animated model") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(engine.log().contains("4 of 6 transforms copied, the rag doll has 4"));
}

// --- the crowd -----------------------------------------------------------------------------

struct Crowd : KitFixture {
    CrowdController* crowd = nullptr;
    Object* center = nullptr;
    Object* players = nullptr;
    Object* left = nullptr;
    Object* right = nullptr;

    Crowd() {
        // The member is a template and not an object in the scene; Spawn makes the crowd's members
        // from it. Its cube is 1 wide, and the expected clamps below are worked out from that
        // width.
        Object& member = engine.templates().create("Member");
        member.addComponent<platform::MeshRenderer>();  // a unit cube
        member.addComponent<platform::Rigidbody>().useGravity = false;
        Object& root = scene.createObject("Crowd");
        root.setActive(false);
        center = &scene.createObject("Center", &root);
        players = &scene.createObject("Players", &root);
        left = &scene.createObject("Left", &root);
        // The walls have a height and a depth of their own, so a write that touched more than
        // their x would show.
        left->node().setLocalPosition({-9, 1, 2});
        right = &scene.createObject("Right", &root);
        right->node().setLocalPosition({9, 1, 2});
        crowd = &root.addComponent<CrowdController>();
        crowd->crowdPlayer = Ref<Object>(member);
        crowd->center = Ref<Object>(*center);
        crowd->players = Ref<Object>(*players);
        crowd->leftWall = Ref<Object>(*left);
        crowd->rightWall = Ref<Object>(*right);
        root.setActive(true);
        Frames();  // a frame time for the steering
    }

    /// Spawns a member and puts it at local x.
    void SpawnAt(float x) {
        crowd->Spawn();
        // The place Spawn chose is overwritten, so the width of the crowd is known exactly.
        crowd->playerList.back().get()->node().setLocalPosition({x, 0, 0});
    }
    void Steer(float dx) {
        // The finger goes straight to HandleCrowd, past the input queue, so each call is one
        // steering step with exactly this movement.
        platform::Finger f;
        f.screenDelta = {dx, 0};
        crowd->HandleCrowd(f);
    }
};

TEST_F(Crowd, DeSpawnOnAnEmptyCrowdOnlyLogsGameOver) {
    crowd->DeSpawn();
    EXPECT_TRUE(engine.log().contains("GameOver"));
    EXPECT_TRUE(crowd->playerList.empty());
    SpawnAt(0);
    SpawnAt(1);
    Object* second = crowd->playerList.back().get();
    EXPECT_EQ(players->children().size(), 2u);
    EXPECT_EQ(second->node().localRotation(), platform::identityRotation());
    // The list and the child objects must shrink together. The list is read as a stack, last in,
    // first out, and the frame that follows lets the removed object leave its parent.
    crowd->DeSpawn();
    Frames();
    EXPECT_EQ(crowd->playerList.size(), 1u);
    EXPECT_EQ(players->children().size(), 1u) << "the last one spawned goes";
    EXPECT_EQ(players->children()[0], crowd->playerList[0].get());
}

TEST_F(Crowd, AWiderCrowdNarrowsTheRangeAndTheWallsFollowOnlyWhenTheClampIsWritten) {
    crowd->clamp = 1.25f;
    EXPECT_FLOAT_EQ(crowd->Clamp(), 1.25f) << "a fixed clamp without the automatic one";
    crowd->autoClampWithCrowd = true;
    crowd->platformWidth = 7.0f;
    SpawnAt(0);
    // Half the platform minus half the crowd. One cube is 1 wide: 3.5 - 0.5 = 3. Cubes at -1, 0
    // and 1 reach from -1.5 to 1.5, so the width is 3 and the limit 2.
    EXPECT_FLOAT_EQ(crowd->Clamp(), 3.0f);  // 3.5 - 1 / 2
    SpawnAt(-1);
    SpawnAt(1);
    EXPECT_FLOAT_EQ(crowd->Clamp(), 2.0f);  // 3.5 - 3 / 2
    EXPECT_EQ(left->node().localPosition(), Vec3(-9, 1, 2)) << "walls wait for a write";
    EXPECT_EQ(right->node().localPosition(), Vec3(9, 1, 2));

    crowd->SetClamp(0.5f);  // stored, but the automatic limit is the one in force
    EXPECT_FLOAT_EQ(crowd->clamp, 0.5f);
    // The walls go to the limit in force, 2, and not to the 0.5 just stored. Only their x changes.
    EXPECT_EQ(left->node().localPosition(), Vec3(-2, 1, 2));
    EXPECT_EQ(right->node().localPosition(), Vec3(2, 1, 2));

    for (float dx : {1e6f, -1e6f, 3e38f}) {
        Steer(dx);
        EXPECT_LE(std::abs(center->node().localPosition().x), 2.0f);
    }
    // Cubes at -5 and 5 make the crowd 11 wide, and 3.5 - 5.5 = -2. The limit stops at 0, as a
    // negative one would put the lower bound above the upper, and the centre can then only stand
    // at 0.
    SpawnAt(-5);
    SpawnAt(5);
    EXPECT_FLOAT_EQ(crowd->Clamp(), 0.0f) << "a crowd wider than the platform leaves no room";
    Steer(-1e6f);
    EXPECT_FLOAT_EQ(center->node().localPosition().x, 0.0f);
}

TEST_F(Crowd, MembersArePulledToTheCentreAndFaceTheControllersForward) {
    crowd->solidity = 2.0f;
    crowd->node().setRotation(platform::fromEuler({0, 90, 0}));
    SpawnAt(0);
    // The controller is turned by 90 degrees, so local places no longer match world ones. The
    // centre and the member are therefore set in world space.
    center->node().setPosition({0, 0, 0});
    Object* m = crowd->playerList[0].get();
    m->node().setPosition({0, 0, -3});
    crowd->MovePlayers();
    // The velocity is the way to the centre times solidity: (0, 0, 3) * 2 = (0, 0, 6). The member
    // moves along +z but faces +x, so its facing comes from the controller and not from its
    // motion.
    EXPECT_LT(glm::length(m->getComponent<platform::Rigidbody>()->velocity() - Vec3(0, 0, 6)),
              1e-4f);
    EXPECT_NEAR(Heading(m->node()), 90.0f, 1e-3f);
}

}  // namespace
