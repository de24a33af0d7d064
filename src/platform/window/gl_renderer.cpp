#include "platform/window/gl_renderer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/window/primitive_mesh.hpp"

namespace platform {

namespace {

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vLocal = aPosition;
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFlags;          // 1 fill, 2 bottom colour, 4 stripes
uniform float uFillHeight;
uniform vec4 uBottomColor;
uniform vec2 uHeightRange;   // local y of the shape's bottom and top
uniform float uStripeSpeed;
uniform float uTime;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 base = uColor.rgb;
    if ((uFlags & 2) != 0) {
        float h = max(uHeightRange.y - uHeightRange.x, 1e-4);
        float t = clamp((vLocal.y - uHeightRange.x) / h * 2.0, 0.0, 1.0);
        base = mix(uBottomColor.rgb, base, t);
    }
    float lambert = max(dot(n, -uLightDirection), 0.0);
    vec3 c = base * (uAmbient + uLightColor * lambert);
    if ((uFlags & 1) != 0) {
        c = vLocal.y > uFillHeight ? c * 0.3 : c * 1.15 + vec3(0.06);
    }
    if ((uFlags & 4) != 0) {
        float s = fract(vWorld.z * 0.5 - uTime * uStripeSpeed);
        c += vec3(0.22) * step(0.75, s);
    }
    c += uEmission;
    fragColor = vec4(c, uColor.a);
}
)";

uint32_t compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

size_t hashMesh(const Mesh& m) {
    size_t h = m.vertices.size() * 1315423911u ^ m.indices.size();
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (const Vec3& v : m.vertices)
        for (int i = 0; i < 3; ++i)
            mix(std::hash<float>{}(v[i]));
    for (int32_t i : m.indices)
        mix(std::hash<int32_t>{}(i));
    return h;
}

}  // namespace

struct GlRenderer::Uniforms {
    GLint model, viewProjection, normalMatrix, color, lightDirection, lightColor, ambient, flags,
        fillHeight, bottomColor, heightRange, stripeSpeed, time, emission;
};

struct GlRenderer::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    float minY = -0.5f, maxY = 0.5f;

    explicit GpuMesh(const MeshData& data) {
        count = static_cast<GLsizei>(data.indices.size());
        if (!data.vertices.empty()) {
            minY = maxY = data.vertices.front().position.y;
            for (const MeshVertex& v : data.vertices) {
                minY = std::min(minY, v.position.y);
                maxY = std::max(maxY, v.position.y);
            }
        }
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glBindVertexArray(0);
    }
    GpuMesh(const GpuMesh&) = delete;
    ~GpuMesh() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
};

struct GlRenderer::CustomEntry {
    const Mesh* mesh = nullptr;
    size_t hash = 0;
    bool used = false;
    std::unique_ptr<GpuMesh> gpu;
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    custom_.clear();
    primitives_.clear();
    if (program_ != 0) glDeleteProgram(program_);
}

bool GlRenderer::create() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error_);
    if (vs == 0) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error_);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error_ = std::string("shader link: ") + log;
        return false;
    }
    u_ = std::make_unique<Uniforms>();
    auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
    *u_ = {at("uModel"),          at("uViewProjection"), at("uNormalMatrix"), at("uColor"),
           at("uLightDirection"), at("uLightColor"),     at("uAmbient"),      at("uFlags"),
           at("uFillHeight"),     at("uBottomColor"),    at("uHeightRange"),  at("uStripeSpeed"),
           at("uTime"),           at("uEmission")};
    for (int k = 0; k <= static_cast<int>(MeshKind::Quad); ++k)
        primitives_.push_back(
            std::make_unique<GpuMesh>(buildPrimitiveMesh(static_cast<MeshKind>(k))));
    return true;
}

GlRenderer::GpuMesh* GlRenderer::meshFor(const DrawItem& item) {
    if (item.kind != MeshKind::Custom) return primitives_[static_cast<size_t>(item.kind)].get();
    if (item.mesh == nullptr) return nullptr;
    const size_t h = hashMesh(*item.mesh);
    for (CustomEntry& e : custom_) {
        if (e.mesh == item.mesh && e.hash == h) {
            e.used = true;
            return e.gpu.get();
        }
    }
    CustomEntry e;
    e.mesh = item.mesh;
    e.hash = h;
    e.used = true;
    e.gpu = std::make_unique<GpuMesh>(buildCustomMesh(*item.mesh));
    custom_.push_back(std::move(e));
    return custom_.back().gpu.get();
}

