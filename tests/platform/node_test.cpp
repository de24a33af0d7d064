// Node placement: world and local conversions, re-parenting, look-at.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"

using namespace platform;

namespace {
// Compares each component within an absolute tolerance, since turns through matrices and
// quaternions leave rounding errors.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Node, WorldPlacementComposesDownTheHierarchy) {
    Engine e;
    Object& p = e.scene().createObject("p");
    Object& c = e.scene().createObject("c", &p);
    // A turn of 90 degrees about up takes +z to +x. The child's local (0, 0, 1) is scaled to (0,
    // 0, 2), turned to (2, 0, 0) and moved by 10, giving (12, 0, 0).
    p.node().setLocal({10, 0, 0}, fromEuler({0, 90, 0}), {2, 2, 2});
    c.node().setLocalPosition({0, 0, 1});
    expectNear(c.node().position(), {12, 0, 0});  // forward of p is +X, scaled by 2
    expectNear(c.node().forward(), {1, 0, 0});
    expectNear(c.node().lossyScale(), {2, 2, 2});
    expectNear(p.node().inverseTransformPoint(c.node().position()), {0, 0, 1});
    // Directions take the rotation but not the scale: the result has length 1 although p is scaled
    // by 2.
    expectNear(p.node().transformDirection({0, 0, 1}), {1, 0, 0});

    p.node().setLocalPosition({0, 0, 0});  // the cached child matrix follows
    expectNear(c.node().position(), {2, 0, 0});
    // Sets a world position, so the local one is derived by undoing the parent: p is now at the
    // origin with scale 2, and 5 / 2 = 2.5. The turn about y leaves that axis alone.
    c.node().setPosition({0, 5, 0});
    expectNear(c.node().localPosition(), {0, 2.5f, 0});
}

TEST(Node, ReparentKeepsWorldPlacementOrLocal) {
    Engine e;
    Object& a = e.scene().createObject("a");
    Object& b = e.scene().createObject("b");
    Object& c = e.scene().createObject("c");
    a.node().setLocalPosition({1, 0, 0});
    b.node().setLocal({0, 0, 5}, fromEuler({0, 180, 0}), {1, 1, 1});
    c.node().setLocalPosition({3, 0, 0});

    // With true the world placement stays and the local one is recomputed: (3, 0, 0) less b's (0,
    // 0, 5) is (3, 0, -5), and undoing the half turn gives (-3, 0, 5).
    c.setParent(&b, true);
    expectNear(c.node().position(), {3, 0, 0});
    expectNear(c.node().localPosition(), {-3, 0, 5});
    EXPECT_EQ(e.scene().roots().size(), 2u);

    // With false the local values stay and the world placement moves: a's (1, 0, 0) plus (-3, 0,
    // 5) is (-2, 0, 5).
    c.setParent(&a, false);
    expectNear(c.node().localPosition(), {-3, 0, 5});
    expectNear(c.node().position(), {-2, 0, 5});
    EXPECT_EQ(a.children().front(), &c);

    // c is already a child of a, so accepting this would make each the ancestor of the other. The
    // refusal leaves a as a root.
    a.setParent(&c);  // a cycle is refused
    EXPECT_EQ(a.parent(), nullptr);
}

TEST(Node, LookAtAndEulerRoundTrip) {
    Engine e;
    Object& a = e.scene().createObject("a");
    a.node().lookAt({5, 0, 5});
    expectNear(a.node().forward(), glm::normalize(Vec3{1, 0, 1}));
    expectNear(a.node().eulerAngles(), {0, 45, 0}, 1e-3f);
    for (Vec3 euler : {Vec3{10, 20, 30}, Vec3{350, 100, 5}, Vec3{0, 270, 0}}) {
        Quat q = fromEuler(euler);
        Quat back = fromEuler(toEuler(q));
        // Compares rotations instead of angles, since different Euler triples can mean the same
        // turn. A quaternion and its negative are also the same rotation, hence the absolute value
        // of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f);
    }
    // A positive turn about up brings forward to the right.
    expectNear(fromEuler({0, 90, 0}) * kForward, kRight);
}

namespace {
// World rotation and scale worked out from the local values alone, as the node defines them.
Quat rotationFromLocals(const Object& o) {
    // Each ancestor multiplies from the left, because a parent's turn applies after the child's.
    // The tests compare this result exactly, so a different order of products or a dropped
    // normalize could fail them through rounding alone.
    Quat q = o.node().localRotation();
    for (const Object* p = o.parent(); p; p = p->parent())
        q = p->node().localRotation() * q;
    return glm::normalize(q);
}
// Multiplies scales component by component and ignores rotation. With g at {2, 3, 4}, p at 1 and c
// at {1.5, 1, 2}, the result for c is {3, 3, 8}.
Vec3 scaleFromLocals(const Object& o) {
    Vec3 s = o.node().localScale();
    for (const Object* p = o.parent(); p; p = p->parent())
        s *= p->node().localScale();
    return s;
}
}  // namespace

