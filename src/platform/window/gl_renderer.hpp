#pragma once
// Draws the render model with OpenGL ES 3.0: the draw items of draw_list.hpp lit by one
// directional light with lambert shading. Needs a current GL context (see window.hpp).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/window/draw_batch.hpp"
#include "platform/window/draw_list.hpp"
#include "platform/window/primitive_mesh.hpp"

namespace platform {

class Scene;
struct GpuInstance;
class Camera;

struct DirectionalLight {
    /// The way the light travels (unit length), world space.
    Vec3 direction = glm::normalize(Vec3(0.35f, -1.0f, 0.55f));
    Color color{0.62f, 0.60f, 0.56f, 1.0f};
    Color ambient{0.46f, 0.48f, 0.54f, 1.0f};
};

class GlRenderer {
public:
    GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    ~GlRenderer();

    /// Compiles the shaders and builds the primitive meshes; false (with a message in
    /// error()) when the context cannot.
    bool create();
    const char* error() const { return error_.c_str(); }

    DirectionalLight light;

    /// Clears the bound framebuffer to the camera's background and draws what `camera` sees
    /// of `scene` into a viewport of `pixels`. Without a camera it only clears.
    /// `seconds` drives the animated shading (scrolling stripes).
    void draw(const Scene& scene, const Camera* camera, const Vec2& pixels, float seconds);
    const DrawStats& lastStats() const { return stats_; }

    /// The bound framebuffer's pixels, RGBA rows from the top.
    static std::vector<uint8_t> readPixels(int width, int height);

private:
    /// The sky from the horizon up, from the camera's background to its sky top, where no
    /// opaque shape is; false when none of it is in sight (nothing was drawn).
    bool drawSky(const Camera& camera, const Vec2& pixels);
    struct GpuMesh;
    GpuMesh* meshFor(const DrawItem& item);

    std::string error_;
    struct Program {
        uint32_t id = 0;
        int32_t viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, time = -1,
                heightRange = -1, eye = -1, eyeClipZ = -1;
    };
    // Plain, with the shading extras, two-sided, both; then the traced far spheres, capsules,
    // cylinders and cubes, each plain and with the extras.
    static constexpr int kTracedPrograms = 4;
    static constexpr int kPrograms = kTracedPrograms + 8;
    static int programFor(const BatchKey& key);
    std::array<Program, kPrograms> programs_;
    std::vector<std::unique_ptr<GpuMesh>> primitives_;
    std::unique_ptr<GpuMesh> square_;
    struct CustomEntry;
    std::vector<CustomEntry> custom_;
    DrawStats stats_;

    // Kept from frame to frame, so that a steady frame reuses their storage.
    std::vector<DrawItem> items_;
    DrawBatcher batcher_;
    std::vector<GpuInstance> instances_;
    uint32_t instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;

    struct SkyKey {
        int height = 0;
        float horizon = 0.0f;
        Color low, high;
        friend bool operator==(const SkyKey&, const SkyKey&) = default;
    };
    uint32_t skyProgram_ = 0, skyVao_ = 0, skyBuffer_ = 0, skyRows_ = 0;
    SkyKey skyKey_;
    std::vector<uint8_t> skyRowColors_;
};

}  // namespace platform
