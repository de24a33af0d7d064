// Bullets: the hop across the open cells, card effects, twins, hits, ricochets and expiry.
#include <gtest/gtest.h>

#include <algorithm>

#include "track/collidible_object.hpp"
#include "weapon_fixture.hpp"

using namespace weapon_test;

namespace {

/// A bullet made as a shot makes it: at the bullet model, a child of mold 0.
Projectile& Shoot(WeaponScene& s, float destroyTime = 5.0f, int mold = 0) {
    // Uses tier 0's template whatever tier is current, and sets speed and flight time by hand, so
    // the result does not depend on the tier numbers.
    Object& tpl = *s.tiers[0]->Projectile;
    MoldController& m = *s.molds[static_cast<size_t>(mold)];
    Vec3 at =
        m.shooter()->bulletGO ? m.shooter()->bulletGO->node().position() : m.node().position();
    // Parented to the mold like a real shot; losing that parent is later the sign of the launch.
    Object& o = s.e.scene().instantiate(tpl, at, platform::identityRotation(), &m.object());
    auto& p = *o.getComponent<Projectile>();
    p.speed = 10.0f;
    p.destroyTime = destroyTime;
    return p;
}

/// A bullet already in flight at `at` (a twin never hops), launched at once.
Projectile& Flying(WeaponScene& s, const Vec3& at, float destroyTime = 5.0f) {
    Object& o = s.e.scene().instantiate(*s.tiers[0]->Projectile, at, platform::identityRotation());
    auto& p = *o.getComponent<Projectile>();
    // Has to be set before MoveForward, so that the bullet counts as a twin and starts flying
    // without a hop.
    p.cloneBullet = true;
    p.speed = 10.0f;
    p.destroyTime = destroyTime;
    p.MoveForward();
    return p;
}

// A launch detaches the bullet from its mold or cell. This tells something only for bullets from
// Shoot, as those from Flying have no parent to begin with.
bool Launched(Projectile& p) {
    return p.object().parent() == nullptr;
}

}  // namespace

TEST(ProjectileHop, HoldsTheBulletForItsHopDurationThenLaunchesOnTheBulletLayer) {
    for (int open : {0, 1, 2, 3}) {
        SCOPED_TRACE(open);
        Options o;
        o.cellsPerMold = 3;
        o.maxGridCount = 3;
        WeaponScene s(o);
        s.frames(1, 0.02f);
        for (int i = 0; i < open; ++i)
            s.molds[0]->OpenNewGrid();
        Projectile& p = Shoot(s);
        // A Ref turns false once its object is destroyed, where a plain reference would dangle.
        // The frame limit in the loop keeps a bullet that is never launched from hanging the test.
        platform::Ref<Projectile> ref(p);
        int frames = 0;
        while (!Launched(*ref) && frames < 200) {
            s.e.runFrame(0.02f);
            ++frames;
        }
        // The launch can only be seen at whole frames, so the tolerance is a little over two
        // frames of 0.02 s.
        EXPECT_NEAR(frames * 0.02f, HopDuration(open), 0.045f);
        EXPECT_EQ(ref->nextGridIndex(), std::min(open, 3));
        EXPECT_EQ(ref->object().layer(), s.e.physics().layerIndex("Bullet"));
        EXPECT_TRUE(ref->Collider->enabled());
    }
}

TEST(ProjectileHop, WithNoOpenCellItRisesAndStepsAlongTheMoldsXWhichIsStraightAhead) {
    WeaponScene s;
    s.frames(1, 0.02f);
    Projectile& p = Shoot(s);
    // The step is measured in the mold's own space because the mold is rotated: one unit along its
    // x and a quarter up. The world-space check after it shows that this same step points along z.
    const platform::Node& mold = s.molds[0]->node();
    Vec3 start = p.node().position();
    Vec3 startInMold = mold.inverseTransformPoint(start);
    platform::Ref<Projectile> ref(p);
    while (!Launched(*ref))
        s.e.runFrame(0.02f);
    Vec3 d = mold.inverseTransformPoint(ref->node().position()) - startInMold;
    EXPECT_NEAR(d.x, 1.0f, 1e-3f);
    EXPECT_NEAR(d.y, 0.25f, 1e-3f);
    EXPECT_NEAR(d.z, 0.0f, 1e-3f);
    // The mold's x runs down the track: the step is ahead, not to the side.
    Vec3 w = ref->node().position() - start;
    EXPECT_NEAR(w.x, 0.0f, 1e-3f);
    EXPECT_NEAR(w.z, 1.0f, 1e-3f);
    EXPECT_NEAR(ref->PhysicsBody->velocity().z, 10.0f, 1e-3f);
    // 0.2 s at speed 10 adds about 2 units to the 1 from the hop. The limit of 1.5 is more than
    // the hop alone can reach, so passing it proves that the bullet flies.
    s.frames(10, 0.02f);
    EXPECT_GT(ref->node().position().z, start.z + 1.5f);
}

