#pragma once
// A perspective camera. It looks along its node's forward (+Z), up is the node's up.
// Screen points are in pixels with the origin at the bottom left of the screen.
#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"

namespace platform {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

/// A plane through `point` facing along `normal` (unit length).
struct Plane {
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;  // signed distance of the plane from the origin along `normal`

    Plane() = default;
    Plane(const Vec3& normalDirection, const Vec3& point);
    /// Signed distance of `p` from the plane (positive on the normal's side).
    float distanceTo(const Vec3& p) const { return glm::dot(normal, p) - distance; }
    /// Where `ray` meets the plane: true with `enter` >= 0 when it does. A ray parallel to
    /// the plane gives false with enter 0; a plane behind the ray gives false with the
    /// negative distance at which the backwards line meets it.
    bool raycast(const Ray& ray, float& enter) const;
};

class Camera : public ComponentOf<Camera> {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.1f;
    float farClip = 500.0f;
    /// The main camera is the first enabled camera with this flag.
    bool isMain = true;
    Color background{0.55f, 0.75f, 0.95f, 1.0f};
    /// The sky high above the horizon, fading down into `background` at the horizon; alpha 0
    /// keeps the background flat.
    Color skyTop{0.0f, 0.0f, 0.0f, 0.0f};

    /// The main camera of the scene, or null.
    static Camera* main(const Scene& scene);

    /// Screen size in pixels (Engine::screenSize: the window, or the headless screen).
    Vec2 screenSize() const;

    float aspect() const;
    /// World to view space (view space looks down -Z, as OpenGL expects).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    /// x, y in pixels; z is the distance in front of the camera along its forward.
    Vec3 worldToScreenPoint(const Vec3& world) const;
    /// x, y in pixels; z is the distance in front of the camera.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    Ray screenPointToRay(const Vec2& screen) const;
    /// Viewport coordinates: 0..1 across the screen.
    Vec3 worldToViewportPoint(const Vec3& world) const;
    /// x, y in 0..1 across the screen; z is the distance in front of the camera.
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    Ray viewportPointToRay(const Vec2& viewport) const;

    void visitFields(FieldVisitor& v) override {
        v.field("fieldOfView", fieldOfView);
        v.field("nearClip", nearClip);
        v.field("farClip", farClip);
        v.field("isMain", isMain);
        v.field("background", background);
        v.field("skyTop", skyTop);
    }
};

}  // namespace platform
