/*
 * Draws a frame as one instanced draw call per batch of items. create links the programs and
 * uploads the built-in meshes; draw does no more than clear while the first program is missing.
 * Each draw collects and batches the items, writes their instance data to one buffer in drawing
 * order, then walks the batches, counting on the transparent ones to come last so that the sky
 * fits in between. Custom meshes are uploaded when first met and dropped after a frame that does
 * not use them. Creating, drawing and destroying all need the GL context current.
 */
#include "platform/window/gl_renderer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/window/draw_batch.hpp"

#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/window/primitive_mesh.hpp"
#include "platform/window/shader_sources.hpp"

namespace platform {

namespace {

// The programs' GLSL is in src/platform/window/shaders/, embedded at build time: the shape
// programs (mesh.vert and mesh.frag for meshes, traced.vert and traced.frag for far shapes,
// both fragment stages after extras.glsl) and the sky's (sky.vert, sky.frag). Switches put
// before each source pick a program's variant: EXTRAS, TWO_SIDED and SHAPE.
using shaders::kExtrasGlsl;
using shaders::kMeshFrag;
using shaders::kMeshVert;
using shaders::kSkyFrag;
using shaders::kSkyVert;
using shaders::kTracedFrag;
using shaders::kTracedVert;

}  // namespace

/// Per instance, as the vertex shader reads it.
struct GpuInstance {
    // Floats throughout, so there is no padding: 12 + 4 + 4 + 4 + 1 = 25 floats, a stride of 100
    // bytes. pointInstances describes this layout to GL and has to change with it.
    float rows[12];  // the model matrix's top three rows
    float color[4];
    // The fourth float holds the flag bits packed by instanceOf.
    float emission[4];
    // The fourth float holds the stripe speed.
    float bottom[4];
    float fillHeight;
};

namespace {

// Returns 0 and fills `error` on failure, leaving no shader object behind; otherwise the caller
// owns the shader.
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

// Hashes the content, so that a mesh edited in place, at the same address, is told apart from its
// uploaded copy. It reads every vertex and index, and meshFor pays that on each lookup of a custom
// mesh.
size_t hashMesh(const Mesh& m) {
    size_t h = m.vertices.size() * 1315423911u ^ m.indices.size();
    // The shifted copies of the running hash make the result depend on the order of the values,
    // not just on which values occur.
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (const Vec3& v : m.vertices)
        for (int i = 0; i < 3; ++i)
            mix(std::hash<float>{}(v[i]));
    for (int32_t i : m.indices)
        mix(std::hash<int32_t>{}(i));
    return h;
}

/// Where the mesh VAOs read the instance attributes: locations 2..8 from the instance buffer.
void pointInstances(GLuint buffer, size_t firstInstance) {
    // glVertexAttribPointer records the buffer bound at the time of the call, and writes into the
    // bound VAO, so the caller binds the mesh's VAO first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(GpuInstance));
    // The draw call takes no first instance, so the pointers themselves are moved: for
    // firstInstance 3 the emission, at offset 64, is read from byte 3 * 100 + 64 = 364.
    auto at = [firstInstance](size_t offset) {
        return reinterpret_cast<void*>(firstInstance * sizeof(GpuInstance) + offset);
    };
    for (int r = 0; r < 3; ++r)
        glVertexAttribPointer(2 + r, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(GpuInstance, rows) + r * 4 * sizeof(float)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, color)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, emission)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, bottom)));
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, fillHeight)));
}

GpuInstance instanceOf(const DrawItem& item) {
    GpuInstance in{};
    // glm is column major: model[column][row].
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            in.rows[r * 4 + c] = item.model[c][r];
    in.color[0] = item.color.r;
    in.color[1] = item.color.g;
    in.color[2] = item.color.b;
    in.color[3] = item.color.a;
    // One bit per optional effect: an item with a fill and moving stripes gets 1 + 4 = 5. Small
    // whole numbers like these survive the trip through a float exactly.
    const int flags =
        (item.hasFill ? 1 : 0) | (item.hasBottomColor ? 2 : 0) | (item.stripeSpeed != 0.0f ? 4 : 0);
    in.emission[0] = item.emission.r;
    in.emission[1] = item.emission.g;
    in.emission[2] = item.emission.b;
    in.emission[3] = static_cast<float>(flags);
    in.bottom[0] = item.bottomColor.r;
    in.bottom[1] = item.bottomColor.g;
    in.bottom[2] = item.bottomColor.b;
    in.bottom[3] = item.stripeSpeed;
    in.fillHeight = item.fillHeight;
    return in;
}