TEST(ProjectileHop, ACellMoreThanOneLandsTheBulletOnEachCellThenOneForward) {
    Options o;
    o.cellsPerMold = 2;
    WeaponScene s(o);
    s.frames(1, 0.02f);
    s.molds[0]->OpenNewGrid();
    s.molds[0]->OpenNewGrid();
    Projectile& p = Shoot(s);
    platform::Ref<Projectile> ref(p);
    s.frames(3, 0.02f);  // each hop starts by moving the bullet under its cell
    EXPECT_EQ(ref->object().parent(), &s.molds[0]->grids[0]->object());
    // Ten frames in all, 0.2 s, by which time the second hop has begun and the bullet hangs under
    // the second cell.
    s.frames(7, 0.02f);
    EXPECT_EQ(ref->object().parent(), &s.molds[0]->grids[1]->object());
    // It lands on the second cell before it leaves.
    const Vec3 onCell = s.molds[0]->grids[1]->node().transformPoint({0, 0.12f, 0});
    // The bullet is on the cell only for a moment, so the smallest distance over all frames is
    // kept instead of checking one chosen frame.
    float nearest = 1e9f;
    // The frame count ends the loop if the bullet never launches; the check after it then fails.
    while (!Launched(*ref) && s.e.time().frameCount < 100) {
        nearest = std::min(nearest, glm::distance(ref->node().position(), onCell));
        s.frames(1, 0.02f);
    }
    EXPECT_NEAR(nearest, 0.0f, 1e-3f);
    EXPECT_TRUE(Launched(*ref));
    // Off the last cell it steps straight ahead, at its mold's x.
    EXPECT_NEAR(ref->node().position().x, s.molds[0]->node().position().x, 1e-3f);
}

TEST(ProjectileCards, EveryEffectOnTheBullet) {
    WeaponScene s;
    s.frames(1, 0.02f);
    Projectile& p = Flying(s, {0, 0, 0});
    p.damage = 3;
    p.ricochetCount = 1;
    p.destroyTime = 1.0f;
    Vec3 scale = p.node().localScale();

    p.Bigger();
    // Lets the growth finish before the next card. Two steps of 1.4 give 1.96.
    s.run(0.12f);
    p.Bigger();  // compounds from the scale reached
    s.run(0.12f);
    EXPECT_NEAR(p.node().localScale().x, scale.x * 1.96f, 1e-4f);
    p.Cricital();
    p.Cricital();
    EXPECT_FLOAT_EQ(p.criticalProbability, 40.0f);
    p.UpgradeRicochet();
    EXPECT_FLOAT_EQ(p.ricochetCount, 2.0f);
    p.FireRange(10);
    p.FireRange(10);
    // Each card of 10 adds a flat 0.2 s: 1.0, 1.2, 1.4. Compounding would give 1.44. The time
    // already flown is not taken off, because destroyTime is a limit and not a remainder.
    EXPECT_NEAR(p.destroyTime, 1.4f, 1e-6f);
    p.Damage(5);
    EXPECT_FLOAT_EQ(p.damage, 8.0f);
    p.Double();
    p.Double();  // a flag: two double cards still make one twin
    EXPECT_TRUE(p.isDouble);
}

TEST(ProjectileTwins, DoubleIsTwoBulletsPointFourApartAndTwoDoubleCardsStillTwo) {
    WeaponScene s;
    s.frames(1, 0.02f);
    Object& o = s.e.scene().instantiate(*s.tiers[0]->Projectile, Vec3{1, 0, 0},
                                        platform::identityRotation());
    auto& p = *o.getComponent<Projectile>();
    p.cloneBullet = true;
    p.damage = 4;
    p.Double();
    p.Double();
    p.MoveForward();
    // Gives the bullets time to move apart to their final distance.
    s.run(0.2f);
    auto bullets = s.bullets();
    ASSERT_EQ(bullets.size(), 2u);
    // Sorted by x so that the checks do not depend on the order in which the scene lists its
    // bullets.
    std::sort(bullets.begin(), bullets.end(),
              [](auto* a, auto* b) { return a->node().position().x < b->node().position().x; });
    EXPECT_NEAR(bullets[1]->node().position().x - bullets[0]->node().position().x, 0.4f, 1e-3f);
    EXPECT_EQ(bullets[1], &p);  // the launched bullet on the right
    // Both bullets move 0.2 away from the starting x of 1: the launched one to 1.2, its twin to
    // 0.8.
    EXPECT_NEAR(p.node().position().x, 1.2f, 1e-3f);
    EXPECT_TRUE(bullets[0]->cloneBullet);
    EXPECT_FLOAT_EQ(bullets[0]->damage, 4.0f);  // twins carry the card effects
    EXPECT_NEAR(bullets[0]->PhysicsBody->velocity().z, p.PhysicsBody->velocity().z, 1e-4f);
}

