/*
 * Carries a bullet from its mold to its removal. JumpAnim chains hops through tween callbacks, one
 * open cell at a time, until MoveForward detaches the bullet and gives it a velocity. From then on
 * fixedUpdate measures the flight and starts the final drop, while targets end or redirect the
 * flight through Destroy. A ricochet goes through MoveForward again, so it gets a full new flight
 * time. Twins skip the hops and take over their source's velocity and remaining time.
 */
#include "weapon/projectile.hpp"

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_system.hpp"
#include "track/collidible_object.hpp"
#include "weapon/grid_controller.hpp"
#include "weapon/mold_controller.hpp"

namespace Tarvok::Runner {

namespace {
// Steps added to a local position, so they are directions in the frame of the bullet's current
// parent.
constexpr platform::Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr platform::Vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr platform::Vec3 kRight{1.0f, 0.0f, 0.0f};
}  // namespace

namespace {
/// The nearest candidate ahead, the first one seen among equally near ones.
struct RicochetChoice {
    float bulletZ = 0.0f;
    int best = -1;
    float bestAhead = 0.0f;
    void consider(int index, float z) {
        // Written as a negation so that a NaN position is rejected too. For a bullet at z 10,
        // candidates at 10.5, 14, 12 and 12 give index 2: 10.5 is not beyond 11, and the second 12
        // is not strictly nearer.
        if (!(z > bulletZ + 1.0f)) return;
        const float ahead = z - bulletZ;
        if (best < 0 || ahead < bestAhead) {
            best = index;
            bestAhead = ahead;
        }
    }
};
}  // namespace

int ChooseRicochetTarget(std::span<const float> candidateZ, float bulletZ) {
    RicochetChoice choice{bulletZ};
    for (size_t i = 0; i < candidateZ.size(); ++i)
        choice.consider(static_cast<int>(i), candidateZ[i]);
    return choice.best;
}

// Leaves out the grid index, the mold and the running state; SetUpTwin fills in the first two for
// a twin.
Projectile::Projectile(const Projectile& o)
    : ComponentOf(o),
      HitParticle(o.HitParticle),
      damage(o.damage),
      criticalProbability(o.criticalProbability),
      ricochetCount(o.ricochetCount),
      PhysicsBody(o.PhysicsBody),
      Collider(o.Collider),
      speed(o.speed),
      destroyTime(o.destroyTime),
      isDouble(o.isDouble),
      isTriple(o.isTriple),
      cloneBullet(o.cloneBullet) {}

MoldController* Projectile::mold() const {
    return moldController.get();
}

namespace {
/// Physics time as the next step will read it: a step in progress counts as done.
double PhysicsClock(const platform::Time& t) {
    return t.fixedTime + (t.inFixedStep ? t.fixedDeltaTime : 0.0f);
}
}  // namespace

void Projectile::awake() {
    timerOrigin_ = PhysicsClock(engine().time());
}

void Projectile::start() {
    // ShootController creates the bullet under its own object, which also carries the mold, so the
    // search from the parent finds it. A twin has no parent and gets its mold from SetUpTwin.
    if (moldController.empty())
        if (platform::Object* parent = object().parent())
            moldController = parent->getComponentInChildren<MoldController>();
    if (!cloneBullet) JumpAnim();
}

void Projectile::JumpAnim() {
    auto& tweens = engine().tweens();
    platform::Node& n = node();
    // Compact, so that the tweens' callbacks do not allocate.
    const platform::CompactRef<Projectile> self = platform::Ref<Projectile>(this);
    auto launch = [self] {
        if (Projectile* p = self.get()) p->MoveForward();
    };

    MoldController* m = moldController.get();
    size_t g = static_cast<size_t>(gridIndex);
    // No mold, or every listed cell passed: step off and launch.
    if (m == nullptr || g >= m->grids.size()) {
        tweens
            .jumpLocal(object(), n.localPosition() + 0.25f * kUp + kForward, 0.0f, 1,
                       kLeaveHopSeconds)
            .onComplete(launch);
        return;
    }
    GridController* cell = m->grids[g].get();
    if (cell != nullptr && cell->object().activeInHierarchy()) {
        object().setParent(&cell->object(), true);
        // Advanced before the hop ends, so the JumpAnim call on landing looks at the following
        // cell.
        ++gridIndex;
        tweens.jumpLocal(object(), {0.0f, 0.12f, 0.0f}, 0.5f, 1, kCellHopSeconds)
            .onComplete([self] {
                if (Projectile* p = self.get()) p->JumpAnim();
            });
        return;
    }
    // Before the first cell the bullet is still in the mold's frame, where right points down the
    // track; on a cell, forward does.
    platform::Vec3 side = gridIndex > 0 ? kForward : kRight;
    tweens.jumpLocal(object(), n.localPosition() + 0.25f * kUp + side, 0.0f, 1, kLeaveHopSeconds)
        .onComplete(launch);
}

// Launches along the node's current forward, so a caller must turn the bullet first. The clock
// restarts here, which keeps the time spent hopping out of the flight time.
void Projectile::MoveForward() {
    if (isDouble) startRoutine(TwinRoutine());  // nothing to wait for otherwise
    timer = 0.0f;
    timerOrigin_ = PhysicsClock(engine().time());
    object().setParent(nullptr, true);
    if (platform::BoxCollider* c = Collider.get()) c->setEnabled(true);
    object().setLayer(engine().physics().layerIndex("Bullet"));
    if (platform::Rigidbody* rb = PhysicsBody.get()) rb->setVelocity(node().forward() * speed);
}

void Projectile::SetUpTwin(Projectile& twin, float xOffset) {
    twin.cloneBullet = true;
    twin.moldController = moldController;
    // A twin never launches itself, so without this copy it would have no velocity from its
    // source.
    if (PhysicsBody && twin.PhysicsBody) twin.PhysicsBody->setVelocity(PhysicsBody->velocity());
    twin.gridIndex = gridIndex;
    // The twin's own clock starts at its creation. With a flight time of 1.0 s and 0.06 s flown,
    // it gets 0.94 s and expires along with its source.
    twin.destroyTime = destroyTime - timer;
    platform::Node& tn = twin.node();
    engine().tweens().moveX(twin.object(), tn.position().x + xOffset, 0.1f);
}

platform::Routine Projectile::TwinRoutine() {
    if (!isDouble) co_return;
    // Cleared before the copies are made, since they inherit it and would split again at a
    // ricochet. isTriple may be copied as it has no effect without isDouble.
    isDouble = false;
    co_await platform::WaitSeconds{0.05f};

    platform::Vec3 at = node().position();
    platform::Object& first =
        scene().instantiate(object(), at, platform::identityRotation(), nullptr);
    platform::Object* second =
        isTriple ? &scene().instantiate(object(), at, platform::identityRotation(), nullptr)
                 : nullptr;
    if (auto* twin = first.getComponent<Projectile>()) SetUpTwin(*twin, -0.2f);
    // Two bullets end up 0.2 to either side of the old path; of three, the original keeps the
    // middle.
    if (second == nullptr) {
        engine().tweens().moveX(object(), node().position().x + 0.2f, 0.1f);
    } else {
        if (auto* twin = second->getComponent<Projectile>()) SetUpTwin(*twin, 0.2f);
        isTriple = false;
    }
}

void Projectile::fixedUpdate() {
    // The flight time counted in physics steps: this step included.
    const platform::Time& time = engine().time();
    // For a launch inside the step that reads 2.00, with steps of 0.02, the origin is 2.02; the
    // next step reads 2.02 and gives 0.02.
    timer = static_cast<float>(time.fixedTime - timerOrigin_) + time.fixedDeltaTime;
    // The time stays past the limit on later steps, so expiring_ keeps the drop from starting
    // twice.
    if (timer >= destroyTime && !expiring_) {
        expiring_ = true;
        *slowDownCor = startRoutine(SlowDown());
    }
}

platform::Routine Projectile::SlowDown() {
    // Turned solid and given gravity, the bullet falls for a second before it is removed.
    if (platform::BoxCollider* c = Collider.get()) c->setTrigger(false);
    if (platform::Rigidbody* rb = PhysicsBody.get()) rb->useGravity = true;
    co_await platform::WaitSeconds{1.0f};
    scene().destroy(object());
}

void Projectile::Destroy() {
    // Several targets may touch the bullet in one step; once a hit has removed it, it deals no
    // more hits and spawns no more effects.
    if (spent_) return;
    // A budget of 1 drops to 0 and removes the bullet; a budget of 2 leaves 1 and ricochets. The
    // hit effect appears in both cases.
    ricochetCount -= 1.0f;
    if (platform::Object* effect = HitParticle.get()) {
        platform::Object& e =
            scene().instantiate(*effect, node().position(), platform::identityRotation());
        scene().destroy(e, 1.0f);
    }
    if (ricochetCount <= 0.0f) {
        spent_ = true;
        damage = 0.0f;
        if (platform::BoxCollider* c = Collider.get()) c->setEnabled(false);
        // Ends tweens still running on the bullet, such as a twin's sideways move.
        engine().tweens().killTarget(object());
        scene().destroy(object());
        return;
    }
    Ricochet();
}

void Projectile::Ricochet() {
    // As ChooseRicochetTarget over every collidible, without making the lists.
    const platform::Vec3 here = node().position();
    RicochetChoice choice{here.z};
    CollidibleObject* picked = nullptr;
    int index = 0;
    scene().forEachObjectOfType<CollidibleObject>([&](CollidibleObject* c) {
        const int before = choice.best;
        choice.consider(index++, c->node().position().z);
        if (choice.best != before) picked = c;
    });
    // With nothing ahead the bullet flies on with its present velocity and clock.
    if (picked == nullptr) return;
    const platform::Vec3 target = picked->node().position();
    // Aims at the bullet's own height to keep the flight level, and comes before MoveForward,
    // which reads the new direction.
    node().lookAt({target.x, here.y, target.z});
    MoveForward();
}

void Projectile::Bigger() {
    // Multiplies the present scale, so a second card after the first growth has ended gives 1.4 x
    // 1.4 = 1.96.
    engine().tweens().scale(object(), node().localScale() * 1.4f, 0.1f);
}

void Projectile::Cricital() {
    criticalProbability += 20.0f;
}

void Projectile::visitFields(platform::FieldVisitor& v) {
    v.field("HitParticle", HitParticle);
    v.field("damage", damage);
    v.field("criticalProbability", criticalProbability);
    v.field("ricochetCount", ricochetCount);
    v.field("PhysicsBody", PhysicsBody);
    v.field("Collider", Collider);
    v.field("speed", speed);
    v.field("destroyTime", destroyTime);
    v.field("gridIndex", gridIndex);
    v.field("moldController", moldController);
    v.field("timer", timer);
    v.field("isDouble", isDouble);
    v.field("isTriple", isTriple);
    v.field("cloneBullet", cloneBullet);
}

}  // namespace Tarvok::Runner