/// The colour a clear to `v` leaves in an 8-bit channel.
uint8_t clearByte(float v) {
    // Written as a negated test so that NaN gives 0 too, instead of reaching the cast.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    // Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Returns a program the caller owns, or 0 with `error` filled in. The shader objects are released
// on every path.
uint32_t link(const char* defines, const char* vertex, const std::string& fragment,
              std::string& error) {
    // GLSL ES wants the version line before anything else, so the switches go after it and the
    // source last. Both stages get the same switches.
    const std::string head = std::string("#version 300 es\n") + defines;
    const std::string vs = head + vertex;
    const std::string fs = head + fragment;
    GLuint v = compile(GL_VERTEX_SHADER, vs.c_str(), error);
    if (v == 0) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs.c_str(), error);
    if (f == 0) {
        glDeleteShader(v);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes away with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

// Owns one mesh's GL objects. The VAO remembers the vertex layout and the index buffer; the
// instance pointers are set anew before each draw. Copying is deleted because two owners would
// delete the same objects.
struct GlRenderer::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    float minY = -0.5f, maxY = 0.5f;

    explicit GpuMesh(const MeshData& data) {
        count = static_cast<GLsizei>(data.indices.size());
        // The height range goes to the shaders as uHeightRange. A capsule, of radius 0.5 with its
        // halves moved apart by 0.5, gets -1 to 1; a mesh without vertices keeps the defaults.
        if (!data.vertices.empty()) {
            minY = maxY = data.vertices.front().position.y;
            for (const MeshVertex& v : data.vertices) {
                minY = std::min(minY, v.position.y);
                maxY = std::max(maxY, v.position.y);
            }
        }
        glGenVertexArrays(1, &vao);
        // Bound before the buffers are set up, so that the index buffer binding and the attribute
        // layout are recorded in this VAO.
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        // 65536 vertices still fit: their highest index is 65535, the largest uint16_t.
        if (data.vertices.size() <= 0x10000) {
            // Half the index bytes to read for every vertex of every instance.
            const std::vector<uint16_t> shorts(data.indices.begin(), data.indices.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(),
                         GL_STATIC_DRAW);
        } else {
            indexType = GL_UNSIGNED_INT;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                         data.indices.data(), GL_STATIC_DRAW);
        }
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        // Divisor 1 advances these attributes once per instance instead of once per vertex. They
        // have no pointers yet; pointInstances supplies them.
        for (GLuint a = 2; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        // Unbound so that a later index buffer binding cannot replace the one recorded here.
        glBindVertexArray(0);
    }
    GpuMesh(const GpuMesh&) = delete;
    ~GpuMesh() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
};

// A cached upload, found by address and content hash together. `used` is cleared at the start of
// each drawn frame and set by meshFor; entries still unset at the end are erased. `mesh` serves as
// a key and is not followed from here.
struct GlRenderer::CustomEntry {
    const Mesh* mesh = nullptr;
    size_t hash = 0;
    bool used = false;
    std::unique_ptr<GpuMesh> gpu;
};

// Defined here, as the destructor is, because the members hold GpuMesh, CustomEntry and
// GpuInstance, which are incomplete types in the header.
GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    // The meshes delete their GL objects as they go, so this too needs the context current. The
    // checks for 0 below let a renderer whose create failed halfway be destroyed as well.
    custom_.clear();
    primitives_.clear();
    square_.reset();
    for (const Program& p : programs_)
        if (p.id != 0) glDeleteProgram(p.id);
    if (skyProgram_ != 0) glDeleteProgram(skyProgram_);
    if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
    if (skyBuffer_ != 0) glDeleteBuffers(1, &skyBuffer_);
    if (skyVao_ != 0) glDeleteVertexArrays(1, &skyVao_);
    if (skyRows_ != 0) glDeleteTextures(1, &skyRows_);
}