TEST(ProjectileTwins, TripleIsThreeInARowPointTwoApartAroundTheLaunchedOne) {
    WeaponScene s;
    s.frames(1, 0.02f);
    Object& o = s.e.scene().instantiate(*s.tiers[0]->Projectile, Vec3{0, 0, 0},
                                        platform::identityRotation());
    auto& p = *o.getComponent<Projectile>();
    p.cloneBullet = true;
    p.Double();
    // Set on top of the double card. The result is three bullets, not four or more, and the
    // launched one stays in the middle instead of moving aside.
    p.isTriple = true;
    p.MoveForward();
    s.run(0.2f);
    auto bullets = s.bullets();
    ASSERT_EQ(bullets.size(), 3u);
    std::vector<float> xs;
    for (auto* b : bullets)
        xs.push_back(b->node().position().x);
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], -0.2f, 1e-3f);
    EXPECT_NEAR(xs[1], 0.0f, 1e-3f);
    EXPECT_NEAR(xs[2], 0.2f, 1e-3f);
    EXPECT_NEAR(p.node().position().x, 0.0f, 1e-3f);  // the launched bullet keeps its place
    // The flag is used up by the launch.
    EXPECT_FALSE(p.isTriple);
}

TEST(ProjectileTwins, ATwinExpiresAtTheSameStepAsItsOriginal) {
    WeaponScene s;
    s.frames(1, 0.02f);
    Object& o = s.e.scene().instantiate(*s.tiers[0]->Projectile, Vec3{0, 0, 0},
                                        platform::identityRotation());
    auto& p = *o.getComponent<Projectile>();
    p.cloneBullet = true;
    p.destroyTime = 0.5f;
    p.Double();
    p.MoveForward();
    s.run(0.1f);
    auto bullets = s.bullets();
    ASSERT_EQ(bullets.size(), 2u);
    Projectile* twin = bullets[0] == &p ? bullets[1] : bullets[0];
    // Compared after every frame, so a twin that expires even one frame early or late is caught.
    // The 0.8 s covers what is left of the half second.
    for (int i = 0; i < 40; ++i) {
        s.e.runFrame(0.02f);
        ASSERT_EQ(p.expiring(), twin->expiring()) << "frame " << i;
    }
    // Without this the loop would also pass if neither bullet ever expired.
    EXPECT_TRUE(p.expiring());
}

TEST(ProjectileRicochet, TargetChoice) {
    struct Case {
        std::vector<float> z;
        float bullet;
        int expected;
    };
    // The list holds the objects' z positions and the result is an index into it, or -1. Only
    // objects more than one unit ahead qualify: for a bullet at 10, 10.5 is too close, and 11.2
    // beats 12.
    for (const Case& c : {
             Case{{5, 3, 8}, 0, 1},    // the nearest ahead
             Case{{1, 4}, 0, 1},       // exactly one unit ahead is skipped
             Case{{3, 6, 3}, 0, 0},    // equal keys keep the scene order
             Case{{-5, 0.5f}, 0, -1},  // nothing more than one ahead
             Case{{}, 0, -1},
             Case{{12, 10.5f, 11.2f}, 10, 2},
         }) {
        EXPECT_EQ(ChooseRicochetTarget(c.z, c.bullet), c.expected);
    }
}

