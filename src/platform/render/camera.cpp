/*
 * Converts points between world space, screen pixels and the 0..1 viewport, and meets rays with
 * planes. World points go out through the view and projection matrices, while screen points come
 * back as rays built straight from the field of view and aspect, with no matrix inverse. The
 * viewport forms scale by the screen size and hand over to the pixel forms.
 */
#include "platform/render/camera.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

Vec2 Camera::screenSize() const {
    return engine().screenSize();
}

// When no enabled camera carries the isMain flag, the first enabled one stands in; disabled
// cameras count for neither.
Camera* Camera::main(const Scene& scene) {
    Camera* fallback = nullptr;
    Camera* main = nullptr;
    scene.forEachObjectOfType<Camera>([&](Camera* c) {
        if (main != nullptr || !c->isActiveAndEnabled()) return;
        if (c->isMain) main = c;
        if (fallback == nullptr) fallback = c;
    });
    return main ? main : fallback;
}

float Camera::aspect() const {
    Vec2 s = screenSize();
    return s.x / s.y;
}

// The placement leaves out the node's scale, so scaling the node does not distort the view. A
// point 5 units ahead lands at z = -5.
Mat4 Camera::viewMatrix() const {
    // Our forward is +Z; OpenGL's view looks down -Z: mirror Z after the inverse placement.
    Mat4 placement =
        glm::translate(Mat4(1.0f), node().position()) * glm::mat4_cast(node().rotation());
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1.0f);
    float depth = glm::dot(world - node().position(), node().forward());
    // A point level with the camera has no projection; this avoids dividing by zero and still
    // reports its depth.
    if (std::abs(clip.w) < 1e-9f) return {0.0f, 0.0f, depth};
    Vec3 ndc = Vec3(clip) / clip.w;
    Vec2 size = screenSize();
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, depth};
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    Vec3 s = worldToScreenPoint(world);
    Vec2 size = screenSize();
    return {s.x / size.x, s.y / size.y, s.z};
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    Vec2 size = screenSize();
    float ndcX = screen.x / size.x * 2.0f - 1.0f;
    float ndcY = screen.y / size.y * 2.0f - 1.0f;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The point on the plane one unit ahead: at 60 degrees tanHalf is about 0.577, so the top edge
    // of the screen gives y = 0.577.
    Vec3 local{ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f};
    Ray r;
    r.origin = node().position();
    r.direction = glm::normalize(node().rotation() * local);
    return r;
}

Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
    Vec2 size = screenSize();
    return screenToWorldPoint({viewport.x * size.x, viewport.y * size.y, viewport.z});
}

Ray Camera::viewportPointToRay(const Vec2& viewport) const {
    return screenPointToRay(viewport * screenSize());
}

Plane::Plane(const Vec3& normalDirection, const Vec3& point) {
    float length = glm::length(normalDirection);
    // A direction too short to normalize falls back to kUp, keeping the normal at unit length.
    normal = length > 1e-9f ? normalDirection / length : kUp;
    distance = glm::dot(normal, point);
}

bool Plane::raycast(const Ray& ray, float& enter) const {
    float along = glm::dot(ray.direction, normal);
    float height = distanceTo(ray.origin);
    if (std::abs(along) < 1e-7f) {
        enter = 0.0f;
        return false;
    }
    // From 7 above the plane, heading straight down, along is -1 and enter is 7.
    enter = -height / along;
    return enter >= 0.0f;
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    Ray r = screenPointToRay({screen.x, screen.y});
    // z is the distance along the camera's forward, not along the ray.
    float along = glm::dot(r.direction, node().forward());
    // Rays off the centre must run further to reach the same depth: with along 0.8, depth 10 needs
    // distance 12.5.
    if (along <= 1e-9f) return r.origin;
    return r.at(screen.z / along);
}

}  // namespace platform
