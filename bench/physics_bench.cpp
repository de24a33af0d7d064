// The physics bridge against a raw Bullet world holding the same bodies: N static triggers
// and N dynamic bodies moving through them, one lane each (a body overlaps its trigger about
// a quarter of the time, so pairs begin, stay and end all along). The bridge's figure is a
// whole step of ours: changes picked up, placements pushed, the world stepped, bodies written
// back and every contact delivered to a component.
//
// The raw loop does by hand the least a game needs from the same step: it reads every moving
// body's placement back, finds the touching pairs, tells begin, stay and end apart against the
// last step and counts one event for each side of each, so both figures pay for reporting
// contacts and `events_per_step` must come out the same for both.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpeed = 5.0f;   // units per second along z
constexpr int kFlipSteps = 100;  // bodies turn back every 2 s: from z = -5 to 5 and back
const Vec3 kTriggerSize{2.0f, 2.0f, 2.0f};
const Vec3 kBodySize{0.5f, 0.5f, 0.5f};

Vec3 lanePosition(int i, int n) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    return {static_cast<float>(i % side) * 3.0f, static_cast<float>(i / side) * 3.0f, 0.0f};
}

struct ContactCounter : ComponentOf<ContactCounter> {
    int64_t* events = nullptr;
    void onTriggerEnter(Collider&) override { ++*events; }
    void onTriggerStay(Collider&) override { ++*events; }
    void onTriggerExit(Collider&) override { ++*events; }
};

void BM_PhysicsBridge(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Engine engine(EngineConfig{.fixedDeltaTime = kStep, .echoLog = false});
    int64_t events = 0;
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < n; ++i) {
        Vec3 lane = lanePosition(i, n);
        Object& gate = engine.scene().createObject("Gate");
        gate.node().setPosition(lane);
        auto& trigger = gate.addComponent<BoxCollider>();
        trigger.setSize(kTriggerSize);
        trigger.setTrigger(true);
        gate.addComponent<ContactCounter>().events = &events;

        Object& shot = engine.scene().createObject("Shot");
        shot.node().setPosition(lane + Vec3(0, 0, -5.0f));
        shot.addComponent<BoxCollider>().setSize(kBodySize);
        shot.addComponent<ContactCounter>().events = &events;
        auto& rb = shot.addComponent<Rigidbody>();
        rb.useGravity = false;
        rb.setVelocity({0, 0, kSpeed});
        bodies.push_back(&rb);
    }
    PhysicsWorld& physics = engine.physics();
    int64_t steps = 0;
    float direction = 1.0f;
    auto tick = [&] {
        if (++steps % kFlipSteps == 0) {
            direction = -direction;
            for (Rigidbody* rb : bodies)
                rb->setVelocity({0, 0, kSpeed * direction});
        }
        physics.simulate(kStep);
    };
    for (int i = 0; i < 2 * kFlipSteps; ++i)
        tick();  // warm: every vector has grown
    events = 0;
    int64_t timed = steps;
    for (auto _ : state)
        tick();
    steps -= timed;
    state.counters["step_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["events_per_step"] =
        static_cast<double>(events) / static_cast<double>(std::max<int64_t>(steps, 1));
    state.counters["pairs"] = static_cast<double>(physics.touchingPairCount());
}

void BM_PhysicsRaw(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, 0, 0));
    // Sleeping bodies keep their bounds. The triggers below are plain collision objects, which
    // Bullet counts as active for good, so it still refreshes their bounds every step; the
    // bridge parks its static colliders instead (a raw world gets about the same by putting
    // them to sleep).
    world.setForceUpdateAllAabbs(false);
    btBoxShape triggerShape(btVector3(kTriggerSize.x, kTriggerSize.y, kTriggerSize.z) * 0.5f);
    std::vector<std::unique_ptr<btBoxShape>> bodyShapes;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < n; ++i) {
        Vec3 lane = lanePosition(i, n);
        auto t = std::make_unique<btCollisionObject>();
        t->setCollisionShape(&triggerShape);
        t->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(lane.x, lane.y, lane.z)));
        t->setCollisionFlags(t->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Triggers need a group of their own to see bodies (see the design notes on Bullet).
        world.addCollisionObject(t.get(), 2, 1);
        triggers.push_back(std::move(t));

        // One shape per body, as the bridge has one per collider.
        auto shape =
            std::make_unique<btBoxShape>(btVector3(kBodySize.x, kBodySize.y, kBodySize.z) * 0.5f);
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get(), inertia);
        info.m_startWorldTransform =
            btTransform(btQuaternion::getIdentity(), btVector3(lane.x, lane.y, lane.z - 5.0f));
        auto b = std::make_unique<btRigidBody>(info);
        world.addRigidBody(b.get(), 1, -1);
        b->setLinearVelocity(btVector3(0, 0, kSpeed));
        bodies.push_back(std::move(b));
        bodyShapes.push_back(std::move(shape));
    }
    for (int i = 0; i < n; ++i) {
        triggers[static_cast<size_t>(i)]->setUserIndex(2 * i);
        bodies[static_cast<size_t>(i)]->setUserIndex(2 * i + 1);
    }

    // What the game reads back: each body's placement, and the touching pairs of the step
    // (as user-index pairs, kept sorted to compare with the last step's).
    struct Placement {
        btVector3 position;
        btQuaternion rotation;
    };
    std::vector<Placement> placements(bodies.size());
    using Pair = std::pair<int, int>;
    std::vector<Pair> touching, last;
    int64_t events = 0;
    auto report = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (!bodies[i]->isActive()) continue;
            const btTransform& t = bodies[i]->getWorldTransform();
            placements[i] = {t.getOrigin(), t.getRotation()};
        }
        touching.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            bool touches = false;
            for (int j = 0; j < m->getNumContacts() && !touches; ++j)
                touches = m->getContactPoint(j).getDistance() <= 0.0f;
            int a = m->getBody0()->getUserIndex(), b = m->getBody1()->getUserIndex();
            if (touches) touching.push_back({std::min(a, b), std::max(a, b)});
            // A trigger's points are found afresh each step, or the end of an overlap lags.
            if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse())
                m->clearManifold();
        }
        std::sort(touching.begin(), touching.end());
        size_t i = 0, j = 0;
        while (i < touching.size() || j < last.size()) {
            if (j == last.size() || (i < touching.size() && touching[i] < last[j]))
                ++i;  // begin
            else if (i == touching.size() || last[j] < touching[i])
                ++j;  // end
            else
                ++i, ++j;  // stay
            events += 2;   // one for each side
        }
        last.swap(touching);
    };

    int64_t steps = 0;
    float direction = 1.0f;
    auto tick = [&] {
        if (++steps % kFlipSteps == 0) {
            direction = -direction;
            for (auto& b : bodies)
                b->setLinearVelocity(btVector3(0, 0, kSpeed * direction));
        }
        world.stepSimulation(kStep, 0, kStep);
        report();
    };
    for (int i = 0; i < 2 * kFlipSteps; ++i)
        tick();
    events = 0;
    int64_t timed = steps;
    for (auto _ : state)
        tick();
    steps -= timed;
    benchmark::DoNotOptimize(placements.data());
    state.counters["step_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["events_per_step"] =
        static_cast<double>(events) / static_cast<double>(std::max<int64_t>(steps, 1));
    state.counters["pairs"] = static_cast<double>(last.size());
    for (auto& b : bodies)
        world.removeRigidBody(b.get());
    for (auto& t : triggers)
        world.removeCollisionObject(t.get());
}

}  // namespace

BENCHMARK(BM_PhysicsBridge)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRaw)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
