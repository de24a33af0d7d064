// Contacts between colliders: the trigger cases the game relies on, collisions, bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;  // 50 steps per second, one step per frame below

/// Writes "<frame> <self> <what> <other>" for every contact callback.
class Recorder : public ComponentOf<Recorder> {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(Recorder&, const std::string& what, Collider& other)> react;

    void onTriggerEnter(Collider& o) override { note("enter", o); }
    void onTriggerStay(Collider& o) override { note("stay", o); }
    void onTriggerExit(Collider& o) override { note("exit", o); }
    void onCollisionEnter(const Collision& c) override {
        lastCollision = c;
        note("hit", *c.collider);
    }
    void onCollisionStay(const Collision& c) override { note("touch", *c.collider); }
    void onCollisionExit(const Collision& c) override { note("part", *c.collider); }
    Collision lastCollision;

private:
    void note(const std::string& what, Collider& other) {
        if (log)
            log->push_back(std::to_string(engine().time().frameCount) + " " + object().name() +
                           " " + what + " " + other.object().name());
        if (react) react(*this, what, other);
    }
};

/// Runs `f` in the update of one frame.
class OnUpdate : public ComponentOf<OnUpdate> {
public:
    std::function<void()> f;
    void update() override {
        if (f) f();
    }
};

struct World {
    std::vector<std::string> log;  // outlives the engine: its teardown ends contacts too
    Engine engine{testing_support::quietConfig(kStep)};

    Scene& scene() { return engine.scene(); }
    PhysicsWorld& physics() { return engine.physics(); }

    Object& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger,
                Object* parent = nullptr) {
        Object& o = scene().createObject(name, parent);
        o.node().setPosition(pos);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        o.addComponent<Recorder>().log = &log;
        return o;
    }
    Rigidbody& body(Object& o, bool kinematic, bool gravity = false) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.isKinematic = kinematic;
        rb.useGravity = gravity;
        return rb;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(kStep);
    }
    /// Runs `f` during the update of the next frame, then that frame's rest.
    void duringNextUpdate(std::function<void()> f) {
        Object& o = scene().createObject("hook");
        auto& h = o.addComponent<OnUpdate>();
        h.f = [this, &o, f] {
            f();
            scene().destroy(o);
        };
        frames(1);
    }
    std::vector<std::string> sorted() const {
        auto v = log;
        std::sort(v.begin(), v.end());
        return v;
    }
};

