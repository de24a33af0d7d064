#include "content/environment_templates.hpp"

#include "content/level_theme.hpp"

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/spline/spline_path.hpp"
#include "track/enviroment.hpp"
#include "track/track_end.hpp"

namespace Tarvok::Content {

namespace {

using platform::Vec3;

platform::Object& box(platform::Engine& e, platform::Object& parent, const char* name,
                      platform::Vec3 pos, platform::Vec3 scale, platform::Color color,
                      platform::MeshKind kind = platform::MeshKind::Cube) {
    platform::Object& o = e.scene().createStoredObject(name, &parent);
    o.node().setLocal(pos, platform::identityRotation(), scale);
    auto& r = o.addComponent<platform::MeshRenderer>();
    r.mesh.kind = kind;
    r.material().color = color;
    return o;
}

}  // namespace

void RegisterEnvironmentTemplates(platform::Engine& e) {
    // The track runs along +z from the origin. Its spline's second point is moved to the
    // finish's showcase when a level has a finish.
    constexpr float kLength = 400.0f;
    platform::Object& env = e.templates().create("Environment");
    auto& enviroment = env.addComponent<Runner::Enviroment>();
    env.addComponent<Runner::TrackEnd>();  // a run that reaches the end of the track ends

    platform::Object& spline = e.scene().createStoredObject("Track Spline", &env);
    auto& path = spline.addComponent<platform::SplinePath>();
    path.setPoints(
        {platform::SplinePoint::at({0, 0, 0}), platform::SplinePoint::at({0, 0, kLength})});
    enviroment.MapSpline = platform::Ref<platform::SplinePath>(path);

    auto& theme = env.addComponent<LevelTheme>();
    auto renderer = [](platform::Object& o) {
        return platform::Ref<platform::MeshRenderer>(*o.getComponent<platform::MeshRenderer>());
    };
    const platform::Color grey{0.5f, 0.5f, 0.5f, 1};  // every part takes its theme's colour
    platform::Object& ground = box(e, env, "Ground", {0, -0.55f, kLength * 0.5f - 20.0f},
                                   {7.0f, 1.0f, kLength + 40.0f}, grey);
    // Solid for what lands on the track (rag dolls); the layer keeps everything else out.
    ground.setLayer(e.physics().layerIndex("Ground"));
    ground.addComponent<platform::BoxCollider>();
    theme.road = renderer(ground);
    for (float x : {-3.7f, 3.7f})
        theme.rails.push_back(
            renderer(box(e, env, x < 0 ? "Left Rail" : "Right Rail",
                         {x, -0.2f, kLength * 0.5f - 20.0f}, {0.4f, 0.5f, kLength + 40.0f}, grey)));
    theme.water = renderer(box(e, env, "Water", {0, -1.5f, kLength * 0.5f}, {60.0f, 1.0f, 60.0f},
                               grey, platform::MeshKind::Plane));
    // Lane stripes every 10 units make speed readable.
    for (int i = 0; i < static_cast<int>(kLength / 10.0f); ++i) {
        theme.stripes.push_back(
            renderer(box(e, env, "Stripe", {0, -0.04f, i * 10.0f}, {0.15f, 0.02f, 3.0f}, grey)));
    }

    // Scenery on both sides, one set per theme: buoys on the lagoon, dunes and cacti in the
    // desert, lamp posts at night. Close enough to pass by, so they show speed too.
    const char* names[] = {"Lagoon Scenery", "Dunes Scenery", "Night Scenery"};
    for (int t = 0; t < 3; ++t) {
        platform::Object& group = e.scene().createStoredObject(names[t], &env);
        theme.scenery.emplace_back(group);
        for (int i = 0; i < static_cast<int>(kLength / 24.0f); ++i) {
            const float z = 8.0f + 24.0f * static_cast<float>(i);
            for (float side : {-1.0f, 1.0f}) {
                // A little stagger so the two sides do not mirror each other.
                const float x = side * (6.5f + 1.5f * static_cast<float>((i * 7 + (side > 0)) % 3));
                const float zz = z + (side > 0 ? 12.0f : 0.0f);
                if (t == 0) {
                    box(e, group, "Buoy", {x, -1.2f, zz}, Vec3(1.1f),
                        i % 2 ? platform::Color{0.95f, 0.95f, 0.95f, 1}
                              : platform::Color{0.95f, 0.30f, 0.25f, 1},
                        platform::MeshKind::Sphere);
                } else if (t == 1) {
                    box(e, group, "Dune", {x * 1.4f, -1.6f, zz}, {6.0f, 2.2f, 7.0f},
                        {0.93f, 0.76f, 0.50f, 1}, platform::MeshKind::Sphere);
                    if (i % 2 == 0)
                        box(e, group, "Cactus", {x, 0.3f, zz + 3.0f}, {0.5f, 1.6f, 0.5f},
                            {0.30f, 0.62f, 0.32f, 1}, platform::MeshKind::Capsule);
                } else {
                    box(e, group, "Post", {side * 5.2f, 1.3f, zz}, {0.15f, 1.3f, 0.15f},
                        {0.30f, 0.32f, 0.40f, 1}, platform::MeshKind::Cylinder);
                    box(e, group, "Lamp", {side * 5.0f, 2.7f, zz}, {0.6f, 0.3f, 0.6f},
                        {1.0f, 0.85f, 0.45f, 1}, platform::MeshKind::Sphere);
                }
            }
        }
        group.setActive(t == 0);
    }
}

}  // namespace Tarvok::Content
