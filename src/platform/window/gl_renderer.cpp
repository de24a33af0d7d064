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

namespace platform {

namespace {

// Every draw is instanced: each instance brings its placement and its material values.
// Lighting is worked out per vertex (one directional light, lambert, and an ambient term) and
// carried across the triangle, so a pixel of a plain shape costs one interpolated colour.
// Two switches pick the program: EXTRAS (fill, bottom colour, stripes, selected per
// instance by its flags, worked out per pixel) and TWO_SIDED (faces seen from behind are lit
// from behind).
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;          // the model matrix's top three rows, 2..4
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iEmission;      // rgb, and the flags: 1 fill, 2 bottom, 4 stripes
layout(location = 7) in vec4 iBottom;        // rgb, and the stripes' speed
layout(location = 8) in float iFillHeight;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#ifdef EXTRAS
out vec3 vLight;
#ifdef TWO_SIDED
out vec3 vLightBack;
#endif
out float vLocalY;
out float vWorldZ;
flat out vec4 vColor;
flat out vec3 vEmission;
flat out int vFlags;
flat out float vFillHeight;
flat out vec4 vBottom;
#else
out vec4 vLit;
#ifdef TWO_SIDED
out vec4 vLitBack;
#endif
#endif
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    // The normal goes through the inverse transpose of the model's linear part: up to a
    // factor, the cross products of its columns (turned round for a mirroring matrix).
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 c12 = cross(c1, c2);
    vec3 n = c12 * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z;
    n = normalize(dot(c0, c12) < 0.0 ? -n : n);
    float facing = dot(n, -uLightDirection);
    vec3 light = uAmbient + uLightColor * max(facing, 0.0);
#ifdef EXTRAS
    vLight = light;
#ifdef TWO_SIDED
    vLightBack = uAmbient + uLightColor * max(-facing, 0.0);
#endif
    vLocalY = aPosition.y;
    vWorldZ = world.z;
    vColor = iColor;
    vEmission = iEmission.rgb;
    vFlags = int(iEmission.a);
    vFillHeight = iFillHeight;
    vBottom = iBottom;
#else
    vLit = vec4(iColor.rgb * light + iEmission.rgb, iColor.a);
#ifdef TWO_SIDED
    vLitBack = vec4(iColor.rgb * (uAmbient + uLightColor * max(-facing, 0.0)) + iEmission.rgb,
                    iColor.a);
#endif
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kFragmentShader = R"(
out vec4 fragColor;
#ifdef EXTRAS
in vec3 vLight;
#ifdef TWO_SIDED
in vec3 vLightBack;
#endif
in float vLocalY;
in float vWorldZ;
flat in vec4 vColor;
flat in vec3 vEmission;
flat in int vFlags;
flat in float vFillHeight;
flat in vec4 vBottom;
uniform vec2 uHeightRange;   // local y of the shape's bottom and top
void main() {
#ifdef TWO_SIDED
    vec3 light = gl_FrontFacing ? vLight : vLightBack;
#else
    vec3 light = vLight;
#endif
    vec3 c = shadeExtras(vColor.rgb, light, vFlags, vBottom, vFillHeight, vLocalY,
                         uHeightRange.x, max(uHeightRange.y - uHeightRange.x, 1e-4), vWorldZ);
    fragColor = vec4(c + vEmission, vColor.a);
}
#else
in vec4 vLit;
#ifdef TWO_SIDED
in vec4 vLitBack;
#endif
void main() {
#ifdef TWO_SIDED
    fragColor = gl_FrontFacing ? vLit : vLitBack;
#else
    fragColor = vLit;
#endif
}
#endif
)";

// Far shapes, a few pixels across, are traced instead of drawn as meshes: a square turned
// to the camera covers the shape's outline, and each of its pixels finds where its line of sight
// first meets the shape (those beside it are left out), lights that point as the mesh's vertices
// are lit (and shades it with the extras as the mesh shader does) and takes its depth, so that
// whatever touches or crosses the shape meets it where it would meet the mesh. Two triangles
// whatever the shape: the software rasterizer pays for each triangle on the calling thread, and
// the square's corners beside the outline cost less than the dozens of triangles of a mesh.
// SHAPE picks the shape: 0 a sphere (diameter 1), 1 a capsule (diameter 1, its ends' centres
// half a unit up and down), 2 a cylinder (diameter 1, from y -1 to 1), 3 a cube (side 1). All in
// the shape's local units, so a stretched shape is right too. A cube's faces are flat, so its
// pixels get the light its mesh's vertices would.
const char* kTracedVertexShader = R"(
layout(location = 0) in vec3 aPosition;      // a corner of the square, x and y -1 or 1
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iEmission;
layout(location = 7) in vec4 iBottom;
layout(location = 8) in float iFillHeight;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uLightDirection;
out vec3 vLocal;
flat out vec3 vEye;
flat out vec3 vToLight;
flat out vec3 vGramDiagonal;
flat out vec3 vGramOther;
flat out vec4 vColor;
flat out vec3 vEmission;
#ifdef EXTRAS
flat out int vFlags;
flat out vec4 vBottom;
flat out vec4 vRow2;
flat out float vFillHeight;
#endif
void main() {
#ifdef EXTRAS
    vFlags = int(iEmission.a);
    vBottom = iBottom;
    vRow2 = iRow2;
    vFillHeight = iFillHeight;
#endif
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 origin = vec3(iRow0.w, iRow1.w, iRow2.w);
    // The cofactors: the columns of the normals' matrix, and (over the determinant) the rows
    // of the inverse.
    vec3 c12 = cross(c1, c2);
    vec3 c20 = cross(c2, c0);
    vec3 c01 = cross(c0, c1);
    float det = dot(c0, c12);
    vec3 rel = uEye - origin;
    vec3 eye = vec3(dot(c12, rel), dot(c20, rel), dot(c01, rel)) / det;
    float distance = length(eye);
    vec3 toward = eye / distance;
    vec3 side = normalize(cross(abs(toward.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0),
                                toward));
    vec3 up = cross(side, toward) * sign(det);  // a mirroring matrix keeps the winding
#if SHAPE == 0
    // Around the circle where the lines of sight touch the sphere.
    const float radius = 0.5;
    float k = min(radius / distance, 1.0);
    vec3 local = toward * (radius * k) +
                 (radius * sqrt(1.0 - k * k)) * (aPosition.x * side + aPosition.y * up);
#else
    // Around the box of the shape (a round one's turned about its axis to face the eye), as the
    // eye sees it on the plane through the centre across the line of sight.
#if SHAPE == 3
    vec3 w = vec3(1.0, 0.0, 0.0);
    vec3 v = vec3(0.0, 0.0, 1.0);
    const float halfHeight = 0.5;
#else
    vec2 across = length(eye.xz) > 1e-6 ? normalize(eye.xz) : vec2(1.0, 0.0);
    vec3 w = vec3(across.x, 0.0, across.y);
    vec3 v = vec3(-across.y, 0.0, across.x);
    const float halfHeight = 1.0;
#endif
    vec2 low = vec2(1e30);
    vec2 high = vec2(-1e30);
    for (int corner = 0; corner < 8; ++corner) {
        vec3 c = vec3(0.0, (corner & 4) != 0 ? halfHeight : -halfHeight, 0.0) +
                 w * ((corner & 1) != 0 ? 0.5 : -0.5) + v * ((corner & 2) != 0 ? 0.5 : -0.5);
        vec2 seen = vec2(dot(c, side), dot(c, up)) * (distance / (distance - dot(c, toward)));
        low = min(low, seen);
        high = max(high, seen);
    }
    vec2 at = mix(low, high, aPosition.xy * 0.5 + 0.5);
    vec3 local = at.x * side + at.y * up;
#endif
    vLocal = local;
    vEye = eye;
    // The normal at a local point with local normal n is N n with N's columns c12, c20, c01
    // (turned round for a mirroring matrix): its dot with the light and its length come from
    // these.
    vToLight = sign(det) * vec3(dot(c12, -uLightDirection), dot(c20, -uLightDirection),
                                dot(c01, -uLightDirection));
    vGramDiagonal = vec3(dot(c12, c12), dot(c20, c20), dot(c01, c01));
    vGramOther = vec3(dot(c12, c20), dot(c20, c01), dot(c01, c12));
    vColor = iColor;
    vEmission = iEmission.rgb;
    vec3 world = c0 * local.x + c1 * local.y + c2 * local.z + origin;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kTracedFragmentShader = R"(
in vec3 vLocal;
flat in vec3 vEye;
flat in vec3 vToLight;
flat in vec3 vGramDiagonal;
flat in vec3 vGramOther;
flat in vec4 vColor;
flat in vec3 vEmission;
#ifdef EXTRAS
flat in int vFlags;
flat in vec4 vBottom;
flat in vec4 vRow2;
flat in float vFillHeight;
#endif
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uEyeClipZ;   // the clip z of a point at the camera (its w is 0)
out vec4 fragColor;

// Where the line of sight eye + ray t (t 1 at this pixel's square point) first meets a sphere
// of diameter 1 at `centre`, and the way out of the sphere there (from its centre); false where
// it passes beside it.
bool meetSphere(vec3 eye, vec3 ray, vec3 centre, out float t, out vec3 normal) {
    vec3 from = eye - centre;
    float a = dot(ray, ray);
    float b = dot(from, ray);
    float reach = b * b - a * (dot(from, from) - 0.25);
    t = (-b - sqrt(max(reach, 0.0))) / a;
    normal = from + ray * t;
    return reach >= 0.0;
}

void main() {
    vec3 ray = vLocal - vEye;
    float t;
    vec3 n;
#if SHAPE == 0
    if (!meetSphere(vEye, ray, vec3(0.0), t, n)) discard;
    const float top = 0.5;
#elif SHAPE == 3
    // The slabs between each pair of faces: the line is in the box from the last slab it
    // enters to the first it leaves, and comes in through the face of the last it enters.
    vec3 inverse = 1.0 / mix(vec3(1e-30), ray, greaterThan(abs(ray), vec3(1e-30)));
    vec3 enter = (-0.5 * sign(inverse) - vEye) * inverse;
    vec3 leave = (0.5 * sign(inverse) - vEye) * inverse;
    t = max(max(enter.x, enter.y), enter.z);
    if (t > min(min(leave.x, leave.y), leave.z)) discard;
    n = t == enter.x ? vec3(-sign(ray.x), 0.0, 0.0)
                     : t == enter.y ? vec3(0.0, -sign(ray.y), 0.0) : vec3(0.0, 0.0, -sign(ray.z));
    const float top = 0.5;
#else
    // The round side first, as if it went on for ever; where the line meets it past an end,
    // it comes in through that end instead (or not at all).
#if SHAPE == 1
    const float end = 0.5;  // the ends' centres
    const float top = 1.0;
#else
    const float end = 1.0;
    const float top = 1.0;
#endif
    vec2 d = ray.xz;
    float a = max(dot(d, d), 1e-30);
    float b = dot(vEye.xz, d);
    float reach = b * b - a * (dot(vEye.xz, vEye.xz) - 0.25);
    if (reach < 0.0) discard;
    t = (-b - sqrt(reach)) / a;
    float y = vEye.y + ray.y * t;
    if (t > 0.0 && abs(y) <= end) {
        n = vec3(vEye.x + ray.x * t, 0.0, vEye.z + ray.z * t);
    } else {
        float which = (t > 0.0 ? y : vEye.y) < 0.0 ? -1.0 : 1.0;
#if SHAPE == 1
        vec3 centre = vec3(0.0, which * end, 0.0);
        if (!meetSphere(vEye, ray, centre, t, n)) discard;
#else
        t = (which - vEye.y) / ray.y;
        vec3 cap = vEye + ray * t;
        if (!(dot(cap.xz, cap.xz) <= 0.25)) discard;
        n = vec3(0.0, which, 0.0);
#endif
    }
#endif
    if (!(t > 0.0)) discard;
    vec3 x = vEye + ray * t;
    // The depth of that point: clip coordinates are affine along the line of sight, from the
    // camera's (0, 0, uEyeClipZ, 0) at t = 0 to the square point's at t = 1.
    gl_FragDepth = gl_FragCoord.z + 0.5 * uEyeClipZ * (1.0 - t) / t * gl_FragCoord.w;
    float length2 = dot(n * n, vGramDiagonal) + 2.0 * dot(n * n.yzx, vGramOther);
    float facing = dot(n, vToLight) * inversesqrt(max(length2, 1e-30));
    vec3 light = uAmbient + uLightColor * max(facing, 0.0);
#ifdef EXTRAS
    // As the mesh shader does, by the height in the whole shape.
    vec3 c = shadeExtras(vColor.rgb, light, vFlags, vBottom, vFillHeight, x.y, -top, 2.0 * top,
                         dot(vRow2, vec4(x, 1.0)));
    fragColor = vec4(c + vEmission, vColor.a);
#else
    fragColor = vec4(vColor.rgb * light + vEmission, vColor.a);
#endif
}
)";

// The shading extras of the shape programs (EXTRAS), which the meshes and the traced shapes share,
// as each instance's flags pick them: 2 shades from the bottom colour at the shape's bottom
// (`low`, `height` its local extent) to its own colour halfway up, 1 darkens what lies above
// `fillHeight` and brightens what lies below, 4 runs stripes along `stripe` at the speed in
// the bottom colour's alpha. Follows each program's float precision.
const char* kExtrasShading = R"(
#ifdef EXTRAS
uniform float uTime;
vec3 shadeExtras(vec3 base, vec3 light, int flags, vec4 bottom, float fillHeight, float localY,
                 float low, float height, float stripe) {
    if ((flags & 2) != 0) {
        float t = clamp((localY - low) / height * 2.0, 0.0, 1.0);
        base = mix(bottom.rgb, base, t);
    }
    vec3 c = base * light;
    if ((flags & 1) != 0) {
        c = localY > fillHeight ? c * 0.3 : c * 1.15 + vec3(0.06);
    }
    if ((flags & 4) != 0) {
        float s = fract(stripe * 0.5 - uTime * bottom.a);
        c += vec3(0.22) * step(0.75, s);
    }
    return c;
}
#endif
)";

