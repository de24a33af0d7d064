#include "content/environment_templates.hpp"

#include "platform/engine/engine.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/spline/spline_path.hpp"
#include "track/enviroment.hpp"
#include "track/track_end.hpp"

namespace Tarvok::Content {

namespace {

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

    box(e, env, "Ground", {0, -0.55f, kLength * 0.5f - 20.0f}, {7.0f, 1.0f, kLength + 40.0f},
        {0.36f, 0.40f, 0.48f, 1});
    box(e, env, "Left Rail", {-3.7f, -0.2f, kLength * 0.5f - 20.0f}, {0.4f, 0.5f, kLength + 40.0f},
        {0.95f, 0.62f, 0.20f, 1});
    box(e, env, "Right Rail", {3.7f, -0.2f, kLength * 0.5f - 20.0f}, {0.4f, 0.5f, kLength + 40.0f},
        {0.95f, 0.62f, 0.20f, 1});
    box(e, env, "Water", {0, -1.5f, kLength * 0.5f}, {60.0f, 1.0f, 60.0f}, {0.30f, 0.62f, 0.86f, 1},
        platform::MeshKind::Plane);
    // Lane stripes every 10 units make speed readable.
    for (int i = 0; i < static_cast<int>(kLength / 10.0f); ++i) {
        box(e, env, "Stripe", {0, -0.04f, i * 10.0f}, {0.15f, 0.02f, 3.0f},
            {0.85f, 0.88f, 0.92f, 1});
    }
}

}  // namespace Tarvok::Content
