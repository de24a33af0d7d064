// Turning tweens must write the same rotation, to the bit, as the plain quaternion product of
// the start and the Euler turn: recordings compare rotations exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_curves.hpp"
#include "platform/tween/tween_system.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

bool sameBits(const Quat& a, const Quat& b) {
    return std::memcmp(&a, &b, sizeof(Quat)) == 0;
}

#if defined(__SSE2__)
TEST(TweenTurn, VectorProductMatchesTheQuaternionProductToTheBit) {
    // Signed zeros, half turns (w = 0), tiny and large parts, then random ones.
    std::vector<Quat> qs = {identityRotation(),
                            Quat(0.0f, 1.0f, 0.0f, 0.0f),
                            Quat(0.0f, 0.0f, 1.0f, 0.0f),
                            Quat(-0.0f, 0.0f, -0.0f, 1.0f),
                            Quat(1.0f, -0.0f, -0.0f, -0.0f),
                            Quat(0.70710677f, 0.0f, -0.70710677f, 0.0f),
                            Quat(-1.0f, 0.0f, 0.0f, 0.0f),
                            Quat(1e-20f, -3e-19f, 1.0f, 2e-30f),
                            Quat(5e3f, -2e4f, 7.5f, -1e-3f)};
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> part(-1.0f, 1.0f);
    for (int i = 0; i < 2000; ++i)
        qs.push_back(glm::normalize(Quat(part(rng), part(rng), part(rng), part(rng))));
    for (const Quat& p : qs) {
        for (const Quat& q : qs) {
            alignas(16) float lanes[4][4];
            tween_curves::productLanes(q, lanes);
            const Quat want = p * q;
            const Quat got = tween_curves::rotationProduct(p, lanes);
            ASSERT_TRUE(sameBits(got, want))
                << "p " << p.w << " " << p.x << " " << p.y << " " << p.z << " q " << q.w << " "
                << q.x << " " << q.y << " " << q.z;
        }
    }
}
#endif

TEST(TweenTurn, TurnsMatchTheEulerProductToTheBit) {
    Engine engine(testing_support::quietConfig());
    struct Case {
        Vec3 turn;
        Quat start;
        float duration;
    };
    // Tweens started together with the same turn (one after another in the list and apart),
    // different axes in between, starts other than none, an axis turned by nothing.
    const Quat tilted = glm::normalize(Quat(0.9f, 0.3f, -0.2f, 0.1f));
    const std::vector<Case> cases = {
        {{0, 360, 0}, identityRotation(), 1.0f},
        {{0, 360, 0}, identityRotation(), 1.0f},
        {{0, 360, 0}, tilted, 1.0f},
        {{90, 0, 45}, identityRotation(), 0.75f},
        {{0, 360, 0}, identityRotation(), 1.0f},
        {{-37.3f, 12.5f, 200}, tilted, 0.9f},
        {{0, -0.0f, 73.1f}, tilted, 0.6f},
        {{0, 360, 0}, tilted, 1.0f},
    };
    std::vector<Object*> objects;
    for (const Case& c : cases) {
        Object& o = engine.scene().createObject("o");
        o.node().setLocalRotation(c.start);
        engine.tweens().rotateBy(o, c.turn, c.duration).ease(Ease::Linear);
        objects.push_back(&o);
    }
    const float dt = 1.0f / 60.0f;
    std::vector<float> elapsed(cases.size(), 0.0f);
    for (int frame = 0; frame < 30; ++frame) {
        engine.runFrame(dt);
        for (size_t i = 0; i < cases.size(); ++i) {
            elapsed[i] += dt;
            const float u = elapsed[i] / cases[i].duration;
            const Quat start = Node::unitRotation(cases[i].start);
            const Quat want =
                Node::unitRotation(start * tween_curves::eulerTurn(cases[i].turn * u));
            ASSERT_TRUE(sameBits(objects[i]->node().localRotation(), want))
                << "tween " << i << " frame " << frame;
        }
    }
}

}  // namespace