// The sky: one quad from the horizon up, each row coloured from a one-texel-wide strip.
const char* kSkyVertexShader = R"(
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0, 1.0); }
)";
const char* kSkyFragmentShader = R"(
precision mediump float;
uniform sampler2D uRows;
out vec4 fragColor;
void main() { fragColor = texelFetch(uRows, ivec2(0, int(gl_FragCoord.y)), 0); }
)";

}  // namespace

/// Per instance, as the vertex shader reads it.
struct GpuInstance {
    float rows[12];  // the model matrix's top three rows
    float color[4];
    float emission[4];
    float bottom[4];
    float fillHeight;
};

namespace {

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

/// Where the mesh VAOs read the instance attributes: locations 2..8 from the instance buffer.
void pointInstances(GLuint buffer, size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(GpuInstance));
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
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

uint32_t link(const char* defines, const char* vertex, const std::string& fragment,
              std::string& error) {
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

struct GlRenderer::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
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
        for (GLuint a = 2; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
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
            kExtrasShading + (traced ? kTracedFragmentShader : kFragmentShader);
        p.id =
            link(defines.c_str(), traced ? kTracedVertexShader : kVertexShader, fragment, error_);
        if (p.id == 0) return false;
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
    skyProgram_ = link("", kSkyVertexShader, kSkyFragmentShader, error_);
    if (skyProgram_ == 0) return false;
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(skyVao_);
    glGenBuffers(1, &skyBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
    glBufferData(GL_ARRAY_BUFFER, 8 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glGenTextures(1, &skyRows_);
    glBindTexture(GL_TEXTURE_2D, skyRows_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenBuffers(1, &instanceBuffer_);
    // Every shape at every detail level it has, at kind * kDetailLevels + detail.
    for (int k = 0; k <= static_cast<int>(MeshKind::Quad); ++k) {
        const auto kind = static_cast<MeshKind>(k);
        for (int d = 0; d < kDetailLevels; ++d)
            primitives_.push_back(d == 0 || isRound(kind)
                                      ? std::make_unique<GpuMesh>(buildPrimitiveMesh(kind, d))
                                      : nullptr);
    }
    square_ = std::make_unique<GpuMesh>(buildFacingSquareMesh());
    return true;
}

int GlRenderer::programFor(const BatchKey& key) {
    const int extras = key.extras ? 1 : 0;
    if (key.part != ShapePart::Traced) return extras | (key.doubleSided ? 2 : 0);
    const int shape = key.kind == MeshKind::Capsule    ? 1
                      : key.kind == MeshKind::Cylinder ? 2
                      : key.kind == MeshKind::Cube     ? 3
                                                       : 0;
    return kTracedPrograms + (shape << 1 | extras);
}

GlRenderer::GpuMesh* GlRenderer::meshFor(const DrawItem& item) {
    if (item.kind != MeshKind::Custom) {
        const int detail = isRound(item.kind) ? std::clamp(item.detail, 0, kDetailLevels - 1) : 0;
        if (item.part == ShapePart::Traced) return square_.get();
        return primitives_[static_cast<size_t>(item.kind) * kDetailLevels + detail].get();
    }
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

void GlRenderer::draw(const Scene& scene, const Camera* camera, const Vec2& pixels, float seconds) {
    glViewport(0, 0, static_cast<GLsizei>(pixels.x), static_cast<GLsizei>(pixels.y));
    const Color bg = camera ? camera->background : Color{0.1f, 0.1f, 0.12f, 1.0f};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats_ = {};
    if (camera == nullptr || programs_[0].id == 0) return;

    collectDrawItems(scene, *camera, items_, &stats_);
    const Mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
    const Vec3 eye = camera->node().position();
    const std::vector<DrawBatch>& batches = batcher_.build(items_, viewProjection);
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
        instanceCapacity_ = std::max(bytes, instanceCapacity_);
        // A fresh store every frame, so the GL need not wait for the last frame's draws to
        // finish reading the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    bool blending = false;
    const Program* current = nullptr;
    std::array<bool, kPrograms> lit{};
    // The sky goes behind the opaque shapes and under the transparent ones: drawn between them
    // with the depth test, it only colours the pixels nothing covers.
    bool skyDrawn = false;
    auto sky = [&] {
        if (skyDrawn) return;
        skyDrawn = true;
        if (camera->skyTop.a > 0.0f && drawSky(*camera, pixels)) current = nullptr;
    };
    for (const DrawBatch& b : batches) {
        GpuMesh* mesh = meshFor(items_[order[b.first]]);
        if (mesh == nullptr || mesh->count == 0) continue;
        if (b.transparent) sky();
        if (b.transparent && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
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
                if (p.eyeClipZ >= 0) glUniform1f(p.eyeClipZ, camera->projectionMatrix()[3][2]);
            }
        }
        if (p.heightRange >= 0) glUniform2f(p.heightRange, mesh->minY, mesh->maxY);
        if (b.key.doubleSided) glDisable(GL_CULL_FACE);
        glBindVertexArray(mesh->vao);
        pointInstances(instanceBuffer_, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->count, mesh->indexType, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
        if (b.key.doubleSided) glEnable(GL_CULL_FACE);
    }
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
    ahead.y = 0.0f;
    if (glm::length(ahead) < 1e-4f) return false;  // straight up or down: no horizon in sight
    const Vec4 clip =
        camera.projectionMatrix() * camera.viewMatrix() * Vec4(glm::normalize(ahead), 0.0f);
    if (clip.w <= 1e-6f) return false;
    const float horizon = (clip.y / clip.w * 0.5f + 0.5f) * pixels.y;
    // Bands from the horizon up, fine enough that no step shows. The colour reaches the top
    // half a screen above the horizon. The rows' colours go into a strip texture (redone
    // only when the horizon or the colours move) and one quad draws them.
    constexpr int kBands = 48;
    const float span = pixels.y * 0.5f;
    const float from = std::max(horizon, 0.0f);
    if (from >= pixels.y) return false;
    const Color& low = camera.background;
    const Color& high = camera.skyTop;
    const int height = static_cast<int>(pixels.y);
    const SkyKey key{height, horizon, low, high};
    if (!(key == skyKey_)) {
        skyKey_ = key;
        skyRowColors_.assign(static_cast<size_t>(height) * 4, 0);
        const float step = (pixels.y - from) / static_cast<float>(kBands);
        for (int i = 0; i < kBands; ++i) {
            const float y0 = from + step * static_cast<float>(i);
            const float y1 = from + step * static_cast<float>(i + 1);
            const float t = std::clamp((0.5f * (y0 + y1) - horizon) / span, 0.0f, 1.0f);
            const uint8_t rgb[3] = {clearByte(low.r + (high.r - low.r) * t),
                                    clearByte(low.g + (high.g - low.g) * t),
                                    clearByte(low.b + (high.b - low.b) * t)};
            // A later band paints over the row it shares with the one before.
            const int a = std::max(static_cast<int>(std::floor(y0)), 0);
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
        const float bottom = std::floor(from) / pixels.y * 2.0f - 1.0f;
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
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
    return flipped;
}

}  // namespace platform
