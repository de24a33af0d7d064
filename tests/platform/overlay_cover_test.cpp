// The overlay's covers: what is painted over the 3D view without a depth test is left out where
// a marked renderer stands in front of it, and only there.
#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/window/overlay_cover.hpp"

using namespace platform;

namespace {

EngineConfig quiet() {
    EngineConfig c;
    c.echoLog = false;
    return c;
}

}  // namespace

TEST(OverlayCover, HidesWhatLiesBehindAMarkedRendererUnderItsOutline) {
    Engine engine{quiet()};
    engine.setScreenSize({540, 960});
    Object& cam = engine.scene().createObject("Camera");
    Camera& camera = cam.addComponent<Camera>();  // at the origin, looking along +z
    Object& hand = engine.scene().createObject("Hand");
    hand.node().setLocalPosition({0, 0, 5});  // a unit cube five units ahead
    auto& r = hand.addComponent<MeshRenderer>();
    Object& plain = engine.scene().createObject("Plain");
    plain.node().setLocalPosition({2, 0, 5});  // unmarked: hides nothing
    plain.addComponent<MeshRenderer>();
    engine.runFrame(1.0f / 60.0f);

    EXPECT_TRUE(overlayCovers(engine.scene(), camera).empty()) << "nothing is marked";
    r.coversOverlay = true;
    const std::vector<OverlayCover> covers = overlayCovers(engine.scene(), camera);
    ASSERT_EQ(covers.size(), 1u);
    EXPECT_NEAR(covers[0].depth, 4.5f, 1e-3f) << "its nearest face";

    auto at = [&](Vec3 p) {
        const Vec3 s = camera.worldToScreenPoint(p);
        return coveredByOverlay(covers, {s.x, s.y}, glm::dot(p, Vec3(0, 0, 1)));
    };
    struct Case {
        Vec3 point;
        bool covered;
        const char* what;
    } cases[] = {
        {{0, 0, 10}, true, "straight behind"},
        {{0.3f, -0.3f, 6}, true, "behind, off centre"},
        {{0, 0, 3}, false, "in front"},
        {{0, 1.5f, 10}, false, "behind but beside the outline"},
        {{4, 0, 10}, false, "behind the unmarked one"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.point), c.covered) << c.what;

    hand.setActive(false);
    EXPECT_TRUE(overlayCovers(engine.scene(), camera).empty()) << "an inactive one hides nothing";
}