void GlRenderer::drawItem(const DrawItem& item, GpuMesh& mesh) {
    if (mesh.count == 0) return;
    glUniformMatrix4fv(u_->model, 1, GL_FALSE, glm::value_ptr(item.model));
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(u_->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(u_->color, item.color.r, item.color.g, item.color.b, item.color.a);
    int flags =
        (item.hasFill ? 1 : 0) | (item.hasBottomColor ? 2 : 0) | (item.stripeSpeed != 0.0f ? 4 : 0);
    glUniform1i(u_->flags, flags);
    if (item.hasFill) glUniform1f(u_->fillHeight, item.fillHeight);
    if (item.hasBottomColor) {
        glUniform4f(u_->bottomColor, item.bottomColor.r, item.bottomColor.g, item.bottomColor.b,
                    1.0f);
        glUniform2f(u_->heightRange, mesh.minY, mesh.maxY);
    }
    if (flags & 4) glUniform1f(u_->stripeSpeed, item.stripeSpeed);
    glUniform3f(u_->emission, item.emission.r, item.emission.g, item.emission.b);
    if (item.doubleSided) glDisable(GL_CULL_FACE);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    if (item.doubleSided) glEnable(GL_CULL_FACE);
}

void GlRenderer::draw(const Scene& scene, const Camera* camera, const Vec2& pixels, float seconds) {
    glViewport(0, 0, static_cast<GLsizei>(pixels.x), static_cast<GLsizei>(pixels.y));
    const Color bg = camera ? camera->background : Color{0.1f, 0.1f, 0.12f, 1.0f};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats_ = {};
    if (camera == nullptr || program_ == 0) return;
    if (camera->skyTop.a > 0.0f) drawSky(*camera, pixels);

    const std::vector<DrawItem> items = collectDrawItems(scene, *camera, &stats_);
    for (CustomEntry& e : custom_)
        e.used = false;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    const Mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
    glUniformMatrix4fv(u_->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(u_->lightDirection, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(u_->lightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(u_->ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform1f(u_->time, seconds);

    bool blending = false;
    for (const DrawItem& item : items) {
        if (item.transparent && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        if (GpuMesh* mesh = meshFor(item)) drawItem(item, *mesh);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Custom meshes not drawn this frame belong to renderers that are gone or hidden.
    std::erase_if(custom_, [](const CustomEntry& e) { return !e.used; });
}

void GlRenderer::drawSky(const Camera& camera, const Vec2& pixels) {
    // The horizon: where the level view direction meets the screen, as a point at infinity.
    Vec3 ahead = camera.node().forward();
    ahead.y = 0.0f;
    if (glm::length(ahead) < 1e-4f) return;  // straight up or down: no horizon in sight
    const Vec4 clip =
        camera.projectionMatrix() * camera.viewMatrix() * Vec4(glm::normalize(ahead), 0.0f);
    if (clip.w <= 1e-6f) return;
    const float horizon = (clip.y / clip.w * 0.5f + 0.5f) * pixels.y;
    // Bands of scissored clears from the horizon up: cheap on any rasterizer, and fine enough
    // that no step shows. The colour reaches the top half a screen above the horizon.
    constexpr int kBands = 48;
    const float span = pixels.y * 0.5f;
    const float from = std::max(horizon, 0.0f);
    if (from >= pixels.y) return;
    const Color& low = camera.background;
    const Color& high = camera.skyTop;
    glEnable(GL_SCISSOR_TEST);
    const float step = (pixels.y - from) / static_cast<float>(kBands);
    for (int i = 0; i < kBands; ++i) {
        const float y0 = from + step * static_cast<float>(i);
        const float y1 = from + step * static_cast<float>(i + 1);
        const float t = std::clamp((0.5f * (y0 + y1) - horizon) / span, 0.0f, 1.0f);
        glClearColor(low.r + (high.r - low.r) * t, low.g + (high.g - low.g) * t,
                     low.b + (high.b - low.b) * t, 1.0f);
        const auto a = static_cast<GLint>(std::floor(y0));
        const auto b = static_cast<GLint>(std::ceil(y1));
        glScissor(0, a, static_cast<GLsizei>(pixels.x), b - a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

std::vector<uint8_t> GlRenderer::readPixels(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
    return flipped;
}

}  // namespace platform