TEST(Node, CachedWorldValuesFollowEveryChangeAboveThem) {
    Engine e;
    Scene& s = e.scene();
    Object& g = s.createObject("g");
    Object& p = s.createObject("p", &g);
    Object& c = s.createObject("c", &p);
    Object& other = s.createObject("other");
    other.node().setLocal({0, 1, 0}, fromEuler({0, 0, 30}), {0.5f, 3, 1});
    c.node().setLocal({1, 2, 3}, fromEuler({5, 10, 15}), {1.5f, 1, 2});

    // Each step changes something, then reads the world rotation and scale of one node only,
    // so that the next change finds the nodes above and beside it with their values unread.
    struct Step {
        const char* what;
        std::function<void()> change;
        const Object& read;
    };
    // The steps build on each other, so their order is part of the test. The second parent, for
    // instance, must not have been read before c moves under it, and p is read only after c has
    // already been read through it.
    const Step steps[] = {
        {"first read", [] {}, c},
        {"grandparent scaled",
         [&] {
             g.node().setLocalScale({2, 3, 4});
         },
         c},
        {"grandparent turned",
         [&] {
             g.node().setLocalEulerAngles({0, 40, 0});
         },
         c},
        {"parent moved, turned and scaled",
         [&] {
             p.node().setLocal({4, 0, 0}, fromEuler({20, 0, 0}), {0.25f, 1, 8});
         },
         c},
        {"moved under an unread parent", [&] { c.setParent(&other, false); }, c},
        {"its new parent turned",
         [&] {
             other.node().setLocalEulerAngles({90, 0, 0});
         },
         c},
        {"back, keeping its world placement", [&] { c.setParent(&p, true); }, c},
        {"parent read", [] {}, p},
        {"grandparent scaled again",
         [&] {
             g.node().setLocalScale({1, 0.5f, 1});
         },
         c},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(step.read.node().lossyScale(), scaleFromLocals(step.read));
        EXPECT_EQ(step.read.node().rotation(), rotationFromLocals(step.read));
    }
    // Finally reads all four nodes, including g and other, which no step read directly.
    for (const Object* o : {&c, &p, &g, &other}) {
        EXPECT_EQ(o->node().lossyScale(), scaleFromLocals(*o)) << o->name();
        EXPECT_EQ(o->node().rotation(), rotationFromLocals(*o)) << o->name();
        // A root has no parent to transform it, so its local position is its world position.
        const Vec3 at = o->parent() ? o->parent()->node().transformPoint(o->node().localPosition())
                                    : o->node().localPosition();
        expectNear(o->node().position(), at);
    }
}

TEST(Node, WritingTheHeldPlacementChangesNothingButAnyOtherBitDoes) {
    Engine e;
    Object& parent = e.scene().createObject("parent");
    Object& child = e.scene().createObject("child", &parent);
    Node& p = parent.node();
    p.setLocal({1, 2, 3}, fromEuler({0, 30, 0}), {2, 2, 2});
    child.node().setLocalPosition({0, 0, 1});
    struct Write {
        const char* what;
        std::function<void()> write;
        bool changes;
    };
    // Read back from the node instead of rebuilt from angles, so the "same rotation" cases write
    // exactly the stored bits.
    const Quat held = p.localRotation();
    // Each write starts from what the previous one left. The negative zero case replaces x = 1,
    // and the next one then alters nothing but the sign of that zero, which a comparison with ==
    // would miss. The parent is a root, so writing back its world placement equals writing its
    // local one.
    const Write writes[] = {
        {"same position",
         [&] {
             p.setLocalPosition({1, 2, 3});
         },
         false},
        {"same rotation", [&] { p.setLocalRotation(held); }, false},
        {"same scale",
         [&] {
             p.setLocalScale({2, 2, 2});
         },
         false},
        {"same all three",
         [&] {
             p.setLocal({1, 2, 3}, held, {2, 2, 2});
         },
         false},
        {"same world placement", [&] { p.setPositionAndRotation(p.position(), p.rotation()); },
         false},
        {"new position",
         [&] {
             p.setLocalPosition({1, 2, 4});
         },
         true},
        {"negative zero",
         [&] {
             p.setLocalPosition({-0.0f, 2, 4});
         },
         true},
        {"positive zero again",
         [&] {
             p.setLocalPosition({0.0f, 2, 4});
         },
         true},
        {"new scale",
         [&] {
             p.setLocalScale({2, 3, 2});
         },
         true},
        {"new rotation",
         [&] {
             p.setLocalEulerAngles({0, 31, 0});
         },
         true},
        {"new world placement",
         [&] {
             p.setPositionAndRotation({5, 5, 5}, p.rotation());
         },
         true},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        const Vec3 before = child.node().position();  // read: the count is reliable now
        const uint32_t count = p.changeCount(), childCount = child.node().changeCount();
        w.write();
        // Only whether the count moved is checked, not by how much.
        EXPECT_EQ(p.changeCount() != count, w.changes);
        // The child was not written itself; its count has to follow the parent's, since its world
        // placement depends on it.
        EXPECT_EQ(child.node().changeCount() != childCount, w.changes);
        const Vec3 expected = p.transformPoint(child.node().localPosition());
        EXPECT_EQ(child.node().position(), expected);
        if (!w.changes) {
            // Exact equality: a write that changes nothing must not shift the child even by
            // rounding.
            EXPECT_EQ(child.node().position(), before);
        }
    }
}