bool GlRenderer::create() {
    // Every program now, so no frame stalls on a compile later.
    for (int variant = 0; variant < kPrograms; ++variant) {
        // Traced shapes work out depth and surface points per pixel, which needs full precision.
        const bool traced = variant >= kTracedPrograms;
        // The variant number is taken apart the way programFor puts it together: 9 is traced, 9 -
        // 4 = 5, whose low bit turns on EXTRAS and whose rest, 5 >> 1 = 2, is the SHAPE of a
        // cylinder.
        const int flags = traced ? variant - kTracedPrograms : variant;
        std::string defines;
        if (flags & 1) defines += "#define EXTRAS 1\n";
        if (traced)
            defines += "#define SHAPE " + std::to_string(flags >> 1) + "\n";
        else if (flags & 2)
            defines += "#define TWO_SIDED 1\n";
        Program& p = programs_[variant];
        const std::string fragment =
            std::string(traced ? "precision highp float;\n" : "precision mediump float;\n") +
            kExtrasGlsl + (traced ? kTracedFrag : kMeshFrag);
        p.id = link(defines.c_str(), traced ? kTracedVert : kMeshVert, fragment, error_);
        if (p.id == 0) return false;
        // Yields -1 for a uniform the variant does not use; draw tests for that where a uniform is
        // optional.
        auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
        p.viewProjection = at("uViewProjection");
        p.lightDirection = at("uLightDirection");
        p.lightColor = at("uLightColor");
        p.ambient = at("uAmbient");
        p.time = at("uTime");
        p.heightRange = at("uHeightRange");
        p.eye = at("uEye");
        p.eyeClipZ = at("uEyeClipZ");
    }
    skyProgram_ = link("", kSkyVert, kSkyFrag, error_);
    if (skyProgram_ == 0) return false;
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(skyVao_);
    glGenBuffers(1, &skyBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
    // Room for four corners of two floats. The contents come from drawSky.
    glBufferData(GL_ARRAY_BUFFER, 8 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glGenTextures(1, &skyRows_);
    glBindTexture(GL_TEXTURE_2D, skyRows_);
    // The texture has a single level, and the default minifying filter would want mipmaps. Nearest
    // also keeps each row's colour unblended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenBuffers(1, &instanceBuffer_);
    // Every shape at every detail level it has, at kind * kDetailLevels + detail.
    for (int k = 0; k <= static_cast<int>(MeshKind::Quad); ++k) {
        const auto kind = static_cast<MeshKind>(k);
        // Flat shapes have one level, and null entries fill their other places so that meshFor's
        // index formula holds for every kind. Entries are appended, so the formula counts on the
        // list being empty at the start.
        for (int d = 0; d < kDetailLevels; ++d)
            primitives_.push_back(d == 0 || isRound(kind)
                                      ? std::make_unique<GpuMesh>(buildPrimitiveMesh(kind, d))
                                      : nullptr);
    }
    square_ = std::make_unique<GpuMesh>(buildFacingSquareMesh());
    return true;
}

// Must number the programs exactly as create does. A two-sided mesh with extras is 1 | 2 = 3; a
// plain traced cube is 4 + (3 << 1) = 10.
int GlRenderer::programFor(const BatchKey& key) {
    const int extras = key.extras ? 1 : 0;
    if (key.part != ShapePart::Traced) return extras | (key.doubleSided ? 2 : 0);
    // Any other kind falls back to 0, the sphere's number.
    const int shape = key.kind == MeshKind::Capsule    ? 1
                      : key.kind == MeshKind::Cylinder ? 2
                      : key.kind == MeshKind::Cube     ? 3
                                                       : 0;
    return kTracedPrograms + (shape << 1 | extras);
}

// Returns a borrowed mesh, or null for a custom item without one. The meshes sit behind
// unique_ptr, so the pointer outlives growth of custom_; a custom one holds until draw erases
// unused entries.
GlRenderer::GpuMesh* GlRenderer::meshFor(const DrawItem& item) {
    if (item.kind != MeshKind::Custom) {
        // Flat kinds are pinned to detail 0, since their other places in primitives_ are null.
        const int detail = isRound(item.kind) ? std::clamp(item.detail, 0, kDetailLevels - 1) : 0;
        // Traced shapes of every kind share one square; the program tells them apart.
        if (item.part == ShapePart::Traced) return square_.get();
        return primitives_[static_cast<size_t>(item.kind) * kDetailLevels + detail].get();
    }
    if (item.mesh == nullptr) return nullptr;
    const size_t h = hashMesh(*item.mesh);
    for (CustomEntry& e : custom_) {
        // An edited mesh has a new hash and so gets a new entry. The old one is no longer marked
        // as used and goes at the end of the frame.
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

void GlRenderer::draw(const Scene& scene, const Camera* camera, const Vec2& pixels, float seconds) {
    glViewport(0, 0, static_cast<GLsizei>(pixels.x), static_cast<GLsizei>(pixels.y));
    const Color bg = camera ? camera->background : Color{0.1f, 0.1f, 0.12f, 1.0f};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // glClear leaves the depth buffer alone while depth writes are off, so they are turned on
    // first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Reset before the early return, so that a frame that only clears does not report the last
    // one's numbers.
    stats_ = {};
    if (camera == nullptr || programs_[0].id == 0) return;

    collectDrawItems(scene, *camera, items_, &stats_);
    const Mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
    const Vec3 eye = camera->node().position();
    const std::vector<DrawBatch>& batches = batcher_.build(items_, viewProjection);
    // Maps a place in drawing order to an item. A batch's `first` is such a place, and since
    // instances_ is filled in this order it is also the batch's first instance in the buffer.
    const std::vector<uint32_t>& order = batcher_.order();
    for (CustomEntry& e : custom_)
        e.used = false;

    // Every instance of the frame in one buffer, in drawing order.
    instances_.clear();
    for (uint32_t i : order)
        instances_.push_back(instanceOf(items_[i]));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances_.size() * sizeof(GpuInstance);
    if (bytes > 0) {
        // The capacity only grows, so the store keeps one size while the scene shrinks or stays
        // steady.
        instanceCapacity_ = std::max(bytes, instanceCapacity_);
        // A fresh store every frame, so the GL need not wait for the last frame's draws to
        // finish reading the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    }

    // The end of draw turns depth testing and culling off, so each frame sets its state again from
    // scratch.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    bool blending = false;
    const Program* current = nullptr;
    // Which programs have this frame's uniforms; starts out all false each frame.
    std::array<bool, kPrograms> lit{};
    // The sky goes behind the opaque shapes and under the transparent ones: drawn between them
    // with the depth test, it only colours the pixels nothing covers.
    bool skyDrawn = false;
    auto sky = [&] {
        if (skyDrawn) return;
        skyDrawn = true;
        // drawSky binds its own program, so the next batch has to bind again. When it returns
        // false it has not touched any GL state, and `current` still holds.
        if (camera->skyTop.a > 0.0f && drawSky(*camera, pixels)) current = nullptr;
    };
    for (const DrawBatch& b : batches) {
        // The batch's first item stands for all of them: its mesh is drawn for every instance.
        GpuMesh* mesh = meshFor(items_[order[b.first]]);
        if (mesh == nullptr || mesh->count == 0) continue;
        // Has to come before blending is set up: drawSky ends with blending off and depth writes
        // on, which would undo the state set below.
        if (b.transparent) sky();
        // Switched once and left on until the loop ends, which is why no opaque batch may follow a
        // transparent one.
        if (b.transparent && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent shapes are still hidden by nearer opaque ones, but write no depth and so
            // do not cut each other out.
            glDepthMask(GL_FALSE);
        }
        const Program& p = programs_[programFor(b.key)];
        if (&p != current) {
            current = &p;
            glUseProgram(p.id);
            // A program keeps its uniforms: the frame's go in once.
            if (!lit[&p - programs_.data()]) {
                lit[&p - programs_.data()] = true;
                glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
                glUniform3f(p.lightDirection, light.direction.x, light.direction.y,
                            light.direction.z);
                glUniform3f(p.lightColor, light.color.r, light.color.g, light.color.b);
                glUniform3f(p.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
                if (p.time >= 0) glUniform1f(p.time, seconds);
                if (p.eye >= 0) glUniform3fv(p.eye, 1, glm::value_ptr(eye));
                // The clip z of the eye itself: the projection applied to the view space origin
                // (0, 0, 0, 1) leaves just its last column, whose z is [3][2].
                if (p.eyeClipZ >= 0) glUniform1f(p.eyeClipZ, camera->projectionMatrix()[3][2]);
            }
        }
        // Belongs to the mesh, not the frame, so it is set for each batch, even when the program
        // stays the same.
        if (p.heightRange >= 0) glUniform2f(p.heightRange, mesh->minY, mesh->maxY);
        if (b.key.doubleSided) glDisable(GL_CULL_FACE);
        glBindVertexArray(mesh->vao);
        // After binding the VAO, as the pointers are stored in it.
        pointInstances(instanceBuffer_, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->count, mesh->indexType, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
        if (b.key.doubleSided) glEnable(GL_CULL_FACE);
    }
    // For frames without a transparent batch; otherwise the sky is already drawn and this does
    // nothing.
    sky();
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Custom meshes not drawn this frame belong to renderers that are gone or hidden.
    std::erase_if(custom_, [](const CustomEntry& e) { return !e.used; });
}

bool GlRenderer::drawSky(const Camera& camera, const Vec2& pixels) {
    // The horizon: where the level view direction meets the screen, as a point at infinity.
    Vec3 ahead = camera.node().forward();
    // Dropping the height leaves the level direction; it is too short to normalize when the camera
    // looks straight up or down.
    ahead.y = 0.0f;
    if (glm::length(ahead) < 1e-4f) return false;  // straight up or down: no horizon in sight
    // With w = 0 the camera's position has no effect, only its rotation.
    const Vec4 clip =
        camera.projectionMatrix() * camera.viewMatrix() * Vec4(glm::normalize(ahead), 0.0f);
    // Also turns away an orthographic camera, for which a direction's w comes out as 0.
    if (clip.w <= 1e-6f) return false;
    // From -1..1 to pixels: a clip.y / clip.w of 0.2 on a screen 1000 high gives (0.1 + 0.5) *
    // 1000 = 600.
    const float horizon = (clip.y / clip.w * 0.5f + 0.5f) * pixels.y;
    // Bands from the horizon up, fine enough that no step shows. The colour reaches the top
    // half a screen above the horizon. The rows' colours go into a strip texture (redone
    // only when the horizon or the colours move) and one quad draws them.
    constexpr int kBands = 48;
    const float span = pixels.y * 0.5f;
    // A horizon below the screen starts the bands at row 0, while the colours are still measured
    // from the true horizon.
    const float from = std::max(horizon, 0.0f);
    if (from >= pixels.y) return false;
    const Color& low = camera.background;
    const Color& high = camera.skyTop;
    const int height = static_cast<int>(pixels.y);
    const SkyKey key{height, horizon, low, high};
    // Guards both the texture and the quad's corners, so whatever either depends on has to be part
    // of the key.
    if (!(key == skyKey_)) {
        skyKey_ = key;
        skyRowColors_.assign(static_cast<size_t>(height) * 4, 0);
        const float step = (pixels.y - from) / static_cast<float>(kBands);
        for (int i = 0; i < kBands; ++i) {
            const float y0 = from + step * static_cast<float>(i);
            const float y1 = from + step * static_cast<float>(i + 1);
            // Taken at the band's middle. With the horizon at 600 of 1000 rows, a band is 400 / 48
            // = 8.33 high and the span 500, so t runs from 4.17 / 500 = 0.008 to 395.83 / 500 =
            // 0.79.
            const float t = std::clamp((0.5f * (y0 + y1) - horizon) / span, 0.0f, 1.0f);
            const uint8_t rgb[3] = {clearByte(low.r + (high.r - low.r) * t),
                                    clearByte(low.g + (high.g - low.g) * t),
                                    clearByte(low.b + (high.b - low.b) * t)};
            // A later band paints over the row it shares with the one before.
            const int a = std::max(static_cast<int>(std::floor(y0)), 0);
            // Keeps rounding at the top edge from writing past the last row.
            const int b = std::min(static_cast<int>(std::ceil(y1)), height);
            for (int row = a; row < b; ++row) {
                uint8_t* px = &skyRowColors_[static_cast<size_t>(row) * 4];
                px[0] = rgb[0];
                px[1] = rgb[1];
                px[2] = rgb[2];
                px[3] = 255;
            }
        }
        glBindTexture(GL_TEXTURE_2D, skyRows_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     skyRowColors_.data());
        // Rounded down to the row where the first band starts: row 600 of 1000 gives 0.2.
        const float bottom = std::floor(from) / pixels.y * 2.0f - 1.0f;
        // Triangle strip order: bottom left, bottom right, top left, top right.
        const float quad[8] = {-1, bottom, 1, bottom, -1, 1, 1, 1};
        glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
    }
    // On the far plane: only where the depth is still the clear's.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, skyRows_);
    glUniform1i(glGetUniformLocation(skyProgram_, "uRows"), 0);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Hands culling and depth writes back as draw set them for its loop. The program is not
    // restored, which is why draw forgets its current one.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
    return true;
}

std::vector<uint8_t> GlRenderer::readPixels(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    // Of three rows, image row 0 takes GL row 2, row 1 stays and row 2 takes GL row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
    return flipped;
}

}  // namespace platform