std::vector<std::string> sortedLines(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// --- the trigger cases --------------------------------------------------------------------------

struct TriggerCase {
    const char* name;
    std::function<void(World&)> run;
    std::vector<std::string> expected;  // any order
};

// A kinematic "Body" (1 unit box) and a static trigger "Gate" (0.2 thick across z = 5).
Object& kinematicBody(World& w, Vec3 pos) {
    Object& b = w.box("Body", pos, Vec3(1.0f), false);
    w.body(b, true);
    return b;
}

const TriggerCase kTriggerCases[] = {
    {"BeginStayEnd",
     [](World& w) {
         w.box("Gate", {0, 0, 5}, {4, 4, 0.2f}, true);
         Object& b = kinematicBody(w, {0, 0, 0});
         w.frames(1);                      // 1: apart
         b.node().setPosition({0, 0, 5});  // pushed before the step of frame 2
         w.frames(2);                      // 2: begin, 3: stay
         b.node().setPosition({0, 0, 9});
         w.frames(2);  // 4: end, 5: nothing
     },
     {"2 Body enter Gate", "2 Gate enter Body", "3 Body stay Gate", "3 Gate stay Body",
      "4 Body exit Gate", "4 Gate exit Body"}},

    {"LeavingAndComingBackBetweenStepsIsNoReentry",
     [](World& w) {
         w.box("Gate", {0, 0, 5}, {4, 4, 0.2f}, true);
         Object& b = kinematicBody(w, {0, 0, 5});
         w.frames(1);
         w.duringNextUpdate([&] { b.node().setPosition({0, 0, 20}); });  // after frame 2's step
         b.node().setPosition({0, 0, 5});                                // back before frame 3's
         w.frames(1);
     },
     {"1 Body enter Gate", "1 Gate enter Body", "2 Body stay Gate", "2 Gate stay Body",
      "3 Body stay Gate", "3 Gate stay Body"}},

    {"ReentryWithinOneStepEndsThenBeginsAgain",
     [](World& w) {
         Object& g = w.box("Gate", {0, 0, 5}, {4, 4, 0.2f}, true);
         kinematicBody(w, {0, 0, 5});
         w.frames(1);
         // Disabled and enabled again between two steps: the old contact ends at once, the
         // new one begins at the next step.
         w.duringNextUpdate([&] {
             g.getComponent<BoxCollider>()->setEnabled(false);
             g.getComponent<BoxCollider>()->setEnabled(true);
         });
         w.frames(1);
     },
     {"1 Body enter Gate", "1 Gate enter Body", "2 Body stay Gate", "2 Gate stay Body",
      "2 Body exit Gate", "2 Gate exit Body", "3 Body enter Gate", "3 Gate enter Body"}},

    {"DestroyWhileOverlappingEndsForTheSurvivorOnly",
     [](World& w) {
         w.box("Gate", {0, 0, 5}, {4, 4, 0.2f}, true);
         Object& b = kinematicBody(w, {0, 0, 5});
         w.frames(1);
         w.scene().destroy(b);  // gone at the end of frame 2
         w.frames(2);
     },
     // Queued for destruction, the body hears nothing more; the gate hears the end.
     {"1 Body enter Gate", "1 Gate enter Body", "2 Gate stay Body", "2 Gate exit Body"}},

    {"DestroyAtOnceInsideACallback",
     [](World& w) {
         Object& g = w.box("Gate", {0, 0, 5}, {4, 4, 0.2f}, true);
         kinematicBody(w, {0, 0, 5});
         g.getComponent<Recorder>()->react = [&w](Recorder&, const std::string& what,
                                                  Collider& other) {
             if (what == "enter") w.scene().destroyImmediate(other.object());
         };
         w.frames(2);
     },
     // The body was destroyed by the gate's callback: its own enter is not delivered.
     {"1 Gate enter Body", "1 Gate exit Body"}},

    {"DisableAndEnableATrigger",
     [](World& w) {
         Object& g = w.box("Gate", {0, 0, 5}, {4, 4, 0.2f}, true);
         kinematicBody(w, {0, 0, 5});
         w.frames(1);
         w.duringNextUpdate([&] { g.getComponent<BoxCollider>()->setEnabled(false); });  // 2
         w.frames(1);                                                                    // 3
         w.duringNextUpdate([&] { g.getComponent<BoxCollider>()->setEnabled(true); });   // 4
         w.frames(1);                                                                    // 5
     },
     {"1 Body enter Gate", "1 Gate enter Body", "2 Body stay Gate", "2 Gate stay Body",
      "2 Body exit Gate", "2 Gate exit Body", "5 Body enter Gate", "5 Gate enter Body"}},

    {"DeactivatingTheObjectEndsWithoutTellingIt",
     [](World& w) {
         Object& g = w.box("Gate", {0, 0, 5}, {4, 4, 0.2f}, true);
         kinematicBody(w, {0, 0, 5});
         w.frames(1);
         w.duringNextUpdate([&] { g.setActive(false); });
         w.frames(1);
     },
     {"1 Body enter Gate", "1 Gate enter Body", "2 Body stay Gate", "2 Gate stay Body",
      "2 Body exit Gate"}},

    {"ChildColliderOfAKinematicBody",
     [](World& w) {
         w.box("Gate", {0, 0, 5}, {4, 4, 0.2f}, true);
         Object& player = w.scene().createObject("Player");
         w.body(player, true);
         Object& cell = w.box("Cell", {0, 0, 0}, Vec3(0.5f), false, &player);
         cell.node().setLocalPosition({1, 0, 0});
         w.frames(1);
         EXPECT_EQ(cell.getComponent<Collider>()->attachedRigidbody(),
                   player.getComponent<Rigidbody>());
         player.node().setPosition({0, 0, 5});  // the child follows its parent into the gate
         w.frames(1);
     },
     {"2 Cell enter Gate", "2 Gate enter Cell"}},

    {"StaticCollidersDoNotTouchEachOther",
     [](World& w) {
         w.box("Gate", {0, 0, 5}, {4, 4, 0.2f}, true);
         w.box("Wall", {0, 0, 5}, Vec3(1.0f), false);
         w.frames(2);
     },
     {}},
};

class TriggerCases : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerCases, DeliverTheExpectedCallbacks) {
    World w;
    GetParam().run(w);
    EXPECT_EQ(w.sorted(), sortedLines(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerCases, ::testing::ValuesIn(kTriggerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A bullet (0.2 box) at 30 units per second moves 0.6 per step: more than the 0.4 it can
// overlap a 0.2 gate. Whatever its starting offset it must begin one contact, then end it.
TEST(PhysicsTrigger, FastSmallBodyCrossingAThinGateBeginsOnce) {
    for (float start = 0.0f; start < 0.6f; start += 0.05f) {
        World w;
        w.box("Gate", {0, 0, 5}, {4, 4, 0.2f}, true);
        Object& bullet = w.box("Bullet", {0, 0, start}, Vec3(0.2f), true);
        w.body(bullet, false).setVelocity({0, 0, 30});
        w.frames(20);
        auto& log = w.log;
        auto count = [&](const std::string& s) {
            return std::count_if(log.begin(), log.end(),
                                 [&](auto& l) { return l.find(s) != std::string::npos; });
        };
        EXPECT_EQ(count("Gate enter Bullet"), 1) << "start " << start;
        EXPECT_EQ(count("Gate exit Bullet"), 1) << "start " << start;
        EXPECT_GT(bullet.node().position().z, 10.0f);
    }
}

// A body fast enough to pass several thin gates within one step meets each of them once,
// whichever way it crosses them; gates beside its path stay silent. Inside a zone it touches
// all along, it still meets every gate it crosses.
TEST(PhysicsTrigger, FastBodyCrossingSeveralGatesInOneStepMeetsEachOnce) {
    for (bool inZone : {false, true})
        for (Vec3 velocity : {Vec3(0, 0, 60), Vec3(0, 0, -60), Vec3(20, 0, 60), Vec3(0, 45, 45)}) {
            World w;
            if (inZone) w.box("Zone", Vec3(0.0f), Vec3(4000.0f), true);
            for (int i = 0; i < 3; ++i)
                w.box("Gate" + std::to_string(i), {0, 0, 5.0f + 0.3f * i}, {40, 40, 0.05f}, true);
            w.box("Aside", {0, -30, 5.3f}, {4, 4, 0.05f}, true);
            Vec3 start = velocity.z > 0 ? Vec3(0, 0, 0) : Vec3(0, 0, 10);
            Object& bullet = w.box("Bullet", start, Vec3(0.2f), true);
            w.body(bullet, false).setVelocity(velocity);
            w.frames(20);
            auto count = [&](const std::string& s) {
                return std::count_if(w.log.begin(), w.log.end(),
                                     [&](auto& l) { return l.find(s) != std::string::npos; });
            };
            std::string v =
                testing::PrintToString(std::vector<float>{velocity.x, velocity.y, velocity.z});
            for (int i = 0; i < 3; ++i) {
                std::string gate = "Gate" + std::to_string(i);
                EXPECT_EQ(count(gate + " enter Bullet"), 1) << gate << " at " << v;
                EXPECT_EQ(count(gate + " exit Bullet"), 1) << gate << " at " << v;
            }
            EXPECT_EQ(count("Aside "), 0) << v;
            EXPECT_EQ(count("Zone enter Bullet"), inZone ? 1 : 0) << v;
            EXPECT_EQ(count("Zone exit Bullet"), 0) << v;
        }
}

// A long bar spinning as it flies sweeps a different box each step: every gate it crosses
// within a step is met once.
TEST(PhysicsTrigger, FastSpinningBarMeetsEveryGateItCrosses) {
    for (float spin : {0.0f, 40.0f, -25.0f}) {
        World w;
        for (int i = 0; i < 6; ++i)
            w.box("Gate" + std::to_string(i), {0, 0, 5.0f + 2.1f * i}, {40, 40, 0.05f}, true);
        Object& bar = w.box("Bar", Vec3(0.0f), {0.1f, 0.1f, 1.0f}, true);
        Rigidbody& rb = w.body(bar, false);
        rb.setVelocity({0, 0, 60});
        rb.setAngularVelocity({spin, 0, 0});
        w.frames(20);
        for (int i = 0; i < 6; ++i) {
            std::string gate = "Gate" + std::to_string(i);
            auto entered = std::count_if(w.log.begin(), w.log.end(), [&](auto& l) {
                return l.find(gate + " enter Bar") != std::string::npos;
            });
            EXPECT_EQ(entered, 1) << gate << " at spin " << spin;
        }
    }
}

// Contacts that begin in one step go out in the order the scene made the colliders, each
// pair to its older side first, whatever slots earlier scenes left free. Three zones overlap
// where the body lands; played three times in one world, each after a different history of
// freed colliders (the first with the slots handed back in reverse), the order never changes.
TEST(PhysicsTrigger, ContactsOfOneStepFollowCreationOrderWhateverCameBefore) {
    World w;
    const std::vector<std::string> expected = {"Zone A enter Body", "Body enter Zone A",
                                               "Zone B enter Body", "Body enter Zone B",
                                               "Zone C enter Body", "Body enter Zone C"};
    for (int round = 0; round < 3; ++round) {
        std::vector<Object*> spare;
        for (int i = 0; i < 3 + round; ++i)
            spare.push_back(
                &w.box("Spare", {0, 0, -50.0f - 5.0f * static_cast<float>(i)}, Vec3(1.0f), true));
        w.frames(1);
        for (Object* o : spare)
            w.scene().destroyImmediate(*o);
        w.log.clear();
        std::vector<Object*> made;
        for (const char* name : {"Zone A", "Zone B", "Zone C"})
            made.push_back(&w.box(name, {0, 0, 5}, {4, 4, 1}, true));
        Object& body = kinematicBody(w, {0, 0, 20});
        made.push_back(&body);
        w.frames(1);
        body.node().setPosition({0, 0, 5});
        w.frames(1);
        std::vector<std::string> seen;
        for (const std::string& line : w.log)
            if (line.find(" enter ") != std::string::npos)
                seen.push_back(line.substr(line.find(' ') + 1));
        EXPECT_EQ(seen, expected) << "round " << round;
        for (Object* o : made)
            w.scene().destroyImmediate(*o);
    }
}

// Colliders copied from a template (every track object and the player's parts) take part in
// that order too, each with its own place: copies once all shared one, so the pairs of a step
// between copies merged into one and every contact but the first was lost.
TEST(PhysicsTrigger, CopiedCollidersEachKeepTheirOwnContacts) {
    World w;
    Object& zone = w.engine.templates().create("Zone");
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({4, 4, 1});
    box.setTrigger(true);
    zone.addComponent<Recorder>().log = &w.log;
    Object& bodyTemplate = w.engine.templates().create("Body");
    bodyTemplate.addComponent<BoxCollider>().setSize(Vec3(1.0f));
    bodyTemplate.addComponent<Rigidbody>().isKinematic = true;
    bodyTemplate.addComponent<Recorder>().log = &w.log;
    for (const char* name : {"Zone A", "Zone B", "Zone C"}) {
        Object& z = w.scene().instantiate(zone, {0, 0, 5}, identityRotation());
        z.setName(name);
    }
    Object& body = w.scene().instantiate(bodyTemplate, {0, 0, 20}, identityRotation());
    w.frames(1);
    body.node().setPosition({0, 0, 5});
    w.frames(1);
    std::vector<std::string> seen;
    for (const std::string& line : w.log)
        if (line.find(" enter ") != std::string::npos)
            seen.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(seen, (std::vector<std::string>{"Zone A enter Body", "Body enter Zone A",
                                              "Zone B enter Body", "Body enter Zone B",
                                              "Zone C enter Body", "Body enter Zone C"}));
}

// The bullet's end of flight: its collider turns solid and gravity takes it to the ground.
TEST(PhysicsTrigger, TriggerTurnedSolidWithGravityLandsOnTheGround) {
    World w;
    w.box("Ground", {0, -0.5f, 0}, {50, 1, 50}, false);
    Object& bullet = w.box("Bullet", {0, 1, 0}, Vec3(0.2f), true);
    Rigidbody& rb = w.body(bullet, false);
    rb.setVelocity({0, 0, 5});
    w.frames(10);
    EXPECT_NEAR(bullet.node().position().y, 1.0f, 1e-4f);  // no gravity yet
    bullet.getComponent<BoxCollider>()->setTrigger(false);
    rb.useGravity = true;
    w.frames(150);
    EXPECT_NEAR(bullet.node().position().y, 0.1f, 0.03f);  // resting on the ground's top
    EXPECT_LT(glm::length(rb.velocity()), 0.5f);
    auto& log = w.log;
    EXPECT_NE(
        std::find_if(log.begin(), log.end(),
                     [](auto& l) { return l.find("Bullet hit Ground") != std::string::npos; }),
        log.end());
}

TEST(PhysicsCollision, FallingBoxHitsTheGroundWithNormalAndVelocity) {
    World w;
    w.box("Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    Object& crate = w.box("Crate", {0, 3, 0}, Vec3(1.0f), false);
    w.body(crate, false, true);
    w.frames(100);
    const Collision& c = crate.getComponent<Recorder>()->lastCollision;
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_EQ(c.object->name(), "Ground");
    EXPECT_GT(c.contacts[0].normal.y, 0.9f);  // from the ground towards the crate
    EXPECT_LT(c.relativeVelocity.y, -3.0f);   // falling onto it
    EXPECT_NEAR(crate.node().position().y, 0.5f, 0.05f);
    int hits = 0, touches = 0;
    for (auto& l : w.log) {
        hits += l.find("Crate hit Ground") != std::string::npos;
        touches += l.find("Crate touch Ground") != std::string::npos;
    }
    EXPECT_EQ(hits, 1);
    EXPECT_GT(touches, 10);
}

// Components may spawn and destroy objects from contact callbacks; the spawned collider
// takes part from the next step on.
TEST(PhysicsCollision, CallbacksThatSpawnAndDestroyAreSafe) {
    World w;
    Object& gate = w.box("Gate", {0, 0, 5}, {4, 4, 0.2f}, true);
    Object& b = w.box("Body", {0, 0, 5}, Vec3(1.0f), false);
    w.body(b, true);
    gate.getComponent<Recorder>()->react = [&w](Recorder& self, const std::string& what,
                                                Collider&) {
        if (what != "enter" || self.object().name() != "Gate") return;
        w.box("Gate", {0, 0, 5}, {4, 4, 0.2f}, true);  // a replacement at the same place
        w.scene().destroy(self.object());
    };
    w.frames(3);
    int enters = 0;
    for (auto& l : w.log)
        enters += l.rfind(" Gate enter Body") != std::string::npos;
    EXPECT_EQ(enters, 2);  // the first gate at frame 1, its replacement at frame 2
    EXPECT_EQ(w.physics().colliderCount(), 2u);
}

// --- bodies
// ---------------------------------------------------------------------------------------

TEST(PhysicsBody, AddedAndRemovedAtRunTimeWithItsObject) {
    World w;
    Object& o = w.box("Crate", {0, 10, 0}, Vec3(1.0f), false);
    w.frames(5);
    EXPECT_EQ(o.node().position().y, 10.0f);  // static: nothing moves it
    Rigidbody& rb = w.body(o, false, true);
    rb.addForce({0, 0, 2}, ForceMode::VelocityChange);  // before its first step
    w.frames(25);
    EXPECT_LT(o.node().position().y, 9.0f);  // about half a second of falling
    EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-3f);
    rb.setEnabled(false);  // static again, where it is
    float y = o.node().position().y;
    w.frames(10);
    EXPECT_EQ(o.node().position().y, y);
    w.scene().destroy(o);
    w.frames(1);
    EXPECT_EQ(w.physics().bodyCount(), 0u);
    EXPECT_EQ(w.physics().colliderCount(), 0u);
}

TEST(PhysicsBody, ExplosionPushesAwayWithFalloffAndRespectsTheRadius) {
    World w;
    w.physics().setGravity(Vec3(0.0f));
    auto make = [&](const char* name, Vec3 pos) -> Rigidbody& {
        Object& o = w.box(name, pos, Vec3(0.2f), false);
        return w.body(o, false, false);
    };
    Rigidbody& near = make("Near", {2, 0, 0});
    Rigidbody& far = make("Far", {0, 0, 6});
    Rigidbody& outside = make("Outside", {0, 20, 0});
    for (Rigidbody* rb : {&near, &far, &outside})
        rb->addExplosionForce(100.0f, Vec3(0.0f), 15.0f, 0.0f, ForceMode::Impulse);
    EXPECT_NEAR(near.velocity().x, 100.0f * (1.0f - 2.0f / 15.0f), 1e-3f);
    EXPECT_NEAR(far.velocity().z, 100.0f * (1.0f - 6.0f / 15.0f), 1e-3f);
    EXPECT_EQ(outside.velocity(), Vec3(0.0f));
    w.frames(1);
    EXPECT_GT(near.node().position().x, 2.0f);
}

// Static colliders come and go and are moved by hand while other bodies fall asleep on the
// ground and wake again: every static keeps meeting what reaches it, whatever order the
// statics were made, removed or moved in.
TEST(PhysicsBody, StaticsAddedRemovedAndMovedAmongSleepingBodies) {
    World w;
    w.box("Ground", {0, -0.5f, 0}, {40, 1, 40}, false);
    std::vector<Object*> gates;
    for (int i = 0; i < 6; ++i)
        gates.push_back(&w.box("Gate" + std::to_string(i), {4.0f * i, 3, 10}, {2, 2, 2}, true));
    std::vector<Object*> crates;
    for (int i = 0; i < 3; ++i)
        w.body(*crates.emplace_back(
                   &w.box("Crate" + std::to_string(i), {4.0f * i, 1, 0}, Vec3(1.0f), false)),
               false, true);
    w.frames(150);  // the crates land and go to sleep
    for (Object* c : crates)
        EXPECT_TRUE(c->getComponent<Rigidbody>()->isSleeping()) << c->name();

    // The first, a middle and the last gate made go; one is moved over a kinematic pusher.
    for (int i : {0, 3, 5})
        w.scene().destroy(*gates[static_cast<size_t>(i)]);
    Object& pusher = w.box("Pusher", {-8, 1, 0}, Vec3(1.0f), false);
    w.body(pusher, true);
    w.frames(2);
    gates[4]->node().setPosition({-8, 1, 0});
    Object& late = w.box("Late", {8, 3, 10}, {2, 2, 2}, true);
    w.frames(2);
    // A crate woken and thrown up through the gates left standing and the one added late.
    crates[1]->getComponent<Rigidbody>()->setVelocity({0, 9, 10});
    crates[2]->node().setPosition({8, 3, 10});
    w.frames(60);

    auto has = [&](const std::string& line) {
        return std::any_of(w.log.begin(), w.log.end(),
                           [&](const std::string& l) { return l.find(line) != std::string::npos; });
    };
    EXPECT_TRUE(has("Gate4 enter Pusher"));
    EXPECT_TRUE(has("Crate2 enter Late"));
    EXPECT_TRUE(has("Gate1 enter Crate1") || has("Gate2 enter Crate1"))
        << testing::PrintToString(w.log);
    EXPECT_FALSE(has("Gate0 ") || has("Gate3 ") || has("Gate5 "));
    auto hit = w.physics().raycast({{-8, 10, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->object().name(), "Gate4");  // found at its new place
    EXPECT_EQ(w.physics().colliderCount(), 1u + 3u + 3u + 1u + 1u);
    (void)late;
}

TEST(PhysicsBody, KinematicSwitchAndHandMovedBodies) {
    World w;
    Object& o = w.box("Crate", {0, 5, 0}, Vec3(1.0f), false);
    Rigidbody& rb = w.body(o, true, true);
    w.frames(10);
    EXPECT_EQ(o.node().position().y, 5.0f);  // kinematic: gravity does not move it
    rb.isKinematic = false;
    w.frames(10);
    EXPECT_LT(o.node().position().y, 4.9f);
    o.node().setPosition({3, 20, 0});  // moved by hand: the body jumps there
    w.frames(1);
    EXPECT_NEAR(o.node().position().x, 3.0f, 1e-4f);
    EXPECT_GT(o.node().position().y, 19.0f);
}

}  // namespace

namespace {

// A falling body with a solid box and a larger trigger on a child: the box lands, the trigger
// reports the zone it sinks into, and the two never touch each other.
TEST(PhysicsBody, SolidAndTriggerCollidersOfOneBody) {
    World w;
    w.box("Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    w.box("Zone", {0, 0.5f, 0}, {4, 1, 4}, true);
    Object& crate = w.box("Crate", {0, 3, 0}, Vec3(1.0f), false);
    w.body(crate, false, true);
    w.box("Aura", {0, 3, 0}, Vec3(2.0f), true, &crate);
    w.frames(100);
    EXPECT_NEAR(crate.node().position().y, 0.5f, 0.05f);
    auto has = [&](const std::string& s) {
        return std::find_if(w.log.begin(), w.log.end(),
                            [&](auto& l) { return l.find(s) != std::string::npos; }) != w.log.end();
    };
    EXPECT_TRUE(has("Aura enter Zone"));
    EXPECT_TRUE(has("Crate enter Zone"));
    EXPECT_TRUE(has("Crate hit Ground"));
    EXPECT_FALSE(has("Aura enter Crate"));
}

}  // namespace

namespace {

// A torque turns a free body; a body with frozen rotation keeps its turn however it is pushed,
// a turning body frozen at run time stops turning, and a node can still be turned by hand.
TEST(PhysicsBody, FrozenRotationKeepsTheBodyUpright) {
    World w;
    Object& free = w.box("Free", {0, 0, 0}, Vec3(1.0f), false);
    Object& frozen = w.box("Frozen", {5, 0, 0}, Vec3(1.0f), false);
    Rigidbody& freeBody = w.body(free, false);
    freeBody.addTorque({0, 0, 50}, ForceMode::Impulse);
    Rigidbody& rb = w.body(frozen, false);
    rb.freezeRotation = true;
    rb.addTorque({0, 0, 50}, ForceMode::Impulse);
    rb.setAngularVelocity({3, 0, 0});
    w.frames(10);
    EXPECT_LT(std::abs(glm::dot(free.node().rotation(), identityRotation())), 0.99f);
    rb.addTorque({0, 40, 0});
    w.frames(10);
    EXPECT_GT(std::abs(glm::dot(frozen.node().rotation(), identityRotation())), 0.99999f);
    EXPECT_EQ(rb.angularVelocity(), Vec3(0));

    freeBody.freezeRotation = true;
    w.frames(1);
    const Quat held = free.node().rotation();
    w.frames(10);
    EXPECT_GT(std::abs(glm::dot(free.node().rotation(), held)), 0.99999f) << "stops turning";
    frozen.node().setRotation(fromEuler({0, 90, 0}));
    w.frames(2);
    EXPECT_GT(std::abs(glm::dot(frozen.node().rotation(), fromEuler({0, 90, 0}))), 0.99999f);
}

}  // namespace

// A track's worth of statics filed in one go (far more than a shipped level) rebuilds the
// broadphase while they come in and after: triggers along it, a moved one, one added and one
// removed afterwards are all met where they are, and a ray finds the right one.
TEST(PhysicsBody, ALongRowOfStaticsStillMeetsWhatCrossesThem) {
    World w;
    constexpr int kGates = 1200;
    std::vector<Object*> gates;
    for (int i = 0; i < kGates; ++i)
        gates.push_back(&w.box("Gate" + std::to_string(i), {0, 1, 4.0f * i}, {2, 2, 0.2f}, true));
    w.frames(2);
    Object& runner = w.box("Runner", {0, 1, 4.0f * 700 - 1.0f}, Vec3(1.0f), false);
    w.body(runner, true);
    w.frames(2);
    gates[900]->node().setPosition({30, 1, 0});
    w.scene().destroy(*gates[701]);
    w.box("Late", {0, 1, 4.0f * 700 + 6.0f}, {2, 2, 0.2f}, true);
    w.frames(2);
    for (int f = 0; f < 12; ++f) {
        runner.node().setPosition({0, 1, 4.0f * 700 - 1.0f + f * 1.0f});
        w.frames(1);
    }
    Object& probe = w.box("Probe", {30, 1, -3}, Vec3(1.0f), false);
    w.body(probe, true);
    w.frames(2);
    for (int f = 0; f < 6; ++f) {
        probe.node().setPosition({30, 1, -3.0f + f * 1.0f});
        w.frames(1);
    }
    auto has = [&](const std::string& line) {
        return std::any_of(w.log.begin(), w.log.end(),
                           [&](const std::string& l) { return l.find(line) != std::string::npos; });
    };
    EXPECT_TRUE(has("Gate700 enter Runner"));
    EXPECT_TRUE(has("Gate702 enter Runner"));
    EXPECT_TRUE(has("Late enter Runner"));
    EXPECT_FALSE(has("Gate701 ")) << "destroyed before the runner came";
    EXPECT_TRUE(has("Gate900 enter Probe")) << "met at the place it was moved to";
    EXPECT_FALSE(has("Gate699 ") || has("Gate703 ") || has("Gate0 "));
    auto hit = w.physics().raycast({{0, 10, 4.0f * 1100}, {0, -1, 0}});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->object().name(), "Gate1100");
}
