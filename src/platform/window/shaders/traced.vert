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