TEST(ProjectileRicochet, AHitWithRicochetsLeftAimsLevelAtTheNextObjectAndRestartsTheFlight) {
    WeaponScene s;
    s.frames(1, 0.02f);
    // The objects are placed relative to where the bullet really is, so the distance of one unit
    // to "Too close" holds exactly.
    auto place = [&](const char* name, const Vec3& at) {
        Object& o = s.e.scene().createObject(name);
        o.node().setPosition(at);
        o.addComponent<CollidibleObject>();
    };
    Projectile& p = Flying(s, {0, 0.5f, -2.0f}, 1.0f);
    p.UpgradeRicochet();  // 2: survives one hit
    // From z -2 at speed 10, 0.3 s brings the bullet to z 1.
    s.run(0.3f);          // hit at z 1, 0.3 s into its flight
    Vec3 here = p.node().position();
    ASSERT_NEAR(here.z, 1.0f, 0.05f);
    place("Too close", {0, 0, here.z + 1.0f});
    place("Target", {3, 5, here.z + 4.0f});
    place("Further", {0, 0, here.z + 8.0f});
    place("Behind", {0, 0, here.z - 3.0f});
    // Called directly in place of a collision, so the moment of the hit is fixed.
    p.Destroy();
    EXPECT_FALSE(p.spent());
    EXPECT_NEAR(p.flightTimer(), 0.0f, 1e-6f);
    // "Too close" is exactly one unit ahead: skipped. "Target" is aimed at level.
    Vec3 want = glm::normalize(Vec3{3.0f - here.x, 0.0f, 4.0f}) * 10.0f;
    Vec3 v = p.PhysicsBody->velocity();
    EXPECT_NEAR(v.x, want.x, 1e-3f);
    // The target is 4.5 units higher than the bullet, yet the height is left out of the aim and
    // the full speed of 10 stays in the horizontal plane.
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    EXPECT_NEAR(v.z, want.z, 1e-3f);
    // With the 0.3 s flown before the hit this makes 1.2 s, more than the limit of 1 s. The bullet
    // is still live only because the flight timer was set back to 0.
    s.run(0.9f);
    EXPECT_FALSE(p.expiring());  // a full second again from the ricochet
    s.run(0.2f);
    EXPECT_TRUE(p.expiring());
}

TEST(ProjectileHit, ABulletWithOneHitGoesAtOnceAndDealsNoSecondHit) {
    WeaponScene s;
    Object& effect = s.e.templates().create("Hit");
    s.tiers[0]->HitParticle = &effect;
    s.frames(1, 0.02f);
    Projectile& p = Flying(s, {0, 0, 3});
    p.HitParticle = &effect;
    p.damage = 6;
    // Taken before the hit, because p itself must not be used after the next frame has removed the
    // object.
    platform::Ref<Projectile> ref(p);
    p.Destroy();
    EXPECT_TRUE(p.spent());
    EXPECT_FLOAT_EQ(p.damage, 0.0f);  // a second target in the same step takes nothing
    // A repeated hit on a spent bullet must do nothing. A second effect in the scene would give it
    // away in the count below.
    p.Destroy();
    s.frames(1, 0.02f);
    EXPECT_FALSE(ref);
    auto effects = s.e.scene().roots();
    int copies = static_cast<int>(std::count_if(effects.begin(), effects.end(),
                                                [](Object* o) { return o->name() == "Hit"; }));
    EXPECT_EQ(copies, 1);
    s.run(1.1f);  // the effect goes after a second
    effects = s.e.scene().roots();
    EXPECT_EQ(
        std::count_if(effects.begin(), effects.end(), [](Object* o) { return o->name() == "Hit"; }),
        0);
}

TEST(ProjectileHit, WithOneRicochetCardItSurvivesTheFirstHitAndGoesAtTheSecond) {
    WeaponScene s;
    s.frames(1, 0.02f);
    Projectile& p = Flying(s, {0, 0, 0});
    p.ricochetCount = 1;
    p.UpgradeRicochet();
    platform::Ref<Projectile> ref(p);
    p.Destroy();
    // The removal is only visible after a frame, so without this step the survival check would
    // prove nothing. There is no object ahead here either: the bullet survives even with nothing
    // to aim at.
    s.frames(1, 0.02f);
    ASSERT_TRUE(ref);
    ref->Destroy();
    s.frames(1, 0.02f);
    EXPECT_FALSE(ref);
}

TEST(ProjectileExpiry, TheFlightTimeRunningOutDuringTheHopStillRemovesItASecondLater) {
    Options o;
    o.cellsPerMold = 3;
    o.maxGridCount = 3;
    WeaponScene s(o);
    s.frames(1, 0.02f);
    for (int i = 0; i < 3; ++i)
        s.molds[0]->OpenNewGrid();  // a 0.55 s hop
    // The flight time of 0.3 s is shorter than the hop, and its clock already runs while the
    // bullet is hopping.
    Projectile& p = Shoot(s, 0.3f);
    platform::Ref<Projectile> ref(p);
    // 0.4 s lies between the end of the flight time at 0.3 s and the launch at about 0.55 s.
    s.run(0.4f);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->expiring());
    EXPECT_FALSE(Launched(*ref));  // still hopping
    // An expiring bullet becomes solid and gets gravity, even while it is still hopping over the
    // cells.
    EXPECT_FALSE(ref->Collider->isTrigger());
    EXPECT_TRUE(ref->PhysicsBody->useGravity);
    // This brings the total to 1.4 s, past the 1.3 s at which a bullet that expired at 0.3 s is
    // due for removal.
    s.run(1.0f);  // launched in between: the launch does not save it
    EXPECT_FALSE(ref);
}
